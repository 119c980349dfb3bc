#pragma once

#include <vector>

#include "morvanelib/core/fixedpoint.h"

class CSubUnit;
class CUnit;

// What a country's list of units fields, kept up to date as units and
// sub-units change so that conditions need not walk every unit: per sub-unit
// type, a fleet's ships counting 1 each and any other unit's sub-units their
// strength; and the land units of more than one sub-unit. Each unit and
// sub-unit remembers the totals it counts in and how, so that it leaves them
// exactly as it entered, even from a destructor. Sums wrap as CFixedPoint
// does, so they equal a walk over the units in any order.
class CUnitTotals
{
public:
    CUnitTotals() = default;
    CUnitTotals(const CUnitTotals&) = delete;
    CUnitTotals& operator=(const CUnitTotals&) = delete;

    // Per sub-unit type index; 0 for a type nothing counts.
    CFixedPoint GetAmount(int typeIndex) const;
    int GetDivisions() const { return m_divisions; }

    // The unit joins the list these totals keep, with its sub-units; it
    // leaves any other totals first.
    void Enter(CUnit& unit);
    // Only a unit counted here leaves.
    void Leave(CUnit& unit);

    // Takes the unit, or the sub-unit, out of whatever totals it counts in.
    static void Release(CUnit& unit);
    static void Release(CSubUnit& subUnit);
    // After the sub-unit joined or left the unit's list.
    static void OnSubUnitAdded(CUnit& unit, CSubUnit& subUnit);
    static void OnSubUnitRemoved(CUnit& unit, CSubUnit& subUnit);
    // Around each change of a counted sub-unit's strength or type.
    static void Withdraw(const CSubUnit& subUnit);
    static void Deposit(const CSubUnit& subUnit);

    // What the owner sums by walking its units (CCountry::UpdateUnitTotals)
    // comes from their sub-units alone: it is due again once a sub-unit has
    // entered or left these totals, a counted one's definition or reserve
    // flag has changed, or the owner's mobilisation has.
    bool IsOwnerWalkDue() const { return m_ownerWalkDue; }
    void MarkOwnerWalkDue() { m_ownerWalkDue = true; }
    void MarkOwnerWalkDone() { m_ownerWalkDue = false; }
    static void MarkOwnerWalkDue(const CSubUnit& subUnit);

private:
    void EnterSubUnit(CSubUnit& subUnit, bool whole);
    void AddShare(const CSubUnit& subUnit, bool add);
    static void UpdateDivision(CUnit& unit);

    std::vector<CFixedPoint> m_amounts;
    int m_divisions = 0;
    bool m_ownerWalkDue = true;
};
