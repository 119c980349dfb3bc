#include <algorithm>

#include "morvanelib/core/random.h"
#include "source/combat/combatevent.h"
#include "source/combat/landcombat.h"
#include "source/config/defines.h"
#include "source/units/militarydefines.h"
#include "source/units/subunitdefinition.h"
#include "source/units/unit.h"

namespace {

// The draw site of the land battles' fire.
constexpr int kFireDrawSite = 0;
const CFixedPoint kOne(1);
const CFixedPoint kHalf = CFixedPoint::FromRawSaturated(500);

// Dice sizes are whole numbers of at least 1.
int DiceSize(EMilitaryDefine index)
{
    return std::max(MilitaryDefine(index).GetTruncated(), 1);
}

int Draw()
{
    return GetRandomInteger(kFireDrawSite);
}

} // namespace

// The help of allies on the day's first hour waits on the countries'
// helping lists.
void CLandCombatant::Attack(CCombatant& enemy)
{
    UpdateFrontline();
    AddTechnologyGain(GetDefines()->GetLandCombat(), MilitaryDefine(kMilitaryLandDoctrineIncrease));
    auto& landEnemy = static_cast<CLandCombatant&>(enemy);
    for (const auto* node = m_frontline.GetHead(); node; node = node->next)
        FireUnit(landEnemy, *node->value);
}

// The event's bonus on this side's damage.
CFixedPoint CLandCombatant::GetEventBonus() const
{
    const CCombatEvent& event = *GetCombat().GetEvent();
    return IsAttacker() ? event.GetAttacker() : event.GetDefender();
}

// Soft targets take soft attacks, hard targets hard ones; the whole shots
// and by chance one more for the fraction. Armour firing on soft targets
// throws its own dice.
void CLandCombatant::FireUnit(CLandCombatant& enemy, CUnit& unit)
{
    const CList<CUnit*>& targets = enemy.GetFrontline();
    if (targets.IsEmpty())
        return;
    int position = Draw() % targets.GetSize();
    const auto* node = targets.GetHead();
    while (position-- > 0)
        node = node->next;
    CUnit& target = *node->value;
    const CFixedPoint softness = target.GetSoftness();
    const CFixedPoint fire = ((kOne - softness) * unit.GetStatistics().GetStatistic(kStatHardAttack) +
                              softness * unit.GetStatistics().GetStatistic(kStatSoftAttack)) *
                             unit.GetAttackFactor();
    int shots = fire.GetTruncated();
    if (Draw() % 100 < (fire.GetRaw() % 1000) / 10)
        ++shots;
    const bool armourOnSoft = unit.GetSoftness() < kHalf && softness > kHalf;
    const int organisationDice =
        DiceSize(armourOnSoft ? kMilitaryLandCombatOrgArmorOnSoftDiceSize : kMilitaryLandCombatOrgDiceSize);
    const int strengthDice =
        DiceSize(armourOnSoft ? kMilitaryLandCombatStrArmorOnSoftDiceSize : kMilitaryLandCombatStrDiceSize);
    const CFixedPoint multiplier = kOne + GetEventBonus() + unit.GetStrengthRatio();
    const ESubUnitStatistic defenceStatistic = IsAttacker() ? kStatDefensiveness : kStatToughness;
    for (; shots > 0; --shots) {
        if (target.AllSubUnitsBelowThreshold())
            return;
        const CFixedPoint defence = target.GetStatistics().GetStatistic(defenceStatistic) * target.GetDefenceFactor();
        if (!target.RollHitAgainstDefence(defence))
            continue;
        const int organisationRoll = Draw() % organisationDice + 1;
        const int strengthRoll = Draw() % strengthDice + 1;
        target.ShareDamage(
            multiplier * CFixedPoint(strengthRoll) * MilitaryDefine(kMilitaryLandCombatStrDamageModifier),
            multiplier * CFixedPoint(organisationRoll) * MilitaryDefine(kMilitaryLandCombatOrgDamageModifier));
    }
}
