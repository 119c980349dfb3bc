// The naval planner: brings stranded and worn-out fleets home, splits mixed
// fleets and joins small ones, measures the naval balance of the theatre and
// gives idle fleets raids, interceptions, escorts and patrols.

#include "source/ai/aiunitnavy.h"

#include <algorithm>
#include <map>

#include "morvanelib/tokens/id.h"
#include "morvanelib/tokens/keywordids.h"
#include "source/ai/aimissionorder.h"
#include "source/ai/aiunit.h"
#include "source/ai/aiunitstate.h"
#include "source/ai/kovai.h"
#include "source/ai/unitplan.h"
#include "source/country/country.h"
#include "source/country/createunitcommand.h"
#include "source/economy/convoy.h"
#include "source/game/gamestate.h"
#include "source/map/province.h"
#include "source/map/provincebuilding.h"
#include "source/map/provincetemplate.h"
#include "source/map/theatre.h"
#include "source/units/order.h"
#include "source/units/subunit.h"
#include "source/units/unit.h"
#include "source/units/unitbase.h"
#include "source/units/unitcommand.h"

namespace
{

// Each call of PlanNavy builds a CNavyRun and passes it through a fixed chain of steps, from
// homecoming and mission review to splitting, rebasing, measuring and finally missions. The run is
// the steps' shared memory: a fleet put on its done or reorganised list is no longer idle for the
// steps after it, so the order of calls decides which task wins. The free functions at the top
// hold the rules on ship counts and strength and change nothing themselves. Orders go out through
// PostFleetMission, SendPatrol, MoveUnit and RequestNewUnit, and the run's posted flag tells the
// caller whether anything was sent.
constexpr int kMaxCarriers = 3;
constexpr int kMaxCapitalShips = 3;
constexpr int kMaxTransports = 4;
constexpr int kMaxSubmarines = 5;
constexpr int kMaxEscorts = 3;
constexpr int kMaxEscortsWithTransports = 2;
// Only fleets with fewer ships than this look for another to join, so three ships still do and
// four do not.
constexpr int kSmallFleetShips = 4;
constexpr int kMaxJoinedSubmarines = 4;
constexpr int kMaxJoinedCapitalShips = 2;
constexpr int kMaxJoinedEscorts = 2;
// The three strength and organisation limits are in thousandths, so 900 means nine tenths of the
// full value.
constexpr int kDamagedStrength = 900;
constexpr int kReturnStrength = 500;
constexpr int kReturnOrganisation = 750;
constexpr int kConvoyMemoryDays = 7;
// Mission lengths in hours: 504 is 21 days and 168 is 7.
constexpr int kRaidHours = 504;
constexpr int kEscortHours = 168;
constexpr int kPatrolHours = 168;
constexpr int kPatrolProvinces = 5;
constexpr float kInterceptShare = 1.5f;
constexpr float kInterceptOdds = 2.0f;
constexpr float kEnemyReach = 1000.0f;
// Serves both as the start value of searches for a minimum and, in InterceptEnemyFleets, as a
// penalty larger than the distances it is added to.
constexpr float kFarAway = 1000000.0f;
constexpr float kPatrolFarAway = 100000.0f;
constexpr float kBaseDistance = 10.0f;
constexpr float kOverfillWeight = 2000.0f;
constexpr float kCurrentBaseShare = 0.75f;

// The tests run in order, so a type that is both a carrier and a capital ship counts as a carrier.
// Whatever matches none of them is an escort.
EShipKind GetShipKind(const CSubUnit& ship)
{
    const CSubUnitDefinition& type = ship.GetDefinition();
    if (type.IsCarrier())
        return kShipCarrier;
    if (type.IsCapitalShip())
        return kShipCapital;
    if (type.IsTransport())
        return kShipTransport;
    return type.IsSub() ? kShipSubmarine : kShipEscort;
}

int ShipCount(const TShipCounts& counts)
{
    int total = 0;
    for (int count : counts)
        total += count;
    return total;
}

// Measures against the default strength of the ship's type, in thousandths.
int StrengthShare(const CSubUnit& ship)
{
    return GetShareOf(ship.GetStrength(), ship.GetDefinition().GetDefaultStrength());
}

float NavalValue(const CUnit& fleet)
{
    return fleet.GetCombatValue().Get();
}

float NavalDistance(const CProvince& from, const CProvince& to)
{
    return from.GetNavalDistanceTo(to).Get();
}

// Gives null both for an id that finds nothing and for an object of another type, since
// dynamic_cast passes null through. Callers test the result, because convoys and fleets named in
// old orders may be gone.
template <class TObject>
TObject* Resolve(const CID& id)
{
    return dynamic_cast<TObject*>(LookupPersistentObject(id));
}

} // namespace

