#pragma once

#include "morvanelib/core/fixedpoint.h"
#include "source/units/unit.h"

class CProvince;

// What a unit's hour asks of the battles. The battles keep no sides and the
// combat manager starts none yet, so these answer as a unit in no battle
// would, and the combat manager replaces them.

// Starts the battles the unit can fight in the province.
inline void EngageUnitsInProvince(CUnit&, CProvince&) {}

// Whether the unit fights a battle in the province.
inline bool IsFightingIn(const CUnit&, const CProvince&)
{
    return false;
}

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
