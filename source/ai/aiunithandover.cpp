// When a unit agent's divisions may leave their province, how it answers a
// lost province next to its theatre, which divisions it hands to another
// theatre, and where its sub-commands gather.

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "source/ai/aistrategy.h"
#include "source/ai/aisubunittypes.h"
#include "source/ai/aiunit.h"
#include "source/ai/aiunitstate.h"
#include "source/ai/kovai.h"
#include "source/ai/unitplan.h"
#include "source/country/country.h"
#include "source/game/gamestate.h"
#include "source/map/area.h"
#include "source/map/neighbours.h"
#include "source/map/province.h"
#include "source/map/terrain.h"
#include "source/map/theatre.h"
#include "source/units/subunit.h"
#include "source/units/subunitdatabase.h"
#include "source/units/subunitdefinition.h"
#include "source/units/unit.h"

namespace
{

constexpr int kTheatreLevel = 0;
constexpr int kHeadquartersComposition = 0;
// A headquarters' travel time counts tenfold, so another unit goes first unless it would take more
// than ten times as long.
constexpr float kHeadquartersSlowness = 10.0f;
constexpr float kNoCandidateTime = 10000000.0f;
constexpr int kLargestCounterArea = 3;
const CFixedPoint kLeastCounterStrength(0.33f);
constexpr float kNoObjectiveDistance = 10000.0f;
// A rally candidate has to score below this to be picked. A border province without infrastructure
// scores (mean + 1000) * 100, which is already at least this much, so it is out unless the home
// bonus outweighs its mean distance.
constexpr float kNoRallyScore = 100000.0f;
constexpr float kOwnProvinceBonus = 6.0f;
constexpr float kBorderPenalty = 1000.0f;
constexpr float kPoorRoadFactor = 100.0f;
const CFixedPoint kLeastSpeedBehindFront(2);
// Keeps the divisor in ScoreForTaker above zero when every candidate stands at distance 0 from the
// taker.
constexpr float kLeastFarthestDistance = 0.1f;
constexpr float kFilledSimilarity = 0.5f;
constexpr float kSameParentBonus = 1.5f;
constexpr float kFarAreaFactor = 0.25f;
constexpr float kMountainBoundDivisor = 3.0f;

// The divisions an owner area needs and those bound for it.
struct CAreaDivisions
{
    const COwnerArea* area;
    int need;
    int have;
};

// What one hand-over has chosen so far and still wants.
struct CHandOverRound
{
    // Sub-units still wanted, indexed like the sub-unit data base. An entry may fall below zero,
    // and MatchWantedTypes skips everything that is not positive.
    std::vector<int> wanted;
    // Doubles as the list of leavers for MayLeave, so each choice affects who may still go.
    CList<CUnit*> chosen;
    // Held by reference, so the theatre has to outlive the round.
    const CTheatre& taker;
    // The largest distance from the taker's fronts to a candidate.
    float farthest;
};

int CountArmiesIn(const CProvince& province)
{
    int armies = 0;
    for (const auto* node = province.GetUnits().GetHead(); node; node = node->next)
        armies += node->value->IsArmy() ? 1 : 0;
    return armies;
}

float Kilometres(const CProvince& from, const CProvince& to)
{
    return from.GetDistanceTo(to).Get();
}

float GetMaximumSpeed(const CUnit& unit)
{
    return unit.GetStatistics().GetStatistic(kStatMaximumSpeed).Get();
}

// A unit that is not an army gives -1, which can't equal kHeadquartersComposition.
int GetComposition(const CUnit& unit)
{
    const CArmy* army = const_cast<CUnit&>(unit).AsArmy();
    return army != nullptr ? army->GetCompositionType() : -1;
}

bool InOrNextToArea(const CProvince& province, const COwnerArea& area)
{
    return province.GetOwnerArea() == &area || province.IsAdjacentToArea(&area);
}

bool IsNearArea(const COwnerArea* area, const COwnerArea& home)
{
    return area != nullptr && (area == &home || home.GetNeighbourCount(area) > 0);
}

// Any land neighbour under another controller makes a border, whether or not that controller is
// hostile. A province without land neighbours has none.
bool IsBorderProvince(const CProvince& province)
{
    bool border = false;
    ForEachLandNeighbour(province, [&](CProvince& neighbour) {
        border = border || neighbour.GetController() != province.GetController();
    });
    return border;
}

} // namespace

