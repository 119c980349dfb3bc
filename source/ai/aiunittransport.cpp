// What a unit agent knows of its sea transport: which units a landing has
// bound, its fleets' room and the ports of an owner area.

#include <algorithm>
#include <vector>

#include "morvanelib/tokens/keywordids.h"
#include "source/ai/aimissionorder.h"
#include "source/ai/aiunit.h"
#include "source/ai/aiunitstate.h"
#include "source/ai/kovai.h"
#include "source/ai/unitplan.h"
#include "source/game/gamestate.h"
#include "source/map/area.h"
#include "source/map/province.h"
#include "source/map/provincebuilding.h"
#include "source/map/pathfind.h"
#include "source/map/provincetemplate.h"
#include "source/country/country.h"
#include "source/units/order.h"
#include "source/units/organisationcommands.h"
#include "source/units/plancommands.h"
#include "source/units/subunit.h"
#include "source/units/subunitdatabase.h"
#include "source/units/transportcommands.h"
#include "source/units/unit.h"
#include "source/units/unitcommand.h"

namespace
{

// Doubles as the ceiling: a port that scores this much or more is not chosen, and the search then
// gives null.
constexpr float kNoPortScore = 1000000.0f;
constexpr float kPortDistanceBase = 10.0f;
constexpr float kPortLevelShare = 10.0f;

// The port of the area with the lowest score; the first on ties, none
// below the starting score.
template <class TScore>
CProvince* FindBestPort(const COwnerArea& area, TScore score)
{
    CProvince* best = nullptr;
    float bestScore = kNoPortScore;
    for (const auto* node = area.GetProvinces().GetHead(); node; node = node->next) {
        const int level = GetPortLevel(*node->value);
        if (level < 1)
            continue;
        const float value = score(*node->value, level);
        if (value < bestScore) {
            bestScore = value;
            best = node->value;
        }
    }
    return best;
}

bool HoldsParatroopers(const CUnit& unit)
{
    for (const auto* node = unit.GetSubUnitList().GetHead(); node; node = node->next) {
        if (GetSubUnitDataBase().IsFixedType(node->value->GetDefinition(), kSlotParatrooper))
            return true;
    }
    return false;
}

} // namespace

// A unit is bound in one of two ways: it holds paratroopers and has a staging province, or its
// target is the debark province of its own agent's plan while it is still in, or heading into, the
// owner area of the embark province. The plan asked is that of the agent controlling the unit,
// which need not be this one.
bool CAIUnit::IsUnitCommitted(const CUnit& unit) const
{
    const CArmy* army = const_cast<CUnit&>(unit).AsArmy();
    if (army == nullptr)
        return false;
    if (army->GetStagingProvince() > 0 && HoldsParatroopers(unit))
        return true;
    if (army->GetTarget() <= 0)
        return false;
    const CAIAgent* agent = unit.GetControllingAIUnit();
    // The cast to CAIUnit below rests on this test, so it has to come first.
    if (agent == nullptr || !agent->IsTacticalAgent())
        return false;
    const CUnit* planUnit = static_cast<const CAIUnit*>(agent)->GetUnit();
    if (planUnit == nullptr)
        return false;
    const CUnitPlan& plan = planUnit->GetPlan();
    if (plan.GetDebark() != army->GetTarget() || plan.GetEmbark() == 0)
        return false;
    // A heading in another owner area releases the unit, even though its target still matches the
    // plan.
    const CProvince* embarkation = GetCurrentGameState().GetProvince(plan.GetEmbark());
    const CProvince* heading = GetHeadingOrLocation(unit);
    return embarkation != nullptr && heading != nullptr && embarkation->GetOwnerArea() != nullptr &&
           embarkation->GetOwnerArea() == heading->GetOwnerArea();
}

// Adds up full capacities; weight already loaded is not taken off. IsTransportWaiting does that
// for the fleet it looks at.
int CAIUnit::GetTransportCapacity() const
{
    int capacity = 0;
    for (const auto* node = m_transportFleets.GetHead(); node; node = node->next)
        capacity += node->value->GetTransportCapacity();
    return capacity;
}

