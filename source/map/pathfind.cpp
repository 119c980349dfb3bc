/*
 * Finds province routes for units, countries and convoys with one shared best-first search. The
 * static entry points check their arguments, then hand Search the rules for goal, expansion and
 * step cost as lambdas; FindPath takes its rules from a strategy object, whose CanPass is asked
 * before its GetStepCost. Search keeps its marks, nodes and open list in one static scratch, so a
 * rule that started another search would wipe the running one. The strategy classes at the end
 * tighten, loosen or reprice CPathFind's own steps, often with separate branches for armies and
 * for fleets.
 */
#include "source/map/pathfind.h"

#include <optional>
#include <vector>

#include "source/combat/combat.h"
#include "source/country/country.h"
#include "source/country/countrytag.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/game/gamestate.h"
#include "source/map/dynamicheap.h"
#include "source/map/map.h"
#include "source/map/province.h"
#include "source/map/provincebuilding.h"
#include "source/map/provincetemplate.h"
#include "source/units/strengthshare.h"
#include "source/units/unit.h"

namespace {

// A step the search may not take now; the neighbour stays unseen.
constexpr int kRefused = -1;
// A step that is never taken: the neighbour is marked seen.
constexpr int kClosed = -2;

// The factors here are thousandths, so 5000 multiplies by five and 1100 by 1.1.
constexpr int kHeuristicFactor = 1250;
constexpr int kConvoyAttackDays = 5;
constexpr int kConvoyAttackFactor = 5000;
constexpr int kBaseThreatFactor = 3000;
constexpr int kSpottedEnemyFactor = 2000;
constexpr int kEnemyFactor = 1100;
constexpr int kSpottingIntel = 2;

// The product is taken in 64 bits, since a cost of 429497 times 5000 no longer fits an int. The
// result is truncated: 333 at 1100 gives 366.
int Scale(int cost, int factor)
{
    return static_cast<int>(static_cast<std::int64_t>(cost) * factor / 1000);
}

// A cost below 0 closes the neighbour for the rest of the search.
int AsStep(int cost)
{
    // Turns a cost of -1 into kClosed too, which would otherwise read as kRefused.
    return cost < 0 ? kClosed : cost;
}

bool IsEnemy(const CCountryTag& of, const CCountryTag& other)
{
    const CCountry* country = CountryOf(of);
    return country && country->IsEnemy(other);
}

// Their relation holds a war (unlike IsEnemy, rebels count for nothing).
bool AreAtWar(const CCountryTag& a, const CCountryTag& b)
{
    const CCountry* country = CountryOf(a);
    const CDiplomacyStatus* relation = country ? country->GetRelation(b) : nullptr;
    return relation && relation->GetWar();
}

bool HasMilitaryAccess(const CCountryTag& of, const CCountryTag& from)
{
    const CCountry* country = CountryOf(of);
    const CDiplomacyStatus* relation = country ? country->GetRelation(from) : nullptr;
    return relation && relation->HasMilitaryAccess();
}

bool HasBase(const CProvinceBuilding* building)
{
    return building && building->GetLevel() > CFixedPoint();
}

// The scratch of the searches, sized to the map's provinces and kept.
struct CScratch
{
    std::vector<unsigned char> seen;
    // Not cleared between searches: a node means something only once Search has marked its
    // province seen and filled it. The open list and the parent links point into this vector, so
    // it must not be resized during a search.
    std::vector<CProvincePathNode> nodes;
    CDynamicHeap<CProvincePathNode> open;