// A division may leave when no land neighbour is hostile, or when enough other divisions stay
// behind to match the armies in the hostile neighbours. The leaving list names divisions that are
// to go but have no recorded destination yet; null means there are none.
bool CAIUnit::MayLeave(const CUnit& division, const CList<CUnit*>* leaving) const
{
    const CProvince* location = division.GetLocationProvince();
    const CCountry* own = GetCountry();
    // Without a location or adjacencies there is no front to hold, so nothing ties the division
    // down.
    if (location == nullptr || own == nullptr || location->GetTemplate() == nullptr ||
        location->GetTemplate()->GetAdjacencies().empty())
        return true;
    const CAIStrategy& strategy = own->GetStrategy();
    int hostileArmies = 0;
    bool hostile = false;
    ForEachLandNeighbour(*location, [&](CProvince& neighbour) {
        if (strategy.IsHostile(neighbour.GetController())) {
            hostileArmies += CountArmiesIn(neighbour);
            hostile = true;
        }
    });
    if (!hostile)
        return true;
    int staying = 0;
    for (const auto* node = location->GetUnits().GetHead(); node; node = node->next) {
        CUnit* other = node->value;
        // Only a division with no recorded destination that is not about to leave counts as
        // staying. The one being asked about is left out, since the question is what remains
        // without it.
        if (other != &division && other->GetLevel() == kDivisionLevel &&
            m_countryAI.GetRecordedDestination(*other) == 0 && (leaving == nullptr || !leaving->Contains(other)))
            ++staying;
    }
    // The first test matters when the hostile neighbours are empty: 0 staying against 0 armies
    // would pass the second, yet one division must remain. With 2 hostile armies next door, two
    // others have to stay.
    return staying >= 1 && staying >= hostileArmies;
}

// A moving unit is judged by where its order takes it. The location is used when the target is not
// positive or no such province is found, and it can itself be null, so callers check the result.
const CProvince* CAIUnit::GetHeadingOrLocation(const CUnit& unit) const
{
    const int target = m_countryAI.GetOrderTargetProvince(unit);
    const CProvince* heading = target > 0 ? GetCurrentGameState().GetProvince(target) : nullptr;
    return heading != nullptr ? heading : unit.GetLocationProvince();
}

// The fastest free land unit that reaches the province and may leave its
// own; null when none does.
CUnit* CAIUnit::PickCounterAttacker(const CProvince& target, const CList<CUnit*>& committed) const
{
    CUnit* best = nullptr;
    float bestTime = kNoCandidateTime;
    for (const auto* node = m_landUnits.GetHead(); node; node = node->next) {
        CUnit& unit = *node->value;
        const CProvince* location = unit.GetLocationProvince();
        const float speed = GetMaximumSpeed(unit);
        // Besides leaving out units that are tied up or too weak, this rules out a speed of zero
        // before the division below.
        if (location == nullptr || unit.IsInCombat() || unit.IsRetreating() || IsUnitCommitted(unit) ||
            committed.Contains(&unit) || unit.GetStrengthFraction() < kLeastCounterStrength || speed <= 0.0f)
            continue;
        // For example, a headquarters 30 km away at speed 6 takes 5, counted as 50, and loses to a
        // division 100 km away at speed 4, which takes 25.
        float time = Kilometres(*location, target) / speed;
        if (GetComposition(unit) == kHeadquartersComposition)
            time *= kHeadquartersSlowness;
        // Reach and MayLeave are asked only for a unit that would beat the best so far. On equal
        // times the earlier unit in the list stays.
        if (time < bestTime && unit.CanReach(target, false, false) && MayLeave(unit, nullptr)) {
            bestTime = time;
            best = &unit;
        }
    }
    return best;
}

