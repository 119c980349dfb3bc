/*
 * Works out the bonuses and penalties a land side's units fight under each hour and records them
 * through AddModifier. PrepareHour first finds what the whole side shares, the bombardment, the
 * attackers' directions and the stacking, and hands these to ApplyHourModifiers for each unit.
 * That method calls ApplyUnitModifiers for attackers, then adds the unit's own state, the terrain
 * and lastly the command modifiers. Weather and night pass zero as the second value, while the
 * other modifiers added here pass one value twice.
 */
#include <algorithm>

#include "source/combat/battlemodifierkinds.h"
#include "source/combat/combatprovinces.h"
#include "source/combat/landcombat.h"
#include "source/country/country.h"
#include "source/economy/technologystatus.h"
#include "source/game/gamestate.h"
#include "source/map/map.h"
#include "source/map/province.h"
#include "source/map/provincetemplate.h"
#include "source/units/leader.h"
#include "source/units/militarydefines.h"
#include "source/units/order.h"
#include "source/units/subunitdefinition.h"
#include "source/units/trait.h"
#include "source/units/unit.h"
#include "source/units/unitadjuster.h"

namespace {

// A side's stacking factor is multiplied at most this often, less one.
constexpr int kMostStackedUnits = 100;
// Units of a side that stack without penalty for each province the attackers come from.
constexpr int kUnitsPerDirection = 3;
const CFixedPoint kOne(1);
// Turns values counted in hundredths, such as experience, dissent and skill, into fractions: 25
// becomes 0.25.
const CFixedPoint kHundredth = CFixedPoint::FromRawSaturated(10);
// The softness range, both ends included, in which a unit earns the combined arms bonus.
const CFixedPoint kSoftLow = CFixedPoint::FromRawSaturated(330);
const CFixedPoint kSoftHigh = CFixedPoint::FromRawSaturated(670);

CFixedPoint Define(EMilitaryDefine index)
{
    return MilitaryDefine(index);
}

CFixedPoint Trait(const CUnit& unit, int kind)
{
    return unit.GetLeaderTraitValue(kind);
}

CFixedPoint OwnerTechnology(const CCountry* owner, ETechStatistic value)
{
    // A unit without an owner country gets zero, so the sums that use this need no check of their
    // own.
    return owner ? owner->GetTechnologyStatus().GetValue(value) : CFixedPoint();
}

// 1.0 less the penalty's factor raised once for each unit beyond the
// first, directions' worth of units free.
CFixedPoint StackingOf(int units)
{
    const CFixedPoint step = kOne + Define(kMilitaryBaseStackingPenalty);
    CFixedPoint factor = kOne;
    // With a penalty of -0.1 and three units the factor is multiplied twice, 0.9 * 0.9 = 0.81, and
    // the result is 0.19. For one unit, none or a negative number the loop does not run and the
    // result is zero.
    for (int count = 1; count < units && count < kMostStackedUnits; ++count)
        factor = factor * step;
    return kOne - factor;
}

bool IsRebel(const CUnit& unit)
{
    return unit.GetOwner().IsRebelTag();
}

} // namespace

// Enemy ships lying off the coast; a weak bombardment counts as the cap.
CFixedPoint CLandCombatant::GetShoreBombardment() const
{
    const CProvince* province = GetCombat().GetProvince();
    if (GetUnits().IsEmpty() || !province || !province->GetTemplate())
        return CFixedPoint();
    // The first unit's country decides who is an enemy for the whole side; without that country no
    // ship is counted.
    const CCountry* own = GetUnits().GetHeadData()->GetOwnerCountry();
    CFixedPoint bombardment;
    for (const CAdjacency& adjacency : province->GetTemplate()->GetAdjacencies()) {
        const CProvince* sea = GetCurrentGameState().GetProvince(adjacency.province);
        if (!sea || sea->IsLand())
            continue;
        for (const auto* node = sea->GetUnits().GetHead(); node; node = node->next) {
            const CUnit& ship = *node->value;
            // Ships on the move give no bombardment, only those staying in the sea province.
            if (!ship.IsMoving() && own && own->IsEnemy(ship.GetOwner()))
                bombardment += ship.GetStatistics().GetStatistic(kStatShoreBombardment) *
                               Define(kMilitaryShoreBombardmentMod);
        }
    }
    return std::max(bombardment, Define(kMilitaryShoreBombardmentCap));
}

void CLandCombatant::PrepareHour(CCombatant& enemy)
{
    CCombatant::PrepareHour(enemy);
    const CFixedPoint bombardment = GetShoreBombardment();
    // Both sides count the attackers' provinces, since a wider attack eases the stacking of either
    // side and also drives the defender's envelopment.
    const CCombatant& attackers = IsAttacker() ? static_cast<const CCombatant&>(*this) : enemy;
    const int directions =
        CountDistinctProvinces(attackers.GetUnits(), [](const CUnit& unit) { return unit.GetLocation(); });
    // The reserves stack too. Six units in front, four in reserve and two directions give 6 - 3 *
    // 2 + 4 = 4 units, so the penalty's factor is raised three times.
    const CFixedPoint stacking =
        StackingOf(m_frontline.GetSize() - kUnitsPerDirection * directions + m_reserves.GetSize());
    for (const auto* node = GetUnits().GetHead(); node; node = node->next)
        ApplyHourModifiers(*node->value, enemy, directions, stacking, bombardment);
}