    void Clear(int provinces)
    {
        seen.assign(static_cast<size_t>(provinces), 0);
        if (nodes.size() != seen.size())
            nodes.resize(seen.size());
        open.RemoveAll();
    }
};

CScratch& GetScratch()
{
    static CScratch scratch;
    return scratch;
}

int Heuristic(const CProvince& province, const CProvince& goal, int mapWidth)
{
    const CPoint<int>& from = province.GetTemplate()->GetCentre();
    const CPoint<int>& to = goal.GetTemplate()->GetCentre();
    int dx = to.x - from.x;
    const int dy = to.y - from.y;
    const int half = mapWidth / 2;
    // Takes the shorter way round the seam: on a map 5000 wide, going from x 100 to x 4900 gives
    // 4800, which becomes -200. With dy 0 the estimate is then 200 times 1250, or 250000.
    if (dx < -half)
        dx += mapWidth;
    else if (dx > half)
        dx -= mapWidth;
    const std::int64_t squares = static_cast<std::int64_t>(dx) * dx + static_cast<std::int64_t>(dy) * dy;
    return static_cast<int>(IntegerSquareRoot(squares) * 1000 * kHeuristicFactor / 1000);
}

void BuildPath(const CProvincePathNode* node, CList<int>& path)
{
    // Parents lead from the goal back to the start, so adding at the head restores walking order.
    // Goal 9 reached through 4 from start 2 gives 2, 4, 9; the start is removed, and 4, 9 go
    // behind whatever the path already held.
    CList<int> found;
    for (; node; node = node->parent)
        found.AddHead(node->province->GetId());
    found.RemoveHead();
    path.AppendAll(found);
}

// The best-first search all searches share. stepCost answers the cost of
// the step along an adjacency, kRefused or a negative cost (the neighbour
// is then seen but never entered); mayExpand whether a popped province that
// is not the goal may be left.
template <typename TIsGoal, typename TMayExpand, typename TStepCost>
bool Search(CProvince* from, CProvince* goal, TIsGoal isGoal, TMayExpand mayExpand, TStepCost stepCost,
            CList<int>& path)
{
    const CMap& map = *GetMap();
    CScratch& scratch = GetScratch();
    scratch.Clear(map.GetNumProvinces());
    if (from->GetId() < 0 || from->GetId() >= static_cast<int>(scratch.seen.size()))
        return false;
    const int mapWidth = map.GetMapWidth();
    CDynamicHeap<CProvincePathNode>& open = scratch.open;
    scratch.seen[from->GetId()] = 1;
    CProvincePathNode& start = scratch.nodes[from->GetId()];
    start = {from, 0, 0, nullptr};
    open.Insert(&start);
    while (CProvincePathNode* node = open.Pop()) {
        const CProvince& current = *node->province;
        // The goal is tested when a province is popped, before mayExpand, so a start equal to the
        // goal succeeds at once and a goal that may not be left can still be reached.
        if (isGoal(current)) {
            BuildPath(node, path);
            return true;
        }
        if (!mayExpand(current))
            continue;
        const CProvinceTemplate& currentTemplate = *current.GetTemplate();
        for (int index = 0; index < currentTemplate.GetAdjacencyCount(); ++index) {
            const CAdjacency& adjacency = currentTemplate.GetAdjacency(index);
            CProvince* neighbour = map.GetProvince(adjacency.province);
            if (!neighbour || adjacency.province >= static_cast<int>(scratch.seen.size()))
                continue;
            if (scratch.seen[adjacency.province])
                continue;
            const int cost = stepCost(current, index, adjacency, *neighbour);
            // A refused neighbour stays unmarked, as another province or adjacency may still lead
            // into it; a negative cost marks it and so shuts it for the whole search.
            if (cost == kRefused)
                continue;
            scratch.seen[adjacency.province] = 1;
            if (cost < 0)
                continue;
            CProvincePathNode& next = scratch.nodes[adjacency.province];
            next.province = neighbour;
            // The heap orders on the way so far plus the estimate: g 300, a step of 200 and 4 map
            // units to go give 500 + 5000 = 5500. As the province is now marked, it keeps this
            // parent even if a cheaper way turns up later.
            next.g = node->g + cost;
            next.cost = next.g + Heuristic(*neighbour, *goal, mapWidth);
            next.parent = node;
            open.Insert(&next);
        }
    }
    return false;
}

bool IsFleetStepOpen(const CProvince& current, const CProvince& neighbour)
{
    // A fleet enters and leaves land only through the sea zone of its naval base: if province 12
    // has sea zone 40, the steps 40 to 12 and 12 to 40 are open and no others touch 12.
    if (current.IsLand() && neighbour.IsLand())
        return false;
    if (neighbour.IsLand())
        return neighbour.GetTemplate()->GetNavalBaseSeaZone() == current.GetId();
    if (current.IsLand())
        return current.GetTemplate()->GetNavalBaseSeaZone() == neighbour.GetId();
    return true;
}

bool CanAttackInto(const CUnit& army)
{
    if (GetStrengthShare(army) < army.GetShatterThreshold())
        return false;
    // Empty stocks count only for a unit that consumes them: one with no fuel and no fuel
    // consumption may still attack.
    if (army.GetSupplies() <= CFixedPoint() && army.GetSupplyConsumption() > CFixedPoint())
        return false;
    return !(army.GetFuel() <= CFixedPoint() && army.GetFuelConsumption() > CFixedPoint());
}

// Strength of the units there whose owners are enemies of the tag's country,
// by the kinds counted.
template <typename TCounts>
CFixedPoint EnemyStrength(const CProvince& province, const CCountryTag& tag, TCounts counts)
{
    CFixedPoint total;
    for (const auto* node = province.GetUnits().GetHead(); node; node = node->next) {
        const CUnit& other = *node->value;
        if (counts(other) && IsEnemy(tag, other.GetOwner()))
            total = total + other.GetStrength();
    }
    return total;
}

bool IsFleetOrAir(const CUnit& unit)
{
    return unit.IsNavy() || unit.IsAir();
}

// Whole points of the enemy fleets and air groups there.
CFixedPoint EnemyNavalAirStrength(const CProvince& province, const CCountryTag& tag)
{
    const CFixedPoint total = EnemyStrength(province, tag, IsFleetOrAir);
    // Drops the fraction before fleets and air groups are compared: a raw total of 7900 becomes
    // CFixedPoint(7). The army test in CSafePathFind uses the full sum.
    return CFixedPoint(total.GetRaw() / 1000);
}

bool HasEnemyRebels(const CProvince& province, const CCountryTag& tag)
{
    for (const auto* node = province.GetUnits().GetHead(); node; node = node->next) {
        const CUnit& other = *node->value;
        if (!other.IsNavy() && other.GetOwner().IsRebelTag() && IsEnemy(tag, other.GetOwner()))
            return true;
    }
    return false;
}

// What the safe searches share: the base test, the goal always, and a fleet
// or air group where enemy fleets and air groups are no stronger than it;
// no answer yet for an army.
std::optional<bool> SafeStepAnswer(const CPathFind& strategy, const CUnit& unit, const CProvince& goal,
                                   const CProvince& current, const CProvince& neighbour, const CAdjacency& adjacency)
{
    // The qualified name bypasses virtual dispatch; a plain call would land in the override that
    // called this function and recurse without end.
    if (!strategy.CPathFind::CanPass(unit, goal, current, neighbour, adjacency))
        return false;
    // The goal skips the strength tests, so a unit can be sent against a stronger enemy there
    // while avoiding such provinces on the way.
    if (&neighbour == &goal)
        return true;
    if (IsFleetOrAir(unit))
        return !(EnemyNavalAirStrength(neighbour, unit.GetOwner()) > unit.GetStrength());
    return std::nullopt;
}

// The plain step of the country searches; they skip kind 3 and provinces
// the country may not enter.
int CountryStepCost(const CCountry& country, const CAdjacency& adjacency, const CProvince& neighbour)
{
    if (adjacency.kind == kAdjacencyImpassable || !country.HasAccessToProvince(neighbour))
        return kRefused;
    return AsStep(adjacency.crossingCost);
}

} // namespace

