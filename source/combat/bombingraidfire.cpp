/*
 * Plays the bombers' hour of a raid. PrepareHour puts the hour's modifiers on the wings, then
 * Attack strikes the enemy units and the province. Attack goes bomber by bomber: it fills one
 * shared candidate list for the unit, and its wings draw their targets from that list. Hits on
 * units become counters on the target through HitTarget, while BombOnce takes goods and building
 * levels at once; both add what they took to the raid's damage totals. The bomber's order decides
 * what may be struck, so a bomber without one strikes neither units nor the province.
 */
#include <algorithm>

#include "source/combat/bombingraid.h"
#include "source/combat/landcombat.h"
#include "source/config/defines.h"
#include "source/country/country.h"
#include "source/economy/goodspool.h"
#include "source/economy/technologystatus.h"
#include "source/map/building.h"
#include "source/map/province.h"
#include "source/map/provincebuilding.h"
#include "source/map/weather.h"
#include "source/units/leader.h"
#include "source/units/militarydefines.h"
#include "source/units/order.h"
#include "source/units/subunit.h"
#include "source/units/subunitdefinition.h"
#include "source/units/trait.h"
#include "source/units/unit.h"
#include "source/units/unitbase.h"
#include "source/units/unitlist.h"

namespace {

// Raw fixed-point values count thousandths: 1000 raw is 1.0 and 10 raw is one hundredth.
const CFixedPoint kOne(1);
const CFixedPoint kTenth = CFixedPoint::FromRawSaturated(100);
const CFixedPoint kHundredth = CFixedPoint::FromRawSaturated(10);
// What a hit does to each kind of target: strength, then organisation.
const CFixedPoint kRegimentStrength = CFixedPoint::FromRawSaturated(200);
const CFixedPoint kRegimentOrganisation = CFixedPoint::FromRawSaturated(400);
// A drawn hit of 1.0 on a ship of hull 1 thus costs 0.3 strength and 0.5 organisation.
const CFixedPoint kShipStrength = CFixedPoint::FromRawSaturated(300);
const CFixedPoint kShipOrganisation = CFixedPoint::FromRawSaturated(500);
const CFixedPoint kWingStrength = CFixedPoint::FromRawSaturated(500);
const CFixedPoint kWingOrganisation = CFixedPoint::FromRawSaturated(700);
// The province's goods pools stay within this.
const CFixedPoint kMostGoods(99999);

bool OrderSays(const CUnit& unit, bool (COrder::*query)() const)
{
    // A unit without an order answers no to every query, so callers need no null check of their
    // own.
    const COrder* order = unit.GetOrder();
    return order && (order->*query)();
}

// Whether the army stands in the frontline of one of its land battles.
bool IsAtFront(const CUnit& army)
{
    for (const auto* node = army.GetCombats().GetHead(); node; node = node->next) {
        const CCombat& battle = *node->value;
        // The kind must be tested before the cast below, which holds only for the sides of a land
        // battle.
        if (battle.GetKind() != kCombatLand)
            continue;
        for (const CCombatant* side : {battle.GetAttacker(), battle.GetDefender()}) {
            if (static_cast<const CLandCombatant*>(side)->GetFrontline().Contains(const_cast<CUnit*>(&army)))
                return true;
        }
    }
    return false;
}

// The attack of the wing on the target by the mission, and the defence
// the target holds against it.
std::pair<CFixedPoint, CFixedPoint> StrikeValues(const CUnit& bomber, const CSubUnit& wing, const CSubUnit& target)
{
    const CSubUnitDefinition& type = wing.GetDefinition();
    // The mission picks the branch, not the kind of target, and the first match wins.
    if (OrderSays(bomber, &COrder::AttacksLandUnits)) {
        // Softness weighs soft against hard attack and is capped at 1, or the hard share would
        // turn negative. With softness 0.75, soft attack 4 and hard attack 2, the attack is 3 +
        // 0.5 = 3.5 before the tactical trait.
        const CFixedPoint softness = std::min(
            kOne, (kOne + bomber.GetLeaderTraitValue(kTraitKindDefenderSoftness)) * target.GetDefinition().GetSoftness());
        const CFixedPoint attack = (type.GetStatistic(kStatSoftAttack) * softness +
                                    type.GetStatistic(kStatHardAttack) * (kOne - softness)) *
                                   (kOne + bomber.GetLeaderTraitValue(kTraitKindTacticalAttack));
        // Against land units the defence comes from the whole unit's statistics, not the
        // regiment's own; a regiment without a unit defends with zero.
        const CUnit* unit = target.GetUnit();
        return {attack, unit ? unit->GetStatistics().GetStatistic(kStatAirDefence) : CFixedPoint()};
    }
    if (OrderSays(bomber, &COrder::AttacksShips) || bomber.GetOrderType() == kKeywordAirConvoyRaid)
        return {type.GetStatistic(kStatSeaAttack) * (kOne + bomber.GetLeaderTraitValue(kTraitKindNavalAttack)),
                target.GetDefinition().GetStatistic(kStatAirDefence)};
    // Aircraft caught at their base are struck with the hard attack and hold no defence.
    if (OrderSays(bomber, &COrder::AttacksAirUnits))
        return {type.GetStatistic(kStatHardAttack), CFixedPoint()};
    return {};
}

} // namespace

