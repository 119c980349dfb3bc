#include <algorithm>

#include "morvanelib/core/list.h"
#include "morvanelib/core/random.h"
#include "morvanelib/tokens/keywordids.h"
#include "source/combat/navalcombat.h"
#include "source/config/defines.h"
#include "source/country/country.h"
#include "source/economy/technologystatus.h"
#include "source/game/gamestate.h"
#include "source/game/kovdate.h"
#include "source/map/pathfind.h"
#include "source/units/leader.h"
#include "source/units/militarydefines.h"
#include "source/units/order.h"
#include "source/units/subunit.h"
#include "source/units/subunitdefinition.h"
#include "source/units/trait.h"
#include "source/units/unit.h"
#include "source/units/unitlist.h"

namespace {

// The draw site of the choice of targets; every other draw here is made at
// site 0.
constexpr int kTargetDrawSite = 6;
constexpr int kFireDrawSite = 0;
// Confusion grows as the commander's skill falls short of this.
constexpr int kConfusionSkill = 10;
const CFixedPoint kOne(1);
const CFixedPoint kHundred(100);
const CFixedPoint kHundredth = CFixedPoint::FromRawSaturated(10);
const CFixedPoint kQuarter = CFixedPoint::FromRawSaturated(250);
const CFixedPoint kPositioningCap = CFixedPoint::FromRawSaturated(400);
const CFixedPoint kPositioningGain = CFixedPoint::FromRawSaturated(20);
const CFixedPoint kTenth = CFixedPoint::FromRawSaturated(100);
// A ship placed worse than this may lose its old target.
const CFixedPoint kPoorPlacing(20);

int Draw(int site)
{
    return GetRandomInteger(site);
}

// Dice sizes are whole numbers of at least 1.
int DiceSize(EMilitaryDefine index)
{
    return std::max(MilitaryDefine(index).GetTruncated(), 1);
}

CFixedPoint Statistic(const CSubUnit& subUnit, ESubUnitStatistic statistic)
{
    return subUnit.GetDefinition().GetStatistic(statistic);
}

bool IsSubmarine(const CSubUnit& ship)
{
    return ship.GetDefinition().IsSub();
}

// The ship belongs to a unit of the side.
bool IsOnSide(const CCombatant& side, const CSubUnit& ship)
{
    return ship.GetUnit() && side.GetUnits().Contains(ship.GetUnit());
}

// A submarine that has not fired yet must be found first.
bool IsUndetected(const CSubUnit& firing, const CSubUnit& target)
{
    if (!IsSubmarine(target) || target.GetTargetUnit())
        return false;
    const int detection = (CFixedPoint(5) * Statistic(firing, kStatSubDetection)).GetTruncated();
    return Draw(kFireDrawSite) % 100 > detection;
}

CFixedPoint TargetValue(const CSubUnit& target)
{
    const CFixedPoint damage = target.GetMaxStrength(false) - target.GetStrength();
    return (damage * kHundredth + kQuarter) * CFixedPoint(target.GetDefinition().GetPriority());
}

} // namespace

void CNavalCombatant::Attack(CCombatant& enemy)
{
    AddTechnologyGain(GetDefines()->GetNavalCombat(), MilitaryDefine(kMilitaryNavalDoctrineIncrease));
    const CFixedPoint cap = kPositioningCap + CFixedPoint(GetCommanderSkill()) * kTenth;
    if (m_positioning < cap)
        m_positioning += kPositioningGain;
    auto& navalEnemy = static_cast<CNavalCombatant&>(enemy);
    for (const auto* node = GetUnits().GetHead(); node; node = node->next) {
        for (const auto* sub = node->value->GetSubUnitList().GetHead(); sub; sub = sub->next) {
            CSubUnit& ship = *sub->value;
            if (!ship.IsShip() || Statistic(ship, kStatSeaAttack) == CFixedPoint())
                continue;
            CSubUnit* target = ChooseTarget(navalEnemy, ship);
            if (target)
                FireShip(ship, *target);
            Manoeuvre(*node->value, ship, target != nullptr);
        }
    }
    StartRetreats();
}

