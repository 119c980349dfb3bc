#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "source/map/map.h"
#include "source/map/navaldistances.h"
#include "source/map/provincetemplate.h"
#include "tests/source/map/generatedmapworld.h"
#include "tests/source/map/mapfixture.h"
#include "tests/support/fixturepath.h"

namespace {

namespace fs = std::filesystem;

using CEdges = std::vector<std::vector<CNavalDistances::CEdge>>;

// The whole table as the map once built it for its cache: from each source
// in order, first in first out, a node queued again whenever its float sum
// improves, the pair's cell written by every improvement, so that the
// source searched last decides a pair.
class CWholeTable
{
public:
    CWholeTable(const CEdges& edges, const std::vector<int>& order)
        : m_count(static_cast<long long>(edges.size())), m_cells(m_count * (m_count + 1) / 2, 0)
    {
        std::vector<float> distances(edges.size());
        std::deque<int> queue;
        for (int source : order) {
            std::fill(distances.begin(), distances.end(), 9999999.0f);
            distances[source] = 0.0f;
            queue.push_back(source);
            while (!queue.empty()) {
                const int node = queue.front();
                queue.pop_front();
                for (const CNavalDistances::CEdge& edge : edges[node]) {
                    const float distance = distances[node] + edge.length;
                    if (!(distance < distances[edge.node]))
                        continue;
                    distances[edge.node] = distance;
                    m_cells[Cell(source, edge.node)] =
                        static_cast<std::uint16_t>(std::min(static_cast<int>(distance), 65535));
                    queue.push_back(edge.node);
                }
            }
        }
    }

    int Get(int a, int b) const { return m_cells[Cell(a, b)]; }
    bool operator==(const CWholeTable& other) const { return m_cells == other.m_cells; }

private:
    std::size_t Cell(long long a, long long b) const
    {
        const long long low = std::min(a, b);
        const long long high = std::max(a, b);
        return static_cast<std::size_t>(low * (m_count - 1) - low * (low - 1) / 2 + high);
    }

