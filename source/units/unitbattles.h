#pragma once

#include "morvanelib/core/fixedpoint.h"
#include "source/units/unit.h"

class CProvince;

// What a unit's hour asks of the battles. Those the land battles do not
// answer yet answer as a unit in no such battle would.

// Starts the battles the unit can fight in the province.
void EngageUnitsInProvince(CUnit& unit, CProvince& province);

// Whether an enemy still stands against the unit in one of its battles.
inline bool HasEnemyInCombat(const CUnit& unit)
{
    return unit.IsInCombat();
}

// The movement speed of the first battle the unit attacks in; 0 when none.
inline CFixedPoint GetAttackingBattleSpeed(const CUnit&)
{
    return CFixedPoint();
}

// Takes the unit out of every battle it attacks in.
inline void WithdrawFromAttacks(CUnit&) {}

// The experience basis of the unit's battles: the enemy sides' sub-units
// times their average organisation, a hundredth of it.
inline CFixedPoint GetBattleExperienceBasis(const CUnit&)
{
    return CFixedPoint();
}