// Sub-units that are not ships are left out, so the sum of the counts can be smaller than the size
// of the fleet's sub-unit list.
TShipCounts CountShips(const CUnit& fleet)
{
    TShipCounts counts{};
    for (const auto* node = fleet.GetSubUnitList().GetHead(); node; node = node->next) {
        if (node->value->IsShip())
            ++counts[GetShipKind(*node->value)];
    }
    return counts;
}

// The counts include the ship being judged. With four escorts and no transport one must go, as 4
// exceeds 3, and once the caller has lowered the count to 3 the rest stay.
bool KeepsShip(EShipKind kind, const TShipCounts& c, bool landingPlanned)
{
    switch (kind) {
    case kShipCarrier:
        return c[kShipCarrier] <= kMaxCarriers;
    case kShipCapital:
        // A single carrier drives out every capital ship, whatever their number.
        return c[kShipCarrier] == 0 && c[kShipCapital] <= kMaxCapitalShips;
    case kShipTransport:
        return !landingPlanned && c[kShipTransport] <= kMaxTransports && c[kShipCapital] == 0 &&
               c[kShipCarrier] == 0;
    case kShipSubmarine:
        // Submarines stay only while the fleet has nothing else in it, and then up to five.
        return c[kShipSubmarine] <= kMaxSubmarines && c[kShipSubmarine] == ShipCount(c);
    default:
        return c[kShipEscort] <= (c[kShipTransport] > 0 ? kMaxEscortsWithTransports : kMaxEscorts);
    }
}

// The counts shrink with each ship chosen, so later ships are judged against what is left. With
// one carrier, two capital ships and five escorts, two escorts go first (5, then 4, exceed 3),
// then both capital ships because of the carrier. The carrier and three escorts remain.
std::vector<CSubUnit*> ChooseShipsToSplit(const CUnit& fleet, bool landingPlanned)
{
    constexpr EShipKind kTableRows[] = {kShipCarrier, kShipCapital, kShipTransport, kShipSubmarine, kShipEscort};
    TShipCounts counts = CountShips(fleet);
    std::vector<CSubUnit*> leaving;
    for (auto row = std::rbegin(kTableRows); row != std::rend(kTableRows); ++row) {
        for (const auto* node = fleet.GetSubUnitList().GetHead(); node; node = node->next) {
            if (!node->value->IsShip() || GetShipKind(*node->value) != *row ||
                KeepsShip(*row, counts, landingPlanned))
                continue;
            leaving.push_back(node->value);
            --counts[*row];
        }
    }
    // Ships that would all leave are a fleet of their own already: splitting
    // them off would leave an empty fleet behind every hour.
    if (static_cast<int>(leaving.size()) == ShipCount(CountShips(fleet)))
        leaving.clear();
    return leaving;
}

// Judges the fleet that would result, by the sum of both counts. The checks together let only
// ships of one kind merge: submarines with submarines, escorts with escorts, and so on.
bool MayJoinFleets(const TShipCounts& own, const TShipCounts& other)
{
    TShipCounts c{};
    for (int kind = 0; kind < kShipKinds; ++kind)
        c[kind] = own[kind] + other[kind];
    const int all = ShipCount(c);
    // Three submarines and one more may merge, as 4 is the limit, but a single escort among them
    // forbids it.
    if (c[kShipSubmarine] > 0 && (c[kShipSubmarine] != all || c[kShipSubmarine] > kMaxJoinedSubmarines))
        return false;
    // These two limits apply only when the joining fleet itself brings a carrier or a capital
    // ship. For carriers a sum of 3 is already too many, while for capital ships 2 is still
    // allowed.
    if ((own[kShipCarrier] > 0 && c[kShipCarrier] >= kMaxCarriers) ||
        (own[kShipCapital] > 0 && c[kShipCapital] > kMaxJoinedCapitalShips))
        return false;
    if (c[kShipCarrier] > 0 && c[kShipCapital] > 0)
        return false;
    if (c[kShipEscort] > 0 && c[kShipCarrier] + c[kShipCapital] + c[kShipTransport] > 0)
        return false;
    if (c[kShipTransport] > 0 && c[kShipCarrier] + c[kShipCapital] > 0)
        return false;
    return !(c[kShipEscort] >= kMaxJoinedEscorts && c[kShipTransport] > 0) && c[kShipEscort] <= kMaxJoinedEscorts;
}

// One ship below either limit is enough, so a fleet is only as fit as its worst ship.
bool MustFleetReturn(const CUnit& fleet)
{
    for (const auto* node = fleet.GetSubUnitList().GetHead(); node; node = node->next) {
        const CSubUnit& ship = *node->value;
        if (StrengthShare(ship) < kReturnStrength ||
            GetShareOf(ship.GetOrganisation(), ship.GetMaxOrganisation(false)) < kReturnOrganisation)
            return true;
    }
    return false;
}