// In the fixed order of the hour; each factor is truncated as it grows.
void CLandCombatant::ApplyHourModifiers(CUnit& unit, CCombatant& enemy, int directions, CFixedPoint stacking,
                                        CFixedPoint bombardment)
{
    const CCountry* owner = unit.GetOwnerCountry();
    const bool defending = !IsAttacker();
    if (IsAttacker())
        ApplyUnitModifiers(unit, enemy);
    if (bombardment != CFixedPoint())
        AddModifier(unit, kBattleModifierShoreBombardment, bombardment, bombardment);
    // The penalty is flat: a defender in three battles loses no more than one in two.
    if (defending && unit.GetCombats().GetSize() > 1) {
        const CFixedPoint penalty = Define(kMilitaryMultipleCombatsPenalty).Negate();
        AddModifier(unit, kBattleModifierMultipleBattles, penalty, penalty);
    }
    if (const CFixedPoint bonus = owner ? owner->GetDifficultyBonus() : CFixedPoint(); bonus != CFixedPoint())
        AddModifier(unit, kBattleModifierDifficulty, bonus, bonus);
    if (const CFixedPoint experience = unit.GetAverageExperience() * kHundredth; experience != CFixedPoint()) {
        // An experience of 20 gives 0.2, and a trait value of 0.1 raises that to 0.22.
        const CFixedPoint value = experience * (kOne + Trait(unit, kTraitKindExperienceBonus));
        AddModifier(unit, kBattleModifierExperience, value, value);
    }
    const CFixedPoint efficiency = unit.GetOrder() ? unit.GetOrder()->GetCountryOrderValue() : CFixedPoint();
    if (efficiency != CFixedPoint())
        AddModifier(unit, kBattleModifierMissionEfficiency, efficiency, efficiency);
    const CFixedPoint softness = unit.GetSoftness();
    if (softness >= kSoftLow && softness <= kSoftHigh) {
        const CFixedPoint value = Define(kMilitaryCombinedArmsBonus) + OwnerTechnology(owner, kTechCombinedArmsBonus) +
                                  Trait(unit, kTraitKindCombinedArmsBonus);
        AddModifier(unit, kBattleModifierCombinedArms, value, value);
    }
    if (const CFixedPoint dissent = owner ? owner->GetDissent() : CFixedPoint(); dissent != CFixedPoint()) {
        const CFixedPoint value = dissent * kHundredth * Define(kMilitaryCombatDissentImpact) *
                                  (kOne + Trait(unit, kTraitKindDissentImpact));
        AddModifier(unit, kBattleModifierDissent, value.Negate(), value.Negate());
    }
    // Only the missing share counts: supplies of 0.75 apply a quarter of the impact, before the
    // leader's trait scales it.
    if (unit.GetSupplies() != kOne) {
        const CFixedPoint value = Define(kMilitaryCombatSupplyLackImpact) * (kOne - unit.GetSupplies()) *
                                  (kOne + Trait(unit, kTraitKindOutOfSupplyModifier));
        AddModifier(unit, kBattleModifierSupply, value.Negate(), value.Negate());
    }
    if (defending && unit.GetDigIn() > CFixedPoint()) {
        const CFixedPoint value =
            unit.GetDigIn() * Define(kMilitaryDigInFactor) * (kOne + Trait(unit, kTraitKindDigInBonus));
        AddModifier(unit, kBattleModifierDigIn, value, value);
    }
    // The side's stacking is lowered for each unit by its owner's technology and its theatre
    // leader's skill. From 0.19, a technology value of 0.05 and a skill of 3 leave 0.19 - 0.05 -
    // 0.03 = 0.11.
    CFixedPoint stacked = stacking - OwnerTechnology(owner, kTechUnitCooperation);
    if (const CUnit* theatre = unit.GetTheatreUnit())
        stacked -= CFixedPoint(theatre->GetLeader()->GetSkill()) * kHundredth;
    // Cooperation beyond the penalty is lost, so it cannot turn into a bonus.
    if (stacked > CFixedPoint())
        AddModifier(unit, kBattleModifierStacking, stacked.Negate(), stacked.Negate());
    ApplyTerrain(unit);
    ApplyCommandModifiers(unit, directions);
}

