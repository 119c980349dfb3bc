// The country AI's naval jobs: enemy convoys and fleets as targets of the
// theatres whose ports lie nearest, transport fleets for the theatres that
// ship divisions, and warships where those targets are.

#include <algorithm>
#include <map>
#include <vector>

#include "source/ai/aistrategy.h"
#include "source/ai/aiunit.h"
#include "source/ai/kovai.h"
#include "source/country/country.h"
#include "source/economy/convoy.h"
#include "source/game/gamestate.h"
#include "source/map/area.h"
#include "source/map/province.h"
#include "source/map/provincebuilding.h"
#include "source/map/theatre.h"
#include "source/units/hierarchycommands.h"
#include "source/units/order.h"
#include "source/units/subunit.h"
#include "source/units/subunitdefinition.h"
#include "source/units/unit.h"

namespace
{

// Starting score for FindBestPortTheatre; a theatre must score strictly below it to win.
constexpr float kNoNavalScore = 10000000.0f;
constexpr int kConvoyWeightDivisor = 20;
// Limits enemy fleets only; convoys pass a negative reach and are weighed against ports at any
// distance.
constexpr int kFleetPortReach = 2000;
// Low scores win, so this makes a theatre holding the capital area look five times nearer to an
// enemy fleet.
constexpr float kCapitalTheatreFactor = 0.2f;
constexpr float kTransportReach = 400.0f;
constexpr float kTransportScoreBase = 10.0f;
constexpr float kNoFleetValue = -10000.0f;

int NavalDistance(const CProvince& from, const CProvince& to)
{
    return from.GetNavalDistanceTo(to).GetTruncated();
}

// The summed naval base levels of the theatre's ports within reach of the
// province (any reach when it is negative), and their mean distance.
bool WeighPorts(const CTheatre& theatre, const CProvince& target, int reach, float& levels, float& distance)
{
    // Ports 300 and 500 away with base levels 4 and 2 give levels 6 and distance 400. A port
    // without a base building still counts towards the mean distance but adds no level.
    levels = 0.0f;
    float sum = 0.0f;
    int ports = 0;
    for (const auto* node = theatre.GetPorts().GetHead(); node; node = node->next) {
        const int d = NavalDistance(*node->value, target);
        if (reach >= 0 && d > reach)
            continue;
        const CProvinceBuilding* base = node->value->GetNavalBaseBuilding();
        levels += base ? base->GetLevel().Get() : 0.0f;
        sum += static_cast<float>(d);
        ++ports;
    }
    distance = ports > 0 ? sum / ports : 0.0f;
    // Requiring a total level of at least 1 lets the callers' scores divide by it.
    return ports > 0 && levels >= 1.0f;
}

// The province half-way along the convoy's route.
const CProvince* GetMiddleProvince(const CConvoy& convoy)
{
    const auto* node = convoy.GetPath().GetHead();
    // A path of 7 provinces is followed for 3 steps to the fourth. An empty path leaves the node
    // null, and the convoy then gets no theatre.
    for (int step = convoy.GetPath().GetSize() / 2; node && step > 0; --step)
        node = node->next;
    return node ? GetCurrentGameState().GetProvince(node->value) : nullptr;
}

// Null both for a unit nobody controls and for one under another sort of agent; the type check is
// what makes the cast valid.
CAIUnit* GetTacticalController(const CUnit& unit)
{
    CAIAgent* agent = unit.GetControllingAIUnit();
    return agent != nullptr && agent->IsTacticalAgent() ? static_cast<CAIUnit*>(agent) : nullptr;
}

// Warships that hunt fleets: carriers, capital ships and others, neither
// submarines nor transports unless asked.
int CountWarships(const CUnit& fleet, bool withTransports)
{
    int ships = 0;
    for (const auto* node = fleet.GetSubUnitList().GetHead(); node; node = node->next) {
        const CSubUnitDefinition& type = node->value->GetDefinition();
        // Submarines never count. A transport that is also a carrier or capital ship counts either
        // way; the flag decides only for plain transports.
        ships += type.IsSub() || (type.IsTransport() && !type.IsCarrier() && !type.IsCapitalShip() && !withTransports)
                     ? 0
                     : 1;
    }
    return ships;
}

// One submarine is enough, so OrganiseFleets treats a mixed fleet as a submarine fleet.
bool HasSubmarine(const CUnit& fleet)
{
    for (const auto* node = fleet.GetSubUnitList().GetHead(); node; node = node->next) {
        if (node->value->GetDefinition().IsSub())
            return true;
    }
    return false;
}

// The detach command goes first, so that the unit is free of its old parent when it is attached to
// the new one.
void MoveUnder(const CKovAI& ai, CUnit& unit, CUnit& parent)
{
    if (unit.GetParent() != nullptr)
        ai.Post(CDetachUnitCommand(unit));
    ai.Post(CAttachUnitCommand(unit, parent));
}

// Moves the fleet to the winner, whose count rises as the holder's falls.
void HandFleetOver(const CKovAI& ai, CUnit& fleet, CAIUnit& winner, const CAIUnit* holder,
                   std::map<const CAIUnit*, int>& counts, int ships)
{
    // The winner must have a unit. The counts are changed here because the callers do not recount
    // between fleets, and the next fleet must be judged with this one already moved.
    MoveUnder(ai, fleet, *winner.GetUnit());
    counts[&winner] += ships;
    if (holder != nullptr)
        counts[holder] -= ships;
}

// The theatre agent whose ports score lowest for the target, the first on
// ties; null when no theatre has ports in reach. The score takes the agent,
// its theatre, and the ports' levels and distance.
template <class TScore>
CAIUnit* FindBestPortTheatre(const CList<CAIAgent*>& agents, const CProvince& target, int reach, TScore score)
{
    // Theatres without ports in reach, or with less than one level of naval base among them, are
    // passed over, so the result can be null even when there are agents.
    CAIUnit* best = nullptr;
    float bestScore = kNoNavalScore;
    for (const auto* node = agents.GetHead(); node; node = node->next) {
        auto* agent = static_cast<CAIUnit*>(node->value);
        const CTheatre* theatre = agent->GetTheatre();
        float levels = 0.0f;
        float distance = 0.0f;
        if (theatre == nullptr || !WeighPorts(*theatre, target, reach, levels, distance))
            continue;
        const float value = score(*agent, *theatre, levels, distance);
        if (value < bestScore) {
            best = agent;
            bestScore = value;
        }
    }
    return best;
}

} // namespace