void CBomberCombatant::PrepareHour(CCombatant& enemy)
{
    // The base class prepares the hour first; the modifiers below are added on top of that.
    CSubUnitCombatant::PrepareHour(enemy);
    const CFixedPoint stacking = GetStacking();
    const CFixedPoint cover = GetRadarCover();
    const CProvince* province = GetCombat().GetProvince();
    for (const auto* unit = GetUnits().GetHead(); unit; unit = unit->next) {
        const CUnit& bomber = *unit->value;
        // The opposition is the same for the whole unit, so it is worked out once, outside the
        // loop over the wings.
        const CFixedPoint opposition = GetAirOpposition(bomber);
        for (const auto* node = bomber.GetSubUnitList().GetHead(); node; node = node->next) {
            CSubUnit& wing = *node->value;
            ApplyBoth(wing, kAirModifierDifficulty, DifficultyValue(bomber));
            // Zero means the unit is in no battle at all; skipping it keeps the modifier from
            // being listed without effect.
            if (opposition != CFixedPoint())
                ApplyBoth(wing, kAirModifierAirCombat, opposition);
            ApplyBoth(wing, kAirModifierSupply, SupplyValue(bomber));
            ApplyBoth(wing, kAirModifierExperience, ExperienceValue(bomber, wing));
            ApplyBoth(wing, kAirModifierMission, MissionValue(bomber));
            ApplyBoth(wing, kAirModifierRadio, RadioValue(bomber));
            ApplyBoth(wing, kAirModifierDissent, DissentValue(bomber));
            // Stacking counts only as a penalty; zero or a positive value is left out.
            if (stacking < CFixedPoint())
                ApplyBoth(wing, kAirModifierStacking, stacking);
            ApplyBoth(wing, kAirModifierRadar, RadarValue(wing, cover));
            // The weather's value is negated and goes to the attack alone: 0.3 in the province
            // adds -0.3 to attack and nothing to defence.
            if (const CFixedPoint weather = province ? province->GetWeather().GetBombingModifier() : CFixedPoint();
                weather != CFixedPoint())
                AddModifier(wing, kAirModifierWeather, weather.Negate(), CFixedPoint());
            // Night also touches only the attack, and only when the province is dark and the
            // wing's night value is negative.
            if (const CFixedPoint night = NightValue(bomber, wing, true);
                province && province->IsNight() && night < CFixedPoint())
                AddModifier(wing, kAirModifierNight, night, CFixedPoint());
            ApplyBoth(wing, kAirModifierLeader, LeaderValue(bomber));
        }
    }
}