    long long m_count;
    std::vector<std::uint16_t> m_cells;
};

// The pairs whose answer differs from the whole table's, and the first of
// them: every pair asked of one table from the last node down and of
// another from the first up, since no answer may depend on what was asked
// before it.
struct CMismatches
{
    int count = 0;
    std::string first;
};

CMismatches CompareAllPairs(const CEdges& edges, const std::vector<int>& order)
{
    const CWholeTable table(edges, order);
    const int count = static_cast<int>(edges.size());
    CMismatches mismatches;
    for (const bool upwards : {false, true}) {
        const CNavalDistances distances(edges, order);
        for (int step = 0; step < count * count; ++step) {
            const int pair = upwards ? step : count * count - 1 - step;
            const int a = pair / count;
            const int b = pair % count;
            if (distances.GetDistance(a, b) == table.Get(a, b))
                continue;
            if (mismatches.count++ == 0) {
                mismatches.first = std::to_string(a) + "-" + std::to_string(b) + ": " +
                                   std::to_string(distances.GetDistance(a, b)) + " for " +
                                   std::to_string(table.Get(a, b));
            }
        }
    }
    return mismatches;
}

void AddLane(CEdges& edges, int a, int b, float length)
{
    edges[a].push_back({b, length});
    edges[b].push_back({a, length});
}

// A lane of 30000 then two of 0.49903 sums to 30001 one way and to
// 30000.998 the other, since 30000.49903 rounds to 30000.5 but 0.99806 stays.
CEdges UnevenLanes()
{
    CEdges edges(4);
    AddLane(edges, 0, 1, 30000.0f);
    AddLane(edges, 1, 2, 0.49903f);
    AddLane(edges, 2, 3, 0.49903f);
    return edges;
}

TEST(NavalDistancesTest, ThePairTakesTheSumOfTheSourceRankedLater)
{
    const struct
    {
        std::vector<int> order;
        int distance;
    } cases[] = {
        {{0, 1, 2, 3}, 30000},
        {{3, 2, 1, 0}, 30001},
        {{1, 3, 0, 2}, 30001},
        {{0, 2, 3, 1}, 30000},
    };
    for (const auto& c : cases) {
        const CNavalDistances distances(UnevenLanes(), c.order);
        EXPECT_EQ(distances.GetDistance(0, 3), c.distance) << c.order[0];
        EXPECT_EQ(distances.GetDistance(3, 0), c.distance) << c.order[0];
        EXPECT_EQ(CompareAllPairs(UnevenLanes(), c.order).count, 0) << c.order[0];
    }
}

TEST(NavalDistancesTest, KeepsTheWholeTablesEdgeCases)
{
    const std::vector<int> inOrder = {0, 1, 2, 3, 4, 5};
    const struct
    {
        const char* name;
        std::vector<std::vector<CNavalDistances::CEdge>> edges;
        std::vector<int> order;
        int a;
        int b;
        int distance;
    } cases[] = {
        {"beyond 16 bits", {{{1, 40000.0f}}, {{0, 40000.0f}, {2, 40000.0f}}, {{1, 40000.0f}}, {}, {}, {}},
         inOrder, 0, 2, 65535},
        {"itself", {{{1, 5.5f}}, {{0, 5.5f}}, {}, {}, {}, {}}, inOrder, 1, 1, 0},
        {"no connection", {{{1, 5.5f}}, {{0, 5.5f}}, {{3, 2.0f}}, {{2, 2.0f}}, {}, {}}, inOrder, 0, 3, 0},
        // The later source has no way back: the earlier one's sum counts.
        {"one way only", {{{1, 7.75f}}, {}, {}, {}, {}, {}}, inOrder, 0, 1, 7},
        // Queued first by its fewest lanes, node 2 is improved later.
        {"a longer way of more lanes",
         {{{1, 1.0f}, {2, 10.0f}}, {{0, 1.0f}, {3, 1.0f}}, {{0, 10.0f}, {3, 1.0f}}, {{1, 1.0f}, {2, 1.0f}}, {}, {}},
         inOrder, 0, 2, 3},
        {"searched twice", {{{1, 2.5f}}, {{0, 2.5f}}, {}, {}, {}, {}}, {0, 1, 0}, 0, 1, 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CNavalDistances(c.edges, c.order).GetDistance(c.a, c.b), c.distance) << c.name;
        EXPECT_EQ(CompareAllPairs(c.edges, c.order).count, 0) << c.name;
    }
    const CNavalDistances distances(UnevenLanes(), inOrder);
    for (int node : {-1, 4, 100})
        EXPECT_EQ(distances.GetDistance(0, node), 0) << node;
}

// Graphs of sea lanes of every magnitude, some one way only, with a shuffled
// order that leaves some nodes out.
TEST(NavalDistancesTest, RandomGraphsAnswerAsTheWholeTable)
{
    std::mt19937 random(79);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (int graph = 0; graph < 60; ++graph) {
        const int count = 2 + static_cast<int>(random() % 40);
        std::vector<int> order(count);
        for (int node = 0; node < count; ++node)
            order[node] = node;
        std::shuffle(order.begin(), order.end(), random);
        order.resize(count - static_cast<int>(random() % 3));
        std::vector<bool> ordered(count, false);
        for (int node : order)
            ordered[node] = true;
        CEdges edges(count);
        const float chance = 0.05f + 0.3f * unit(random);
        for (int a = 0; a < count; ++a) {
            for (int b = a + 1; b < count; ++b) {
                if (!ordered[a] || !ordered[b] || unit(random) > chance)
                    continue;
                const float magnitude = std::pow(10.0f, static_cast<float>(random() % 5));
                const float length = unit(random) * magnitude;
                const int oneWay = static_cast<int>(random() % 10);
                if (oneWay != 1)
                    edges[a].push_back({b, length});
                if (oneWay != 2)
                    edges[b].push_back({a, length});
            }
        }
        const CMismatches mismatches = CompareAllPairs(edges, order);
        EXPECT_EQ(mismatches.count, 0) << "graph " << graph << ", " << mismatches.first;
    }
}

// The naval nodes of a map as the whole table took them: over every
// adjacency of their templates, sources in template order.
struct CNavalGraph
{
    CEdges edges;
    std::vector<int> order;
    // The province id of each node.
    std::vector<int> holders;
};

CNavalGraph ReadNavalGraph(const CMap& map)
{
    CNavalGraph graph{CEdges(map.GetNavalNodeCount()), {}, std::vector<int>(map.GetNavalNodeCount(), -1)};
    for (int id = 0; id < map.GetProvinceTemplateCount(); ++id) {
        const CProvinceTemplate& provinceTemplate = *map.GetProvinceTemplate(id);
        const int node = provinceTemplate.GetNavalIndex();
        if (node < 0)
            continue;
        graph.order.push_back(node);
        graph.holders[node] = id;
        for (const CAdjacency& adjacency : provinceTemplate.GetAdjacencies()) {
            const int other = map.GetProvinceTemplate(adjacency.province)->GetNavalIndex();
            if (other >= 0)
                graph.edges[node].push_back({other, map.GetDistance(id, adjacency.province).Get()});
        }
    }
    return graph;
}

// The map's answer for every pair of naval nodes, through provinces that
// hold them, against the whole table over the map's templates. Rows are
// asked for from the last node down.
CMismatches CompareWithWholeTable(const CMap& map)
{
    const CNavalGraph graph = ReadNavalGraph(map);
    const CWholeTable table(graph.edges, graph.order);
    CMismatches mismatches;
    for (int a = map.GetNavalNodeCount() - 1; a >= 0; --a) {
        for (int b = a; b >= 0; --b) {
            const int answer = map.GetNavalDistance(graph.holders[a], graph.holders[b]).GetRaw();
            if (answer == 1000 * table.Get(a, b))
                continue;
            if (mismatches.count++ == 0)
                mismatches.first = std::to_string(graph.holders[a]) + "-" + std::to_string(graph.holders[b]);
        }
    }
    // The world must hold pairs whose two directions round apart, or it
    // would not tell which source decides.
    std::vector<int> reversed(graph.order.rbegin(), graph.order.rend());
    EXPECT_FALSE(CWholeTable(graph.edges, reversed) == table);
    return mismatches;
}

// The test world (tests/fixtures/world): every land province is a port, and
// ports join over land as seas do.
class NavalDistancesTestWorldTest : public CMapTest
{
protected:
    enum EProvince
    {
        kWestmark = 1,
        kHighcrag = 3,
        kStonepeak = 4,
        kEastmark = 6,
        kIsle = 7,
        kMidfield = 9,
        kOpenSea = 11,
        kNarrows = 12,
        kStillBay = 13,
        kStillLake = 14,
        kBeyondTheMap = 15,
    };