CProvince* CAIUnit::FindPortNear(const COwnerArea& area, const CProvince* near) const
{
    // Lower is better. With a near province, distance is weighed against size: a level 10 port at
    // distance 90 scores 100 / 2 = 50 and beats a level 1 port at distance 50, which scores 60 /
    // 1.1 = 54.5. The added 10 lets the level still count at distance 0. Without a near province
    // the score is the negated level, so the largest port wins.
    return FindBestPort(area, [near](const CProvince& port, int level) {
        return near != nullptr ? (port.GetDistanceTo(*near).Get() + kPortDistanceBase) /
                                     (static_cast<float>(level) / kPortLevelShare + 1.0f)
                               : -static_cast<float>(level);
    });
}

namespace
{

constexpr int kHeadquartersClass = 0;
constexpr int kHeavyClass = 3;
constexpr int kFastClass = 4;
constexpr int kGarrisonClass = 5;
constexpr int kParatrooperClass = 8;
constexpr float kArmyInPortPenalty = 100.0f;
// Start value for the nearest waiting unit. It lies far above kNearEnoughTime, so finding no unit
// reads as nobody near.
constexpr float kNoWaitTime = 100000000.0f;
constexpr float kNearEnoughTime = 50.0f;
// In thousandths, to match GetShareOf: 500 is one half.
constexpr int kEscortFraction = 500;
constexpr float kNoEscortScore = 1000000.0f;

bool HasPort(const COwnerArea& area)
{
    for (const auto* node = area.GetProvinces().GetHead(); node; node = node->next) {
        if (GetPortLevel(*node->value) > 0)
            return true;
    }
    return false;
}

// Searches the list of the first area only, so the answer is the link as that area holds it.
bool AreNeighbours(const COwnerArea& first, const COwnerArea& second)
{
    for (const auto* node = first.GetNeighbours().GetHead(); node; node = node->next) {
        if (node->value.area == &second)
            return true;
    }
    return false;
}

// Gives 0 both for a unit that is no army and for an army whose target is 0. Callers compare the
// result with a positive province id or test it for being above 0.
int AITargetOf(const CUnit& unit)
{
    const CArmy* army = const_cast<CUnit&>(unit).AsArmy();
    return army != nullptr ? army->GetTarget() : 0;
}

float FleetPower(const CUnit& fleet)
{
    return fleet.GetCombatValue().Get();
}

// A fleet of warships in fair shape that may leave its patrol or escort.
bool MayEscort(const CUnit& fleet)
{
    const COrder* order = fleet.GetOrder();
    const int type = order != nullptr ? order->GetType() : kKeywordNone;
    // An inactive order of any type leaves the fleet free. Among active orders only convoy escort
    // and patrol may be broken off, so a fleet already under an active join order is refused here.
    if (order != nullptr && order->IsActive() && type != kKeywordConvoyEscort && type != kKeywordPatrol)
        return false;
    std::vector<int> ships;
    fleet.CountShipsByCategory(ships, true);
    // One ship in either of the first two categories rules the fleet out. Strength and
    // organisation must each reach half of their maximum.
    return ships[0] == 0 && ships[1] == 0 && GetShareOf(fleet.GetStrengthFraction(), CFixedPoint(1)) >= kEscortFraction &&
           GetShareOf(fleet.GetAverageOrganisation(), fleet.GetMaxOrganisation()) >= kEscortFraction;
}

} // namespace

// Judged from the side of the area's controller, not of the agent's country: one neighbouring area
// held by an enemy of that controller is enough. An area whose controller has no country counts as
// quiet.
bool IsAreaContested(const COwnerArea& area)
{
    const CCountry* controller = area.GetController().GetCountry();
    if (controller == nullptr)
        return false;
    for (const auto* node = area.GetNeighbours().GetHead(); node; node = node->next) {
        if (controller->IsEnemy(node->value.area->GetController()))
            return true;
    }
    return false;
}