// Answers only for the agent's own country, and only when the province borders the agent's theatre
// and lies in a small owner area. It then sends units one by one until twice the enemy's sub-units
// are committed or no suitable unit is left.
void CAIUnit::CounterAttack(CCountry* country, CProvince* province)
{
    const CCountry* own = GetCountry();
    if (country == nullptr || province == nullptr || own == nullptr || country != own)
        return;
    const CTheatre* theatre = GetTheatre();
    bool nearTheatre = false;
    ForEachNeighbour(*province, true, [&](CProvince& neighbour) {
        nearTheatre = nearTheatre || (theatre != nullptr && neighbour.GetTheatre() == theatre->GetID());
    });
    const COwnerArea* area = province->GetOwnerArea();
    if (!nearTheatre || area == nullptr || area->GetSize() > kLargestCounterArea)
        return;
    // Strength on both sides is counted in sub-units, not in divisions, so a large division weighs
    // more than a small one.
    int enemy = 0;
    for (const auto* node = area->GetProvinces().GetHead(); node; node = node->next) {
        for (const auto* unit = node->value->GetUnits().GetHead(); unit; unit = unit->next) {
            if (unit->value->IsArmy() && own->IsEnemy(unit->value->GetOwner()))
                enemy += unit->value->GetSubUnitCount();
        }
    }
    // Units already in or next to the area, or heading there, count towards our strength and get
    // no new order. The same list keeps PickCounterAttacker from offering them.
    CList<CUnit*> committed;
    int ours = 0;
    for (const auto* node = m_landUnits.GetHead(); node; node = node->next) {
        const CProvince* heading = GetHeadingOrLocation(*node->value);
        if (heading != nullptr && InOrNextToArea(*heading, *area)) {
            committed.AddTail(node->value);
            ours += node->value->GetSubUnitCount();
        }
    }
    // With 6 enemy sub-units and 4 of ours the need is 12 - 4 = 8, so two divisions of 4 are sent.
    // When no unit is left the orders already given stand.
    for (int need = 2 * enemy - ours; need > 0;) {
        CUnit* winner = PickCounterAttacker(*province, committed);
        if (winner == nullptr)
            return;
        need -= winner->GetSubUnitCount();
        m_countryAI.MoveUnit(*winner, province->GetId(), 0, false, false);
        // Takes the winner out of the next search. The loop thus ends even if a winner has no
        // sub-units and leaves the need unchanged.
        committed.AddTail(winner);
    }
}

