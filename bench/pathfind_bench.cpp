// Path searches of an air group at peace between 1,000 seeded pairs of
// provinces of the generated world of 10,000 provinces: CPathFind::FindPath
// against boost::astar_search on the same graph (no impassable adjacencies),
// costs and estimate. The textbook search is held to our rule that a
// province keeps the first cost found for it, and stops when the goal leaves
// its queue; its 4-ary heap orders equal estimates otherwise, so a few pairs
// may differ: they are printed with both paths.

#include <benchmark/benchmark.h>

#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/astar_search.hpp>

#include <chrono>
#include <cstdio>
#include <limits>
#include <random>
#include <utility>
#include <vector>

#include "bench/countryworld.h"
#include "source/map/map.h"
#include "source/map/pathfind.h"
#include "source/map/province.h"
#include "source/map/provincetemplate.h"
#include "source/units/unit.h"

namespace {

constexpr int kPairCount = 1000;
constexpr unsigned kSeed = 20261213;
// Marks a vertex that has no cost yet; astar_search gets the same value as its infinity, so put()
// can tell a first cost from a later one.
constexpr int kUnreached = std::numeric_limits<int>::max();

using CGraph = boost::adjacency_list<boost::vecS, boost::vecS, boost::directedS, boost::no_property,
                                     boost::property<boost::edge_weight_t, int>>;
using CVertex = boost::graph_traits<CGraph>::vertex_descriptor;

// The map's adjacencies in template order, without the impassable ones.
CGraph BuildGraph(const CMap& map)
{
    // One vertex for each id, 0 and ids without a province included, so that a vertex number is a
    // province id.
    CGraph graph(static_cast<size_t>(map.GetNumProvinces()));
    for (int id = 1; id < map.GetNumProvinces(); ++id) {
        const CProvince* province = map.GetProvince(id);
        if (!province)
            continue;
        for (const CAdjacency& adjacency : province->GetTemplate()->GetAdjacencies()) {
            // Both ends must exist, because CEstimate dereferences the province of each vertex the
            // search discovers. An adjacency of a province to itself is dropped.
            if (adjacency.kind != kAdjacencyImpassable && adjacency.province != id &&
                map.GetProvince(adjacency.province))
                boost::add_edge(id, adjacency.province, adjacency.crossingCost, graph);
        }
    }
    return graph;
}

// A distance map that keeps the first value written after the reset: the
// first way found to a province is final, as in our search.
struct CFirstDistanceMap
{
    using key_type = CVertex;
    using value_type = int;
    using reference = int&;
    using category = boost::read_write_property_map_tag;

    // A pointer, because Boost passes property maps by value and the copies must write to the same
    // vector.
    std::vector<int>* values;
};

int get(const CFirstDistanceMap& map, CVertex vertex)
{
    return (*map.values)[vertex];
}

void put(const CFirstDistanceMap& map, CVertex vertex, int value)
{
    // Only a slot still at kUnreached takes a value. With 7 stored and 5 offered the slot stays 7;
    // astar_search reads it back, sees no improvement and leaves the predecessor alone, so costs
    // and predecessors stay in step.
    int& slot = (*map.values)[vertex];
    if (slot == kUnreached)
        slot = value;
}

class CEstimate : public boost::astar_heuristic<CGraph, int>
{
public:
    CEstimate(const CMap& map, const CProvince& goal) : m_map(&map), m_goal(&goal) {}
    int operator()(CVertex vertex) const
    {
        return EstimatePathCost(*m_map->GetProvince(static_cast<int>(vertex)), *m_goal);
    }

private:
    const CMap* m_map;
    const CProvince* m_goal;
};

// Thrown to end astar_search from within a visitor, since it has no return value for stopping;
// Boost() catches it and takes it as success.
struct CGoalReached
{
};

class CStopAtGoal : public boost::default_astar_visitor
{
public:
    explicit CStopAtGoal(CVertex goal) : m_goal(goal) {}
    void examine_vertex(CVertex vertex, const CGraph&) const
    {
        if (vertex == m_goal)
            throw CGoalReached();
    }

private:
    CVertex m_goal;
};

class CPathFindWorld
{
public:
    // m_map and m_graph are set before the body runs, so GetMap() must already give the generated
    // world: the benchmark calls GetCountryWorld() before constructing this. m_graph is a snapshot
    // that later changes to adjacencies would not reach.
    CPathFindWorld() : m_map(*GetMap()), m_graph(BuildGraph(m_map))
    {
        GetCountryWorld();
        std::mt19937 random(kSeed);
        // Both bounds are inclusive, so ids run from 1 to the last one. A pair with a missing
        // province is drawn again; a pair may repeat or have the same start and goal.
        std::uniform_int_distribution<int> pick(1, m_map.GetNumProvinces() - 1);
        while (m_pairs.size() < kPairCount) {
            const int from = pick(random);
            const int to = pick(random);
            if (m_map.GetProvince(from) && m_map.GetProvince(to))
                m_pairs.emplace_back(from, to);
        }
        m_air.SetOwner(GetCountryDataBase().GetTagOfIndex(1));
        m_distances.resize(boost::num_vertices(m_graph));
        m_predecessors.resize(boost::num_vertices(m_graph));
    }

    const std::vector<std::pair<int, int>>& GetPairs() const { return m_pairs; }

    bool Ours(int from, int to, CList<int>& path) const
    {
        return CPathFind::FindPath(m_strategy, &m_air, m_map.GetProvince(from), m_map.GetProvince(to), path);
    }