// With an own strength of 100 an enemy strength of 150 is still accepted and 151 is not. Without
// own strength only an enemy strength of zero passes.
bool MayIntercept(float enemyStrength, float ownStrength)
{
    return enemyStrength <= kInterceptShare * ownStrength;
}

// What one run of the naval planner works with.
struct CAITacticalUnit::CNavyRun
{
    const CTheatre* theatre = nullptr;
    // Fleets that take no further part: returning, stranded, given an order.
    std::vector<const CUnit*> done;
    // Fleets being split or joined in this run. Their make-up is about to change, so they get no
    // missions and are not counted as own strength.
    std::vector<const CUnit*> reorganised;
    // Ships based at or sent to a province in this run, by province id.
    std::map<int, int> ships;
    // Filled by MeasureNavalStrength, so it is empty until that step has run.
    std::vector<CUnit*> enemyFleets;
    bool posted = false;

    bool Has(const std::vector<const CUnit*>& list, const CUnit& unit) const
    {
        return std::find(list.begin(), list.end(), &unit) != list.end();
    }
    // Moving does not rule a fleet out: one on its way without a targeted order still counts as
    // idle.
    bool IsIdle(const CUnit& fleet) const
    {
        return !Has(done, fleet) && !Has(reorganised, fleet) && !HasTargetedOrder(fleet) && !fleet.IsRetreating() &&
               !fleet.IsInCombat();
    }
    // Transports sail only for the sea transport planner: the review takes
    // any other mission from them again as long as they carry no one.
    bool MayTakeMission(const CUnit& fleet) const
    {
        return IsIdle(fleet) && CountShips(fleet)[kShipTransport] == 0;
    }
    // The fleet of the list free for a mission nearest by the measure, which
    // is negative for a fleet that does not qualify; null for none.
    template <class TMeasure>
    CUnit* FindNearestIdle(const CList<CUnit*>& fleets, TMeasure measure) const
    {
        CUnit* best = nullptr;
        float bestDistance = kFarAway;
        for (const auto* node = fleets.GetHead(); node; node = node->next) {
            const CProvince* here = node->value->GetLocationProvince();
            if (!MayTakeMission(*node->value) || here == nullptr)
                continue;
            const float distance = measure(CountShips(*node->value), *here);
            if (distance >= 0.0f && distance < bestDistance) {
                bestDistance = distance;
                best = node->value;
            }
        }
        return best;
    }
};

// The planning flag only decides whether old convoy attacks are forgotten; the other steps run on
// each call. The agent's unit must be set, since the steps read its plan without a test;
// RunPlanningCycle returns before its planners when there is none.
bool CAITacticalUnit::PlanNavy(bool planning)
{
    if (planning)
        ForgetOldConvoyAttacks();
    if (m_fleets.IsEmpty() || GetCountry() == nullptr)
        return false;
    CNavyRun run;
    run.theatre = FindNavalTheatre();
    if (run.theatre == nullptr)
        return false;
    // The ships are counted by home port, not by where they are now, so fleets at sea still take
    // up room at their base.
    for (const auto* node = m_fleets.GetHead(); node; node = node->next) {
        if (const CProvince* base = GetBaseProvince(*node->value))
            run.ships[base->GetId()] += node->value->GetSubUnitList().GetSize();
    }
    BringFleetsHome(run);
    ReviewFleetMissions(run);
    SplitAndJoinFleets(run);
    RebaseFleets(run);
    // Has to follow the splitting and joining, because reorganised fleets are left out of the sum,
    // and come before the interception, which needs both strengths and the list of enemy fleets.
    MeasureNavalStrength(run);
    const CCountry& country = *GetCountry();
    const bool mayAct = GetUnit()->GetPlan().GetStance() != 0 || IsComputerControlled();
    if (!run.enemyFleets.empty() && MayIntercept(m_enemyNavalStrength, m_ownNavalStrength) && mayAct)
        InterceptEnemyFleets(run);
    EscortAttackedConvoys(run);
    if (country.IsAtWar())
        PatrolTheatre(run);
    return run.posted;
}

// A convoy drops out once gone, a week after its last attack, or escorted.
void CAITacticalUnit::ForgetOldConvoyAttacks()
{
    m_attackedConvoys.BeginWalk();
    for (auto* node = m_attackedConvoys.GetHead(); node;) {
        auto* next = node->next;
        const CConvoy* convoy = Resolve<CConvoy>(node->value);
        if (convoy == nullptr || convoy->GetDaysSinceAttack() > kConvoyMemoryDays || IsConvoyEscorted(node->value))
            m_attackedConvoys.RemoveNode(node);
        node = next;
    }
    m_attackedConvoys.RemoveMarked();
}

