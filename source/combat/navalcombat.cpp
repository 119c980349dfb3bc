/*
 * Sets up the two sides of a sea battle, gives each ship a distance, builds its modifiers for the
 * hour and decides whether the fleets break off. CNavalCombat creates both sides in its
 * constructor, Start draws their positioning, and HourlyRound runs the common hour before the
 * break-off draw. A unit that joins is enlisted and then placed, while one read from a save is
 * only enlisted. Distances set here decide which enemies CollectTargets finds in range, and
 * Manoeuvre moves them afterwards. The break-off count raised here also drives Manoeuvre and
 * StartRetreat.
 */
#include "source/combat/navalcombat.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "morvanelib/core/random.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/combat/battlemodifierkinds.h"
#include "source/common/datafile.h"
#include "source/country/country.h"
#include "source/economy/strategicwarfare.h"
#include "source/game/gamestate.h"
#include "source/game/ref.h"
#include "source/map/province.h"
#include "source/map/weather.h"
#include "source/units/leader.h"
#include "source/units/militarydefines.h"
#include "source/units/order.h"
#include "source/units/subunit.h"
#include "source/units/subunitdefinition.h"
#include "source/units/trait.h"
#include "source/units/unit.h"
#include "source/units/unitadjuster.h"
#include "source/units/unitlist.h"

namespace {

// The draw site of the sides' first positioning; every other draw here is
// made at site 0.
constexpr int kPositioningDrawSite = 31;
constexpr int kPlacingDrawSite = 0;
constexpr int kBreakOffDrawSite = 0;
// The fleets break off only once this many hours were fought.
constexpr int kHoursBeforeBreakOff = 2;
// A ship joining a running battle is placed this much further out.
constexpr int kLateArrivalDistance = 100;
// Skill below this widens a fleet's formation.
constexpr int kFormationSkill = 5;
const CFixedPoint kOne(1);
const CFixedPoint kTwo(2);
// Raw values are thousandths, so 10 is 0.01, 100 is 0.1 and 300 is 0.3.
const CFixedPoint kHundredth = CFixedPoint::FromRawSaturated(10);
const CFixedPoint kTenth = CFixedPoint::FromRawSaturated(100);
const CFixedPoint kStartPositioning = CFixedPoint::FromRawSaturated(300);
const CFixedPoint kNarrowestSpread = CFixedPoint::FromRawSaturated(100);

CFixedPoint Trait(const CUnit& unit, int kind)
{
    return unit.GetLeaderTraitValue(kind);
}

// The first capital ship of the unit; null without one.
const CSubUnit* FirstCapitalShip(const CUnit& unit)
{
    for (const auto* node = unit.GetSubUnitList().GetHead(); node; node = node->next) {
        if (node->value->IsShip() && node->value->GetDefinition().IsCapitalShip())
            return node->value;
    }
    return nullptr;
}

} // namespace

CNavalCombatant::CNavalCombatant(CCombat& combat, bool attacker) : CCombatant(combat, attacker)
{
    // CollectTargets clears this list and stops at the same limit, so gathering targets does not
    // reallocate it.
    m_candidates.reserve(kMostTargetCandidates);
}

void CNavalCombatant::WriteFields(CTokenWriter& writer)
{
    CCombatant::WriteFields(writer);
    writer.WriteFixedPoint(kKeywordPositioning, m_positioning);
}

void CNavalCombatant::ReadField(CTokenReader& reader, int key)
{
    if (key == kKeywordPositioning) {
        reader.ReadFixedPoint(m_positioning);
        return;
    }
    if (key != kKeywordUnit || IsCheckingSaveGame()) {
        CCombatant::ReadField(reader, key);
        return;
    }
    CRef ref;
    ref.Read(reader);
    CUnit* unit = ref.ResolveUnit();
    if (unit && !unit->IsNavy()) {
        LogDataError(reader, "unit " + CString::FromInt(static_cast<int>(ref.GetID().number)) +
                                 " of a naval battle is not a fleet");
        return;
    }
    // A reference that resolves to no unit is dropped without a log entry, unlike one to a unit of
    // the wrong kind.
    if (!unit)
        return;
    // Targets are noted before the unit joins and put back afterwards, because KeepsTarget and
    // IsUndetected both depend on what a ship was aiming at.
    const CSubUnitTargets targets = GetSubUnitTargets(*unit);
    // AddUnit would also run PlaceShips, which makes new draws and overwrites the ships'
    // distances.
    Enlist(*unit);
    RestoreSubUnitTargets(targets);
}