std::int64_t IntegerSquareRoot(std::int64_t n)
{
    // Also keeps zero out of the division below, since n = 1 would start the root at 0.
    if (n <= 1)
        return n;
    std::int64_t root = n / 2;
    for (;;) {
        // For n = 10 the root starts at 5 and next is (5 + 2) / 2 = 3; then (3 + 3) / 2 = 3 is not
        // smaller, and 3 is returned.
        const std::int64_t next = (root + n / root) / 2;
        if (next >= root)
            return root;
        root = next;
    }
}

int EstimatePathCost(const CProvince& province, const CProvince& goal)
{
    return Heuristic(province, goal, GetMap()->GetMapWidth());
}

int GetConvoyStepCost(const CProvince& current, const CAdjacency& adjacency)
{
    const int today = GetCurrentGameState().GetDate().GetTotalDays();
    // An attack on day 100 still counts on day 104 and no longer on day 105. The province being
    // left decides, not the one entered.
    const bool attacked = today - current.GetLastConvoyAttack().GetTotalDays() < kConvoyAttackDays;
    return attacked ? Scale(adjacency.crossingCost, kConvoyAttackFactor) : adjacency.crossingCost;
}

bool IsCrossingBlocked(const CUnit* unit, const CAdjacency& adjacency)
{
    if (!unit || adjacency.kind != kAdjacencySea || adjacency.through == 0)
        return false;
    const CProvince* crossed = GetMap()->GetProvince(adjacency.through);
    if (!crossed)
        return false;
    for (const auto* node = crossed->GetUnits().GetHead(); node; node = node->next) {
        const CUnit& other = *node->value;
        if (other.IsNavy() && !other.IsRetreating() && other.GetSubUnitCount() > 0 &&
            IsEnemy(unit->GetOwner(), other.GetOwner()))
            return true;
    }
    return false;
}