// The strength is added to what the caller passes in, so it must be set beforehand. Each unit is
// placed by its target province if it has one and otherwise by where it is heading or standing.
int CAIUnit::CountDivisionsForArea(const COwnerArea& area, float& strength, bool anyLevel) const
{
    const CCountry* own = GetCountry();
    int count = 0;
    for (const auto* node = m_landUnits.GetHead(); node; node = node->next) {
        const CUnit& unit = *node->value;
        if (!anyLevel && unit.GetLevel() != kDivisionLevel)
            continue;
        const int target = AITargetOf(unit);
        // A target that leads to no province drops the unit from the count; its location is not
        // used instead.
        const CProvince* province = target > 0 ? FindMapProvince(target) : GetHeadingOrLocation(unit);
        const COwnerArea* heading = province != nullptr ? province->GetOwnerArea() : nullptr;
        if (heading == nullptr)
            continue;
        // Units in a neighbouring area held by the country's master or subject count for this area
        // as well. Those in a neighbouring area of the country itself do not, which the comparison
        // of the tag indices ensures.
        const bool ally = own != nullptr && heading->GetController().GetIndex() != own->GetCountryTag().GetIndex() &&
                          own->IsMasterOrSubject(heading->GetController()) && AreNeighbours(*heading, area);
        if (heading == &area || ally) {
            ++count;
            strength += unit.GetCombatValue().Get();
        }
    }
    return count;
}

// Sea transport is for areas that do not touch: the unit's present area must differ from the goal,
// must not adjoin it, and must have a port unless the unit can reach the goal's first province.
// What follows then depends on the unit's state, its composition and who controls the goal.
bool CAIUnit::MayShipToArea(const CUnit& unit, const COwnerArea& area) const
{
    const CProvince* heading = GetHeadingOrLocation(unit);
    const COwnerArea* from = heading != nullptr ? heading->GetOwnerArea() : nullptr;
    const CProvince* first = area.GetProvinces().IsEmpty() ? nullptr : area.GetProvinces().GetHeadData();
    const CCountry* own = GetCountry();
    const CArmy* army = const_cast<CUnit&>(unit).AsArmy();
    // A non-null from implies a non-null heading, which the next test dereferences.
    if (from == nullptr || first == nullptr || own == nullptr || army == nullptr || from == &area ||
        AreNeighbours(*from, area) || (!HasPort(*from) && !unit.CanReach(*first, true, true)))
        return false;
    if (own->IsEnemy(heading->GetController()) || unit.IsInCombat() || unit.IsRetreating() || !MayLeave(unit, nullptr))
        return false;
    const int composition = army->GetCompositionType();
    if (composition == kParatrooperClass && army->GetStagingProvince() > 0)
        return false;
    // An enemy area is decided here, so the limits on heavy and fast armies below hold for other
    // areas only.
    if (own->IsEnemy(area.GetController()))
        return composition != kHeadquartersClass && composition != kGarrisonClass;
    if (composition != kHeavyClass && composition != kFastClass)
        return true;
    // Heavy and fast armies go to an area that has neighbours or is the capital area, and they do
    // not leave one that borders an enemy of its controller.
    return (!area.GetNeighbours().IsEmpty() || &area == own->GetCapitalArea()) && !IsAreaContested(*from);
}

// Works on the fleets lying in the embark port: first it posts unloading for cargo bound
// elsewhere, then it merges the fleets if there are several. The result tells of the merge alone;
// posted unloading does not show in it.
bool CAIUnit::ConsolidateTransports()
{
    if (m_unit == nullptr)
        return false;
    const CUnitPlan& plan = m_unit->GetPlan();
    CProvince* port = FindMapProvince(plan.GetEmbark());
    if (port == nullptr || plan.GetDebark() <= 0)
        return false;
    CList<CUnit*> fleets;
    for (const auto* node = port->GetUnits().GetHead(); node; node = node->next) {
        CUnit* fleet = node->value;
        // The cast to CCarrierUnit below relies on membership in the transport list; being a navy
        // is not enough.
        if (!fleet->IsNavy() || !m_transportFleets.Contains(fleet))
            continue;
        fleets.AddTail(fleet);
        const auto* carrier = static_cast<const CCarrierUnit*>(fleet);
        for (const auto* cargo = carrier->GetLoadedUnits().GetHead(); cargo; cargo = cargo->next) {
            // The debark id is above 0 here, so cargo without any target differs from it and is
            // put ashore too.
            if (AITargetOf(*cargo->value) != plan.GetDebark())
                m_countryAI.Post(CUnloadArmyCommand(*cargo->value));
        }
    }
    const CCountry* own = GetCountry();
    return fleets.GetSize() > 1 && own != nullptr && own->CanMergeUnits(fleets) &&
           m_countryAI.Post(CMergeCommand(fleets));
}