// Collects the provinces the sub-command's armies head for, with their land neighbours, and
// returns the one with the lowest score. Distance to the armies sets the score, which home,
// borders and poor infrastructure then shift. The result is null when the sub-command has no
// usable home province.
CProvince* CAIUnit::ChooseRallyProvince(const CUnit* subCommand) const
{
    const CCountry* own = GetCountry();
    if (subCommand == nullptr || own == nullptr)
        return nullptr;
    const CProvince* home = GetHeadingOrLocation(*subCommand);
    if (home == nullptr || home->GetOwnerArea() == nullptr || !own->IsMasterOrSubject(home->GetController()))
        return nullptr;
    const COwnerArea& homeArea = *home->GetOwnerArea();
    CList<CProvince*> headings;
    CList<CProvince*> candidates;
    for (const auto* node = subCommand->GetChildren().GetHead(); node; node = node->next) {
        if (!node->value->IsArmy())
            continue;
        CProvince* heading = const_cast<CProvince*>(GetHeadingOrLocation(*node->value));
        if (heading == nullptr)
            continue;
        // Added before the filter below, so an army far from the home area still pulls the mean
        // distance its way although it offers no candidate. Each army adds its own entry, so a
        // province three armies head for weighs three times.
        headings.AddTail(heading);
        if (!heading->IsLand() || !IsNearArea(heading->GetOwnerArea(), homeArea))
            continue;
        // The same province can be listed more than once. That does no harm, because a repeat has
        // the same score and can't beat itself.
        candidates.AddTail(heading);
        ForEachLandNeighbour(*heading, [&](CProvince& neighbour) {
            if (IsNearArea(neighbour.GetOwnerArea(), homeArea))
                candidates.AddTail(&neighbour);
        });
    }
    CProvince* best = nullptr;
    float bestScore = kNoRallyScore;
    for (const auto* node = candidates.GetHead(); node; node = node->next) {
        CProvince& candidate = *node->value;
        float score = GetMeanDistance(candidate, headings);
        // A mean of zero means that all armies head for this very province. It is passed over, so
        // the sub-command gathers beside them or falls back to its own location.
        if (score == 0.0f)
            continue;
        if (&candidate == home)
            score -= kOwnProvinceBonus;
        if (IsBorderProvince(candidate))
            score += kBorderPenalty;
        // The factor comes last and so multiplies the bonus and the penalty too. At a mean of 40,
        // an inner province without infrastructure scores 4000 and loses to a border province with
        // it at 1040; at a mean of 5 it wins with 500 against 1005.
        if (!HasInfrastructure(candidate))
            score *= kPoorRoadFactor;
        if (score < bestScore) {
            bestScore = score;
            best = &candidate;
        }
    }
    // The fallback is where the sub-command stands, not where it is heading, and may be null.
    return best != nullptr ? best : subCommand->GetLocationProvince();
}

// Measures against the given provinces or, when the list is empty, against the objectives of the
// unit's plan.
float CAIUnit::GetMeanDistance(const CProvince& province, const CList<CProvince*>& provinces) const
{
    const int count = provinces.GetSize();
    if (count > 0) {
        float sum = 0.0f;
        for (const auto* node = provinces.GetHead(); node; node = node->next)
            sum += Kilometres(province, *node->value);
        // A province that is itself in the list counts double, which favours places between the
        // others. Distances of 0, 30 and 60 give 180 / 3 = 60, while a province outside the list
        // at 10, 30 and 50 gets 30.
        if (provinces.Contains(const_cast<CProvince*>(&province)))
            sum *= 2.0f;
        return sum / static_cast<float>(count);
    }
    if (m_unit == nullptr || m_unit->GetPlan().GetObjectives().IsEmpty())
        return kNoObjectiveDistance;
    const CGameState& state = GetCurrentGameState();
    float sum = 0.0f;
    int objectives = 0;
    for (const auto* node = m_unit->GetPlan().GetObjectives().GetHead(); node; node = node->next) {
        // An objective whose province is not found is left out of both the sum and the count, so
        // it doesn't distort the mean.
        if (const CProvince* objective = state.GetProvince(node->value.GetProvince())) {
            sum += Kilometres(province, *objective);
            ++objectives;
        }
    }
    return objectives > 0 ? sum / static_cast<float>(objectives) : kNoObjectiveDistance;
}

