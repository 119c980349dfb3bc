#pragma once

#include "morvanelib/core/list.h"
#include "morvanelib/tokens/persistent.h"
#include "source/game/kovdate.h"

class CModifier;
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
    // Later than the expiry, unless the expiry lies in year 1 or before:
    // such a modifier never expires.
    bool HasExpired(const CKovDate& now) const;

    // The expiry of a modifier for the days from now: year 1 for a negative
    // count; a count past the last representable hour stops there.
    static CKovDate ExpiryAfter(const CKovDate& now, int days);

private:
    CStaticModifier* m_modifier = nullptr;
    CKovDate m_expiry;
};

// An expiry in year 1: never reached.
CKovDate TimedModifierNeverExpiring();
// The earlier of two expiries, one that never comes counting as latest.
CKovDate EarlierExpiry(const CKovDate& first, const CKovDate& second);
// Whether the expiry lies before the date; a never-expiring one never does.
bool HasExpiryPassed(const CKovDate& expiry, const CKovDate& now);

// Adds the modifiers of the list to the total, in list order; expired entries
// are deleted instead (only marked while another walk is under way). Gives
// the earliest expiry of those kept, in year 1 when none of them expires.
CKovDate AddUnexpiredTimedModifiers(CList<CTimedModifier*>& list, const CKovDate& now, CModifier& total);