// Enemy strength against own strength in the unit's air battles, each at
// least 1.0, once for every battle of the unit.
CFixedPoint CBomberCombatant::GetAirOpposition(const CUnit& unit) const
{
    const CList<CCombat*>& battles = unit.GetCombats();
    CFixedPoint own;
    CFixedPoint enemy;
    for (const auto* node = battles.GetHead(); node; node = node->next) {
        const CCombat& battle = *node->value;
        if (battle.GetKind() != kCombatAir)
            continue;
        // The unit's side is found by its owner's country, not by looking the unit up in the
        // lists.
        const bool attacking = battle.GetAttacker()->GetCountries().Contains(unit.GetOwner());
        const CCombatant& ownSide = attacking ? *battle.GetAttacker() : *battle.GetDefender();
        const CCombatant& enemySide = attacking ? *battle.GetDefender() : *battle.GetAttacker();
        own += CUnitList(ownSide.GetUnits()).GetTotalStrength();
        enemy += CUnitList(enemySide.GetUnits()).GetTotalStrength();
    }
    CFixedPoint opposition;
    // The floor of 1.0 also keeps the division from meeting zero. With own strength 0.5 and enemy
    // strength 3 in a unit with two battles, own is raised to 1 and 3 / 1 is added twice, giving 6
    // times the define.
    for (int count = battles.GetSize(); count > 0; --count) {
        own = std::max(own, kOne);
        enemy = std::max(enemy, kOne);
        opposition += enemy / own * MilitaryDefine(kMilitaryAirCombatOnBombing);
    }
    return opposition;
}

// The candidates are collected once for the unit and shared by its wings. Each collecting method
// clears the list first, so one bomber's targets do not pass to the next.
void CBomberCombatant::Attack(CCombatant& enemy)
{
    AddTechnologyGain(GetDefines()->GetBombing(), MilitaryDefine(kMilitaryBombingDoctrineIncrease));
    for (const auto* unit = GetUnits().GetHead(); unit; unit = unit->next) {
        CUnit& bomber = *unit->value;
        const bool frontline = OrderSays(bomber, &COrder::FocusesFrontline);
        if (frontline)
            CollectFrontlineTargets(bomber, enemy);
        // A frontline mission that finds no target this hour falls back to the general choice.
        if (!frontline || GetCandidates().empty())
            CollectGeneralTargets(bomber, enemy);
        for (const auto* node = bomber.GetSubUnitList().GetHead(); node; node = node->next) {
            AttackUnits(bomber, *node->value, enemy);
            BombProvince(bomber, *node->value);
        }
    }
}

// Takes only armies that are in combat and draws once for each of them, so an army is taken or
// passed over as a whole.
void CBomberCombatant::CollectFrontlineTargets(const CUnit& bomber, const CCombatant& enemy)
{
    ClearCandidates();
    for (const auto* node = enemy.GetUnits().GetHead(); node; node = node->next) {
        const CUnit& army = *node->value;
        if (!army.IsArmy() || !army.IsInCombat())
            continue;
        // Armies at the front and in reserve are drawn against different technologies of the
        // bomber's owner. A focus of 0.25 becomes 25, and a draw above 25 skips the army.
        const CFixedPoint focus = OwnerTechnology(bomber, IsAtFront(army) ? kTechFrontlineFocus : kTechReserveFocus);
        if (DrawFire() % 100 > (focus * CFixedPoint(100)).GetTruncated())
            continue;
        for (const auto* sub = army.GetSubUnitList().GetHead(); sub; sub = sub->next) {
            if (!sub->value->IsBelowStrengthThreshold())
                AddCandidate(*sub->value);
        }
    }
}

void CBomberCombatant::CollectGeneralTargets(const CUnit& bomber, const CCombatant& enemy)
{
    ClearCandidates();
    const COrder* order = bomber.GetOrder();
    if (!order)
        return;
    const bool convoyRaid = bomber.GetOrderType() == kKeywordAirConvoyRaid;
    for (const auto* node = enemy.GetUnits().GetHead(); node; node = node->next) {
        const CUnit& target = *node->value;
        // Air units are targets only on the ground, and only when the mission attacks aircraft and
        // accepts the province the bomber is in.
        if (target.IsAir() && !(order->AttacksAirUnits() && order->AcceptsProvince(bomber.GetLocationProvince()) &&
                                target.IsAtBase()))
            continue;
        if (target.IsArmy() && !order->AttacksLandUnits())
            continue;
        // A convoy raid may strike navies even when its order does not attack ships as such.
        if (target.IsNavy() && !order->AttacksShips() && !convoyRaid)
            continue;
        CollectUnitTargets(bomber, target);
    }
}

