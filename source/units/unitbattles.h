#pragma once

#include "morvanelib/core/fixedpoint.h"
#include "source/units/unit.h"

class CProvince;

// What a unit's hour asks of the battles.

// Starts the battles the unit can fight in the province.
void EngageUnitsInProvince(CUnit& unit, CProvince& province);

// Whether an enemy still stands against the unit in one of its battles.
bool HasEnemyInCombat(const CUnit& unit);

// The movement speed of the first battle the unit attacks in; 0 when none.
CFixedPoint GetAttackingBattleSpeed(const CUnit& unit);

// Takes the unit out of every battle it attacks in.
void WithdrawFromAttacks(CUnit& unit);

// The experience basis of the unit's battles: the enemy sides' sub-units
// times their average organisation, a hundredth of it.
CFixedPoint GetBattleExperienceBasis(const CUnit& unit);
