// The country AI's jobs that keep its theatre agents in order: loose units
// under headquarters, each theatre's stance, divisions balanced between the
// theatres, stranded armies home, the first set-up and the agents of the
// player's units after a load.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "morvanelib/tokens/keywordids.h"
#include "source/ai/aistrategy.h"
#include "source/ai/aiunit.h"
#include "source/ai/kovai.h"
#include "source/ai/unitplan.h"
#include "source/country/country.h"
#include "source/game/gamestate.h"
#include "source/map/area.h"
#include "source/map/areaborder.h"
#include "source/map/province.h"
#include "source/map/provincebuilding.h"
#include "source/map/theatre.h"
#include "source/units/hierarchycommands.h"
#include "source/units/order.h"
#include "source/units/unit.h"
#include "source/units/unitbase.h"
#include "source/units/unitcommands.h"
#include "source/units/unitprefetch.h"

namespace
{

// Start value for nearest searches, in the raw units DistanceBetween returns; a province this far
// away or farther is not chosen.
constexpr std::int64_t kFarAway = 1000000LL * 1000;
constexpr float kLeastThreat = 10000000.0f;
// Stands in for the power ratio when the enemy has none, which avoids a division by zero. Even
// after kSplitFrontFactor it is 3, enough to blitz at full coverage.
constexpr float kNoEnemyRatio = 10.0f;
constexpr float kSplitFrontFactor = 0.3f;
// Balancing starts only at a ratio gap above this and stops once the gap is down to
// kBalanceClosed. The space between the two keeps divisions from being sent back and forth over
// small differences.
constexpr float kBalanceGap = 0.4f;
constexpr float kBalanceClosed = 0.15f;

// The raw fixed-point value, for comparing distances with each other and with kFarAway; it is not
// in whole map units.
std::int64_t DistanceBetween(const CProvince& a, const CProvince& b)
{
    return a.GetDistanceTo(b).GetRaw();
}

// Null when the province's theatre identity leads to no object or to one that is not a theatre.
CTheatre* TheatreOf(const CProvince& province)
{
    return dynamic_cast<CTheatre*>(LookupPersistentObject(province.GetTheatre()));
}

// Accepts null and passes it on, so the result of TheatreOf can be handed in directly.
CUnit* HeadquartersOf(const CTheatre* theatre)
{
    return theatre ? dynamic_cast<CUnit*>(theatre->GetHeadquarters()) : nullptr;
}

bool IsOrder(const CUnit& unit, int keyword)
{
    const COrder* order = unit.GetOrder();
    return order != nullptr && order->GetType() == keyword;
}

// The area theatre the theatre unit heads; null for none.
const CTheatre* FindAreaTheatreOf(const CCountry& country, const CUnit& unit)
{
    for (const auto* node = country.GetStrategy().GetAreaTheatres().GetHead(); node; node = node->next) {
        if (node->value->GetHeadquartersId() == unit.GetID())
            return node->value;
    }
    return nullptr;
}

// A whole ratio of have to need, and 1 for no need.
float CountRatio(int have, int need)
{
    // The cast comes before the division, so 3 of 4 gives 0.75 and not 0.
    return need > 0 ? static_cast<float>(have) / need : 1.0f;
}

} // namespace

// First gives agents without a unit the headquarters of their theatre, then walks the country's
// units to remove stray theatre units and place loose ones. The walk waits until each theatre
// agent has its axis set.
void CKovAI::PrepareTheatreAgents()
{
    CCountry* country = GetCountry();
    if (country == nullptr)
        return;
    bool axesSet = true;
    for (const auto* node = m_theatreAgents.GetHead(); node; node = node->next) {
        auto* agent = static_cast<CAIUnit*>(node->value);
        if (agent->GetUnit() == nullptr)
            agent->AttachUnit(HeadquartersOf(agent->GetTheatre()));
        axesSet = axesSet && agent->IsAxisSet();
    }
    // Without theatres no theatre unit is a stray.
    if (!axesSet || country->GetStrategy().GetAreaTheatres().IsEmpty())
        return;
    // Every hour of every country: the units lie all over memory. The
    // commands posted change no unit list before the walk ends.
    const auto ask = [](const CUnit* unit) { unit->PrefetchHierarchyLines(); };
    ForEachUnitAsking(country->GetUnitArray(), ask, [](const CUnit&) {}, [&](CUnit& unit) {
        if (unit.GetLevel() == 0) {
            if (FindAreaTheatreOf(*country, unit) == nullptr) {
                // The agent goes at once, while the disbanding is only posted, so no agent is left
                // pointing at the unit when the command runs.
                RemoveAgent(unit.GetAIUnit());
                Post(CDisbandCommand(unit));
            }
        } else if (unit.GetAIUnit() == nullptr && unit.GetParent() == nullptr) {
            // Only units with neither an agent nor a parent are loose; the others are already led
            // by someone.
            PlaceLooseUnit(unit);
        }
    });
}