int CPathFind::GetStepCost(const CProvince& from, int adjacencyIndex, const CMap& map, const CUnit& unit) const
{
    const CAdjacency& adjacency = from.GetTemplate()->GetAdjacency(adjacencyIndex);
    const int cost = adjacency.crossingCost;
    const CProvince* neighbour = map.GetProvince(adjacency.province);
    if (!neighbour || !IsEnemy(unit.GetOwner(), neighbour->GetController()))
        return cost;
    // Units of any owner will do here. A step of 500 costs 1000 when spotted and 550 otherwise.
    const bool spotted =
        neighbour->GetIntelLevel(unit.GetOwner()) >= kSpottingIntel && !neighbour->GetUnits().IsEmpty();
    return Scale(cost, spotted ? kSpottedEnemyFactor : kEnemyFactor);
}

bool CPathFind::CanEnter(const CUnit& unit, const CProvince&, const CProvince& goal) const
{
    return unit.CanEnter(goal);
}

bool CPathFind::CanPass(const CUnit& unit, const CProvince&, const CProvince& current, const CProvince& neighbour,
                        const CAdjacency& adjacency) const
{
    if (adjacency.kind == kAdjacencyImpassable || &neighbour == &current || IsCrossingBlocked(&unit, adjacency))
        return false;
    if (unit.IsNavy() && !IsFleetStepOpen(current, neighbour))
        return false;
    if (!unit.CanEnter(neighbour))
        return false;
    // Fleets and air groups need no more than the tests above, and land its owner controls is open
    // to an army whatever the state of its supplies. The tests below therefore concern armies
    // entering foreign land.
    if (IsFleetOrAir(unit) || neighbour.GetController() == unit.GetOwner())
        return true;
    if (IsEnemy(unit.GetOwner(), neighbour.GetController()) && !CanAttackInto(unit))
        return false;
    // An army on land it has access to may not attack from there a country its host is not
    // fighting: if A has access to B, and C is at war with A but no enemy of B, the step from B
    // into C is refused.
    const CCountryTag& host = current.GetController();
    if (HasMilitaryAccess(unit.GetOwner(), host) && !IsEnemy(host, neighbour.GetController()))
        return !AreAtWar(neighbour.GetController(), unit.GetOwner());
    return true;
}

bool CPathFind::IsGoal(const CUnit&, const CProvince& goal, const CProvince& province) const
{
    return &province == &goal;
}

bool CPathFind::FindPath(const CPathFind& strategy, const CUnit* unit, CProvince* from, CProvince* goal,
                         CList<int>& path)
{
    if (!unit || !from || !goal || !strategy.CanEnter(*unit, *from, *goal))
        return false;
    const CMap& map = *GetMap();
    return Search(
        from, goal, [&](const CProvince& province) { return strategy.IsGoal(*unit, *goal, province); },
        [](const CProvince&) { return true; },
        [&](const CProvince& current, int index, const CAdjacency& adjacency, const CProvince& neighbour) {
            if (!strategy.CanPass(*unit, *goal, current, neighbour, adjacency))
                return kRefused;
            return AsStep(strategy.GetStepCost(current, index, map, *unit));
        },
        path);
}

bool CPathFind::FindPathAvoiding(const CCountryTag& country, CProvince* from, CProvince* goal, CList<int>& path)
{
    const CCountry* searcher = CountryOf(country);
    if (!searcher || !from || !goal || !searcher->HasAccessToProvince(*goal))
        return false;
    // Comes before the war test, so a search that starts at its goal gives true even during a war
    // with the goal's owner.
    if (from == goal)
        return true;
    if (AreAtWar(country, goal->GetOwner()))
        return false;
    return Search(
        from, goal, [&](const CProvince& province) { return &province == goal; },
        [](const CProvince&) { return true; },
        [&](const CProvince&, int, const CAdjacency& adjacency, const CProvince& neighbour) {
            return CountryStepCost(*searcher, adjacency, neighbour);
        },
        path);
}

bool CPathFind::FindPathWithLimits(const CCountryTag& country, CProvince* from, CProvince* goal, CList<int>& path)
{
    const CCountry* searcher = CountryOf(country);
    if (!searcher || !from || !goal || !searcher->HasAccessToProvince(*goal))
        return false;
    // A sea province may be reached but not left, so it can only end a path, as the goal; a sea
    // start fails unless it is the goal itself.
    return Search(
        from, goal, [&](const CProvince& province) { return &province == goal; },
        [](const CProvince& province) { return province.IsLand(); },
        [&](const CProvince&, int, const CAdjacency& adjacency, const CProvince& neighbour) {
            return CountryStepCost(*searcher, adjacency, neighbour);
        },
        path);
}