namespace
{

// The unit's parent, once, unless it is the agent's own unit.
void RememberParent(const CUnit& unit, const CUnit* own, const CList<CUnit*>& skipped, CList<CUnit*>& parents)
{
    CUnit* parent = unit.GetParent();
    // The skipped list holds headquarters that the current pass already looks at, so they are not
    // listed again for the next one.
    if (parent != nullptr && parent != own && !skipped.Contains(parent) && !parents.Contains(parent))
        parents.AddTail(parent);
}

bool AreAllChildrenChosen(const CUnit& parent, const CList<CUnit*>& chosen)
{
    for (const auto* node = parent.GetChildren().GetHead(); node; node = node->next) {
        if (!chosen.Contains(node->value))
            return false;
    }
    // A unit without children passes the loop untouched, so it has to be refused here.
    return !parent.GetChildren().IsEmpty();
}

// A headquarters whose children are all chosen goes whole in their place;
// the parents of those that went are listed for a second handOver.
CList<CUnit*> TakeWholeHeadquarters(const CList<CUnit*>& parents, const CUnit* own, CList<CUnit*>& chosen)
{
    CList<CUnit*> above;
    for (const auto* node = parents.GetHead(); node; node = node->next) {
        CUnit& parent = *node->value;
        // Theatre headquarters are never handed over, and one that is fighting or retreating
        // leaves its chosen children to go on their own.
        if (parent.IsInCombat() || parent.IsRetreating() || parent.GetLevel() == kTheatreLevel ||
            !AreAllChildrenChosen(parent, chosen))
            continue;
        // The children come off the list so that it never holds a headquarters together with its
        // direct children. Three chosen divisions become one entry.
        for (const auto* child = parent.GetChildren().GetHead(); child; child = child->next)
            chosen.Remove(child->value);
        // A headquarters chosen for its own sub-units is listed already.
        if (!chosen.Contains(&parent))
            chosen.AddTail(&parent);
        RememberParent(parent, own, parents, above);
    }
    return above;
}

} // namespace

// The checks on location and sub-unit count are also what the scoring relies on: the functions
// that judge a candidate use its location without a null check, and ScoreForTaker divides by its
// sub-unit count.
bool CAIUnit::MaySpare(const CUnit& unit, bool behind) const
{
    const CCountry* own = GetCountry();
    const CProvince* location = unit.GetLocationProvince();
    const CProvince* destination = m_countryAI.GetDestination(unit);
    if (own == nullptr || location == nullptr || &unit == GetUnit() || unit.GetSubUnitCount() == 0 ||
        unit.IsInCombat() || unit.IsRetreating() || m_pocketProvinces.Contains(const_cast<CProvince*>(location)))
        return false;
    // A division on its way to an enemy-held province is kept, so that its attack isn't broken
    // off.
    if (destination != nullptr && own->IsEnemy(destination->GetController()))
        return false;
    if (behind && unit.GetStatistics().GetStatistic(kStatMaximumSpeed) < kLeastSpeedBehindFront)
        return false;
    return MayLeave(unit, nullptr);
}

