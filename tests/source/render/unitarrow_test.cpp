/*
 * Checks three functions that take a unit's path to its arrow on the map. CollectArrowPoints thins
 * a chain of path nodes, BuildArrowGeometry turns points into a ribbon of vertices and indices
 * over a height function, and SplitArrowPath cuts a path into separate arrows where it crosses the
 * edge of a map that wraps in x. The input is made up here, with Flat and Straight giving level
 * ground and evenly spaced points, so that the expected positions can be worked out by hand.
 */
#include "source/render/unitarrow.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

namespace
{
// A chain of nodes through the positions, linked both ways.
class CPath
{
public:
    // The vector gets its full size before any link is made, because the nodes point into it and
    // growing it later would leave the links dangling. A copy of a CPath would still link to the
    // nodes of the original.
    explicit CPath(const std::vector<glm::vec3>& positions) : m_nodes(positions.size())
    {
        for (std::size_t index = 0; index < positions.size(); ++index)
        {
            m_nodes[index].position = positions[index];
            m_nodes[index].previous = index > 0 ? &m_nodes[index - 1] : nullptr;
            m_nodes[index].next = index + 1 < positions.size() ? &m_nodes[index + 1] : nullptr;
        }
    }
    const CArrowPathNode* First() const { return m_nodes.empty() ? nullptr : &m_nodes.front(); }

private:
    std::vector<CArrowPathNode> m_nodes;
};

// With the ground at 0, the y of a vertex is just the arrow's lift over the map.
float Flat(float, float)
{
    return 0.0f;
}

std::vector<glm::vec3> Straight(int count)
{
    std::vector<glm::vec3> points;
    for (int index = 0; index < count; ++index)
        points.emplace_back(10.0f * static_cast<float>(index), 0.0f, 0.0f);
    return points;
}

TEST(UnitArrowTest, AnInnerNodeNearItsNextIsDroppedWithItEvenAtTheEnd)
{
    // Nodes 1 and 2 lie about 0.07 apart (0.05 in x and in z) and nodes 4 and 5 lie 0.05 apart,
    // while 0 and 3 have no close neighbour and remain.
    const std::vector<glm::vec3> positions = {
        {0.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 0.0f}, {10.05f, 0.0f, 0.05f}, {20.0f, 0.0f, 0.0f}, {30.0f, 0.0f, 0.0f},
        {30.05f, 0.0f, 0.0f}};
    const CPath path(positions);
    const std::vector<glm::vec3> points = CollectArrowPoints(path.First());
    const std::vector<glm::vec3> expected = {positions[0], positions[3]};
    EXPECT_EQ(points, expected) << "the pair 1, 2 goes, and so does 4 with the last node";
    // The same gap of 0.05 at the very start drops nothing, so both nodes come back.
    const CPath ends({{0.0f, 0.0f, 0.0f}, {0.05f, 0.0f, 0.0f}});
    EXPECT_EQ(CollectArrowPoints(ends.First()).size(), 2u) << "a first node is always taken";
    EXPECT_TRUE(CollectArrowPoints(nullptr).empty());
}

TEST(UnitArrowTest, UnderFourPointsThereIsNoRibbon)
{
    for (int count = 0; count < 4; ++count)
        EXPECT_TRUE(BuildArrowGeometry(Straight(count), false, Flat).indices.empty()) << count;
    // The ribbon covers the inner points only: four points leave one stretch, from point 1 to
    // point 2, of 200 steps with two indices each.
    EXPECT_EQ(BuildArrowGeometry(Straight(4), false, Flat).indices.size(), 400u);
}

// Along the x axis from point 1 (x 10) to point n - 2: the ribbon is 4 wide,
// its head coordinate rises from 0.5 to 1 over the last 4 units, and the
// progress runs from 0 to nearly 1.
TEST(UnitArrowTest, TheRibbonRunsBetweenTheInnerPointsAndEndsInAHead)
{
    const std::vector<glm::vec3> points = Straight(6);
    const CArrowGeometry geometry = BuildArrowGeometry(points, false, Flat);
    ASSERT_EQ(geometry.indices.size(), 3u * 200u * 2u);
    // The first two indices name the two sides of the ribbon's start, 2 units either way from the
    // line.
    const CArrowVertex& start = geometry.vertices[geometry.indices[0]];
    EXPECT_FLOAT_EQ(start.x, 10.0f);
    EXPECT_FLOAT_EQ(start.z, 2.0f);
    EXPECT_FLOAT_EQ(geometry.vertices[geometry.indices[1]].z, -2.0f);
    EXPECT_FLOAT_EQ(start.progress, 0.0f);
    EXPECT_FLOAT_EQ(start.y, 0.05f);
    for (const CArrowVertex& vertex : geometry.vertices)
    {
        const float distance = 40.0f - vertex.x;
        // At x 38 the distance is 2 and the head 0.5 + 0.5 * (1 - 0.5) = 0.75.
        const float expected = distance <= 4.0f ? 0.5f + 0.5f * (1.0f - distance / 4.0f) : 0.5f;
        EXPECT_NEAR(vertex.head, expected, 1e-3f) << vertex.x;
        EXPECT_LT(vertex.x, 40.0f);
        EXPECT_TRUE(vertex.edge == 0.0f || vertex.edge == 0.5f);
    }
    const CArrowVertex& last = geometry.vertices[geometry.indices.back()];
    // The three stretches make 600 steps counted from 0, so the last is step 599. It falls short
    // of the end point, at about x 39.95, where the head is about 0.994.
    EXPECT_NEAR(last.progress, 599.0f / 600.0f, 1e-6f);
    EXPECT_GT(last.head, 0.99f);
}

// A long path needs more corners than 16-bit indices reach: the indices stay
// whole 32-bit numbers up to the last corner.
TEST(UnitArrowTest, ALongRibbonIndexesPastSixteenBits)
{
    const CArrowGeometry geometry = BuildArrowGeometry(Straight(200), false, Flat);
    // On an empty range max_element returns the end, which must not be dereferenced, so the test
    // has to stop here.
    ASSERT_FALSE(geometry.indices.empty());
    const std::uint32_t highest = *std::max_element(geometry.indices.begin(), geometry.indices.end());
    EXPECT_GT(highest, 65535u);
    EXPECT_EQ(highest, geometry.vertices.size() - 1);
}

TEST(UnitArrowTest, ARaisedArrowStandsHigherOverTheMapHeight)
{
    const CArrowGeometry geometry =
        BuildArrowGeometry(Straight(4), true, [](float x, float z) { return x > 15.0f && z > 0.0f ? 1.0f : 0.0f; });
    for (const CArrowVertex& vertex : geometry.vertices)
    {
        // The height is taken 1 further in x and 0.5 further in z than the vertex. A vertex at x
        // 14.5 and z 2 reads the ground at 15.5 and 2.5, gets 1 and stands at 1.62; its partner at
        // z -2 reads 0 and stands at 0.62.
        const float ground = vertex.x + 1.0f > 15.0f && vertex.z + 0.5f > 0.0f ? 1.0f : 0.0f;
        EXPECT_FLOAT_EQ(vertex.y, ground + 0.62f);
    }
}
// Quarter steps truncate towards zero; a step longer than half the map's
// width ends one arrow past the edge and starts the next from the image of
// the step's start.
TEST(UnitArrowTest, APathSplitsIntoArrowsAtTheMapsSeam)
{
    using Points = std::vector<glm::ivec2>;
    // In "one step" a quarter of 20 is 5, so the ends reach 5 and 35. In "one step over the seam"
    // 95 to 5 is 90 back but 10 onward: the first arrow runs to 105, the second from -5, and 10 /
    // 4 gives 2 at the ends. The province is that of the stop which the arrow's last step leaves.
    const struct Case
    {
        const char* name;
        CArrowStop start;
        std::vector<CArrowStop> path;
        std::vector<CArrowPiece> expected;
    } cases[] = {
        {"no path", {1, {10, 10}}, {}, {}},
        {"one step", {1, {10, 10}}, {{2, {30, 10}}}, {{Points{{5, 10}, {10, 10}, {30, 10}, {35, 10}}, 1}}},
        {"short step", {1, {10, 10}}, {{2, {13, 10}}}, {{Points{{10, 10}, {10, 10}, {13, 10}, {13, 10}}, 1}}},
        {"two steps",
         {1, {10, 10}},
         {{2, {30, 10}}, {3, {30, 50}}},
         {{Points{{5, 10}, {10, 10}, {30, 10}, {30, 50}, {30, 60}}, 2}}},
        {"one step over the seam",
         {1, {95, 10}},
         {{2, {5, 10}}},
         {{Points{{93, 10}, {95, 10}, {105, 10}, {107, 10}}, 1}, {Points{{-7, 10}, {-5, 10}, {5, 10}, {7, 10}}, 1}}},
        {"over the seam, then on",
         {1, {5, 10}},
         {{2, {95, 10}}, {3, {95, 30}}},
         {{Points{{7, 10}, {5, 10}, {-5, 10}, {-7, 10}}, 1},
          {Points{{107, 10}, {105, 10}, {95, 10}, {95, 30}, {95, 35}}, 2}}},
    };
    for (const Case& c : cases)
    {
        const std::vector<CArrowPiece> pieces = SplitArrowPath(c.start, c.path, 100);
        ASSERT_EQ(pieces.size(), c.expected.size()) << c.name;
        for (std::size_t index = 0; index < pieces.size(); ++index)
        {
            EXPECT_EQ(pieces[index].points, c.expected[index].points) << c.name << " " << index;
            EXPECT_EQ(pieces[index].province, c.expected[index].province) << c.name << " " << index;
        }
    }
}

} // namespace