bool CPathFind::FindNearest(CProvince* from, CProvince* goal, CList<int>& path)
{
    if (!from || !goal)
        return false;
    const CCountryTag country = from->GetController();
    return Search(
        from, goal, [&](const CProvince& province) { return &province == goal; },
        [](const CProvince&) { return true; },
        [&](const CProvince& current, int, const CAdjacency& adjacency, const CProvince& neighbour) {
            if (adjacency.kind == kAdjacencyImpassable)
                return kRefused;
            // The goal is exempt, so a route can end on land, and the start is not tested, as the
            // rules look only at neighbours. The passage test below does apply to the goal.
            if (&neighbour != goal && (neighbour.IsLand() || neighbour.GetTemplate()->IsLake()))
                return kRefused;
            if (neighbour.IsPassageBlockedFor(country))
                return kRefused;
            return AsStep(GetConvoyStepCost(current, adjacency));
        },
        path);
}

bool CSafePathFind::CanPass(const CUnit& unit, const CProvince& goal, const CProvince& current,
                            const CProvince& neighbour, const CAdjacency& adjacency) const
{
    // The condition tests whether there is an answer, not what it is: an answer of false enters
    // the branch and refuses the step.
    if (const std::optional<bool> answer = SafeStepAnswer(*this, unit, goal, current, neighbour, adjacency))
        return *answer;
    // On the owner's own land rebels count only by their strength, in the sum below.
    if (!(neighbour.GetOwner() == unit.GetOwner()) && HasEnemyRebels(neighbour, unit.GetOwner()))
        return false;
    const CFixedPoint enemies =
        EnemyStrength(neighbour, unit.GetOwner(), [](const CUnit& other) { return !other.IsNavy(); });
    // Equal strength passes: 10 against 10 is allowed, 11 against 10 is refused.
    return !(enemies > unit.GetStrength());
}

bool CVerySafePathFind::CanPass(const CUnit& unit, const CProvince& goal, const CProvince& current,
                                const CProvince& neighbour, const CAdjacency& adjacency) const
{
    if (const std::optional<bool> answer = SafeStepAnswer(*this, unit, goal, current, neighbour, adjacency))
        return *answer;
    // Reached for armies only, and their strength plays no part: even a strong one goes round
    // enemy land unless it is the goal.
    return !IsEnemy(unit.GetOwner(), neighbour.GetController()) && !neighbour.HasCombatOfKind(kCombatLand);
}

int CSafeNavalPathFind::GetStepCost(const CProvince& from, int adjacencyIndex, const CMap& map,
                                    const CUnit& unit) const
{
    int cost = CPathFind::GetStepCost(from, adjacencyIndex, map, unit);
    const CProvince* neighbour = map.GetProvince(from.GetTemplate()->GetAdjacency(adjacencyIndex).province);
    if (!neighbour || neighbour->IsLand())
        return cost;
    bool enemySeen = false;
    // These flags let each kind of base raise the cost once, however many lie around the sea: 200
    // becomes 600 with a naval base and 1800 with an air base as well.
    bool navalBaseCounted = false;
    bool airBaseCounted = false;
    for (const CAdjacency& adjacency : neighbour->GetTemplate()->GetAdjacencies()) {
        if (enemySeen && navalBaseCounted && airBaseCounted)
            break;
        const CProvince* nearby = map.GetProvince(adjacency.province);
        if (!nearby)
            continue;
        if (!enemySeen && !AreAtWar(nearby->GetController(), unit.GetOwner()))
            continue;
        enemySeen = true;
        if (!navalBaseCounted && HasBase(nearby->GetNavalBaseBuilding())) {
            cost = Scale(cost, kBaseThreatFactor);
            navalBaseCounted = true;
        }
        if (!airBaseCounted && HasBase(nearby->GetAirBaseBuilding())) {
            cost = Scale(cost, kBaseThreatFactor);
            airBaseCounted = true;
        }
    }
    return cost;
}

bool CPlannedPathFind::CanEnter(const CUnit&, const CProvince&, const CProvince&) const
{
    // Lets a route be drawn towards a goal the unit may not enter now. A fleet or air group still
    // has to pass unit.CanEnter for its last step, in CanPass.
    return true;
}

bool CPlannedPathFind::CanPass(const CUnit& unit, const CProvince&, const CProvince& current,
                               const CProvince& neighbour, const CAdjacency& adjacency) const
{
    if (adjacency.kind == kAdjacencyImpassable || &neighbour == &current)
        return false;
    if (unit.IsNavy() && !IsFleetStepOpen(current, neighbour))
        return false;
    // An army may be drawn across any land, whoever controls it, while other units still need the
    // right to enter.
    if (unit.IsArmy())
        return neighbour.IsLand();
    return unit.CanEnter(neighbour);
}