// Under its theatre's headquarters when that leads it, else under the
// nearest agent's unit.
void CKovAI::PlaceLooseUnit(CUnit& unit)
{
    const CProvince* location = unit.GetLocationProvince();
    const CTheatre* theatre = location ? TheatreOf(*location) : nullptr;
    CUnit* headquarters = HeadquartersOf(theatre);
    // The headquarters counts only when both the theatre and the headquarters unit belong to this
    // country, for the unit may stand on foreign ground.
    if (theatre == nullptr || theatre->GetCountry().GetIndex() != m_country.GetIndex() || headquarters == nullptr ||
        headquarters->GetOwner().GetIndex() != m_country.GetIndex()) {
        // Without any agent's unit to join, nothing is posted and the unit stays loose until the
        // next run.
        if (CUnit* nearest = FindNearestAgentUnit(location))
            Post(CAttachUnitCommand(unit, *nearest));
    } else if (headquarters->GetLevel() < unit.GetLevel()) {
        // A lower level number stands higher in the hierarchy, with theatres at 0, and a unit can
        // be led only from a lower number. When both are at the same level, the unit is disbanded
        // instead.
        Post(CAttachUnitCommand(unit, *headquarters));
    } else {
        Post(CDisbandCommand(unit));
    }
}

// Compares straight distances to the units of the theatre agents, passing over agents without a
// unit and units without a location. Of equally distant ones the first in the list wins. A null
// location gives null.
CUnit* CKovAI::FindNearestAgentUnit(const CProvince* location) const
{
    CUnit* nearest = nullptr;
    std::int64_t best = 10000000LL * 1000;
    for (const auto* node = m_theatreAgents.GetHead(); node && location; node = node->next) {
        CUnit* unit = static_cast<const CAIUnit*>(node->value)->GetUnit();
        const CProvince* there = unit ? unit->GetLocationProvince() : nullptr;
        if (there != nullptr && DistanceBetween(*location, *there) < best) {
            nearest = unit;
            best = DistanceBetween(*location, *there);
        }
    }
    return nearest;
}

// The military strength of the enemies each front faces, and the distinct
// countries met on the enemy fronts.
float CKovAI::GetFrontThreat(const CAIUnit& agent, std::vector<CCountryTag>& enemies) const
{
    const CTheatre* theatre = agent.GetTheatre();
    const CCountry& country = *GetCountry();
    if (!agent.IsAtFront() || theatre == nullptr)
        return 0.0f;
    // This list is local to one agent, while the enemies list is shared by all agents of a run. A
    // country therefore adds its strength once per theatre, but is listed once overall.
    std::vector<int> seen;
    float threat = 0.0f;
    for (const auto* node = theatre->GetFronts().GetHead(); node; node = node->next) {
        const CCountryTag& enemy = node->value->localEnemy;
        if (!node->value->isFront || std::find(seen.begin(), seen.end(), enemy.GetIndex()) != seen.end())
            continue;
        seen.push_back(enemy.GetIndex());
        const CCountry* other = enemy.GetCountry();
        // A country with 40 active brigades across two fronts of the theatre adds 40, not 80. A
        // country we are not at war with adds nothing.
        if (other != nullptr && country.IsEnemy(enemy))
            threat += static_cast<float>(other->GetActiveBrigades());
        const bool listed = std::any_of(enemies.begin(), enemies.end(),
                                        [&](const CCountryTag& tag) { return tag.GetIndex() == enemy.GetIndex(); });
        if (!listed)
            enemies.push_back(enemy);
    }
    return threat;
}