// Ports are measured by mean distance to the plan's objectives, failing those to its operations
// area, and if that is empty as well to the unit's own location. The port level matters only in
// that it must be at least 1.
CProvince* CAITacticalUnit::FindGatheringPort(const COwnerArea& area) const
{
    const CUnit* unit = GetUnit();
    if (unit == nullptr)
        return nullptr;
    const CUnitPlan& plan = unit->GetPlan();
    CList<CProvince*> towards;
    const CGameState& state = GetCurrentGameState();
    for (const auto* node = plan.GetObjectives().GetHead(); node; node = node->next) {
        if (CProvince* objective = state.GetProvince(node->value.GetProvince()))
            towards.AddTail(objective);
    }
    if (towards.IsEmpty() && plan.GetOperationsArea().IsEmpty() && unit->GetLocationProvince() != nullptr)
        towards.AddTail(unit->GetLocationProvince());
    const CList<CProvince*>& provinces = towards.IsEmpty() ? plan.GetOperationsArea() : towards;
    return FindBestPort(area, [&](const CProvince& port, int) { return GetMeanDistance(port, provinces); });
}

CProvince* CAITacticalUnit::FindLandingPort(const COwnerArea& area) const
{
    const CUnit* unit = GetUnit();
    if (unit == nullptr)
        return nullptr;
    CList<CProvince*> objectives;
    for (const auto* node = unit->GetPlan().GetObjectives().GetHead(); node; node = node->next) {
        CProvince* objective = FindMapProvince(node->value.GetProvince());
        if (objective != nullptr && objective->GetOwnerArea() == &area)
            objectives.AddTail(objective);
    }
    // Lower is better. A port at mean distance 60 that is itself an objective drops to 6, and at
    // level 4 to 2; one army standing in it lifts that to 102. Without objectives in this area,
    // just the level and the armies decide.
    return FindBestPort(area, [&](const CProvince& port, int level) {
        float score = objectives.IsEmpty() ? 0.0f : GetMeanDistance(port, objectives);
        if (objectives.Contains(const_cast<CProvince*>(&port)))
            score /= 10.0f;
        // Armies of every owner count, so the landing is steered away from any occupied port.
        int armies = 0;
        for (const auto* node = port.GetUnits().GetHead(); node; node = node->next)
            armies += node->value->IsArmy() ? 1 : 0;
        return score - static_cast<float>(level) + kArmyInPortPenalty * static_cast<float>(armies);
    });
}

// A port the fleets can sail from to the landing, nearest to the units
// bound for it.
CProvince* CAITacticalUnit::FindEmbarkationPort(const COwnerArea& area, const CProvince& landing,
                                                const CList<CUnit*>& units) const
{
    const CProvinceTemplate* shape = landing.GetTemplate();
    // The route ends in the sea zone of the landing's own port. If sea is null, no port passes the
    // test below and the result is null.
    CProvince* sea = shape != nullptr ? FindMapProvince(shape->GetNavalBaseSeaZone()) : nullptr;
    CProvince* best = nullptr;
    float bestScore = kNoPortScore;
    for (const auto* node = area.GetProvinces().GetHead(); node; node = node->next) {
        CProvince& port = *node->value;
        if (GetPortLevel(port) < 1)
            continue;
        float sum = 0.0f;
        int count = 0;
        for (const auto* unit = units.GetHead(); unit; unit = unit->next) {
            const CProvince* location = unit->value->GetLocationProvince();
            // Only units that are bound for this landing and stand in this area have a say in the
            // distance.
            if (AITargetOf(*unit->value) == landing.GetId() && location != nullptr && location->GetOwnerArea() == &area) {
                sum += port.GetDistanceTo(*location).Get();
                ++count;
            }
        }
        // The count does not depend on the port, so when it is 0 for the first port it would be 0
        // for the rest. Nothing has been chosen by then, so this returns null. It also keeps the
        // mean from dividing by 0.
        if (count == 0)
            return best;
        CList<int> path;
        const CProvince* portSea = port.GetTemplate() != nullptr
                                       ? FindMapProvince(port.GetTemplate()->GetNavalBaseSeaZone())
                                       : nullptr;
        const float mean = sum / static_cast<float>(count);
        // The path search comes last so that it runs just for a port that would beat the best so
        // far. Ports sharing the landing's sea zone need no path, and of a found path only its
        // existence matters.
        if (mean < bestScore && sea != nullptr && portSea != nullptr &&
            (portSea == sea ||
             CPathFind::FindPathAvoiding(GetCountryTag(), const_cast<CProvince*>(portSea), sea, path))) {
            bestScore = mean;
            best = &port;
        }
    }
    return best;
}