// Recognises an escort by the convoy id that EscortAttackedConvoys stores as the order's target,
// and looks only among this agent's own fleets.
bool CAITacticalUnit::IsConvoyEscorted(const CID& convoy) const
{
    for (const auto* node = m_fleets.GetHead(); node; node = node->next) {
        const COrder* order = node->value->GetOrder();
        if (order != nullptr && order->GetType() == kKeywordConvoyEscort && order->GetTargetId() == convoy)
            return true;
    }
    return false;
}

// The agent's theatre, else that of the unit's location when it is ours.
const CTheatre* CAITacticalUnit::FindNavalTheatre() const
{
    if (const CTheatre* theatre = GetTheatre())
        return theatre;
    const CProvince* location = GetUnit() != nullptr ? GetUnit()->GetLocationProvince() : nullptr;
    const CTheatre* theatre = location != nullptr ? Resolve<CTheatre>(location->GetTheatre()) : nullptr;
    // A theatre found through the unit's location may belong to another country, hence the
    // comparison of the two indices.
    return theatre != nullptr && theatre->GetCountry().GetIndex() == GetCountryTag().GetIndex() ? theatre : nullptr;
}

// Handles three cases in turn: a fleet lying idle away from its base, a worn-out fleet, and a
// fleet at its base with some damaged ships. The first that applies ends the work on that fleet.
void CAITacticalUnit::BringFleetsHome(CNavyRun& run)
{
    const bool landing = GetUnit()->GetPlan().GetDebark() > 0;
    for (const auto* node = m_fleets.GetHead(); node; node = node->next) {
        CUnit& fleet = *node->value;
        CProvince* base = GetBaseProvince(fleet);
        if (base == nullptr || fleet.GetSubUnitList().IsEmpty())
            continue;
        // Fleets able to carry troops may wait away from their base while a landing is planned.
        // They still go on to the wear check below.
        if (!fleet.IsMoving() && !HasTargetedOrder(fleet) && fleet.GetLocationProvince() != base &&
            !(fleet.GetTransportCapacity() > 0 && landing)) {
            if (fleet.CanReach(*base, false, false))
                run.posted |= GetCountryAI().MoveUnit(fleet, base->GetId(), 0, false, false);
            else
                run.done.push_back(&fleet);
            // Only a fleet that cannot reach its base is marked done here. One that is sent home
            // stays open to the later steps.
            continue;
        }
        // A fleet with troops aboard is not recalled, however worn it is.
        if (MustFleetReturn(fleet) && fleet.GetLocationProvince() != base && !HasCargo(fleet)) {
            // The mission is cancelled before the move is ordered. A fleet in combat or retreating
            // loses its mission but gets no move, and it is done for this run either way.
            if (HasTargetedOrder(fleet))
                run.posted |= PostFleetMission(fleet, kKeywordNone, *base, 0, CID());
            if (!fleet.IsInCombat() && !fleet.IsRetreating())
                run.posted |= GetCountryAI().MoveUnit(fleet, base->GetId(), 0, false, false);
            run.done.push_back(&fleet);
        } else if (SplitDamagedShips(run, fleet, *base)) {
            run.done.push_back(&fleet);
        }
    }
}

// Only a CCarrierUnit can have units loaded, so for other fleets the cast gives null and the
// answer is no.
bool CAITacticalUnit::HasCargo(const CUnit& fleet)
{
    const CCarrierUnit* carrier = dynamic_cast<const CCarrierUnit*>(&fleet);
    return carrier != nullptr && carrier->HasLoadedUnits();
}

// Damaged ships of a fleet resting at its base form a fleet of their own.
bool CAITacticalUnit::SplitDamagedShips(CNavyRun& run, CUnit& fleet, const CProvince& base)
{
    std::vector<CSubUnit*> damaged;
    for (const auto* node = fleet.GetSubUnitList().GetHead(); node; node = node->next) {
        if (StrengthShare(*node->value) < kDamagedStrength)
            damaged.push_back(node->value);
    }
    // When all ships are damaged there is nothing to separate and the fleet stays whole. The
    // damaged ones leave only from a quiet fleet lying at its base, because the new fleet is
    // created there.
    if (damaged.empty() || static_cast<int>(damaged.size()) == fleet.GetSubUnitList().GetSize() ||
        HasTargetedOrder(fleet) || GetCountryAI().IsUnitBusy(fleet) || fleet.GetLocationProvince() != &base ||
        fleet.IsRetreating() || fleet.IsInCombat())
        return false;
    MoveShipsToNewFleet(run, damaged, base);
    return true;
}

// Marks the run as posted without asking whether the request went through, so callers should pass
// at least one ship.
void CAITacticalUnit::MoveShipsToNewFleet(CNavyRun& run, const std::vector<CSubUnit*>& ships, const CProvince& base)
{
    RequestNewUnit(ships, base.GetId(), CCreateUnitCommand::kFleet, base.GetId());
    run.posted = true;
}

