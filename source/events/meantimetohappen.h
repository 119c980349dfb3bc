#pragma once

#include "morvanelib/core/fixedpoint.h"
#include "morvanelib/core/list.h"
#include "morvanelib/tokens/persistent.h"
#include "source/script/trigger.h"

class CEventScope;

// Conditions with a factor that applies when they all hold.
class CMTTHModifier : public CAndTrigger
{
public:
    // "factor" is the modifier's own; every other key is a condition.
    void ReadField(CTokenReader& reader, int key) override;
    CFixedPoint GetFactor() const { return m_factor; }

private:
    CFixedPoint m_factor{1};
};

// A base and modifiers. Only the weights of rebel types and songs so far:
// the events bring the chances.
class CMeanTimeToHappen : public CPersistent
{
public:
    CMeanTimeToHappen() = default;
    CMeanTimeToHappen(const CMeanTimeToHappen&) = delete;
    CMeanTimeToHappen& operator=(const CMeanTimeToHappen&) = delete;
    ~CMeanTimeToHappen() override;

    // "days", "factor", "months", "years" set the base (the last one read
    // holds); "modifier" adds one. Unknown keys are logged and skipped.
    void ReadField(CTokenReader& reader, int key) override;

    // As a weight: the base in thousandths times the factor of each
    // modifier that holds in the scope, each product truncated.
    CFixedPoint Calculate(CEventScope& scope) const;

    int GetBase() const { return m_base; }
    const CList<CMTTHModifier*>& GetModifiers() const { return m_modifiers; }

private:
    int m_base = 1;
    CList<CMTTHModifier*> m_modifiers;
};