// The countries at war with us and those whose threat the strategy fears or
// may answer, each once.
std::vector<const CCountry*> CKovAI::GetEnemyList() const
{
    const CCountry& country = *GetCountry();
    std::vector<const CCountry*> enemies;
    const auto add = [&](const CCountryTag& tag) {
        const CCountry* enemy = tag.GetCountry();
        // A country can be both at war with us and on the threat list; the search keeps it to one
        // entry, so its convoys and fleets are not assigned twice.
        if (enemy != nullptr && enemy != &country && std::find(enemies.begin(), enemies.end(), enemy) == enemies.end())
            enemies.push_back(enemy);
    };
    for (const auto* node = country.GetCurrentAtWarWith().GetHead(); node; node = node->next)
        add(node->value);
    constexpr int kFearedThreat = 200;
    for (const auto* node = country.GetStrategy().GetThreats().GetHead(); node; node = node->next) {
        if (node->value->GetValue() >= kFearedThreat || country.GetStrategy().MayTarget(node->value->GetTag()))
            add(node->value->GetTag());
    }
    return enemies;
}

// Rebuilds the targets from nothing: the old ones are cleared, then all enemy convoys are placed,
// then all enemy fleets. Without the clearing, targets from earlier runs would stay beside the new
// ones.
void CKovAI::AssignNavalTargets()
{
    if (GetCountry() == nullptr)
        return;
    for (const auto* node = m_theatreAgents.GetHead(); node; node = node->next)
        static_cast<CAIUnit*>(node->value)->ClearNavalTargets();
    const std::vector<const CCountry*> enemies = GetEnemyList();
    for (const CCountry* enemy : enemies) {
        for (const auto* node = enemy->GetConvoys().GetHead(); node; node = node->next)
            AssignConvoy(*node->value);
    }
    for (const CCountry* enemy : enemies) {
        for (const auto* node = enemy->GetUnits().GetHead(); node; node = node->next) {
            if (node->value->IsNavy())
                AssignEnemyFleet(*node->value);
        }
    }
}

void CKovAI::AssignConvoy(const CConvoy& convoy)
{
    const CProvince* middle = GetMiddleProvince(convoy);
    if (middle == nullptr)
        return;
    // Whole-number division: capacity 100 weighs 5, and anything under 20 weighs 0 though the
    // convoy is still assigned.
    const int weight = convoy.GetCapacity() / kConvoyWeightDivisor;
    CAIUnit* best = FindBestPortTheatre(
        m_theatreAgents, *middle, -1, [weight](const CAIUnit& agent, const CTheatre&, float levels, float distance) {
            // Load per base level, at least 1, times distance. Weight 5 on top of 15 at level 4
            // and distance 300 scores 5 * 300 = 1500, and loses to an idle theatre of level 10 at
            // distance 800, which scores 800.
            return std::max(1.0f, (weight + agent.GetConvoyRaidWeight()) / levels) * distance;
        });
    if (best != nullptr)
        best->AddConvoyTarget(convoy.GetID(), weight);
}