// The whole shots and by chance one more for the fraction; each hit rolls
// its damage, which the target's hull divides. No shot goes to a ship its
// pending damage already sinks.
void CNavalCombatant::FireShip(CSubUnit& ship, CSubUnit& target)
{
    const CUnit& unit = *ship.GetUnit();
    CFixedPoint attack = Statistic(ship, kStatSeaAttack);
    if (GetCombat().IsInterception() && IsAttacker())
        attack = Statistic(ship, kStatConvoyAttack);
    if (IsSubmarine(target))
        attack = Statistic(ship, kStatSubAttack) * (kOne + unit.GetLeaderTraitValue(kTraitKindSubmarineAttack));
    attack = attack * ship.GetAttackFactor();
    int shots = attack.GetTruncated();
    if (Draw(kFireDrawSite) % 100 < (attack.GetRaw() % 1000) / 10)
        ++shots;
    const int organisationDice = DiceSize(kMilitaryNavalCombatOrgDiceSize);
    const int strengthDice = DiceSize(kMilitaryNavalCombatStrDiceSize);
    const int critical = MilitaryDefine(kMilitaryNavalCombatCriticalHitDamageChance).GetTruncated();
    const CFixedPoint hull = Statistic(target, kStatHull);
    for (; shots > 0; --shots) {
        if (target.IsBelowStrengthThreshold())
            return;
        if (!target.FailsToAvoidHit(Statistic(target, kStatSeaDefence) * target.GetDefenceFactor()))
            continue;
        CFixedPoint organisation(Draw(kFireDrawSite) % organisationDice + 1);
        CFixedPoint strength(Draw(kFireDrawSite) % strengthDice + 1);
        if (Draw(kFireDrawSite) % 100 < critical)
            strength = strength * MilitaryDefine(kMilitaryNavalCombatCriticalHitDamageMul);
        if (hull > CFixedPoint()) {
            strength = strength / hull;
            organisation = organisation / hull;
        }
        target.AddCounters(strength * MilitaryDefine(kMilitaryNavalCombatStrDamageModifier),
                           organisation * MilitaryDefine(kMilitaryNavalCombatOrgDamageModifier));
        if (target.IsBelowStrengthThreshold())
            target.SetSunkBy(&ship);
    }
}

// A ship breaking off or without organisation draws away; one with a target
// closes to half its range; one without closes fast.
void CNavalCombatant::Manoeuvre(const CUnit& unit, CSubUnit& ship, bool hasTarget) const
{
    const CFixedPoint step = Statistic(ship, kStatMaximumSpeed) / CFixedPoint(5);
    const CFixedPoint position = ship.GetCurrentDistance();
    if (unit.GetDisengageCounter() > 0 || ship.GetOrganisation() <= CFixedPoint())
        ship.SetCurrentDistance(std::max(position + step, kOne));
    else if (!hasTarget)
        ship.SetCurrentDistance(std::max(position - step * CFixedPoint(2), kOne));
    else if (position > ship.GetDistance() / CFixedPoint(2))
        ship.SetCurrentDistance(std::max(position - step / CFixedPoint(2), kOne));
}

// A unit that sets out leaves every battle, this one too.
void CNavalCombatant::StartRetreats()
{
    ForEachStayingUnit([](CUnit& unit) { StartRetreat(unit); });
}

void CNavalCombatant::StartRetreat(CUnit& unit)
{
    if (unit.GetDisengageCounter() > 0)
        unit.SetDisengageCounter(unit.GetDisengageCounter() + 1);
    if (!unit.CanDisengage() || unit.GetPossibleRetreat() == 0)
        return;
    CProvince* retreat = GetCurrentGameState().GetProvince(unit.GetPossibleRetreat());
    CList<int> path;
    if (!retreat || !CPathFind::FindPath(CPathFind(), &unit, unit.GetLocationProvince(), retreat, path))
        return;
    unit.AddMovementProgress(path, true);
    unit.SetDatePair(CKovDate(), CKovDate());
    unit.SetOrder(CreateOrderByType(&unit, kKeywordNone, nullptr));
}

CFixedPoint CNavalCombatant::GetPlacing(const CSubUnit& ship) const
{
    const CCountry* owner = ship.GetUnit() ? ship.GetUnit()->GetOwnerCountry() : nullptr;
    const CFixedPoint targeting = owner ? owner->GetTechnologyStatus().GetValue(kTechTargetingChance) : CFixedPoint();
    return (Statistic(ship, kStatPositioning) + m_positioning) * kHundred * (kOne + targeting);
}

