/*
 * Fights the hours of an air battle over a province. Each hour the wings first receive their
 * modifiers in PrepareHour, and Attack then lets the wings with an air attack choose a target and
 * fire shot by shot. The attack and defence factors used in FireWing belong to the wings
 * themselves, so the modifiers must be in place before the firing. A wing remembers its target
 * between hours, while the candidate list is collected again when a new target is needed. The
 * battle object creates both sides, credits the strategic war once at the start and stops the
 * fight at the hour limit.
 */
#include "source/combat/aircombat.h"

#include <memory>

#include "morvanelib/tokens/tokenreader.h"
#include "source/config/defines.h"
#include "source/country/country.h"
#include "source/economy/strategicwarfare.h"
#include "source/economy/technologystatus.h"
#include "source/game/gamestate.h"
#include "source/map/province.h"
#include "source/map/provincetemplate.h"
#include "source/map/weather.h"
#include "source/modifiers/modifier.h"
#include "source/modifiers/modifiertype.h"
#include "source/units/militarydefines.h"
#include "source/units/order.h"
#include "source/units/subunit.h"
#include "source/units/subunitdefinition.h"
#include "source/units/unit.h"
#include "source/units/unitbase.h"
#include "source/units/unitlist.h"

namespace {

// An air battle lasts at most this many hours.
constexpr int kAirBattleHours = 4;
// The draw site of the choice between a random and the best target.
constexpr int kTargetChoiceDrawSite = 0;
const CFixedPoint kOne(1);
const CFixedPoint kHundredth = CFixedPoint::FromRawSaturated(10);
// Raw values count thousandths, so 250 is 0.25. PickBestTarget adds it so that an undamaged wing
// still has some worth as a target.
const CFixedPoint kQuarter = CFixedPoint::FromRawSaturated(250);

// A unit without a base, or whose base has no province, counts as not near. Otherwise the base
// must lie in the battle's province itself or in one adjacent to it.
bool IsNearBase(const CUnit& unit, const CProvince& province)
{
    const CProvince* base = unit.GetBase() ? unit.GetBase()->GetProvince() : nullptr;
    if (!base)
        return false;
    return base == &province || (province.GetTemplate() && province.GetTemplate()->IsAdjacentTo(base->GetId()));
}

bool HasDefenderWithOrder(const CCombatant& side, int orderType)
{
    for (const auto* node = side.GetUnits().GetHead(); node; node = node->next) {
        if (node->value->GetOrderType() == orderType)
            return true;
    }
    return false;
}

bool IsOnSide(const CCombatant& side, const CSubUnit& subUnit)
{
    return subUnit.GetUnit() && side.GetUnits().Contains(subUnit.GetUnit());
}

} // namespace

void CAirCombatant::ReadField(CTokenReader& reader, int key)
{
    if (key == kKeywordPositioning) {
        reader.SkipValue();
        return;
    }
    CSubUnitCombatant::ReadField(reader, key);
}

void CAirCombatant::AddUnit(CUnit& unit)
{
    CSubUnitCombatant::AddUnit(unit);
    for (const auto* node = unit.GetSubUnitList().GetHead(); node; node = node->next)
        AddToSize(node->value->GetDefinition().GetIndex(), 1);
}

// The base class prepares the side first. Stacking and radar cover are values of the whole side,
// so they are read once here and handed to each wing.
void CAirCombatant::PrepareHour(CCombatant& enemy)
{
    CSubUnitCombatant::PrepareHour(enemy);
    const CFixedPoint stacking = GetStacking();
    const CFixedPoint cover = GetRadarCover();
    for (const auto* unit = GetUnits().GetHead(); unit; unit = unit->next) {
        for (const auto* node = unit->value->GetSubUnitList().GetHead(); node; node = node->next)
            ApplyWingModifiers(*unit->value, *node->value, stacking, cover);
    }
}

