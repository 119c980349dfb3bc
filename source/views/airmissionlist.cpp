/*
 * Decides which air missions a unit is offered against the view's target province and which of
 * them starts selected. BuildMissionList turns the unit's statistics, cargo and base and the kind
 * of target into offers; an offer creates an order and passes it through AddMissionEntry to
 * m_choice, which reports whether it is valid. ChooseDefaultMission then settles the selection and
 * turns to ChooseByWingKinds only when nothing has been chosen before. m_target and m_choice carry
 * the state between these steps, and m_target must be set before a list is built for a unit.
 */
#include <cstdint>

#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/keywordregistry.h"
#include "source/country/country.h"
#include "source/map/building.h"
#include "source/map/province.h"
#include "source/map/provincebuilding.h"
#include "source/modifiers/modifiertype.h"
#include "source/units/airorder.h"
#include "source/units/order.h"
#include "source/units/subunit.h"
#include "source/units/subunitdefinition.h"
#include "source/units/unit.h"
#include "source/units/unitbase.h"
#include "source/views/airordersview.h"

namespace {

// The unit's combined statistics the offer reads, as raw fixed point.
struct SMissionStatistics
{
    // Raw values are enough here because the offers only ask whether a statistic is above zero,
    // and a fraction below one still counts.
    explicit SMissionStatistics(const CUnit& unit)
    {
        const CSubUnitDefinition& statistics = unit.GetStatistics();
        air = statistics.GetStatistic(kStatAirAttack).GetRaw();
        soft = statistics.GetStatistic(kStatSoftAttack).GetRaw();
        hard = statistics.GetStatistic(kStatHardAttack).GetRaw();
        sea = statistics.GetStatistic(kStatSeaAttack).GetRaw();
        strategic = statistics.GetStatistic(kStatStrategicAttack).GetRaw();
        transport = statistics.GetStatistic(kStatTransportCapability).GetRaw();
    }

    int air;
    int soft;
    int hard;
    int sea;
    int strategic;
    int transport;
};

// A missing building and one at level zero both count as no base.
bool HasBaseLevel(const CProvinceBuilding* base)
{
    return base != nullptr && base->GetLevel() > CFixedPoint();
}

// Radar, reactors and rocket sites; a name the building database lacks
// counts as absent.
bool HasInstallation(const CProvince& province)
{
    for (const char* name : {"radar_station", "nuclear_reactor", "rocket_test"}) {
        const CBuilding* building = GetBuildingDataBase().GetBuildingByName(name);
        if (building != nullptr && province.HasBuilding(building))
            return true;
    }
    return false;
}

bool CarriesUnits(const CUnit& unit)
{
    const auto* carrier = dynamic_cast<const CCarrierUnit*>(&unit);
    return carrier != nullptr && carrier->HasLoadedUnits();
}

} // namespace

// A bomber is strategic when its strategic attack exceeds half the sum of its soft and hard
// attack. With raw values of 3000 soft and 2000 hard the limit is 5000 * 1000 / 2000 = 2500, so
// 2500 is still tactical and 2501 is strategic. The sum is taken in 64 bits so that the
// multiplication by 1000 cannot overflow an int.
EMissionWingKind GetMissionWingKind(const CSubUnitDefinition& definition)
{
    if (!definition.IsBomber())
        return kFighterWing;
    const std::int64_t attack = std::int64_t{definition.GetStatistic(kStatSoftAttack).GetRaw()} +
                                definition.GetStatistic(kStatHardAttack).GetRaw();
    return definition.GetStatistic(kStatStrategicAttack).GetRaw() > attack * 1000 / 2000 ? kStrategicWing
                                                                                           : kTacticalWing;
}

SWingKinds CAirOrdersView::CountWingKinds(const CUnit& unit)
{
    SWingKinds kinds;
    for (const auto* node = unit.GetSubUnitList().GetHead(); node; node = node->next) {
        const EMissionWingKind kind = GetMissionWingKind(node->value->GetDefinition());
        ++(kind == kFighterWing ? kinds.fighters : kind == kTacticalWing ? kinds.tactical : kinds.strategic);
    }
    return kinds;
}