    // The path after the start, or false when the goal is out of reach.
    bool Boost(int from, int to, std::vector<int>& path)
    {
        // Must come before each search: astar_search also writes infinity to each vertex at its
        // start, but through put(), which leaves an old cost as it is.
        std::fill(m_distances.begin(), m_distances.end(), kUnreached);
        const CFirstDistanceMap distances{&m_distances};
        try {
            boost::astar_search(m_graph, from, CEstimate(m_map, *m_map.GetProvince(to)),
                                boost::distance_map(distances)
                                    .predecessor_map(m_predecessors.data())
                                    .visitor(CStopAtGoal(to))
                                    .distance_inf(kUnreached));
        } catch (const CGoalReached&) {
            path.clear();
            // Follows the predecessors from the goal back to the start, which is left out: with 9
            // reached from 4 and 4 from 2, the path from 2 to 9 is 4, 9. Equal start and goal give
            // an empty path and true.
            for (CVertex vertex = to; vertex != static_cast<CVertex>(from); vertex = m_predecessors[vertex])
                path.insert(path.begin(), static_cast<int>(vertex));
            return true;
        }
        // The queue ran empty without the goal; path is left as the caller passed it.
        return false;
    }

    int Cost(int from, const std::vector<int>& path) const
    {
        // from moves along the path, so each cost is read from the province being left. Each id
        // must be a neighbour of the one before it; an empty path costs 0.
        int cost = 0;
        for (const int next : path) {
            const CProvinceTemplate& step = *m_map.GetProvince(from)->GetTemplate();
            cost += step.GetAdjacency(step.GetAdjacencyIndex(next)).crossingCost;
            from = next;
        }
        return cost;
    }

private:
    const CMap& m_map;
    CGraph m_graph;
    std::vector<std::pair<int, int>> m_pairs;
    CAir m_air;
    CPathFind m_strategy;
    std::vector<int> m_distances;
    std::vector<CVertex> m_predecessors;
};

std::vector<int> ToVector(const CList<int>& list)
{
    std::vector<int> ids;
    for (const auto* node = list.GetHead(); node; node = node->next)
        ids.push_back(node->value);
    return ids;
}

void PrintPath(const char* name, int from, const std::vector<int>& path)
{
    std::printf("  %s: %d", name, from);
    for (const int id : path)
        std::printf(" %d", id);
    std::printf("\n");
}

// Pairs whose paths differ between the two searches, printed; a cost that
// differs is counted apart.
void Compare(CPathFindWorld& world, int& differing, int& costDiffering)
{
    for (const auto& [from, to] : world.GetPairs()) {
        CList<int> ours;
        std::vector<int> theirs;
        const bool foundOurs = world.Ours(from, to, ours);
        const bool foundTheirs = world.Boost(from, to, theirs);
        const std::vector<int> oursVector = ToVector(ours);
        if (foundOurs == foundTheirs && oursVector == theirs)
            continue;
        ++differing;
        const int costOurs = world.Cost(from, oursVector);
        const int costTheirs = world.Cost(from, theirs);
        // The found flags are compared too, since a failed search with an empty path costs 0, just
        // like a path of no steps. The conditional takes the whole || expression, so a pair adds
        // at most 1.
        costDiffering += foundOurs != foundTheirs || costOurs != costTheirs ? 1 : 0;
        std::printf("pair %d -> %d: cost %d against %d\n", from, to, costOurs, costTheirs);
        PrintPath("FindPath", from, oursVector);
        PrintPath("astar_search", from, theirs);
    }
}

void BM_FindPathAgainstAStar(benchmark::State& state)
{
    GetCountryWorld();
    static CPathFindWorld world;
    int differing = 0;
    int costDiffering = 0;
    // Runs before the timed loop, so its printing and conversions stay out of both times.
    Compare(world, differing, costDiffering);
    using CClock = std::chrono::steady_clock;
    // Both searches run within one iteration, so the time the library reports covers their sum;
    // these two keep them apart.
    CClock::duration ours{};
    CClock::duration theirs{};
    int searches = 0;
    for (auto _ : state) {
        const CClock::time_point start = CClock::now();
        for (const auto& [from, to] : world.GetPairs()) {
            CList<int> path;
            benchmark::DoNotOptimize(world.Ours(from, to, path));
        }
        const CClock::time_point middle = CClock::now();
        for (const auto& [from, to] : world.GetPairs()) {
            std::vector<int> path;
            benchmark::DoNotOptimize(world.Boost(from, to, path));
        }
        ours += middle - start;
        theirs += CClock::now() - middle;
        searches += kPairCount;
    }
    const double oursSeconds = std::chrono::duration<double>(ours).count();
    const double theirSeconds = std::chrono::duration<double>(theirs).count();
    // Three iterations make 3,000 searches a side: 1.5 s spent in FindPath would give 2,000 a
    // second and a mean of 0.5 ms. A ratio above 1 means FindPath was faster.
    state.counters["findpath_per_s"] = searches / oursSeconds;
    state.counters["astar_per_s"] = searches / theirSeconds;
    state.counters["ratio"] = theirSeconds / oursSeconds;
    state.counters["findpath_mean_ms"] = oursSeconds * 1000 / searches;
    // Compare goes over the pairs once, so the divisor is kPairCount and not searches: 7 differing
    // pairs give 0.7.
    state.counters["differing_percent"] = 100.0 * differing / kPairCount;
    state.counters["cost_differing"] = costDiffering;
}
BENCHMARK(BM_FindPathAgainstAStar)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