// Ships are found by the leader's skill unless the mission hunts convoys.
void CBomberCombatant::CollectUnitTargets(const CUnit& bomber, const CUnit& target)
{
    const bool search = target.IsNavy() && bomber.GetOrderType() != kKeywordAirConvoyRaid;
    // Skill 3 with a technology value of 0.2 gives 30 * 1.2 = 36; a draw above 36 leaves that ship
    // unfound. The draw is made ship by ship.
    const CFixedPoint chance = CFixedPoint(bomber.GetLeader()->GetSkill() * 10) *
                               (kOne + OwnerTechnology(bomber, kTechNavalAirTargetChance));
    for (const auto* node = target.GetSubUnitList().GetHead(); node; node = node->next) {
        if (search && DrawFire() % 100 > chance.GetTruncated())
            continue;
        if (!node->value->IsBelowStrengthThreshold())
            AddCandidate(*node->value);
    }
}

void CBomberCombatant::AttackUnits(CUnit& bomber, CSubUnit& wing, const CCombatant& enemy)
{
    // A wing keeps this one target for all its shots of the hour.
    CSubUnit* target = PickRandomCandidate();
    if (!target)
        return;
    const auto [attack, defence] = StrikeValues(bomber, wing, *target);
    // The more regiments stand in the province, the more men a hit costs: 12 army sub-units give
    // 1.12. HitTarget uses the factor for regiments alone.
    const CFixedPoint menFactor = kOne + kHundredth * CFixedPoint(CUnitList(enemy.GetUnits()).GetArmySubUnitCount());
    for (int shots = DrawShots(attack * wing.GetAttackFactor()); shots > 0; --shots) {
        // Checked before each shot, since the target may have fallen to an earlier shot or to
        // another wing sharing the candidate list.
        if (target->IsBelowStrengthThreshold())
            return;
        if (target->FailsToAvoidHit(target->GetDefenceFactor() * defence))
            HitTarget(wing, *target, menFactor);
    }
}

void CBomberCombatant::HitTarget(CSubUnit& wing, CSubUnit& target, CFixedPoint menFactor)
{
    auto [strength, organisation] = DrawRaidHit();
    // A ship's hit is divided by its hull, so larger hulls suffer less; the test for a positive
    // hull avoids dividing by zero. A drawn strength of 1 on hull 2 becomes 0.5, then 0.15 after
    // the ship factor.
    const CFixedPoint hull = target.GetDefinition().GetStatistic(kStatHull);
    if (target.IsShip() && hull > CFixedPoint()) {
        strength = strength / hull;
        organisation = organisation / hull;
    }
    if (target.IsRegiment()) {
        // With 12 army sub-units a drawn strength of 1 becomes 1.12 * 0.2 = 0.224. Organisation is
        // not raised by the factor.
        strength = strength * menFactor * kRegimentStrength;
        organisation = organisation * kRegimentOrganisation;
    } else if (target.IsShip()) {
        strength = strength * kShipStrength;
        organisation = organisation * kShipOrganisation;
    } else if (target.IsWing()) {
        strength = strength * kWingStrength;
        organisation = organisation * kWingOrganisation;
    }
    target.AddCounters(strength, organisation);
    m_strength += strength;
    // AttackUnits tests the threshold before firing, so the ship gets here on the hit that took it
    // under, not again on later shots.
    if (target.IsShip() && target.IsBelowStrengthThreshold() && wing.GetDefinition().IsCag())
        RecordCarrierSinking(wing, target);
}