// Ends missions whose reason is gone and sends those fleets home. It starts from a refusal: an
// order survives only if one of the cases below keeps it.
void CAITacticalUnit::ReviewFleetMissions(CNavyRun& run)
{
    const bool atWar = GetCountry()->IsAtWar();
    for (const auto* node = m_fleets.GetHead(); node; node = node->next) {
        CUnit& fleet = *node->value;
        if (run.Has(run.done, fleet) || !HasTargetedOrder(fleet))
            continue;
        const int order = GetOrderToken(fleet);
        const CProvince* base = GetBaseProvince(fleet);
        if (order == kKeywordJoinFleet) {
            // While the fleet to be joined still exists, both partners are kept out of further
            // splits and missions. If it is gone, the order matches no case below and is
            // cancelled.
            if (CUnit* other = Resolve<CUnit>(fleet.GetOrder()->GetTargetId())) {
                run.reorganised.push_back(&fleet);
                run.reorganised.push_back(other);
                continue;
            }
        }
        bool stays = false;
        if (order == kKeywordConvoyEscort)
            stays = atWar && Resolve<CConvoy>(fleet.GetOrder()->GetTargetId()) != nullptr;
        else if (order == kKeywordPatrol)
            stays = atWar;
        else if (order == kKeywordConvoyRaid)
            stays = atWar;
        else if (order != kKeywordJoinFleet)
            stays = fleet.IsMoving() || (fleet.GetLocationProvince() != base && order != kKeywordIntercept);
        // Overrides the cases above: transports with nothing aboard lose their mission even when
        // the war would keep it.
        if (CountShips(fleet)[kShipTransport] > 0 && !HasCargo(fleet))
            stays = false;
        if (stays)
            continue;
        // A fleet without a base has its order cancelled where it is, and one that has no location
        // either is left alone.
        const CProvince* home = base != nullptr ? base : fleet.GetLocationProvince();
        if (home == nullptr)
            continue;
        run.posted |= PostFleetMission(fleet, kKeywordNone, *home, 0, CID());
        run.posted |= GetCountryAI().MoveUnit(fleet, home->GetId(), 0, false, false);
    }
}

// Works only on idle fleets lying at their base. A fleet that gives ships away is not also joined
// to another in the same run.
void CAITacticalUnit::SplitAndJoinFleets(CNavyRun& run)
{
    const bool landing = GetUnit()->GetPlan().GetDebark() > 0;
    for (const auto* node = m_fleets.GetHead(); node; node = node->next) {
        CUnit& fleet = *node->value;
        const CProvince* base = GetBaseProvince(fleet);
        if (!run.IsIdle(fleet) || fleet.GetSubUnitList().IsEmpty() || GetCountryAI().IsUnitBusy(fleet) ||
            base == nullptr || fleet.GetLocationProvince() != base)
            continue;
        const std::vector<CSubUnit*> leaving = ChooseShipsToSplit(fleet, landing);
        // Each ship gets a fleet of its own. Such small fleets can be brought together by
        // JoinSmallFleet in later runs: two capital ships split from a carrier may merge, as 1 + 1
        // is within the limit of 2.
        for (CSubUnit* ship : leaving)
            MoveShipsToNewFleet(run, {ship}, *base);
        if (!leaving.empty()) {
            run.reorganised.push_back(&fleet);
            continue;
        }
        JoinSmallFleet(run, fleet);
    }
}

void CAITacticalUnit::JoinSmallFleet(CNavyRun& run, CUnit& fleet)
{
    const TShipCounts counts = CountShips(fleet);
    if (counts[kShipTransport] > 0 || ShipCount(counts) >= kSmallFleetShips)
        return;
    // The first fleet in list order that fits and can be reached is taken, not the nearest.
    for (const auto* node = m_fleets.GetHead(); node; node = node->next) {
        CUnit& other = *node->value;
        const CProvince* there = other.GetLocationProvince();
        if (&other == &fleet || run.Has(run.reorganised, other) || there == nullptr ||
            !MayJoinFleets(counts, CountShips(other)) || !fleet.CanReach(*there, false, false))
            continue;
        run.posted |= PostFleetMission(fleet, kKeywordJoinFleet, *there, 0, other.GetID());
        // Both partners are marked. Otherwise the other fleet, if it came later in the loop, could
        // be ordered to join this one in return.
        run.reorganised.push_back(&fleet);
        run.reorganised.push_back(&other);
        return;
    }
}