// Takes two passes, since the share of each theatre and the least threatened one are known only
// when all threats are counted. Once all plans are settled, later calls return at once unless
// forced.
void CKovAI::UpdateTheatreStances(bool force)
{
    if ((!force && m_stancesSettled) || GetCountry() == nullptr)
        return;
    std::vector<CCountryTag> enemies;
    std::vector<float> threats;
    float total = 0.0f;
    float least = kLeastThreat;
    const CAIUnit* leastThreatened = nullptr;
    for (const auto* node = m_theatreAgents.GetHead(); node; node = node->next) {
        const auto* agent = static_cast<const CAIUnit*>(node->value);
        // One agent without a unit ends the run before any stance changes; the second pass relies
        // on this when it reads the unit's plan without a check.
        if (agent->GetUnit() == nullptr)
            return;
        const float threat = GetFrontThreat(*agent, enemies);
        threats.push_back(threat);
        total += threat;
        // Theatres away from the front have a threat of 0 and would win this search, so they are
        // left out. Of equal threats the first stays.
        if (agent->IsAtFront() && threat < least) {
            least = threat;
            leastThreatened = agent;
        }
    }
    bool settled = true;
    std::size_t index = 0;
    // The index advances in the loop header, so it stays in step with the list even when an
    // inactive plan skips the rest of the body.
    for (const auto* node = m_theatreAgents.GetHead(); node; node = node->next, ++index) {
        auto* agent = static_cast<CAITacticalUnit*>(node->value);
        // With threats of 30 and 10 the agents get 0.25 and 0.75. The equality test covers an
        // agent that faces the whole threat and also a total of 0, which would otherwise divide
        // zero by zero.
        agent->SetFrontThreat(threats[index] == total ? 1.0f : 1.0f - threats[index] / total);
        const CUnitPlan& plan = agent->GetUnit()->GetPlan();
        if (!plan.IsActive()) {
            // An inactive plan at the front keeps the stances unsettled, so the next call tries
            // again; one behind the front does not hold things up.
            settled = settled && !agent->IsAtFront();
            continue;
        }
        int stance = CUnitPlan::kStancePrepare;
        if (agent->IsAtFront()) {
            const float theirs = plan.GetTheirPower().Get();
            float ratio = theirs > 0.0f ? plan.GetOurPower().Get() / theirs : kNoEnemyRatio;
            // With several enemy countries only the least threatened theatre keeps its full ratio,
            // so the attack goes there. A ratio of 3 falls to 0.9 elsewhere and means defence,
            // while the least threatened theatre blitzes with it at full coverage.
            if (enemies.size() > 1 && agent != leastThreatened)
                ratio *= kSplitFrontFactor;
            ratio *= agent->GetFrontCoverage();
            // The limits belong to the bolder stance: exactly 1 attacks and exactly 2 blitzes.
            stance = ratio < 1.0f   ? CUnitPlan::kStanceDefend
                     : ratio < 2.0f ? CUnitPlan::kStanceAttack
                                    : CUnitPlan::kStanceBlitz;
        }
        if (stance != plan.GetStance())
            agent->SetStance(stance);
    }
    if (settled)
        m_stancesSettled = true;
}

// Lets the agents with the largest shortfall take first, each from the others in turn. Later pairs
// work with the figures earlier pairs have changed, so the order of takers and donors decides who
// gets the divisions.
void CKovAI::BalanceDivisions()
{
    std::vector<CAIUnit*> working;
    for (const auto* node = m_theatreAgents.GetHead(); node; node = node->next) {
        auto* agent = static_cast<CAIUnit*>(node->value);
        if (agent->GetUnit() == nullptr || agent->GetTheatre() == nullptr)
            continue;
        // The figures must be fresh before the search below, which sorts by the shortfall they
        // give.
        agent->CountDivisionFigures();
        // After those with an equal or larger shortfall.
        const auto position = std::find_if(working.begin(), working.end(), [&](const CAIUnit* other) {
            return other->GetDivisionShortfall() < agent->GetDivisionShortfall();
        });
        working.insert(position, agent);
    }
    for (CAIUnit* taker : working) {
        // A theatre behind the front with more than it needs takes nothing; one at the front is
        // still considered, since it may receive a donor's surplus.
        if (taker->GetDivisionShortfall() < 0 && !taker->IsAtFront())
            continue;
        std::vector<CAIUnit*> donors;
        // Walks from the smallest shortfall up. Donors connected to the taker go to the front of
        // the list and are asked before those that are not connected.
        for (auto donor = working.rbegin(); donor != working.rend(); ++donor) {
            if (*donor == taker)
                continue;
            if (taker->GetTheatre()->IsConnectedTo(*(*donor)->GetTheatre()))
                donors.insert(donors.begin(), *donor);
            else
                donors.push_back(*donor);
        }
        for (CAIUnit* donor : donors) {
            // A taker behind the front draws only on donors that are behind it too, so that no
            // front is weakened for the rear.
            if (taker->IsAtFront() || !donor->IsAtFront())
                BalancePair(*taker, *donor);
        }
    }
}