// The carrier's battle lists the ship among its side's sinkings, and the
// raid among its own.
void CBomberCombatant::RecordCarrierSinking(const CSubUnit& wing, CSubUnit& ship)
{
    // The carrier is reached through the wing's unit and its base; the base must be a carrier
    // before it may be cast.
    const CUnitBase* base = wing.GetUnit() ? wing.GetUnit()->GetBase() : nullptr;
    const CShip* carrier = base && base->IsCarrier() ? static_cast<const CUnitBaseCarrier*>(base)->GetShip() : nullptr;
    if (carrier && carrier->GetUnit()) {
        ship.SetSunkBy(carrier);
        const CUnit& fleet = *carrier->GetUnit();
        if (fleet.IsInCombat()) {
            // The sinking goes to the first battle in the fleet's list, on whichever side holds
            // the fleet.
            const CCombat& battle = *fleet.GetCombats().GetHeadData();
            CCombatant& side =
                battle.GetAttacker()->GetUnits().Contains(const_cast<CUnit*>(&fleet)) ? *battle.GetAttacker() : *battle.GetDefender();
            side.AddSunkShip(ship);
        }
    }
    AddSunkShip(ship);
}

void CBomberCombatant::BombProvince(const CUnit& bomber, const CSubUnit& wing)
{
    CProvince* province = GetCombat().GetProvince();
    const COrder* order = bomber.GetOrder();
    if (!province || !order)
        return;
    const CFixedPoint attack = wing.GetDefinition().GetStatistic(kStatStrategicAttack) *
                               (kOne + bomber.GetLeaderTraitValue(kTraitKindStrategicAttack)) * wing.GetAttackFactor();
    // At least one pass is flown however weak the attack: 0.4 gives one pass and 2.7 gives two.
    // Each pass rolls its own factor from 1 to 3.
    for (int passes = std::max(attack, kOne).GetTruncated(); passes > 0; --passes)
        BombOnce(*order, *province, CFixedPoint(DrawFire() % 3 + 1));
    province->GetPool().ClampAll(kMostGoods);
    province->GetCurrentProducing().ClampAll(kMostGoods);
}

// One roll scales the loss of goods, production and buildings alike. The damage lists must already
// hold kGoodsCount entries, as they are indexed unchecked here.
void CBomberCombatant::BombOnce(const COrder& order, CProvince& province, CFixedPoint dice)
{
    const CFixedPoint resources = MilitaryDefine(kMilitaryBombStrategicResources) * dice;
    const CFixedPoint production = MilitaryDefine(kMilitaryBombStrategicProduction) * dice;
    const CFixedPoint buildings = MilitaryDefine(kMilitaryBombStrategicBuildings) * dice;
    for (int goods = 0; goods < kGoodsCount; ++goods) {
        if (order.TargetsStockpile(goods)) {
            // The loss is capped by what is there. With a define of 0.5 and a roll of 2 the pass
            // wants 1.0; a pool of 0.4 loses 0.4, and 400 raw is added to the tally.
            const CFixedPoint lost = std::min(resources, province.GetPool().Get(goods));
            province.GetPool().Add(goods, lost.Negate());
            m_stockpileDamage[goods] += lost.GetRaw();
        }
        if (order.TargetsProduction(goods)) {
            const CFixedPoint lost = std::min(production, province.GetCurrentProducing().Get(goods));
            province.GetCurrentProducing().Add(goods, lost.Negate());
            m_productionDamage[goods] += lost.GetRaw();
        }
    }
    const CBuildingDataBase& database = GetBuildingDataBase();
    bool damaged = false;
    // The second bound keeps the index inside the damage list should the database hold more types
    // than the list.
    for (int index = 0; index < database.GetBuildingCount() && index < static_cast<int>(m_buildingDamage.size());
         ++index) {
        const CBuilding* type = database.GetBuilding(index);
        CProvinceBuilding* building = province.GetProvinceBuilding(type);
        if (!building || !order.TargetsBuilding(*type))
            continue;
        const CFixedPoint lost = std::min(buildings, building->GetLevel());
        building->Damage(lost);
        m_buildingDamage[index] += lost.GetRaw();
        // A building already at level zero loses nothing and so does not set off the
        // recalculation.
        damaged = damaged || lost != CFixedPoint();
    }
    // The province's totals follow its buildings at once, as a loaded game's
    // do.
    if (damaged)
        province.RecalculateModifiers();
}