bool CAirOrdersView::AddMissionEntry(std::unique_ptr<COrder> mission)
{
    // The type's text must be read before the order is moved into m_choice, since the pointer is
    // empty afterwards.
    const CString type = GetKeywordText(mission->GetType());
    const bool passed = m_choice.Add(std::move(mission));
    // Only a type that passes while m_firstValid is empty is remembered, so the order of the
    // offers ranks the fallback used by ChooseDefaultMission.
    if (passed && m_firstValid.IsEmpty())
        m_firstValid = type;
    return passed;
}

bool CAirOrdersView::OfferMission(CUnit* unit, int type)
{
    std::unique_ptr<COrder> mission(CreateOrderByType(unit, type, m_target));
    return mission != nullptr && AddMissionEntry(std::move(mission));
}

void CAirOrdersView::BuildMissionList(CUnit* unit, int requested)
{
    // The mission being edited outranks the requested type, and the unit's existing order counts
    // only when neither is there. This is read before the list is cleared.
    int preferred = kKeywordNone;
    if (m_current)
        preferred = m_current->GetType();
    else if (requested != kKeywordNone)
        preferred = requested;
    else if (unit != nullptr && unit->GetOrder() != nullptr)
        preferred = unit->GetOrder()->GetType();
    ClearMissionList();
    if (unit == nullptr)
        return;
    bool picked = false;
    // Notes in picked whether the preferred type was among those that passed. Selections made
    // further down are provisional: ChooseDefaultMission puts the preferred type back when picked
    // is set.
    const auto offer = [&](int type) {
        const bool passed = OfferMission(unit, type);
        picked = picked || (passed && type == preferred);
        return passed;
    };
    const SMissionStatistics statistics(*unit);
    const bool land = m_target->IsLand();
    const bool atWar = IsTargetAtWar(*unit, *m_target);
    const CUnitBase* base = unit->GetBase();
    // The target is the province where the unit's own carrier base is.
    const bool overCarrier = base != nullptr && base->IsCarrier() && base->GetProvince() == m_target;
    if (overCarrier) {
        const bool protection = offer(kKeywordCarrierProtection);
        // Offered directly, so that a preference for air superiority is judged by whether carrier
        // protection passed. If protection fails, picked stays false and air superiority is
        // selected below.
        OfferMission(unit, kKeywordAirSuperiority);
        picked = picked || (protection && preferred == kKeywordAirSuperiority);
        if (!picked)
            m_choice.Select(protection ? "carrier_protection" : "air_superiority");
    }
    // Over the carrier this mission has already been offered above, whatever the air attack, and a
    // second offer would repeat it.
    if (!overCarrier && statistics.air > 0)
        offer(kKeywordAirSuperiority);
    if (statistics.air > 0)
        offer(kKeywordAirIntercept);
    if (CarriesUnits(*unit) && land) {
        offer(kKeywordParadropMission);
        if (!picked && atWar)
            m_choice.Select("paradrop_mission");
    }
    if (unit->IsCarrierAirGroup()) {
        const bool passed = offer(kKeywordRebaseToCarrier);
        // Rebasing is selected unless it was already the preferred type, and only where the target
        // has a base for this unit.
        if (preferred != kKeywordRebaseToCarrier && passed && m_target->GetBaseOfUnit(*unit) != nullptr)
            m_choice.Select("rebase_to_carrier");
    }
    const CCountry* owner = unit->GetOwnerCountry();
    // At least one whole nuke is needed; a partly finished one, such as 0.9, does not bring up the
    // offer.
    if (owner != nullptr && owner->GetNukes() >= CFixedPoint(1) && statistics.strategic > 0 && land) {
        offer(kKeywordNukeMission);
        if (!picked)
            m_choice.Select("nuke_mission");
    }
    if (statistics.transport > 0 && land) {
        const bool passed = offer(kKeywordTransportSuppliesMission);
        // Supplies are the provisional choice only for a target the unit is not at war with; at
        // war the mission is merely listed.
        if (preferred != kKeywordTransportSuppliesMission && passed && !atWar)
            m_choice.Select("transport_supplies_mission");
    }
    if (statistics.strategic > 0 && land) {
        for (const int type : {kKeywordStrategicBomb, kKeywordLogisticalStrike, kKeywordRunwayCratering,
                               kKeywordInstallationStrike})
            offer(type);
    }
    if (land && (statistics.soft > 0 || statistics.hard > 0)) {
        offer(kKeywordGroundAttack);
        offer(kKeywordInterdiction);
    }
    if (statistics.sea > 0 && land)
        offer(kKeywordPortStrike);
    if (statistics.sea > 0 && !land) {
        offer(kKeywordNavalStrike);
        offer(kKeywordAirConvoyRaid);
    }
    if (land) {
        offer(kKeywordAirReserve);
        offer(kKeywordRebaseAir);
    }
    ChooseDefaultMission(*unit, preferred, picked);
}