// The divisions the donor gives the taker: what a donor behind the front
// can spare for a connected front, or enough to close the gap of their
// ratios.
void CKovAI::BalancePair(CAIUnit& taker, CAIUnit& donor)
{
    const int takerNeed = taker.GetNeededDivisionCount();
    const int donorNeed = donor.GetNeededDivisionCount();
    const int donorHas = donor.GetAvailableDivisionCount();
    // A donor behind the front with 10 divisions and a need of 6 offers 4. A donor at the front
    // must hold more than twice its need and offers half the excess: with 13 and a need of 6, that
    // is 7 / 2 = 3.
    int surplus = 0;
    if (taker.IsAtFront() && taker.GetTheatre()->IsConnectedTo(*donor.GetTheatre())) {
        if (!donor.IsAtFront())
            surplus = donorHas - donorNeed;
        else if (donorHas > 2 * donorNeed)
            surplus = (donorHas - donorNeed) / 2;
    }
    int balancing = 0;
    if (taker.GetBalanceRatio() < donor.GetBalanceRatio() - kBalanceGap) {
        // Moves one division at a time on paper and leaves the donor its need. With a taker at 8
        // of 10, short by at least 2, and a donor at 13 of 10, one division gives 0.9 against 1.2
        // and goes on; two give 1.0 against 1.1, which is within 0.15, and the loop stops at 2.
        while (balancing < taker.GetDivisionShortfall() && donorHas - balancing > donorNeed) {
            ++balancing;
            const float takerRatio = CountRatio(taker.GetAvailableDivisionCount() + balancing, takerNeed);
            // A donor that needs nothing keeps its own balance ratio here, because CountRatio
            // would give 1 however many divisions it has.
            const float donorRatio = donorNeed > 0 ? CountRatio(donorHas - balancing, donorNeed) : donor.GetBalanceRatio();
            if (takerRatio >= donorRatio - kBalanceClosed)
                break;
        }
    }
    // The two counts are alternative reasons for the same move, so the larger one is taken and not
    // their sum.
    const int count = std::max(surplus, balancing);
    if (count <= 0)
        return;
    const CList<CUnit*> chosen =
        donor.PickDivisionsToHandOver(count, taker.GetUnit()->GetFirstShortfall(), !donor.IsAtFront(),
                                      *taker.GetTheatre(), 1.0f);
    // The move is booked on both agents now, while the units move only when the posted commands
    // run. Without this, later pairs of the same run would count the same strength again.
    for (const auto* node = chosen.GetHead(); node; node = node->next) {
        const float strength = node->value->GetCombatValue().Get();
        taker.ShiftStrength(strength);
        donor.ShiftStrength(-strength);
        // Posted before the attachment, so that the unit has left its old parent when it joins the
        // new one.
        if (node->value->GetParent() != nullptr)
            Post(CDetachUnitCommand(*node->value));
        Post(CAttachUnitCommand(*node->value, *taker.GetUnit()));
    }
    // Uses the number actually chosen, which need not be the count asked for.
    taker.ShiftDivisions(chosen.GetSize());
    donor.ShiftDivisions(-chosen.GetSize());
}