void CKovAI::AssignEnemyFleet(const CUnit& fleet)
{
    const CProvince* location = fleet.GetLocationProvince();
    const COwnerArea* capitalArea = GetCountry()->GetCapitalArea();
    if (location == nullptr)
        return;
    CAIUnit* best = FindBestPortTheatre(
        m_theatreAgents, *location, kFleetPortReach,
        [&fleet, capitalArea](const CAIUnit& agent, const CTheatre& theatre, float levels, float distance) {
            // With 6 target ships already, a fleet of 4 and base level 5, the load is 2; at
            // distance 500 that scores 1000, or 200 if the theatre holds the capital area.
            float score =
                std::max(1.0f, static_cast<float>(agent.CountFleetTargetShips() + fleet.GetSubUnitCount()) / levels) *
                distance;
            if (capitalArea != nullptr && theatre.GetAreas().Contains(const_cast<COwnerArea*>(capitalArea)))
                score *= kCapitalTheatreFactor;
            return score;
        });
    if (best != nullptr)
        best->AddFleetTarget(fleet.GetID());
}

// Adds fleets to each theatre that has divisions to ship until their capacity covers the weight
// needed or no fleet qualifies. The last fleet may overshoot the need.
void CKovAI::AssignTransports()
{
    const CCountry* country = GetCountry();
    if (country == nullptr)
        return;
    for (const auto* node = m_theatreAgents.GetHead(); node; node = node->next) {
        auto* agent = static_cast<CAITacticalUnit*>(node->value);
        const CProvince* embark = agent->GetEmbarkProvince();
        if (agent->GetUnit() == nullptr || embark == nullptr || agent->GetTransportWeightNeeded() <= 0)
            continue;
        // Capacity is added up locally as fleets are picked: with 30 needed and 10 at hand, fleets
        // of 12 and 10 bring it to 32 and end the loop.
        int have = agent->GetTransportCapacity();
        // Keeps PickTransportFleet from returning the same fleet again for this agent.
        std::vector<const CUnit*> taken;
        while (have < agent->GetTransportWeightNeeded()) {
            CUnit* fleet = PickTransportFleet(*agent, *embark, taken);
            if (fleet == nullptr)
                break;
            MoveUnder(*this, *fleet, *agent->GetUnit());
            have += fleet->GetTransportCapacity();
            taken.push_back(fleet);
        }
    }
}

// Near the embarkation port and roomy; not one another shipping agent holds.
CUnit* CKovAI::PickTransportFleet(const CAIUnit& agent, const CProvince& embark,
                                  const std::vector<const CUnit*>& taken) const
{
    CUnit* best = nullptr;
    float bestScore = 0.0f;
    for (const auto* node = GetCountry()->GetUnits().GetHead(); node; node = node->next) {
        CUnit& fleet = *node->value;
        const COrder* order = fleet.GetOrder();
        const CAIAgent* holder = fleet.GetControllingAIUnit();
        const CAIUnit* shipper = GetTacticalController(fleet);
        // Fleets with an active order are left to finish it, and those of an agent that still
        // needs transport are not taken from it. A fleet without a location has no distance to
        // measure.
        if (!fleet.IsNavy() || (order != nullptr && order->IsActive()) || fleet.GetTransportCapacity() <= 0 ||
            std::find(taken.begin(), taken.end(), &fleet) != taken.end() || holder == &agent ||
            (shipper != nullptr && shipper->GetTransportWeightNeeded() >= 1) || fleet.GetLocationProvince() == nullptr)
            continue;
        const float distance = static_cast<float>(NavalDistance(*fleet.GetLocationProvince(), embark)) / kTransportReach;
        // Capacity 8 at distance 1200 scores 10 - 3 + 8 = 15 and beats capacity 12 at 4000, which
        // scores 12. Beyond 4000 distance no longer matters, and a qualifying fleet still scores
        // above 0 through its capacity.
        const float score = kTransportScoreBase - std::min(distance, kTransportScoreBase) +
                            static_cast<float>(fleet.GetTransportCapacity());
        if (score > bestScore) {
            best = &fleet;
            bestScore = score;
        }
    }
    return best;
}