void CAirCombatant::ApplyWingModifiers(CUnit& unit, CSubUnit& wing, CFixedPoint stacking, CFixedPoint cover)
{
    const CProvince* province = GetCombat().GetProvince();
    const CCountry* owner = unit.GetOwnerCountry();
    ApplyBoth(wing, kAirModifierDifficulty, DifficultyValue(unit));
    ApplyBoth(wing, kAirModifierExperience, ExperienceValue(unit, wing));
    if (province && IsNearBase(unit, *province)) {
        const CFixedPoint bonus = MilitaryDefine(kMilitaryBaseProximityBonus);
        AddModifier(wing, kAirModifierBaseProximity, bonus, bonus);
    }
    // Bombers get no bonus from their order. The two orders below share one modifier kind and
    // exclude each other, so a wing carries at most one of them.
    if (!wing.GetDefinition().IsBomber()) {
        const int order = unit.GetOrderType();
        if (order == kKeywordAirIntercept)
            AddModifier(wing, kAirModifierIntercept, MilitaryDefine(kMilitaryInterceptAttackBonus),
                               CFixedPoint());
        else if (order == kKeywordAirSuperiority)
            AddModifier(wing, kAirModifierIntercept, MilitaryDefine(kMilitaryAirSupDefendBonus), CFixedPoint());
    }
    ApplyBoth(wing, kAirModifierMission, MissionValue(unit));
    ApplyBoth(wing, kAirModifierSupply, SupplyValue(unit));
    // Pride counts only over a core province of the unit's own country, and a value of zero leaves
    // no entry among the modifiers.
    if (province && owner && province->IsCore(unit.GetOwner())) {
        const CFixedPoint pride = owner->GetGlobalModifier().GetValue(kModifierTerritorialPride);
        if (pride != CFixedPoint())
            AddModifier(wing, kAirModifierTerritorialPride, pride, pride);
    }
    ApplyBoth(wing, kAirModifierRadio, RadioValue(unit));
    ApplyBoth(wing, kAirModifierDissent, DissentValue(unit));
    // Only a negative stacking value is applied, so a side can lose by crowding but gains nothing
    // from having room.
    if (stacking < CFixedPoint())
        AddModifier(wing, kAirModifierStacking, stacking, stacking);
    ApplyPlaceModifiers(unit, wing, cover);
    ApplyBoth(wing, kAirModifierLeader, LeaderValue(unit));
}

// Radar, weather and night.
void CAirCombatant::ApplyPlaceModifiers(CUnit& unit, CSubUnit& wing, CFixedPoint cover)
{
    // Radar is applied before the province test because it needs only the side's cover; weather
    // and night need a province.
    ApplyBoth(wing, kAirModifierRadar, RadarValue(wing, cover));
    const CProvince* province = GetCombat().GetProvince();
    if (!province)
        return;
    // The weather value counts against the wing's attack, so its sign is turned: 0.2 becomes -0.2.
    if (const CFixedPoint weather = province->GetWeather().GetAirCombatModifier(); weather != CFixedPoint())
        AddModifier(wing, kAirModifierWeather, weather.Negate(), CFixedPoint());
    if (!province->IsNight())
        return;
    // Air detection offsets the night penalty by a hundredth per point. A penalty of -0.5 with
    // detection 20 leaves -0.3, and detection 50 or more removes it. The test below keeps a
    // surplus from becoming a bonus.
    const CFixedPoint night = NightValue(unit, wing, IsAttacker()) +
                              wing.GetDefinition().GetStatistic(kStatAirDetection) * kHundredth;
    if (night < CFixedPoint())
        AddModifier(wing, kAirModifierNight, night, CFixedPoint());
}

void CAirCombatant::Attack(CCombatant& enemy)
{
    // The side gains air combat technology for the hour whether or not one of its wings finds a
    // target.
    AddTechnologyGain(GetDefines()->GetAirCombat(), MilitaryDefine(kMilitaryAirDoctrineIncrease));
    for (const auto* unit = GetUnits().GetHead(); unit; unit = unit->next) {
        for (const auto* node = unit->value->GetSubUnitList().GetHead(); node; node = node->next) {
            CSubUnit& wing = *node->value;
            // A wing without an air attack is passed over before ChooseTarget, so it neither takes
            // a target nor uses up a random draw.
            if (wing.GetDefinition().GetStatistic(kStatAirAttack) == CFixedPoint())
                continue;
            if (CSubUnit* target = ChooseTarget(enemy, wing))
                FireWing(wing, *target);
        }
    }
}

void CAirCombatant::FireWing(CSubUnit& wing, CSubUnit& target)
{
    const int organisationDice = WholeDice(MilitaryDefine(kMilitaryAirCombatOrgDiceSize));
    const int strengthDice = WholeDice(MilitaryDefine(kMilitaryAirCombatStrDiceSize));
    const int critical = MilitaryDefine(kMilitaryAirCombatCriticalHitDamageChance).GetTruncated();
    // The defence is worked out once for the whole volley; hits landed during it do not change it.
    const CFixedPoint defence = target.GetDefinition().GetStatistic(kStatAirDefence) * target.GetDefenceFactor();
    for (int shots = DrawShots(wing.GetDefinition().GetStatistic(kStatAirAttack) * wing.GetAttackFactor());
         shots > 0; --shots) {
        // Tested before each shot: once the target has fallen below the threshold, the rest of the
        // volley is lost and not moved to another wing.
        if (target.IsBelowStrengthThreshold())
            return;
        if (!target.FailsToAvoidHit(defence))
            continue;
        // The remainder plus one gives a roll from 1 to the size of the die, so a hit has a roll
        // of at least 1 before the damage modifiers.
        CFixedPoint organisation(DrawFire() % organisationDice + 1);
        CFixedPoint strength(DrawFire() % strengthDice + 1);
        // The chance is in whole percent: with 10, the remainders 0 to 9 are critical. A critical
        // hit raises the strength damage alone, not the organisation damage.
        if (DrawFire() % 100 < critical)
            strength = strength * MilitaryDefine(kMilitaryAirCombatCriticalHitDamageMul);
        strength = strength * MilitaryDefine(kMilitaryAirCombatStrDamageModifier);
        organisation = organisation * MilitaryDefine(kMilitaryAirCombatOrgDamageModifier);
        target.AddCounters(strength, organisation);
    }
}