CSubUnit* CNavalCombatant::ChooseTarget(CNavalCombatant& enemy, CSubUnit& ship)
{
    const CFixedPoint placing = GetPlacing(ship);
    int chance = placing.GetTruncated();
    if (IsNight())
        chance /= 2;
    CSubUnit* target = dynamic_cast<CSubUnit*>(ship.GetTargetUnit());
    if (!target || !KeepsTarget(enemy, ship, *target, placing < kPoorPlacing, chance))
        target = ChooseFreshTarget(enemy, ship, chance);
    ship.SetTargetUnit(target);
    return target;
}

// A poorly placed ship, or any ship at night, may lose sight of its target;
// one that fired on its own side does so again only now and then. A target
// that left the battle is never kept.
bool CNavalCombatant::KeepsTarget(const CNavalCombatant& enemy, const CSubUnit& ship, const CSubUnit& target,
                                  bool poorlyPlaced, int chance) const
{
    bool kept = !(poorlyPlaced && Draw(kTargetDrawSite) % 20 > chance);
    if (IsNight() && Draw(kTargetDrawSite) % 100 > 80)
        kept = false;
    if (!kept)
        return false;
    if (target.GetOwnerTag().GetIndex() == ship.GetOwnerTag().GetIndex())
        return Draw(kTargetDrawSite) % 100 >= 75 && IsOnSide(*this, target);
    return IsOnSide(enemy, target);
}

// A well placed ship picks among the enemies in range, the best one when
// its command lets it; a poorly placed one may fire on its own side.
CSubUnit* CNavalCombatant::ChooseFreshTarget(const CNavalCombatant& enemy, const CSubUnit& ship, int chance)
{
    if (Draw(kTargetDrawSite) % 100 > chance) {
        if (Draw(kTargetDrawSite) % 100 < kConfusionSkill - GetCommanderSkill())
            return PickOwnShip(ship);
        return nullptr;
    }
    CollectTargets(enemy, ship);
    const int choice = (ship.GetCommandBonus() * kHundred).GetTruncated();
    return Draw(kFireDrawSite) % 100 > choice ? PickRandomTarget() : PickBestTarget();
}

// The ship of the side at the drawn place, the firing ship not counted;
// none when the place is the side's last.
CSubUnit* CNavalCombatant::PickOwnShip(const CSubUnit& ship) const
{
    const int count = CUnitList(GetUnits()).GetSubUnitCount();
    if (count == 0)
        return nullptr;
    int place = Draw(kTargetDrawSite) % count;
    for (const auto* node = GetUnits().GetHead(); node; node = node->next) {
        for (const auto* sub = node->value->GetSubUnitList().GetHead(); sub; sub = sub->next) {
            if (sub->value == &ship)
                continue;
            if (place-- == 0)
                return sub->value;
        }
    }
    return nullptr;
}

void CNavalCombatant::CollectTargets(const CNavalCombatant& enemy, const CSubUnit& ship)
{
    m_candidates.clear();
    const CFixedPoint range = ship.GetDistance();
    const bool harmsSubmarines = Statistic(ship, kStatSubAttack) != CFixedPoint();
    for (const auto* node = enemy.GetUnits().GetHead(); node; node = node->next) {
        for (const auto* sub = node->value->GetSubUnitList().GetHead(); sub; sub = sub->next) {
            CSubUnit& target = *sub->value;
            if (static_cast<int>(m_candidates.size()) >= kMostTargetCandidates)
                return;
            if (!target.IsShip() || ship.GetCurrentDistance() + target.GetCurrentDistance() > range)
                continue;
            if (IsUndetected(ship, target) || target.IsBelowStrengthThreshold())
                continue;
            if (IsSubmarine(target) && !harmsSubmarines)
                continue;
            m_candidates.push_back(&target);
        }
    }
}

CSubUnit* CNavalCombatant::PickRandomTarget() const
{
    if (m_candidates.empty())
        return nullptr;
    return m_candidates[Draw(kTargetDrawSite) % static_cast<int>(m_candidates.size())];
}

CSubUnit* CNavalCombatant::PickBestTarget() const
{
    CSubUnit* best = nullptr;
    CFixedPoint bestValue;
    for (CSubUnit* candidate : m_candidates) {
        const CFixedPoint value = TargetValue(*candidate);
        if (value > bestValue) {
            best = candidate;
            bestValue = value;
        }
    }
    return best;
}