// Fleets made up of submarines are handed to RaidConvoys and never change base here. The others
// look for a new port when theirs is overfull, outside the theatre or in another owner area than
// the parent unit.
void CAITacticalUnit::RebaseFleets(CNavyRun& run)
{
    const bool mayRaid = GetUnit()->GetPlan().GetStance() != 0 || IsComputerControlled();
    for (const auto* node = m_fleets.GetHead(); node; node = node->next) {
        CUnit& fleet = *node->value;
        if (!run.IsIdle(fleet) || fleet.GetSubUnitList().IsEmpty())
            continue;
        const TShipCounts counts = CountShips(fleet);
        if (counts[kShipSubmarine] == ShipCount(counts)) {
            if (mayRaid)
                RaidConvoys(run, fleet);
            continue;
        }
        const CProvince* base = GetBaseProvince(fleet);
        const CProvince* parentLocation = GetUnit()->GetLocationProvince();
        // Two ships above the port level are tolerated: a port of level 3 is overfull from the
        // sixth ship on. This slack keeps fleets from moving for a slight excess.
        const bool overfull = base != nullptr && run.ships[base->GetId()] > GetPortLevel(*base) + 2;
        if (base != nullptr && run.theatre->GetProvinces().Contains(const_cast<CProvince*>(base)) && !overfull &&
            (parentLocation == nullptr || base->GetOwnerArea() == parentLocation->GetOwnerArea()))
            continue;
        if (const CProvince* better = ChooseFleetBase(run, fleet)) {
            if (better != base && PostFleetMission(fleet, kKeywordRebase, *better, 0, CID())) {
                run.posted = true;
                const int ships = fleet.GetSubUnitList().GetSize();
                // The counts are moved at once, so that fleets later in the loop see the new load
                // and do not all pick the same port.
                run.ships[better->GetId()] += ships;
                if (base != nullptr)
                    run.ships[base->GetId()] -= ships;
                run.done.push_back(&fleet);
            }
        }
    }
}

// The lowest score wins, and null means that no port qualifies or that the parent unit has no
// location. The run is not const because looking up a port in its ship map adds a zero entry when
// there is none.
const CProvince* CAITacticalUnit::ChooseFleetBase(CNavyRun& run, const CUnit& fleet) const
{
    const CProvince* parentLocation = GetUnit()->GetLocationProvince();
    if (parentLocation == nullptr)
        return nullptr;
    const CProvince* base = GetBaseProvince(fleet);
    const int ships = fleet.GetSubUnitList().GetSize();
    const CProvince* best = nullptr;
    float bestScore = kFarAway;
    for (const auto* node = run.theatre->GetProvinces().GetHead(); node; node = node->next) {
        const CProvince& port = *node->value;
        const int level = GetPortLevel(port);
        if (level < 1 || port.GetOwnerArea() != parentLocation->GetOwnerArea() ||
            !fleet.CanReach(port, false, false))
            continue;
        // A port at distance 30000 scores 30 + 10 = 40. The fixed 10 keeps the score above zero
        // even for the parent's own province, so that the later factor has something to work on.
        float score = port.GetDistanceTo(*parentLocation).Get() / 1000.0f + kBaseDistance;
        // The fleet's ships are already counted at its current base and are added only for other
        // ports. With three ships at a port of level 2 and two arriving, the overfill is 3 and
        // costs 6000.
        const int overfill = run.ships[port.GetId()] + (&port == base ? 0 : ships) - level;
        if (overfill > 0)
            score += kOverfillWeight * static_cast<float>(overfill);
        // The discount favours staying: a current base scoring 40 drops to 30, so a port with room
        // must lie nearer than 20000 to beat it. It comes after the overfill charge and lowers
        // that as well.
        if (&port == base)
            score *= kCurrentBaseShare;
        if (score < bestScore) {
            bestScore = score;
            best = &port;
        }
    }
    return best;
}

// A submarine fleet raids where enough of the targets' routes lie in its
// reach; the raid province is the AI generator's draw.
void CAITacticalUnit::RaidConvoys(CNavyRun& run, CUnit& fleet)
{
    std::vector<int> raidProvinces;
    int counted = 0;
    for (const auto* node = m_convoyTargets.GetHead(); node; node = node->next) {
        const CConvoy* convoy = Resolve<CConvoy>(node->value);
        for (const auto* step = convoy != nullptr ? convoy->GetPath().GetHead() : nullptr; step; step = step->next) {
            ++counted;
            if (fleet.IsInRangeOfBase(step->value))
                raidProvinces.push_back(step->value);
        }
    }
    // At least half of all route steps must be in range: of ten steps five are enough and four are
    // not. The test for an empty list also protects the modulo below from a division by zero.
    if (raidProvinces.empty() || 2 * static_cast<int>(raidProvinces.size()) < counted)
        return;
    // Clearing the top bit keeps the draw from being negative, so the modulo gives a valid index.
    const int draw = GetCurrentGameState().GetAIRandom().GetInteger() & 0x7FFFFFFF;
    const CProvince* target = FindMapProvince(raidProvinces[draw % raidProvinces.size()]);
    if (target != nullptr && PostFleetMission(fleet, kKeywordConvoyRaid, *target, kRaidHours, CID())) {
        run.posted = true;
        run.done.push_back(&fleet);
    }
}

