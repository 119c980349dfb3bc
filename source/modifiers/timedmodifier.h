#pragma once

#include "morvanelib/tokens/persistent.h"
#include "source/game/kovdate.h"

class CStaticModifier;

// A country's or province's reference to a named modifier until a date.
// Read back from a save whose modifier name no longer exists, it refers to
// nothing, and its owner drops it.
class CTimedModifier : public CPersistent
{
public:
    CTimedModifier() = default;
    CTimedModifier(CStaticModifier* modifier, const CKovDate& expiry)
        : m_modifier(modifier), m_expiry(expiry)
    {
    }

    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;

    CStaticModifier* GetModifier() const { return m_modifier; }
    const CKovDate& GetExpiry() const { return m_expiry; }

private:
    CStaticModifier* m_modifier = nullptr;
    CKovDate m_expiry;
};