namespace
{

// Per owner area of the giving theatre, in its order, the divisions the area
// needs, scaled down by the factor, and those bound for it.
std::vector<CAreaDivisions> CountAreaDivisions(const CAIUnit& agent, const CTheatre& theatre, float factor)
{
    std::vector<CAreaDivisions> areas;
    CList<const COwnerArea*> visited;
    float strength = 0.0f;
    for (const auto* node = theatre.GetAreas().GetHead(); node; node = node->next) {
        if (node->value == nullptr)
            continue;
        const int need = agent.GetAreaNeed(*node->value, strength, visited, true);
        // The factor divides and so must be above zero. In the default rounding mode halves go to
        // the even number: a need of 7 with factor 2 gives 3.5 and becomes 4, while 5 gives 2.5
        // and becomes 2.
        int scaled = static_cast<int>(std::nearbyint(static_cast<float>(need) / factor));
        // A need of 1 with factor 4 would round to 0, and IsKeptByItsArea would then hold nothing
        // back for an area that does need troops.
        if (scaled == 0 && need > 0)
            scaled = 1;
        areas.push_back({node->value, scaled, agent.CountDivisionsForArea(*node->value, strength, false)});
    }
    return areas;
}

// The unit's area needs at least the divisions it has.
bool IsKeptByItsArea(const CUnit& unit, const std::vector<CAreaDivisions>& areas)
{
    const COwnerArea* area = unit.GetLocationProvince()->GetOwnerArea();
    for (const CAreaDivisions& entry : areas) {
        // With 3 needed and 3 bound for the area its units are kept; with 4 bound, each unit
        // standing there becomes open to hand-over. An area that needs none keeps none.
        if (entry.area == area)
            return entry.have <= entry.need && entry.need > 0;
    }
    // A unit standing outside the giving theatre's areas is not held back.
    return false;
}

bool IsNearTheatre(const COwnerArea& area, const CTheatre& theatre)
{
    for (const auto* node = theatre.GetAreas().GetHead(); node; node = node->next) {
        if (node->value != nullptr && IsNearArea(&area, *node->value))
            return true;
    }
    return false;
}

bool SharesParentWithChosen(const CUnit& unit, const CList<CUnit*>& chosen)
{
    const CUnit* parent = unit.GetParent();
    // The null test in the loop condition keeps two units without a parent from passing as
    // siblings.
    for (const auto* node = chosen.GetHead(); node && parent != nullptr; node = node->next) {
        if (node->value->GetParent() == parent)
            return true;
    }
    return false;
}

// Mountain troops that stay put on a mountain of the agent's own area.
bool IsMountainBound(const CAIUnit& agent, const CUnit& unit, const CSubUnitDefinition& type)
{
    const CProvince& location = *unit.GetLocationProvince();
    const CTerrain* terrain = location.GetTerrain();
    return IsFixedType(type, kSlotBergsjaeger) && !agent.GetCountryAI().IsUnitBusy(unit) &&
           terrain != nullptr && terrain->IsMountain() &&
           agent.GetAreaProvinces().Contains(const_cast<CProvince*>(&location));
}

// How well a sub-unit's type stands in for the wanted types: the best
// similarity, with each wanted type that improved on the best and is similar
// enough appended to filled.
float MatchWantedTypes(const CSubUnitDefinition& type, const std::vector<int>& wanted, std::vector<int>& filled)
{
    const CSubUnitDataBase& types = GetSubUnitDataBase();
    // Keeps the index inside both the wanted list and the data base when their sizes differ.
    const int count = std::min(static_cast<int>(wanted.size()), types.GetCount());
    float best = 0.0f;
    for (int index = 0; index < count; ++index) {
        if (wanted[index] <= 0)
            continue;
        const float similarity = types.GetByIndex(index)->GetSimilarity(type).Get();
        // With similarities of 0.3, 0.6, 0.9 and 0.7 in this order the best is 0.9, and the second
        // and third types are filled: 0.3 is below one half, and 0.7 doesn't improve on 0.9.
        if (similarity > best) {
            best = similarity;
            if (similarity >= kFilledSimilarity)
                filled.push_back(index);
        }
    }
    return best;
}

// What a candidate is worth to the taker: how well its sub-units stand in
// for the wanted types, the more the nearer the taker's fronts it stands.
float ScoreForTaker(const CAIUnit& agent, const CUnit& unit, const CHandOverRound& handOver, std::vector<int>& filled)
{
    bool mountainBound = false;
    float similarity = 0.0f;
    for (const auto* node = unit.GetSubUnitList().GetHead(); node; node = node->next) {
        const CSubUnitDefinition& type = node->value->GetDefinition();
        mountainBound = mountainBound || IsMountainBound(agent, unit, type);
        similarity += MatchWantedTypes(type, handOver.wanted, filled);
    }
    const CProvince& location = *unit.GetLocationProvince();
    // The mean over the sub-units, so a division doesn't win by size alone. Similarities of 1.0
    // and 0.5 give 0.75, and a parent shared with a chosen unit raises that to 1.125.
    float score = similarity / static_cast<float>(unit.GetSubUnitCount());
    if (SharesParentWithChosen(unit, handOver.chosen))
        score *= kSameParentBonus;
    // The farthest distance covers all candidates, so the factor lies between 0 and 1. At distance
    // 3 of 12 it is 0.75, turning 1.125 into about 0.84; a candidate at the farthest distance gets
    // 0, which PickBestForTaker doesn't accept.
    score *= 1.0f - static_cast<float>(handOver.taker.GetMinDistanceToProvince(location)) / handOver.farthest;
    if (location.GetOwnerArea() != nullptr && !IsNearTheatre(*location.GetOwnerArea(), handOver.taker))
        score *= kFarAreaFactor;
    return mountainBound ? score / kMountainBoundDivisor : score;
}

// The best candidate not yet chosen that may still leave once the chosen
// have gone, with the wanted types it fills; null when none scores above 0.
CUnit* PickBestForTaker(const CAIUnit& agent, const std::vector<CUnit*>& candidates, const CHandOverRound& handOver,
                        std::vector<int>& filled)
{
    CUnit* best = nullptr;
    float bestScore = 0.0f;
    for (CUnit* candidate : candidates) {
        // Asked again in each round, because every choice thins out a province. Of three divisions
        // facing one hostile army two may go in turn, but the last finds nobody staying and is
        // refused.
        if (handOver.chosen.Contains(candidate) || !agent.MayLeave(*candidate, &handOver.chosen))
            continue;
        // Collected per candidate, so that only the winner's types reach the caller.
        std::vector<int> fills;
        const float score = ScoreForTaker(agent, *candidate, handOver, fills);
        if (score > bestScore) {
            bestScore = score;
            best = candidate;
            filled = std::move(fills);
        }
    }
    return best;
}

} // namespace