void CNavalCombatant::SetInitialPositioning()
{
    m_positioning = kStartPositioning;
    if (const CLeader* commander = GetCommander())
        m_positioning += CFixedPoint(commander->GetSkill()) * kTenth;
    // The draw adds 0.00 to 0.19. With a commander of skill 3 the side starts between 0.60 and
    // 0.79; without a commander, between 0.30 and 0.49. Attack later adds 0.02 an hour while the
    // value is below its own cap.
    m_positioning += CFixedPoint(GetRandomInteger(kPositioningDrawSite) % 20) * kHundredth;
}

int CNavalCombatant::GetCommanderSkill() const
{
    const CLeader* commander = GetCommander();
    // A side without a commander counts as skill 0, which gives it the lowest positioning cap in
    // Attack and the full confusion chance in ChooseFreshTarget.
    return commander ? commander->GetSkill() : 0;
}

bool CNavalCombatant::IsNight() const
{
    const CProvince* province = GetCombat().GetProvince();
    return province && province->GetNightFlag();
}

void CNavalCombatant::AddUnit(CUnit& unit)
{
    // Enlisting comes first, so the unit may already be in the side's list when its ships are
    // placed; GetFormationReference therefore has to skip it.
    Enlist(unit);
    PlaceShips(unit);
}

void CNavalCombatant::Enlist(CUnit& unit)
{
    CCombatant::AddUnit(unit);
    for (const auto* node = unit.GetSubUnitList().GetHead(); node; node = node->next) {
        if (node->value->IsShip())
            AddToSize(node->value->GetDefinition().GetIndex(), 1);
    }
}

// The position of the side's first capital ship that has one; 0 for none.
// The joining unit's own ships are left out: what they kept from an earlier
// battle is not saved, so a loaded game would place the fleet elsewhere.
CFixedPoint CNavalCombatant::GetFormationReference(const CUnit& joining) const
{
    for (const auto* node = GetUnits().GetHead(); node; node = node->next) {
        if (node->value == &joining)
            continue;
        const CSubUnit* capital = FirstCapitalShip(*node->value);
        // PlaceShips and Manoeuvre never set a distance below 1, so 0 marks a ship that neither
        // has placed. Only the first capital ship of each unit is tried.
        if (capital && capital->GetCurrentDistance() > CFixedPoint())
            return capital->GetCurrentDistance();
    }
    return CFixedPoint();
}

// Around the first capital ship, on either side of it by chance; the less
// skilled the leader, the wider the formation.
void CNavalCombatant::PlaceShips(CUnit& unit)
{
    // An elapsed value of -1 means the first hour has not been fought, so units joining before
    // then get no extra distance.
    const bool late = GetCombat().GetElapsed() != -1 && !GetUnits().IsEmpty();
    const CFixedPoint lateDistance = late ? CFixedPoint(kLateArrivalDistance) : CFixedPoint();
    CFixedPoint reference = late ? GetFormationReference(unit) : CFixedPoint();
    // Skill 5 or more gives 0 here, which removes the spread and leaves only the smallest range of
    // 2 below.
    const CFixedPoint command = CFixedPoint(std::max(kFormationSkill - unit.GetLeader()->GetSkill(), 0));
    const CFixedPoint spreading = std::max(kStartPositioning - Trait(unit, kTraitKindSpreadOut), kNarrowestSpread);
    for (const auto* node = unit.GetSubUnitList().GetHead(); node; node = node->next) {
        CSubUnit& ship = *node->value;
        if (!ship.IsShip())
            continue;
        const CSubUnitDefinition& type = ship.GetDefinition();
        const CFixedPoint base = type.GetStatistic(kStatDistance) / kTwo;
        // For a distance statistic of 200, a positioning statistic of 0.5, skill 3 and no trait,
        // base is 100 and spread is 100 * 0.3 * 2 * 0.5 = 30, so the ship lands at 100 to 129.
        const CFixedPoint spread = base * spreading * command * (kOne - type.GetStatistic(kStatPositioning));
        // The minimum of 2 also keeps the modulus below from being zero.
        const int range = std::max(spread, kTwo).GetTruncated();
        CFixedPoint position = base + CFixedPoint(GetRandomInteger(kPlacingDrawSite) % range);
        if (type.IsCapitalShip()) {
            // Only the first capital ship sets the reference, and only if the running battle
            // supplied none. Later capital ships keep their own positions.
            if (reference == CFixedPoint())
                reference = position;
        } else {
            // With a reference of 110, a drawn position of 60 becomes either 170 or 50.
            if (GetRandomInteger(kPlacingDrawSite) % 100 < 50)
                position = position.Negate();
            position += reference;
        }
        // The late distance is added after the reference is stored, so escorts do not receive it
        // twice. The floor of 1 catches ships whose negated position outweighs the reference.
        ship.SetCurrentDistance(std::max(position + lateDistance, kOne));
    }
}