// Needs the agent to have a unit, since its plan is read unchecked. The army must already stand in
// the embark port; the first fleet there that this agent controls and that can take it gets the
// order.
bool CAITacticalUnit::LoadOnTransport(CUnit& army)
{
    const CArmy* division = army.AsArmy();
    const CUnitPlan& plan = GetUnit()->GetPlan();
    const CProvince* port = FindMapProvince(plan.GetEmbark());
    if (division == nullptr || division->IsOnTransport() || plan.GetDebark() <= 0 || port == nullptr ||
        army.GetLocationProvince() != port)
        return false;
    for (const auto* node = port->GetUnits().GetHead(); node; node = node->next) {
        CUnit* fleet = node->value;
        if (!fleet->IsNavy() || fleet->GetControllingAIUnit() != this || !m_transportFleets.Contains(fleet))
            continue;
        auto* transport = static_cast<CCarrierUnit*>(fleet);
        if (transport->CanLoadUnit(*division))
            return GetCountryAI().Post(CLoadArmyCommand(army, *transport));
    }
    return false;
}

// A full fleet, or one that waits for no one near, sails: to a friendly
// port as a transport, to an enemy coast as an invasion once escorts
// strong enough are with it.
bool CAITacticalUnit::HandleLoadedTransport(CUnit& fleet)
{
    const auto* transport = dynamic_cast<const CCarrierUnit*>(&fleet);
    const CUnitPlan& plan = GetUnit()->GetPlan();
    CProvince* landing = FindMapProvince(plan.GetDebark());
    const CProvince* port = FindMapProvince(plan.GetEmbark());
    if (transport == nullptr || !transport->HasLoadedUnits() || landing == nullptr || port == nullptr)
        return false;
    // Planned paratroopers that are not ready hold the fleet in port even when it is full.
    if ((AreParatroopersPlanned() && !AreParatroopersReady()) || IsTransportWaiting(*transport, *landing, *port))
        return false;
    // Whether the fleet may stay in the landing province decides between a plain transport and an
    // invasion, here and again in IsTransportWaiting.
    const bool dock = fleet.MayStayIn(landing);
    if (!dock) {
        // Under a plan of stance 0, a unit the computer does not control starts no invasion.
        if (plan.GetStance() == 0 && !IsComputerControlled())
            return false;
        // When this holds the fleet back, no sailing order is posted in this call, and the landing
        // is not yet noted as an invasion target.
        if (CallEscorts(fleet))
            return false;
        if (!m_invasionTargets.Contains(landing))
            m_invasionTargets.AddTail(landing);
    }
    return GetCountryAI().PostOrder(dock ? kKeywordTransport : kKeywordInvasion, fleet, landing->GetId());
}