CList<CUnit*> CAIUnit::PickDivisionsToHandOver(int count, std::vector<int> wanted, bool behind, const CTheatre& taker,
                                               float factor) const
{
    CHandOverRound handOver{std::move(wanted), {}, taker, kLeastFarthestDistance};
    const CTheatre* theatre = GetTheatre();
    if (GetUnit() == nullptr || theatre == nullptr)
        return handOver.chosen;
    // Counted once, before anything is chosen; the choices below don't change these figures.
    const std::vector<CAreaDivisions> areas = CountAreaDivisions(*this, *theatre, factor);
    std::vector<CUnit*> candidates;
    for (const auto* node = m_landUnits.GetHead(); node; node = node->next) {
        CUnit* unit = node->value;
        // MaySpare has to come first, since IsKeptByItsArea uses the unit's location without a
        // null check.
        if (!MaySpare(*unit, behind) || IsKeptByItsArea(*unit, areas))
            continue;
        candidates.push_back(unit);
        const int distance = taker.GetMinDistanceToProvince(*unit->GetLocationProvince());
        // The farthest distance must be final before any scoring, which is why all candidates are
        // gathered before the first one is picked.
        handOver.farthest = std::max(handOver.farthest, static_cast<float>(distance));
    }
    CList<CUnit*> parents;
    // Ends early when no candidate scores above 0, as happens once no wanted type is left. A count
    // of zero or less chooses nothing.
    while (handOver.chosen.GetSize() < count) {
        std::vector<int> filled;
        CUnit* winner = PickBestForTaker(*this, candidates, handOver, filled);
        if (winner == nullptr)
            break;
        handOver.chosen.AddTail(winner);
        // A type appears once for each sub-unit that filled it: three matching sub-units take a
        // want of 2 down to -1, and it is then ignored.
        for (int type : filled)
            --handOver.wanted[type];
        RememberParent(*winner, GetUnit(), {}, parents);
    }
    // Headquarters replace their divisions only after the picking, because MayLeave looks for the
    // divisions themselves among those leaving. The second pass does the same one level higher, so
    // the result can hold fewer entries than the count asked for.
    const CList<CUnit*> above = TakeWholeHeadquarters(parents, GetUnit(), handOver.chosen);
    TakeWholeHeadquarters(above, GetUnit(), handOver.chosen);
    return handOver.chosen;
}