// Rebuilds both sums from zero on each call. Fleets on patrol, escort or interception count as own
// strength, while raiders, transports and fleets changing base or joining others do not.
void CAITacticalUnit::MeasureNavalStrength(CNavyRun& run)
{
    m_ownNavalStrength = 0.0f;
    m_enemyNavalStrength = 0.0f;
    for (const auto* node = m_fleets.GetHead(); node; node = node->next) {
        const CUnit& fleet = *node->value;
        const int order = GetOrderToken(fleet);
        if (fleet.IsRetreating() || fleet.IsInCombat() || run.Has(run.reorganised, fleet) ||
            CountShips(fleet)[kShipTransport] > 0 || order == kKeywordRebase || order == kKeywordJoinFleet ||
            order == kKeywordConvoyRaid)
            continue;
        m_ownNavalStrength += NavalValue(fleet);
    }
    const CCountry& country = *GetCountry();
    const CGameState& state = GetCurrentGameState();
    for (int index = 1; index < state.GetNumCountries(); ++index) {
        const CCountry* enemy = state.GetCountryByIndex(index);
        if (enemy == nullptr || !country.IsEnemy(enemy->GetCountryTag()))
            continue;
        for (const auto* node = enemy->GetUnits().GetHead(); node; node = node->next) {
            CUnit& fleet = *node->value;
            if (fleet.IsNavy() && IsNearTheatre(*run.theatre, fleet)) {
                m_enemyNavalStrength += NavalValue(fleet);
                run.enemyFleets.push_back(&fleet);
            }
        }
    }
}

// One province of the theatre within reach is enough, and a distance of exactly 1000 still counts.
// A fleet without a location is never near.
bool CAITacticalUnit::IsNearTheatre(const CTheatre& theatre, const CUnit& fleet)
{
    const CProvince* location = fleet.GetLocationProvince();
    if (location == nullptr)
        return false;
    for (const auto* node = theatre.GetProvinces().GetHead(); node; node = node->next) {
        if (!(kEnemyReach < location->GetDistanceTo(*node->value).Get()))
            return true;
    }
    return false;
}