// A target whose unit left the battle is no target any more.
CSubUnit* CAirCombatant::ChooseTarget(const CCombatant& enemy, CSubUnit& wing)
{
    // The cast gives null both for a wing without a target and for a target that is no sub-unit;
    // either way a new one is chosen.
    auto* current = dynamic_cast<CSubUnit*>(wing.GetTargetUnit());
    if (current && IsOnSide(enemy, *current))
        return current;
    // Both pickers read the candidates collected here, so this must come before the choice.
    CollectWings(enemy);
    // A command bonus of 0.25 becomes 25: remainders 26 to 99 pick at random and 0 to 25 pick the
    // best target. With no bonus, the remainder 0 still picks the best.
    const int bonus = (wing.GetCommandBonus() * CFixedPoint(100)).GetTruncated();
    CSubUnit* target = GetRandomInteger(kTargetChoiceDrawSite) % 100 > bonus ? PickRandomCandidate()
                                                                            : PickBestTarget(wing);
    // The choice is stored even when it is null, so the next hour searches again.
    wing.SetTargetUnit(target);
    return target;
}

CSubUnit* CAirCombatant::PickBestTarget(const CSubUnit& wing) const
{
    const CCountry* owner = wing.GetUnit() ? wing.GetUnit()->GetOwnerCountry() : nullptr;
    CSubUnit* best = nullptr;
    CFixedPoint bestValue;
    for (CSubUnit* candidate : GetCandidates()) {
        const CSubUnitDefinition& type = candidate->GetDefinition();
        // Missing strength raises the value. A wing at 60 of 100 with priority 10 gives (0.4 +
        // 0.25) * 10 = 6.5, and a targeting technology of 0.1 raises that to 7.15.
        CFixedPoint value = ((candidate->GetMaxStrength(false) - candidate->GetStrength()) * kHundredth + kQuarter) *
                            CFixedPoint(type.GetPriority());
        const ETechStatistic targeting = type.IsBomber() ? kTechBomberTargeting : kTechFighterTargeting;
        value = value * (kOne + (owner ? owner->GetTechnologyStatus().GetValue(targeting) : CFixedPoint()));
        // The strict comparison keeps the earlier of two equal candidates. As the best value
        // starts at zero, a candidate worth nothing is not picked, and the result can be null.
        if (value > bestValue) {
            best = candidate;
            bestValue = value;
        }
    }
    return best;
}

void CAirCombat::CreateCombatants()
{
    SetCombatants(std::make_unique<CAirCombatant>(*this, true), std::make_unique<CAirCombatant>(*this, false));
}

bool CAirCombat::HourlyRound()
{
    // Done before the common hour runs, while the elapsed count still marks the battle as not yet
    // begun, so the impact is added once.
    if (GetElapsed() == -1)
        AddFoughtImpacts();
    // The common hour runs before the limit is tested, so the last hour is fought in full.
    return RunCommonHour() || GetDuration() >= kAirBattleHours;
}

// A fifth of the strategic value for each attacking wing.
void CAirCombat::AddFoughtImpacts()
{
    const CCombatant& attackers = *GetAttacker();
    const CCombatant& defenders = *GetDefender();
    // The credit goes to the first attacking country alone, though the wings of all attacking
    // units are counted below.
    CCountry* first = attackers.GetCountries().IsEmpty() ? nullptr : attackers.GetCountries().GetHeadData().GetCountry();
    if (!first)
        return;
    const CFixedPoint wings(CUnitList(attackers.GetUnits()).GetSubUnitCount());
    const CKovDate& today = GetCurrentGameState().GetDate();
    CStrategicWarfare& warfare = first->GetStrategicWarfare();
    // The two orders are tested apart, so defenders flying both kinds of mission give both
    // impacts. With a defined value of 1, three attacking wings give 1 * 3 / 5 = 0.6.
    if (HasDefenderWithOrder(defenders, kKeywordStrategicBomb))
        warfare.AddBombingImpact(today, MilitaryDefine(kMilitaryStratBomberFoughtImpact) * wings / CFixedPoint(5));
    if (HasDefenderWithOrder(defenders, kKeywordAirConvoyRaid))
        warfare.AddConvoyImpact(today, MilitaryDefine(kMilitaryStratAirRaiderFoughtImpact) * wings / CFixedPoint(5));
}
