/*
 * Adds a sub-unit's share to the sums when it enters and takes it off when it leaves, finding the
 * right sums through the sub-unit's m_countedIn link. Enter and OnSubUnitAdded reach AddShare
 * through EnterSubUnit, and Release takes the share off again. A change of strength or type must
 * run between Withdraw and Deposit, because AddShare reads both afresh and would otherwise take
 * off a different share than it added. UpdateDivision corrects the division count after the unit's
 * list has changed.
 */
#include "source/units/unittotals.h"

#include "source/units/subunit.h"
#include "source/units/unit.h"

namespace
{

bool IsDivision(const CUnit& unit)
{
    return unit.IsArmy() && unit.GetSubUnitCount() > 1;
}

} // namespace

CFixedPoint CUnitTotals::GetAmount(int typeIndex) const
{
    if (typeIndex < 0 || typeIndex >= static_cast<int>(m_amounts.size()))
        return CFixedPoint();
    return m_amounts[typeIndex];
}

void CUnitTotals::Enter(CUnit& unit)
{
    Release(unit);
    unit.m_countedIn = this;
    // The answer is kept on the unit so that Release takes off what was added here, even if the
    // number of sub-units has changed since.
    unit.m_countedAsDivision = IsDivision(unit);
    m_divisions += unit.m_countedAsDivision ? 1 : 0;
    const bool whole = unit.IsNavy();
    for (auto* node = unit.m_subUnits.GetHead(); node; node = node->next)
        EnterSubUnit(*node->value, whole);
}

void CUnitTotals::Leave(CUnit& unit)
{
    if (unit.m_countedIn == this)
        Release(unit);
}

void CUnitTotals::Release(CUnit& unit)
{
    CUnitTotals* totals = unit.m_countedIn;
    if (!totals)
        return;
    totals->m_divisions -= unit.m_countedAsDivision ? 1 : 0;
    unit.m_countedIn = nullptr;
    unit.m_countedAsDivision = false;
    for (auto* node = unit.m_subUnits.GetHead(); node; node = node->next) {
        if (node->value->m_countedIn == totals)
            Release(*node->value);
    }
}

void CUnitTotals::Release(CSubUnit& subUnit)
{
    if (!subUnit.m_countedIn)
        return;
    subUnit.m_countedIn->AddShare(subUnit, false);
    subUnit.m_countedIn->m_ownerWalkDue = true;
    subUnit.m_countedIn = nullptr;
}

void CUnitTotals::OnSubUnitAdded(CUnit& unit, CSubUnit& subUnit)
{
    if (!unit.m_countedIn)
        return;
    unit.m_countedIn->EnterSubUnit(subUnit, unit.IsNavy());
    UpdateDivision(unit);
}

void CUnitTotals::OnSubUnitRemoved(CUnit& unit, CSubUnit& subUnit)
{
    Release(subUnit);
    UpdateDivision(unit);
}

void CUnitTotals::Withdraw(const CSubUnit& subUnit)
{
    // The link stays set, so Deposit finds the same totals: for a strength going from 0.8 to 0.5,
    // 0.8 comes off here and 0.5 goes on there.
    if (subUnit.m_countedIn)
        subUnit.m_countedIn->AddShare(subUnit, false);
}

void CUnitTotals::Deposit(const CSubUnit& subUnit)
{
    if (subUnit.m_countedIn)
        subUnit.m_countedIn->AddShare(subUnit, true);
}

void CUnitTotals::MarkOwnerWalkDue(const CSubUnit& subUnit)
{
    if (subUnit.m_countedIn)
        subUnit.m_countedIn->m_ownerWalkDue = true;
}

void CUnitTotals::EnterSubUnit(CSubUnit& subUnit, bool whole)
{
    Release(subUnit);
    m_ownerWalkDue = true;
    subUnit.m_countedIn = this;
    // AddShare reads this flag, so it is set first.
    subUnit.m_countedWhole = whole;
    AddShare(subUnit, true);
}

// Types outside the database count nowhere, on entering and leaving alike.
void CUnitTotals::AddShare(const CSubUnit& subUnit, bool add)
{
    const int index = subUnit.m_typeIndex;
    if (index < 0)
        return;
    if (index >= static_cast<int>(m_amounts.size()))
        m_amounts.resize(index + 1);
    const CFixedPoint share = subUnit.m_countedWhole ? CFixedPoint(1) : subUnit.m_strength;
    m_amounts[index] = add ? m_amounts[index] + share : m_amounts[index] - share;
}

void CUnitTotals::UpdateDivision(CUnit& unit)
{
    if (!unit.m_countedIn)
        return;
    const bool division = IsDivision(unit);
    // Only the difference is applied: going from two sub-units to one gives 0 - 1, going from
    // three to two gives 1 - 1.
    unit.m_countedIn->m_divisions += (division ? 1 : 0) - (unit.m_countedAsDivision ? 1 : 0);
    unit.m_countedAsDivision = division;
}