// Looks for idle armies standing in areas held by a country that is neither an enemy nor our
// master or subject, and moves them home. Armies that have a destination, are in combat or are on
// a transport are left alone.
void CKovAI::RecallStrandedArmies()
{
    const CCountry* country = GetCountry();
    if (country == nullptr)
        return;
    for (const auto* node = country->GetUnits().GetHead(); node; node = node->next) {
        CUnit& army = *node->value;
        const CProvince* location = army.GetLocationProvince();
        CArmy* asArmy = army.AsArmy();
        // The location and its area are checked here because FindStrandedArmyHome uses both
        // without a check.
        if (asArmy == nullptr || location == nullptr || location->GetOwnerArea() == nullptr ||
            country->IsMasterOrSubject(location->GetController()) || country->IsEnemy(location->GetController()) ||
            GetRecordedDestination(army) != 0 || army.IsInCombat() || asArmy->IsOnTransport())
            continue;
        const COrder* order = army.GetOrder();
        // An active order means the army is busy, except for these two support orders, which do
        // not keep it from being called home.
        if (order != nullptr && order->IsActive() && !IsOrder(army, kKeywordSupportAttack) &&
            !IsOrder(army, kKeywordCarrierProtection))
            continue;
        // Disbanding is the last resort, reached only when no rule finds a province and the
        // country has no capital location.
        if (const CProvince* home = FindStrandedArmyHome(army))
            MoveUnit(army, home->GetId(), 0, true, false);
        else
            Post(CDisbandCommand(army));
    }
}

// The nearest province of the first rule that finds one: a neighbouring
// area of ours or an enemy's, an area of ours it can reach, a port of its
// own area, or the capital.
const CProvince* CKovAI::FindStrandedArmyHome(const CUnit& army) const
{
    const CCountry& country = *GetCountry();
    const CProvince& location = *army.GetLocationProvince();
    const COwnerArea& area = *location.GetOwnerArea();
    const CProvince* best = nullptr;
    std::int64_t nearest = kFarAway;
    // Keeps the best province and its distance across calls, so all areas of one rule compete with
    // each other. With portsOnly a province needs a controller, a port and a naval base above
    // level 0.
    const auto consider = [&](const COwnerArea& candidate, bool portsOnly) {
        for (const auto* node = candidate.GetProvinces().GetHead(); node; node = node->next) {
            const CProvince& province = *node->value;
            const CProvinceBuilding* base = province.GetNavalBaseBuilding();
            if (portsOnly && (province.GetController().GetIndex() == 0 || province.GetPort() == nullptr ||
                              base == nullptr || base->GetLevel() <= CFixedPoint()))
                continue;
            if (DistanceBetween(location, province) < nearest) {
                best = &province;
                nearest = DistanceBetween(location, province);
            }
        }
    };
    for (const auto* node = area.GetNeighbours().GetHead(); node; node = node->next) {
        const CCountryTag controller = node->value.area->GetController();
        if (controller.GetIndex() == m_country.GetIndex() || country.IsEnemy(controller))
            consider(*node->value.area, false);
    }
    // Each rule runs only if the ones before found nothing, so a near neighbouring area wins even
    // when another of our areas is closer to the army.
    if (best != nullptr)
        return best;
    for (const auto* node = country.GetOwnerAreas().GetHead(); node; node = node->next) {
        // The head is tested before its data is read, as an area may have no provinces. The first
        // province answers the question of reach for its whole area.
        const CProvince* first = node->value->GetProvinces().GetHead() ? node->value->GetProvinces().GetHeadData() : nullptr;
        if (first != nullptr && army.CanReach(*first, false, false))
            consider(*node->value, false);
    }
    // Looks for a port in the area the army already stands in, from where it could leave by sea.
    if (best == nullptr)
        consider(area, true);
    return best != nullptr ? best : country.GetCapitalLocation();
}