    // The whole table's distance between the naval nodes of two provinces,
    // 0 when one holds none.
    static int GetWholeTableDistance(const CMap& map, int a, int b)
    {
        const auto node = [&map](int id) {
            const CProvinceTemplate* provinceTemplate = map.GetProvinceTemplate(id);
            return provinceTemplate ? provinceTemplate->GetNavalIndex() : -1;
        };
        if (node(a) < 0 || node(b) < 0)
            return 0;
        const CNavalGraph graph = ReadNavalGraph(map);
        return CWholeTable(graph.edges, graph.order).Get(node(a), node(b));
    }
};

TEST_F(NavalDistancesTestWorldTest, PairsAnswerAsTheWholeTable)
{
    const struct
    {
        const char* name;
        int a;
        int b;
        int distance;
    } cases[] = {
        {"two seas", kNarrows, kOpenSea, 69},
        {"an island and its strait's sea", kIsle, kNarrows, 20},
        // Straight over the border, not round by the Open Sea (102).
        {"across an impassable border", kHighcrag, kStonepeak, 48},
        {"across the map's east-west edge", kWestmark, kEastmark, 28},
        {"a port on an enclosed bay", kMidfield, kOpenSea, 44},
        {"the enclosed bay", kStillBay, kOpenSea, 0},
        {"a lake", kStillLake, kNarrows, 0},
        {"itself", kIsle, kIsle, 0},
        {"the first province", 0, kIsle, 0},
        {"beyond the map", kBeyondTheMap, kIsle, 0},
        {"a negative id", -1, kIsle, 0},
    };
    const CMap& map = *CreateMap(nullptr);
    for (const auto& c : cases) {
        EXPECT_EQ(map.GetNavalDistance(c.a, c.b).GetRaw(), 1000 * c.distance) << c.name;
        EXPECT_EQ(map.GetNavalDistance(c.b, c.a).GetRaw(), 1000 * c.distance) << c.name;
        EXPECT_EQ(GetWholeTableDistance(map, c.a, c.b), c.distance) << c.name;
    }
}

// From the Isle to Eastmark by the Narrows, Northcape and Westmark and across
// the map's edge, or straight over a sea crossing of their own.
TEST_F(NavalDistancesTestWorldTest, ASeaCrossingIsALane)
{
    const struct
    {
        const char* name;
        const char* crossing;
        int distance;
    } cases[] = {
        {"without a crossing", "", 129},
        {"with a crossing", "7;6;sea;12;-1;Isle - Eastmark\n", 79},
    };
    const std::string shipped = ReadFileBytes("map/adjacencies.csv");
    const std::size_t end = shipped.find("-1;-1;");
    ASSERT_NE(end, std::string::npos);
    for (const auto& c : cases) {
        WriteFileBytes("map/adjacencies.csv", shipped.substr(0, end) + c.crossing + shipped.substr(end));
        fs::remove_all("map/cache");
        const CMap& map = *CreateMap(nullptr);
        EXPECT_EQ(map.GetNavalDistance(kIsle, kEastmark).GetRaw(), 1000 * c.distance) << c.name;
        EXPECT_EQ(GetWholeTableDistance(map, kIsle, kEastmark), c.distance) << c.name;
        DestroyMap();
    }
}

class NavalDistancesSampleTest : public CMapTest
{
protected:
    NavalDistancesSampleTest() : CMapTest(std::string(FixturesDir()) + "/../../game") {}
};

TEST_F(NavalDistancesSampleTest, EveryPairAnswersAsTheWholeTable)
{
    const CMismatches mismatches = CompareWithWholeTable(*CreateMap(nullptr));
    EXPECT_EQ(mismatches.count, 0) << mismatches.first;
}

class NavalDistancesGeneratedTest : public CMapTest
{
protected:
    NavalDistancesGeneratedTest() : CMapTest(GetGeneratedMapWorld()) {}
};

TEST_F(NavalDistancesGeneratedTest, EveryPairAnswersAsTheWholeTable)
{
    const CMismatches mismatches = CompareWithWholeTable(*CreateMap(nullptr));
    EXPECT_EQ(mismatches.count, 0) << mismatches.first;
}

}  // namespace