void CAirOrdersView::ChooseDefaultMission(CUnit& unit, int preferred, bool picked)
{
    // A friendly base comes before everything else, even the preferred mission. Next comes the
    // preferred one if it passed, then a selection made while the list was built, and last the
    // guess from the wings.
    if (IsFriendlyBase(unit, *m_target, false) && m_choice.IsValid("rebase_air"))
        m_choice.Select("rebase_air");
    else if (picked)
        m_choice.Select(GetKeywordText(preferred));
    else if (!m_choice.HasSelection())
        ChooseByWingKinds(unit);
    // Air superiority is tried here even for a unit without air attack. If it passes,
    // AddMissionEntry fills an empty m_firstValid in time for the test below.
    if (m_firstValid.GetLength() <= 1)
        OfferMission(&unit, kKeywordAirSuperiority);
    if (!m_choice.HasSelection() && !m_firstValid.IsEmpty())
        m_choice.Select(m_firstValid);
}

// Fighters fight in the air, ships are struck at sea or in port, strategic
// bombers at war go for runways, installations or industry, and the rest
// for troops.
void CAirOrdersView::ChooseByWingKinds(CUnit& unit)
{
    const SWingKinds kinds = CountWingKinds(unit);
    const SMissionStatistics statistics(unit);
    const CProvince& target = *m_target;
    // Returns false for a mission that is not valid, which lets the conditions below move on to
    // the next candidate. Because it selects as a side effect, the order inside those conditions
    // is the order of preference.
    const auto choose = [this](const char* type) {
        if (!m_choice.IsValid(type))
            return false;
        m_choice.Select(type);
        return true;
    };
    // Fighters must outnumber each bomber kind by itself, not both together: 3 fighters, 2
    // tactical and 2 strategic wings count as fighters, while 2, 2 and 0 do not.
    if (kinds.fighters > kinds.tactical && kinds.fighters > kinds.strategic) {
        const CCountry* owner = unit.GetOwnerCountry();
        const bool enemy = owner != nullptr && owner->IsEnemy(target.GetController());
        if (!(enemy && choose("air_superiority")))
            choose("air_intercept");
    }
    // This step does not ask for an earlier selection, so a valid port or naval strike replaces
    // the fighters' choice. A land target without a usable port leaves that choice alone.
    if (statistics.sea > 0) {
        const bool port = target.GetOwner().GetIndex() != 0 && target.GetPort() != nullptr &&
                          HasBaseLevel(target.GetNavalBaseBuilding());
        if (!(port && choose("port_strike")) && !target.IsLand())
            choose("naval_strike");
    }
    if (!m_choice.HasSelection() && kinds.strategic > kinds.tactical && IsTargetAtWar(unit, target)) {
        // The three targets are tried in turn and the first valid one ends the chain: an air base
        // above level zero, then an installation, then industry with a positive total. If none
        // fits, the attack on troops below can still be chosen.
        if (!(HasBaseLevel(target.GetAirBaseBuilding()) && choose("runway_cratering")) &&
            !(HasInstallation(target) && choose("installation_strike")) &&
            target.GetModifierTotal(kModifierIc) > CFixedPoint())
            choose("strategic_bomb");
    }
    if (!m_choice.HasSelection() && (statistics.hard > 0 || statistics.soft > 0)) {
        if (!choose("ground_attack"))
            choose("interdiction");
    }
}