// Puts units under the headquarters of the theatre their home province lies in. The first pass
// only collects them and the second posts the commands.
void CKovAI::InitialSetup(bool localPlayer)
{
    const CCountry* country = GetCountry();
    if (country == nullptr)
        return;
    std::vector<CUnit*> setUp;
    for (const auto* node = country->GetUnits().GetHead(); node; node = node->next) {
        CUnit& unit = *node->value;
        // Theatre units, at level 0, get no home here and are skipped: they are what the others
        // are attached to.
        const CProvince* home = unit.GetLevel() != 0 ? GetHomeProvince(unit) : nullptr;
        const CTheatre* theatre = home ? TheatreOf(*home) : nullptr;
        if (theatre == nullptr || theatre->GetCountry().GetIndex() != m_country.GetIndex())
            continue;
        if (localPlayer && IsHeldByPlayerAgent(unit, *theatre))
            continue;
        CUnit* moved = FindSetUpUnit(unit, *theatre);
        // Several units below one commander can lead to the same unit, which must be moved only
        // once.
        if (moved != nullptr && std::find(setUp.begin(), setUp.end(), moved) == setUp.end())
            setUp.push_back(moved);
    }
    for (CUnit* unit : setUp) {
        // The home is looked up again because the collected unit may be a commander above the one
        // examined, with a home of its own.
        const CProvince* home = GetHomeProvince(*unit);
        CUnit* headquarters = home ? HeadquartersOf(TheatreOf(*home)) : nullptr;
        // A headquarters must not be attached to itself.
        if (headquarters == nullptr || headquarters == unit)
            continue;
        if (unit->GetParent() != nullptr)
            Post(CDetachUnitCommand(*unit));
        Post(CAttachUnitCommand(*unit, *headquarters));
    }
}

// The theatre's headquarters has an agent, and the unit's own agent above
// it commands a headquarters below a theatre.
bool CKovAI::IsHeldByPlayerAgent(const CUnit& unit, const CTheatre& theatre) const
{
    const CUnit* headquarters = HeadquartersOf(&theatre);
    if (headquarters == nullptr || headquarters->GetAIUnit() == nullptr)
        return false;
    // Finds the agent in charge of the unit; only a tactical agent is cast to CAIUnit, which has
    // the GetUnit call needed here.
    const CAIAgent* agent = unit.FindAIUnit();
    const CUnit* held = agent && agent->IsTacticalAgent() ? static_cast<const CAIUnit*>(agent)->GetUnit() : nullptr;
    return held != nullptr && held->GetLevel() != 0;
}

// The highest unit from this one up that still belongs to its theatre:
// itself without a parent, else the one whose parent's home lies in another
// theatre. A parent without a home province ends the walk with the unit
// reached, so that no unit is visited twice.
CUnit* CKovAI::FindSetUpUnit(CUnit& unit, const CTheatre& theatre) const
{
    if (unit.GetParent() == nullptr)
        return &unit;
    // Climbs while the parent's home lies in the same theatre. If that holds up to the top, the
    // result is null, as the whole chain already belongs together and nothing has to move.
    for (CUnit* current = &unit; current->GetLevel() != 0 && current->GetParent() != nullptr;
         current = current->GetParent()) {
        const CProvince* parentHome = GetHomeProvince(*current->GetParent());
        if (parentHome == nullptr || TheatreOf(*parentHome) != &theatre)
            return current;
    }
    return nullptr;
}

// Tries in turn the landing province or base of the transport carrying the unit, the landing
// province of a loaded navy, the unit's own base, and its order target or location. A result not
// under our control is swapped for a headquarters near it. Null when the unit has neither target
// nor location.
CProvince* CKovAI::GetHomeProvince(const CUnit& unit) const
{
    const CCountry* country = GetCountry();
    if (country == nullptr)
        return nullptr;
    const auto ours = [&](const CProvince* province) {
        return province != nullptr && province->GetController().GetIndex() == m_country.GetIndex();
    };
    // The first entry of the path is the next province; an empty path gives null, which the
    // callers test for.
    const auto firstOfPath = [](const CUnit& mover) {
        return mover.GetPath().IsEmpty() ? nullptr : GetCurrentGameState().GetProvince(mover.GetPath().GetHeadData());
    };
    const auto baseOf = [](const CUnit& holder) {
        return holder.GetBase() != nullptr ? holder.GetBase()->GetProvince() : nullptr;
    };
    // The cast is needed because AsArmy is not a const method; the unit is only read.
    const CArmy* army = const_cast<CUnit&>(unit).AsArmy();
    if (const CNavy* transport = army ? army->GetTransport() : nullptr) {
        CProvince* first = firstOfPath(*transport);
        // A transport heading for land of ours is about to unload there, so that province comes
        // before its base.
        if (first != nullptr && first->IsLand() && ours(first))
            return first;
        if (CProvince* base = baseOf(*transport))
            return base;
    }
    if (unit.IsNavy() && !static_cast<const CNavy&>(unit).GetLoadedUnits().IsEmpty()) {
        CProvince* first = firstOfPath(unit);
        if (first != nullptr && first->IsLand() && ours(first))
            return first;
    }
    if (CProvince* base = baseOf(unit))
        return base;
    CProvince* location = unit.GetLocationProvince();
    CProvince* target = GetCurrentGameState().GetProvince(GetOrderTargetProvince(unit));
    // A foreign target gives way to a location on our own ground. If both are foreign, the target
    // stays and leads to the search for a headquarters.
    if (target == nullptr || (!ours(target) && ours(location)))
        target = location;
    // The null test keeps a missing province from being dereferenced in the call below.
    if (ours(target) || target == nullptr)
        return target;
    return FindHeadquartersNear(unit, *target);
}