bool CAITacticalUnit::IsTransportWaiting(const CCarrierUnit& fleet, const CProvince& landing,
                                         const CProvince& port) const
{
    // The first figure is the free weight of this fleet, the second that of all transport fleets,
    // where the others count in full. With a capacity of 50, a load of 30 and 120 over all fleets,
    // they are 20 and 20 + 120 - 50 = 90. This presumes that the fleet is itself in the transport
    // list.
    const int room = fleet.GetTransportCapacity() - fleet.GetLoadedWeight();
    const int allRoom = room + GetTransportCapacity() - fleet.GetTransportCapacity();
    int waiting = 0;
    int loaded = 0;
    bool fits = false;
    float nearest = kNoWaitTime;
    for (const auto* node = m_landUnits.GetHead(); node; node = node->next) {
        const CUnit& unit = *node->value;
        const CProvince* heading = GetHeadingOrLocation(unit);
        if (AITargetOf(unit) != landing.GetId() || heading == nullptr || heading->GetOwnerArea() != port.GetOwnerArea())
            continue;
        const int brigades = unit.GetSubUnitList().GetSize();
        // Units already aboard are counted in both sums, so equal sums mean that nobody bound for
        // the landing is left ashore.
        waiting += brigades;
        const CArmy* army = const_cast<CUnit&>(unit).AsArmy();
        if (army != nullptr && army->IsOnTransport()) {
            loaded += brigades;
            continue;
        }
        const int weight = unit.GetTransportWeight();
        fits |= allRoom >= weight;
        const float speed = unit.GetStatistics().GetStatistic(kStatMaximumSpeed).Get();
        // Travel time is distance over speed, taken for units this fleet still has room for.
        // Testing the speed first avoids a division by zero.
        if (room >= weight && speed > 0.0f && unit.GetLocationProvince() != nullptr)
            nearest = std::min(nearest, unit.GetLocationProvince()->GetDistanceTo(port).Get() / speed);
    }
    // An invasion waits as long as a unit ashore fits somewhere in the fleets. A trip to a
    // friendly port waits only for one close enough: distance 200 at speed 5 takes 40 and is
    // waited for, at speed 3 it takes about 67 and the fleet sails.
    return waiting != loaded && fits && (!fleet.MayStayIn(&landing) || nearest <= kNearEnoughTime);
}

// Warships join the fleet until they match the enemy's naval strength;
// true while escorts are still on their way.
bool CAITacticalUnit::CallEscorts(CUnit& fleet)
{
    // A fleet with at least half the enemy's strength needs no escort: against 100, a power of 50
    // sails alone and 40 does not. The escorts must then reach 100 by themselves, as the fleet's
    // own power is not added.
    if (!(m_enemyNavalStrength > 0.0f) || !(2.0f * FleetPower(fleet) < m_enemyNavalStrength))
        return false;
    float escort = 0.0f;
    for (const auto* node = m_fleets.GetHead(); node; node = node->next) {
        const COrder* order = node->value->GetOrder();
        // Fleets already ordered to join this one count first, so that a repeated call asks just
        // for what is still lacking.
        if (order != nullptr && order->GetType() == kKeywordJoinFleet && order->GetTargetId() == fleet.GetID())
            escort += FleetPower(*node->value);
    }
    const CProvince* sea = fleet.GetLocationProvince();
    std::vector<const CUnit*> chosen;
    bool sent = false;
    // Each pass takes the best remaining candidate, until the strength is matched or nobody is
    // left.
    while (escort < m_enemyNavalStrength && sea != nullptr) {
        CUnit* best = nullptr;
        float bestScore = kNoEscortScore;
        for (const auto* node = m_fleets.GetHead(); node; node = node->next) {
            CUnit& candidate = *node->value;
            const CProvince* here = candidate.GetLocationProvince();
            if (&candidate == &fleet || here == nullptr || !MayEscort(candidate) ||
                std::find(chosen.begin(), chosen.end(), &candidate) != chosen.end())
                continue;
            std::vector<int> ships;
            candidate.CountShipsByCategory(ships, true);
            // Distance is offset by the number of ships in the last two categories read: 3000 away
            // with five of them scores 3 / 6 = 0.5 and beats 1000 away with none, which scores 1.
            const float score = here->GetNavalDistanceTo(*sea).Get() / 1000.0f / static_cast<float>(ships[4] + ships[3] + 1);
            if (score < bestScore) {
                bestScore = score;
                best = &candidate;
            }
        }
        if (best == nullptr)
            break;
        CAIMissionOrder join = MakeMissionOrder(kKeywordJoinFleet, sea->GetId(), 0);
        join.target = fleet.GetID();
        sent |= PostMissionOrder(GetCountryAI(), *best, join);
        escort += FleetPower(*best);
        // This shrinks the pool of candidates with every pass, so the loop must end.
        chosen.push_back(best);
        if (!(escort < m_enemyNavalStrength))
            return true;
    }
    return sent;
}