void CNavalCombatant::PrepareHour(CCombatant& enemy)
{
    CCombatant::PrepareHour(enemy);
    // Computed once from the whole side, so every ship carries the same value. A define of -0.05
    // with 10 counted sub-units would give -0.5.
    const CFixedPoint stacking =
        MilitaryDefine(kMilitaryNavalStackingPenalty) * CFixedPoint(CUnitList(GetUnits()).GetNavySubUnitCount());
    for (const auto* node = GetUnits().GetHead(); node; node = node->next) {
        for (const auto* sub = node->value->GetSubUnitList().GetHead(); sub; sub = sub->next) {
            if (sub->value->IsShip())
                ApplyShipModifiers(*node->value, *sub->value, stacking);
        }
    }
}

// In the fixed order of the hour; each factor is truncated as it grows.
void CNavalCombatant::ApplyShipModifiers(CUnit& unit, CSubUnit& ship, CFixedPoint stacking)
{
    const CCountry* owner = unit.GetOwnerCountry();
    if (const CFixedPoint bonus = owner ? owner->GetDifficultyBonus() : CFixedPoint(); bonus != CFixedPoint())
        AddModifier(ship, kBattleModifierDifficulty, bonus, bonus);
    if (const CFixedPoint experience = ship.GetExperience() * kHundredth; experience != CFixedPoint()) {
        // Experience 50 becomes 0.5, and a trait of 0.2 raises that to 0.6.
        const CFixedPoint value = experience * (kOne + Trait(unit, kTraitKindExperienceBonus));
        AddModifier(ship, kBattleModifierExperience, value, value);
    }
    const CFixedPoint efficiency = unit.GetOrder() ? unit.GetOrder()->GetCountryOrderValue() : CFixedPoint();
    if (efficiency != CFixedPoint())
        AddModifier(ship, kBattleModifierMissionEfficiency, efficiency, efficiency);
    if (const CFixedPoint dissent = owner ? owner->GetDissent() : CFixedPoint(); dissent != CFixedPoint()) {
        const CFixedPoint value = (dissent * kHundredth * MilitaryDefine(kMilitaryCombatDissentImpact)).Negate();
        AddModifier(ship, kBattleModifierDissent, value, value);
    }
    if (unit.GetSupplies() != kOne) {
        // The penalty grows with the missing share: supplies of 0.4 and an impact of 0.5 give -0.3
        // without a trait. A negative trait value softens it.
        const CFixedPoint value = (MilitaryDefine(kMilitaryCombatSupplyLackImpact) * (kOne - unit.GetSupplies()) *
                                   (kOne + Trait(unit, kTraitKindOutOfSupplyModifier)))
                                      .Negate();
        AddModifier(ship, kBattleModifierSupply, value, value);
    }
    if (stacking < CFixedPoint())
        AddModifier(ship, kBattleModifierStacking, stacking, stacking);
    ApplyCommandModifiers(unit, ship);
}

