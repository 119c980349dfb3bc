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

// A base and modifiers: as a mean time to happen the base is in days and
// the block answers the chance of happening within some days; as a weight
// it is a plain count.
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

    // The chance, in [0, 1], of happening within the days in the scope.
    // Every step is rounded to float, so every machine gets the same bits.
    float GetChance(CEventScope& scope, int days);
    // As a weight: the base in thousandths times the factor of each
    // modifier that holds in the scope, each product in 64 bits, truncated.
    CFixedPoint Calculate(CEventScope& scope) const;

    int GetBase() const { return m_base; }
    const CList<CMTTHModifier*>& GetModifiers() const { return m_modifiers; }

private:
    int m_base = 1;
    CList<CMTTHModifier*> m_modifiers;
};

// A weight: the base in thousandths times each holding modifier, and a
// plain float factor on top.
class CAIMTTHChance : public CMeanTimeToHappen
{
public:
    // "factor" is the float factor here; the rest as for the base class.
    void ReadField(CTokenReader& reader, int key) override;

    float GetWeight(CEventScope& scope);
    float GetFactor() const { return m_factor; }

private:
    float m_factor = 1.0f;
};