// Weather, night, the leader, envelopment and encirclement.
void CLandCombatant::ApplyCommandModifiers(CUnit& unit, int directions)
{
    const CProvince* province = GetCombat().GetProvince();
    const bool defending = !IsAttacker();
    if (province) {
        if (const CFixedPoint weather = province->GetWeather().GetLandCombatModifier(); weather != CFixedPoint())
            AddModifier(unit, kBattleModifierWeather, weather.Negate(), CFixedPoint());
        if (province->IsNight()) {
            const CFixedPoint value = Define(kMilitaryBaseNightPenalty) +
                                      unit.GetStatistics().GetNightAdjuster().GetAttack() +
                                      Trait(unit, kTraitKindNightAttack);
            // Night skills can cancel the penalty but not turn the night into an advantage.
            if (value < CFixedPoint())
                AddModifier(unit, kBattleModifierNight, value, CFixedPoint());
        }
    }
    const int skill = unit.GetLeader()->GetSkill();
    // The trait counts only together with a positive skill, so a leader of skill zero adds nothing
    // here, whatever the traits.
    if (unit.HasQualifiedLeader() && skill > 0) {
        const CFixedPoint value = CFixedPoint(skill) * Define(kMilitaryCombatLeaderImpact) +
                                  Trait(unit, defending ? kTraitKindDefenceModifier : kTraitKindOffenceModifier);
        AddModifier(unit, kBattleModifierLeader, value, value);
    }
    if (!defending || !province)
        return;
    const CMap* map = GetMap();
    // Two directions are free, so an attack from four counts the penalty twice; islands are
    // exempt. The lower limit of zero keeps a strong trait from making envelopment a gain.
    if (directions > 2 && province->GetTemplate() && map && !province->GetTemplate()->IsIsland(*map)) {
        const CFixedPoint value = std::max(CFixedPoint(directions - 2) * Define(kMilitaryEnvelopmentPenalty) *
                                               (kOne + Trait(unit, kTraitKindEnvelopmentBonus)),
                                           CFixedPoint());
        AddModifier(unit, kBattleModifierEnvelopment, value.Negate(), value.Negate());
    }
    if (province->GetOwnerArea() && province->IsEncircledFor(unit.GetOwner())) {
        const CFixedPoint value =
            std::max(Define(kMilitaryEncircledPenalty) * (kOne + Trait(unit, kTraitKindEncirclementBonus)), CFixedPoint());
        AddModifier(unit, kBattleModifierEncirclement, value.Negate(), value.Negate());
    }
}

void CLandCombatant::ApplyUnitModifiers(CUnit& unit, CCombatant&)
{
    // The way from the unit's location into the battle's province decides these modifiers, so both
    // provinces must be known.
    const CProvince* province = GetCombat().GetProvince();
    const CProvince* location = unit.GetLocationProvince();
    if (!province || !location)
        return;
    const CSubUnitDefinition& statistics = unit.GetStatistics();
    bool amphibious = !location->IsLand() && !IsRebel(unit);
    // At sea, or on land that does not border the battle's province, the index is -1 and the flag
    // above stands.
    const int adjacency = location->IsLand() && location->GetTemplate()
                              ? location->GetTemplate()->GetAdjacencyIndex(province->GetId())
                              : -1;
    if (adjacency >= 0) {
        const int kind = location->GetTemplate()->GetAdjacency(adjacency).kind;
        if (kind == kAdjacencyRiver) {
            // This penalty is a positive amount from which the unit's and leader's skills are
            // taken, then negated. With 0.3 less 0.1 and 0.1, a loss of 0.1 remains; at zero or
            // below nothing is added.
            const CFixedPoint value = Define(kMilitaryRiverCrossingPenalty) -
                                      statistics.GetRiverAdjuster().GetAttack() - Trait(unit, kTraitKindRiverAttack);
            if (value > CFixedPoint())
                AddModifier(unit, kBattleModifierRiver, value.Negate(), value.Negate());
        }
        // A land province joined to the battle's province across the sea also counts as a landing.
        amphibious = kind == kAdjacencySea;
    }
    // A drop replaces the landing modifier, but the landing flag still chooses the kind of fort
    // below.
    if (unit.WasParadropped()) {
        const CFixedPoint value = Define(kMilitaryParadropPenalty) + Trait(unit, kTraitKindParadropMission);
        AddModifier(unit, kBattleModifierParadrop, value, value);
    } else if (amphibious) {
        const CFixedPoint value = Define(kMilitaryAmphibiousLandingPenalty) +
                                  statistics.GetAmphibiousAdjuster().GetAttack() + Trait(unit, kTraitKindAmphibiousAttack);
        AddModifier(unit, kBattleModifierAmphibious, value, value);
    }
    const int fort = amphibious ? province->GetCoastalFortLevel() : province->GetFortLevel();
    // Forts hinder attackers only, whoever calls this method.
    if (fort <= 0 || !IsAttacker())
        return;
    // The upper limit of zero keeps fort skills from becoming a bonus. At level 5 with -0.1 for
    // each level, a skill of 0.2 leaves -0.3, and one of 0.6 leaves zero, which is not recorded.
    const CFixedPoint value = std::min(CFixedPoint(fort) * Define(kMilitaryBaseFortPenalty) +
                                           statistics.GetFortAdjuster().GetAttack() + Trait(unit, kTraitKindFortAttack),
                                       CFixedPoint());
    if (value != CFixedPoint())
        AddModifier(unit, kBattleModifierFort, value, value);
}
