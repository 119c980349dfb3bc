/*
 * Answers questions about the battles a unit is in and takes it out of those it attacks in. The
 * functions walk the unit's own combat list and tell its side by looking for it among a side's
 * units, while the experience basis goes by the owner's country. A bombing raid is held apart from
 * that list, and here only the experience basis reads it.
 */
#include "source/units/unitbattles.h"

#include "source/combat/combat.h"
#include "source/combat/combatmanager.h"
#include "source/game/gamestate.h"
#include "source/units/unitlist.h"

namespace {

const CFixedPoint kHundredth = CFixedPoint::FromRawSaturated(10);

bool IsAttackingIn(const CCombat& battle, const CUnit& unit)
{
    return battle.GetAttacker()->GetUnits().Contains(const_cast<CUnit*>(&unit));
}

// The side facing the owner's side; null when the owner is on neither.
const CCombatant* EnemySideOf(const CCombat& battle, const CCountryTag& owner)
{
    if (battle.GetAttacker()->GetCountries().Contains(owner))
        return battle.GetDefender();
    if (battle.GetDefender()->GetCountries().Contains(owner))
        return battle.GetAttacker();
    return nullptr;
}

CFixedPoint ExperienceBasisOf(const CCombat& battle, const CCountryTag& owner)
{
    const CCombatant* enemy = EnemySideOf(battle, owner);
    if (!enemy)
        return CFixedPoint();
    const CUnitList units(enemy->GetUnits());
    // For example, 12 enemy sub-units with an average organisation of 50 give 12 * 50 * 0.01 = 6.
    return CFixedPoint(units.GetSubUnitCount()) * units.GetAverageOrganisation() * kHundredth;
}

} // namespace

void EngageUnitsInProvince(CUnit& unit, CProvince& province)
{
    GetCurrentGameState().GetCombatManager().EngageUnitsInProvince(unit, &province);
}

bool HasEnemyInCombat(const CUnit& unit)
{
    auto* self = const_cast<CUnit*>(&unit);
    for (const auto* node = unit.GetCombats().GetHead(); node; node = node->next) {
        const CCombat& battle = *node->value;
        const bool attacking = battle.GetAttacker()->GetUnits().Contains(self);
        const bool defending = battle.GetDefender()->GetUnits().Contains(self);
        // A battle that lists the unit on neither side counts as one with an enemy.
        if (!attacking && !defending)
            return true;
        const CCombatant& opposing = attacking ? *battle.GetDefender() : *battle.GetAttacker();
        // The test is on the countries of the opposing side, not on its units.
        if (!opposing.GetCountries().IsEmpty())
            return true;
    }
    return false;
}

CFixedPoint GetAttackingBattleSpeed(const CUnit& unit)
{
    for (const auto* node = unit.GetCombats().GetHead(); node; node = node->next) {
        if (IsAttackingIn(*node->value, unit))
            return node->value->GetMovementSpeed();
    }
    return CFixedPoint();
}

void WithdrawFromAttacks(CUnit& unit)
{
    // The loop walks a copy, because UnitLeft can take the battle off the unit's own list while
    // the loop still needs the node.
    const CList<CCombat*> battles = unit.GetCombats();
    for (const auto* node = battles.GetHead(); node; node = node->next) {
        if (IsAttackingIn(*node->value, unit))
            node->value->UnitLeft(unit, false);
    }
}

CFixedPoint GetBattleExperienceBasis(const CUnit& unit)
{
    CFixedPoint basis;
    for (const auto* node = unit.GetCombats().GetHead(); node; node = node->next)
        basis += ExperienceBasisOf(*node->value, unit.GetOwner());
    // An army's basis comes from its combat list alone; for fleets and air groups the raid is
    // added on top.
    if (!unit.IsArmy() && unit.GetBombingRaid())
        basis += ExperienceBasisOf(*unit.GetBombingRaid(), unit.GetOwner());
    return basis;
}