// Weather, night and the leader.
void CNavalCombatant::ApplyCommandModifiers(CUnit& unit, CSubUnit& ship)
{
    if (const CProvince* province = GetCombat().GetProvince()) {
        // A positive weather modifier is a penalty, hence the negation. Weather and night fill
        // only the first of the two values, while the other factors pass the same value twice.
        if (const CFixedPoint weather = province->GetWeather().GetNavalCombatModifier(); weather != CFixedPoint())
            AddModifier(ship, kBattleModifierWeather, weather.Negate(), CFixedPoint());
        if (province->GetNightFlag()) {
            const CUnitAdjuster& night = ship.GetDefinition().GetNightAdjuster();
            const CFixedPoint value = MilitaryDefine(kMilitaryBaseNightPenalty) +
                                      (IsAttacker() ? night.GetAttack() : night.GetDefence()) +
                                      Trait(unit, kTraitKindNightAttack);
            // Adjuster and trait can cancel the night penalty but never turn it into a bonus: -0.5
            // + 0.2 + 0.1 applies as -0.2, while a sum of 0.1 is dropped.
            if (value < CFixedPoint())
                AddModifier(ship, kBattleModifierNight, value, CFixedPoint());
        }
    }
    const int skill = unit.GetLeader()->GetSkill();
    if (unit.HasQualifiedLeader() && skill > 0) {
        const CFixedPoint value = CFixedPoint(skill) * MilitaryDefine(kMilitaryCombatLeaderImpact);
        AddModifier(ship, kBattleModifierLeader, value, value);
    }
}

CNavalCombat::CNavalCombat()
{
    // Named with its class because a virtual call in a constructor does not reach the override of
    // a more derived class.
    CNavalCombat::CreateCombatants();
}

void CNavalCombat::CreateCombatants()
{
    SetCombatants(std::make_unique<CNavalCombatant>(*this, true), std::make_unique<CNavalCombatant>(*this, false));
}

void CNavalCombat::Start()
{
    // The casts rely on CreateCombatants having made both sides. Both draw from the same site, so
    // swapping these calls would swap their draws.
    static_cast<CNavalCombatant*>(GetAttacker())->SetInitialPositioning();
    static_cast<CNavalCombatant*>(GetDefender())->SetInitialPositioning();
    CCombat::Start();
}

void CNavalCombat::AfterRead()
{
    CCombat::AfterRead();
    if (GetElapsed() == -1)
        MarkNotStarted();
}

bool CNavalCombat::HourlyRound()
{
    // Tested before the common hour, while elapsed still shows that no hour has been fought.
    if (GetElapsed() == -1)
        AddRaiderImpact();
    if (RunCommonHour())
        return true;
    // Returning here also skips the draw itself, not just its effect.
    if (GetDuration() <= kHoursBeforeBreakOff)
        return false;
    if (GetRandomInteger(kBreakOffDrawSite) % 1000 >= GetBreakOffThreshold())
        return false;
    return BreakOff();
}

int CNavalCombat::GetBreakOffThreshold() const
{
    if (GetDuration() <= kHoursBeforeBreakOff)
        return 0;
    const CProvince* province = GetProvince();
    const CFixedPoint night(province && province->GetNightFlag() ? 11 : 1);
    const CFixedPoint weather = province ? province->GetWeather().GetNavalCombatModifier() : CFixedPoint();
    // Everything is summed in thousandths and truncated. In hour 3 by day with a weather modifier
    // of 0 this is (3000 + 0 + 10000 + 1000) / 1000 = 14, and by night 24. Each further hour adds
    // 1.
    return (GetDuration() * 1000 + weather.GetRaw() + 10000 + night.GetRaw()) / 1000;
}

void CNavalCombat::AddRaiderImpact()
{
    const CCountryList& attackers = GetAttacker()->GetCountries();
    if (attackers.IsEmpty())
        return;
    bool raider = false;
    // One raiding unit is enough, and more do not increase the impact. It is booked to the first
    // attacking country alone.
    for (const auto* node = GetDefender()->GetUnits().GetHead(); node && !raider; node = node->next)
        raider = node->value->GetOrderType() == kKeywordConvoyRaid;
    CCountry* country = attackers.GetHeadData().GetCountry();
    if (raider && country)
        country->GetStrategicWarfare().AddConvoyImpact(GetCurrentGameState().GetDate(),
                                                       MilitaryDefine(kMilitaryStratRaiderFoughtImpact));
}

// Every unit's break-off count grows, attackers first; the first that may
// break off ends the battle, the units after it untouched.
bool CNavalCombat::BreakOff()
{
    for (CCombatant* side : {GetAttacker(), GetDefender()}) {
        for (const auto* node = side->GetUnits().GetHead(); node; node = node->next) {
            CUnit& unit = *node->value;
            // The count stays raised even if nobody may leave yet. From then on Manoeuvre draws
            // the unit's ships away and StartRetreat raises the count further, so one successful
            // draw starts a lasting withdrawal.
            unit.SetDisengageCounter(unit.GetDisengageCounter() + 1);
            if (unit.CanDisengage())
                return true;
        }
    }
    return false;
}