// The headquarters of the theatre that faces the unit's area most, or the
// nearest headquarters; the province itself when none is nearer.
CProvince* CKovAI::FindHeadquartersNear(const CUnit& unit, CProvince& province) const
{
    const CCountry& country = *GetCountry();
    const COwnerArea* area = unit.GetLocationProvince() ? unit.GetLocationProvince()->GetOwnerArea() : nullptr;
    CProvince* nearest = &province;
    // Any headquarters with a location closer than this start value replaces the province itself,
    // so the province comes back only when there is none.
    std::int64_t best = kFarAway;
    for (const auto* node = country.GetStrategy().GetAreaTheatres().GetHead(); node; node = node->next) {
        const CUnit* headquarters = HeadquartersOf(node->value);
        CProvince* there = headquarters ? headquarters->GetLocationProvince() : nullptr;
        if (there == nullptr)
            continue;
        // On land of our master or subject, the main theatre facing the unit's area wins at once,
        // whatever its distance and even if a nearer headquarters was found before.
        if (area != nullptr && country.IsMasterOrSubject(province.GetController()) &&
            node->value->IsMainTheatreFacing(*area))
            return there;
        if (DistanceBetween(province, *there) < best) {
            nearest = there;
            best = DistanceBetween(province, *there);
        }
    }
    return nearest;
}

// A recorded destination comes before the target of the unit's order, and 0 means that none is
// recorded. An inactive order gives null.
CProvince* CKovAI::GetDestination(const CUnit& unit) const
{
    if (const int recorded = GetRecordedDestination(unit))
        return GetCurrentGameState().GetProvince(recorded);
    const COrder* order = unit.GetOrder();
    return order != nullptr && order->IsActive() ? order->GetTargetProvince() : nullptr;
}

// Gives new agents to units that have an active plan but no agent, and adds them to the theatre
// agents like those the AI made itself.
void CKovAI::RestorePlayerUnitAgents()
{
    const CCountry* country = GetCountry();
    if (country == nullptr)
        return;
    for (const auto* node = country->GetUnits().GetHead(); node; node = node->next) {
        CUnit* unit = node->value;
        if (!unit->GetPlan().IsActive() || unit->GetAIUnit() != nullptr)
            continue;
        // Climbs through parents for as long as their plans are active, so the agent commands the
        // highest unit of an unbroken chain. If a division, its corps and its army all have active
        // plans, the agent goes to the army.
        CUnit* top = unit;
        while (top->GetParent() != nullptr && top->GetParent()->GetPlan().IsActive())
            top = top->GetParent();
        auto* agent = new CAITacticalUnit(*this);
        agent->AssignNewID();
        // Only a theatre unit heads an area theatre, so an agent for a lower unit is left without
        // a theatre identity.
        if (top->GetLevel() == 0) {
            if (const CTheatre* theatre = FindAreaTheatreOf(*country, *top))
                agent->SetTheatreId(theatre->GetID());
        }
        agent->Activate();
        m_theatreAgents.AddTail(agent);
        // The unit is attached before SetUpCommand, so the agent already has its identity, its
        // place in the list and its unit when the command is set up.
        agent->AttachUnit(top);
        agent->SetUpCommand();
    }
}
