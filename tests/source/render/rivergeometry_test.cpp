/*
 * Checks how river pixels become lists of traced points and how such lists become textured
 * geometry. The tracing tests paint a small raster, run TraceRivers over it from given sources and
 * compare the points it returns. The geometry tests skip tracing and feed hand-made rivers to
 * BuildRiverGeometry, checking vertex counts, texture coordinates, the mouth quad and the bounding
 * rectangle. The random generators are seeded with 42, which makes the builds repeatable. The last
 * test checks visibility at the borders of the view.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "morvanelib/core/random.h"
#include "source/render/rivergeometry.h"

namespace
{
constexpr int kNoRiver = 255;

// A river raster of listed pixels; the rest is no river. Water pixels are
// listed apart.
class CRiverPixels
{
public:
    CRiverPixels& Set(int x, int y, int value)
    {
        m_values[{x, y}] = value;
        return *this;
    }
    CRiverPixels& Water(int x, int y)
    {
        m_water.insert({x, y});
        return *this;
    }

    CRiverRaster Raster() const
    {
        // Both lookups capture this, so the CRiverPixels object must outlive the raster. A
        // coordinate that was not set, even a negative one, reads as kNoRiver, so looking past the
        // map's edge needs no bounds check here.
        return {[this](int x, int y) {
                    const auto found = m_values.find({x, y});
                    return found == m_values.end() ? kNoRiver : found->second;
                },
                [this](int x, int y) { return m_water.count({x, y}) != 0; }};
    }

    std::vector<CTracedRiver> Trace(const std::vector<CPoint<int>>& sources) const
    {
        return TraceRivers(Raster(), sources);
    }

private:
    std::map<std::pair<int, int>, int> m_values;
    std::set<std::pair<int, int>> m_water;
};

std::vector<SRiverPoint> Points(const CTracedRiver& river)
{
    return {river.points.begin(), river.points.end()};
}

CTracedRiver StraightRiver(int count, int exitIndex = -1)
{
    // The first point ends in 1 and 1, as a traced source does, and the later ones in 3 and 0.
    CTracedRiver river;
    for (int x = 0; x < count; ++x)
        river.points.push_back({10 + x, 5, x == 0 ? 1 : 3, x == 0 ? 1 : 0});
    river.exitIndex = exitIndex;
    return river;
}

CRiverGeometry Build(const CTracedRiver& river, float exitCellWidth = 128.0f / 1408.0f)
{
    // A new generator on each call lets two builds of the same river draw the same numbers.
    CSimpleRandom random;
    random.Seed(42);
    return BuildRiverGeometry(river, random, [](int, int) { return 0.02f; }, exitCellWidth);
}
} // namespace

TEST(RiverTrace, ARiverRunsFromItsSourceIntoTheWaterAndOnePixelBeyond)
{
    CRiverPixels pixels;
    // A raster value of 2 becomes 0 in a point's third field, while the source gets 1. The water
    // pixel (4, 5) is still a point, and (4, 6) is added in the direction of flow though the
    // raster does not list it.
    pixels.Set(2, 2, 0).Set(3, 2, 2).Set(4, 2, 2).Set(4, 3, 2).Set(4, 4, 2).Set(4, 5, 2).Water(4, 5);
    const std::vector<CTracedRiver> rivers = pixels.Trace({{2, 2}});
    ASSERT_EQ(rivers.size(), 1u);
    // The corner (4, 2) of the turn from across to down is cut.
    const std::vector<SRiverPoint> expected = {{2, 2, 1, 1}, {3, 2, 0, 0}, {4, 3, 0, 0},
                                               {4, 4, 0, 0}, {4, 5, 0, 0}, {4, 6, 0, 0}};
    EXPECT_EQ(Points(rivers[0]), expected);
    EXPECT_EQ(rivers[0].exitIndex, -1);
}

TEST(RiverTrace, ATurnFromDownToAcrossKeepsItsCorner)
{
    CRiverPixels pixels;
    // The value 4 gives a third field of 2, and the river again runs one pixel past its last
    // listed one, to (4, 3).
    pixels.Set(2, 2, 0).Set(2, 3, 4).Set(3, 3, 4);
    const std::vector<SRiverPoint> expected = {{2, 2, 1, 1}, {2, 3, 2, 0}, {3, 3, 2, 0}, {4, 3, 2, 0}};
    EXPECT_EQ(Points(pixels.Trace({{2, 2}})[0]), expected);
}

TEST(RiverTrace, AMouthSetsTheExitAndDropsTheLastTwoPoints)
{
    CRiverPixels pixels;
    // The full run would be (1, 1) to (6, 1). Without its last two points four remain, and exit
    // index 3 names the last of them, (4, 1). The third field stops at 12: the value 14 gives 12
    // and so does 17.
    pixels.Set(1, 1, 0).Set(2, 1, 5).Set(3, 1, 14).Set(4, 1, 17).Set(5, 1, 15);
    const CTracedRiver river = pixels.Trace({{1, 1}})[0];
    EXPECT_EQ(river.exitIndex, 3);
    const std::vector<SRiverPoint> expected = {{1, 1, 1, 1}, {2, 1, 3, 0}, {3, 1, 12, 0}, {4, 1, 12, 0}};
    EXPECT_EQ(Points(river), expected);
}

TEST(RiverTrace, OnlyTheFirstRiverEndingAtAJunctionFlowsIntoIt)
{
    CRiverPixels pixels;
    // Both rivers end on (3, 1). The one from the first source gets the extra point (4, 1); the
    // other stops on the junction itself.
    pixels.Set(1, 1, 0).Set(2, 1, 3).Set(3, 1, 1).Set(3, 3, 0).Set(3, 2, 3);
    const std::vector<CTracedRiver> rivers = pixels.Trace({{1, 1}, {3, 3}});
    const std::vector<SRiverPoint> first = {{1, 1, 1, 1}, {2, 1, 1, 0}, {3, 1, 1, 0}, {4, 1, 1, 0}};
    const std::vector<SRiverPoint> second = {{3, 3, 1, 1}, {3, 2, 1, 0}, {3, 1, 1, 0}};
    EXPECT_EQ(Points(rivers[0]), first);
    EXPECT_EQ(Points(rivers[1]), second);
}

TEST(RiverTrace, BadDataEnds)
{
    const struct
    {
        const char* name;
        // Held by value, because Set returns a reference to a temporary that is gone once the
        // table is built.
        CRiverPixels pixels;
        CPoint<int> source;
        std::size_t points;
    } cases[] = {
        {"a lone source", CRiverPixels().Set(5, 5, 0), {5, 5}, 1},
        // Around the loop until it comes back to (5, 5), then one pixel on.
        {"a 2 x 2 loop", CRiverPixels().Set(4, 5, 0).Set(5, 5, 2).Set(6, 5, 2).Set(6, 6, 2).Set(5, 6, 2), {4, 5}, 5},
        {"a river at the map's edge", CRiverPixels().Set(0, 0, 0).Set(1, 0, 2), {0, 0}, 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.pixels.Trace({c.source})[0].points.size(), c.points) << c.name;
}

TEST(RiverBuild, CountsDrawsVerticesAndTheRiverCounter)
{
    for (int count : {2, 3, 6})
    {
        CSimpleRandom random;
        random.Seed(42);
        CSimpleRandom reference;
        reference.Seed(42);
        const CRiverGeometry geometry =
            BuildRiverGeometry(StraightRiver(count, 0), random, [](int, int) { return 0.0f; }, 0.1f);
        // Each segment between two points takes three draws, so 6 points take 15. If the next
        // numbers of both generators agree, the build drew just as many; one draw more or less
        // would shift the numbers for whatever uses the generator next.
        for (int draw = 0; draw < 3 * (count - 1); ++draw)
            reference.GetNumber();
        EXPECT_EQ(random.GetNumber(), reference.GetNumber()) << count;
        EXPECT_EQ(geometry.strip.size(), static_cast<std::size_t>(6 * (count - 1))) << count;
        ASSERT_EQ(geometry.exit.size(), 4u);
        // The first segment adds six counter values and each later one four, since two of its six
        // vertices are copies: 4 * count - 2 in all. For 3 points the strip counts 0 to 9 and the
        // mouth quad goes on with 10 to 13.
        EXPECT_FLOAT_EQ(geometry.exit[0].v1, static_cast<float>(4 * count - 2)) << count;
        EXPECT_FLOAT_EQ(geometry.exit[3].v1, static_cast<float>(4 * count + 1)) << count;
    }
}

TEST(RiverBuild, SegmentCoordinatesRestartAtAQuarterAndTheRiverCoordinateRunsOn)
{
    const CRiverGeometry geometry = Build(StraightRiver(3));
    // A segment covers a quarter in three pairs of vertices. The second starts where the first
    // ended, so vertices 6 and 7 repeat the 0.25 of 4 and 5.
    const float v0[] = {0.0f, 0.0f, 0.125f, 0.125f, 0.25f, 0.25f, 0.25f, 0.25f, 0.375f, 0.375f, 0.5f, 0.5f};
    ASSERT_EQ(geometry.strip.size(), 12u);
    for (std::size_t index = 0; index < geometry.strip.size(); ++index)
    {
        EXPECT_FLOAT_EQ(geometry.strip[index].v0, v0[index]) << index;
        EXPECT_FLOAT_EQ(geometry.strip[index].u0, index % 2 == 0 ? 1.0f : 0.0f) << index;
    }
    // The copied pair keeps its river coordinate: 4/3 and 5/3.
    EXPECT_FLOAT_EQ(geometry.strip[6].v1, 4.0f / 3.0f);
    EXPECT_FLOAT_EQ(geometry.strip[7].v1, 5.0f / 3.0f);
    // Vertex 11 has counter 9, because the copied pair took no new values.
    EXPECT_FLOAT_EQ(geometry.strip[11].v1, 9.0f / 3.0f);
    EXPECT_FLOAT_EQ(geometry.strip[0].y, 0.42f);
    EXPECT_TRUE(geometry.exit.empty());
}

TEST(RiverBuild, TheMouthQuadTakesItsCellAndReachesDownstream)
{
    const float cell = 128.0f / 1408.0f;
    const CRiverGeometry geometry = Build(StraightRiver(4, 3), cell);
    ASSERT_EQ(geometry.exit.size(), 4u);
    // A cell is one eleventh wide, so the quad spans 3/11 to 4/11, with the larger value at corner
    // 0.
    EXPECT_FLOAT_EQ(geometry.exit[0].u0, 4 * cell);
    EXPECT_FLOAT_EQ(geometry.exit[1].u0, 3 * cell);
    EXPECT_FLOAT_EQ(geometry.exit[2].v0, 1.0f);
    // The river flows towards +x, so the far corners lie 3 pixels on.
    EXPECT_NEAR(geometry.exit[2].x - geometry.exit[0].x, 3.0f, 1e-4f);
    // A cell width of 0 leaves the mouth quad out even though the exit index is set.
    EXPECT_TRUE(Build(StraightRiver(4, 3), 0.0f).exit.empty());
}

TEST(RiverBuild, ARiverOfOnePointBuildsNothingAndTwoBuildsAgree)
{
    EXPECT_TRUE(Build(StraightRiver(1)).strip.empty());
    const CRiverGeometry first = Build(StraightRiver(5, 2));
    const CRiverGeometry second = Build(StraightRiver(5, 2));
    // The sizes must agree first, since memcmp reads the first strip's length from both buffers.
    ASSERT_EQ(first.strip.size(), second.strip.size());
    EXPECT_EQ(std::memcmp(first.strip.data(), second.strip.data(), first.strip.size() * sizeof(CRiverVertex)), 0);
}

TEST(RiverBuild, TheRectangleBoundsThePoints)
{
    CTracedRiver river;
    // x runs from 8 to 13 and y from 9 to 14. Width and height are differences, 5 each, not counts
    // of 6 pixels. No extreme lies in the first point, so each side has to be widened by a later
    // one.
    river.points = {{10, 10, 1, 1}, {8, 11, 0, 0}, {8, 14, 0, 0}, {13, 9, 0, 0}};
    const CRiverRectangle rectangle = Build(river).rectangle;
    EXPECT_EQ(rectangle.left, 8);
    EXPECT_EQ(rectangle.top, 9);
    EXPECT_EQ(rectangle.width, 5);
    EXPECT_EQ(rectangle.height, 5);
}

TEST(RiverCulling, TouchingTheViewCounts)
{
    // The view reaches from 100 to 150 across and from 100 to 140 down, both ends included. A
    // river of width 10 at 90 ends at 100 and touches; at 89 it ends at 99 and misses.
    const CRiverRectangle view{100, 100, 50, 40};
    const struct
    {
        CRiverRectangle river;
        bool visible;
    } cases[] = {
        {{150, 110, 5, 5}, true},  {{151, 110, 5, 5}, false}, {{90, 110, 10, 5}, true},
        {{89, 110, 10, 5}, false}, {{120, 140, 5, 5}, true},  {{120, 141, 5, 5}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsRiverVisible(c.river, view), c.visible) << c.river.left << "," << c.river.top;
}