void CKovAI::OrganiseFleets()
{
    const CCountry* country = GetCountry();
    if (country == nullptr)
        return;
    std::vector<CUnit*> submarineFleets;
    std::vector<CUnit*> surfaceFleets;
    int warships = 0;
    for (const auto* node = country->GetUnits().GetHead(); node; node = node->next) {
        if (!node->value->IsNavy())
            continue;
        (HasSubmarine(*node->value) ? submarineFleets : surfaceFleets).push_back(node->value);
        // Total over all fleets, the surface ships of mixed ones included; OrganiseSurfaceFleets
        // divides by it to get each theatre's share.
        warships += CountWarships(*node->value, false);
    }
    OrganiseSubmarineFleets(submarineFleets);
    OrganiseSurfaceFleets(surfaceFleets, warships);
}

// Sends submarine fleets where the raid weight most exceeds the submarines held. Holdings are
// totalled for all fleets before the first one moves, then kept up to date by HandFleetOver.
void CKovAI::OrganiseSubmarineFleets(const std::vector<CUnit*>& fleets)
{
    std::map<const CAIUnit*, int> held;
    for (CUnit* fleet : fleets) {
        if (CAIUnit* holder = GetTacticalController(*fleet))
            held[holder] += fleet->GetSubUnitCount();
    }
    for (CUnit* fleet : fleets) {
        CAIUnit* current = GetTacticalController(*fleet);
        const int ships = fleet->GetSubUnitCount();
        // The holder's unmet raid weight. The very low value for a fleet with no holder, or one
        // with nothing to raid, makes nearly any theatre with convoy targets an improvement.
        const int kept = current != nullptr && current->GetConvoyRaidWeight() > 0
                             ? current->GetConvoyRaidWeight() - held[current]
                             : -10000;
        CAIUnit* best = nullptr;
        int bestValue = 0;
        for (const auto* node = m_theatreAgents.GetHead(); node; node = node->next) {
            auto* agent = static_cast<CAIUnit*>(node->value);
            if (agent->GetUnit() == nullptr || agent->GetConvoyRaidWeight() <= 0)
                continue;
            // Raid weight 10 with 8 held leaves 2; a holder with weight 4 and 6 held has -2. A
            // fleet of 3 gives 2 + 2 - 3 = 1 and moves. For the current holder the result is just
            // minus the fleet's size, so it is not chosen.
            const int value = agent->GetConvoyRaidWeight() - held[agent] - kept - ships;
            if (value > bestValue) {
                best = agent;
                bestValue = value;
            }
        }
        if (best != nullptr && best != current)
            HandFleetOver(*this, *fleet, *best, current, held, ships);
    }
}

// Compares each theatre's share of the enemy ships targeted with its share of our warships, and
// moves fleets towards the theatres that fall shortest.
void CKovAI::OrganiseSurfaceFleets(const std::vector<CUnit*>& fleets, int warships)
{
    std::map<const CAIUnit*, int> counted;
    std::map<const CAIUnit*, int> needs;
    int totalNeed = 0;
    for (const auto* node = m_theatreAgents.GetHead(); node; node = node->next) {
        const auto* agent = static_cast<const CAIUnit*>(node->value);
        const CTheatre* theatre = agent->GetTheatre();
        if (theatre == nullptr || theatre->GetPorts().IsEmpty())
            continue;
        for (const auto* unit = GetCountry()->GetUnits().GetHead(); unit; unit = unit->next) {
            if (unit->value->IsNavy() && unit->value->GetControllingAIUnit() == agent)
                counted[agent] += CountWarships(*unit->value, false);
        }
        needs[agent] = agent->CountFleetTargetShips();
        totalNeed += needs[agent];
    }
    // Both totals are divisors below, and with no targets or no warships there is nothing to share
    // out.
    if (totalNeed <= 0 || warships == 0)
        return;
    for (CUnit* fleet : fleets) {
        const int ships = CountWarships(*fleet, true);
        const CAIUnit* current = GetTacticalController(*fleet);
        CAIUnit* best = nullptr;
        float bestValue = kNoFleetValue;
        for (const auto* node = m_theatreAgents.GetHead(); node; node = node->next) {
            auto* agent = static_cast<CAIUnit*>(node->value);
            if (agent->GetUnit() == nullptr)
                continue;
            // The holder is measured as if the fleet had left and the others as if it had joined,
            // which favours leaving the fleet where it is.
            const int after = counted[agent] + (agent == current ? -ships : ships);
            // With 20 warships and a total need of 10, a theatre needing 6 that would have 7
            // scores 0.6 - 0.35 = 0.25. A holder needing 4 that would keep 9 scores 0.4 - 0.45 =
            // -0.05, so the fleet moves.
            const float value = static_cast<float>(needs[agent]) / totalNeed - static_cast<float>(after) / warships;
            if (value > bestValue) {
                best = agent;
                bestValue = value;
            }
        }
        if (best != nullptr && best != current)
            HandFleetOver(*this, *fleet, *best, current, counted, ships);
    }
}