// The nearest idle fleets in reach go, escorts first, until they are twice
// as strong as the enemy fleet: the first intercepts, the others join it.
void CAITacticalUnit::InterceptEnemyFleets(CNavyRun& run)
{
    for (CUnit* enemy : run.enemyFleets) {
        const CProvince* sea = enemy->GetLocationProvince();
        if (sea == nullptr || sea->IsLand())
            continue;
        std::vector<std::pair<float, CUnit*>> candidates;
        for (const auto* node = m_fleets.GetHead(); node; node = node->next) {
            CUnit& fleet = *node->value;
            const CProvince* here = fleet.GetLocationProvince();
            if (!run.MayTakeMission(fleet) || here == nullptr || !fleet.IsInRangeOfBase(sea->GetId()) ||
                !fleet.CanReach(*sea, false, false))
                continue;
            // The penalty places fleets with an escort ahead of those without. An escort fleet at
            // distance 800 ranks 800, a fleet without escorts at distance 50 ranks 1000050.
            const float rank = NavalDistance(*here, *sea) + (CountShips(fleet)[kShipEscort] > 0 ? 0.0f : kFarAway);
            candidates.emplace_back(rank, &fleet);
        }
        // The stable sort keeps fleets of equal rank in list order, so the choice is repeatable.
        std::stable_sort(candidates.begin(), candidates.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<CUnit*> chosen;
        float power = 0.0f;
        const float needed = kInterceptOdds * NavalValue(*enemy);
        // Against an enemy worth 40 the sum must reach 80: two fleets of 50 are taken and a third
        // is not looked at. If all candidates together fall short, nobody sails.
        for (const auto& [rank, fleet] : candidates) {
            if (power >= needed)
                break;
            chosen.push_back(fleet);
            power += NavalValue(*fleet);
        }
        // An enemy of no value needs no strength, so the loop takes no fleet; the test for an
        // empty choice keeps front() from being called then.
        if (chosen.empty() || power < needed)
            continue;
        run.posted |= PostFleetMission(*chosen.front(), kKeywordIntercept, *sea, 0, enemy->GetID());
        for (std::size_t index = 1; index < chosen.size(); ++index) {
            run.posted |= PostFleetMission(*chosen[index], kKeywordJoinFleet, *chosen.front()->GetLocationProvince(),
                                           0, chosen.front()->GetID());
        }
        // Marks the whole group, so that no fleet is sent against a second enemy in the same run.
        run.done.insert(run.done.end(), chosen.begin(), chosen.end());
    }
}

void CAITacticalUnit::EscortAttackedConvoys(CNavyRun& run)
{
    for (const auto* node = m_attackedConvoys.GetHead(); node; node = node->next) {
        const CConvoy* convoy = Resolve<CConvoy>(node->value);
        const CProvince* start = convoy != nullptr ? convoy->GetStartProvince() : nullptr;
        const CProvince* end = convoy != nullptr ? convoy->GetEndProvince() : nullptr;
        if (start == nullptr || end == nullptr)
            continue;
        CUnit* best = run.FindNearestIdle(m_fleets, [&](const TShipCounts& counts, const CProvince& here) {
            // Escorts must make up at least half of the fleet: two with two submarines qualify,
            // one with two does not. The test for no escort at all is needed for a fleet with no
            // ships counted, where 0 < 0 would let it through.
            if (counts[kShipCapital] + counts[kShipCarrier] > 0 || 2 * counts[kShipEscort] < ShipCount(counts) ||
                counts[kShipEscort] == 0)
                return -1.0f;
            // The nearer end of the route decides which fleet goes, but the mission is always set
            // to the start province.
            return std::min(NavalDistance(here, *start), NavalDistance(here, *end));
        });
        if (best != nullptr && PostFleetMission(*best, kKeywordConvoyEscort, *start, kEscortHours, node->value)) {
            run.posted = true;
            run.done.push_back(best);
        }
    }
}

// Patrols cover the theatre's port sea zones five at a time from a sea
// zone the AI generator draws, so that a loaded game draws alike.
void CAITacticalUnit::PatrolTheatre(CNavyRun& run)
{
    auto& state = GetCurrentGameState();
    std::vector<const CProvince*> remaining;
    for (const auto* node = run.theatre->GetProvinces().GetHead(); node; node = node->next) {
        const CProvinceTemplate* shape = node->value->GetTemplate();
        const CProvince* sea = shape != nullptr ? FindMapProvince(shape->GetNavalBaseSeaZone()) : nullptr;
        // Several ports can open on the same sea zone, which must be listed only once or it would
        // be patrolled twice.
        if (sea != nullptr && std::find(remaining.begin(), remaining.end(), sea) == remaining.end())
            remaining.push_back(sea);
    }
    // Each turn takes at least the drawn zone out of the list, so the loop ends. Numbers are drawn
    // even when no fleet is free; leaving early would change the sequence for everyone else using
    // the AI generator.
    while (!remaining.empty()) {
        const int draw = state.GetAIRandom().GetInteger() & 0x7FFFFFFF;
        std::vector<const CProvince*> patrol{remaining[draw % remaining.size()]};
        remaining.erase(remaining.begin() + draw % remaining.size());
        while (static_cast<int>(patrol.size()) < kPatrolProvinces && !remaining.empty()) {
            auto nearest = remaining.end();
            float nearestDistance = kPatrolFarAway;
            for (auto other = remaining.begin(); other != remaining.end(); ++other) {
                // Distances are taken from the drawn zone, not from the last one added, so the
                // patrol gathers around it instead of wandering off.
                const float distance = NavalDistance(*patrol.front(), **other);
                if (distance < nearestDistance) {
                    nearestDistance = distance;
                    nearest = other;
                }
            }
            // Reached when the zones left are all too far from the drawn one. The patrol then
            // stays short, and those zones wait for a later draw.
            if (nearest == remaining.end())
                break;
            patrol.push_back(*nearest);
            remaining.erase(nearest);
        }
        SendPatrol(run, patrol);
    }
}

// Picks the fleet nearest to the drawn zone that has an escort and no submarines. The patrol must
// not be empty, since its first zone is read without a test.
void CAITacticalUnit::SendPatrol(CNavyRun& run, const std::vector<const CProvince*>& patrol)
{
    CUnit* best = run.FindNearestIdle(m_fleets, [&](const TShipCounts& counts, const CProvince& here) {
        return counts[kShipSubmarine] > 0 || counts[kShipEscort] == 0 ? -1.0f : NavalDistance(here, *patrol.front());
    });
    if (best == nullptr)
        return;
    CAIMissionOrder order = MakeMissionOrder(kKeywordPatrol, patrol.front()->GetId(), kPatrolHours);
    for (const CProvince* sea : patrol)
        order.targets.AddTail(sea->GetId());
    if (PostMissionOrder(GetCountryAI(), *best, order)) {
        run.posted = true;
        // Without this the same fleet would be chosen again for the next patrol.
        run.done.push_back(best);
    }
}

// Also used to cancel a mission, by passing kKeywordNone. The result tells whether the order was
// posted, and callers add it to the run's posted flag or mark the fleet done only on success.
bool CAITacticalUnit::PostFleetMission(CUnit& fleet, int token, const CProvince& province, int hours,
                                       const CID& target)
{
    CAIMissionOrder order = MakeMissionOrder(token, province.GetId(), hours);
    order.target = target;
    return PostMissionOrder(GetCountryAI(), fleet, order);
}
