/*
 * Checks the strip of triangles that BuildShoreGeometry lays along coastal pixels, and the noise
 * that roughens its edge. Records of x, y and coast kind go into a list, the build returns
 * vertices and indices, and it also writes join data back into the records. The tests cover a lone
 * edge, a lone inlet and two neighbours that join, then the noise weights and range, and last that
 * equal input gives equal bytes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "source/render/shoremesh.h"

namespace
{
// Vertices are relative to this point: pixel 10 has its middle at 10 - 25 = -15 and its sides at
// -15.5 and -14.5.
constexpr CPoint<int> kQuadZeroCentre{25, 25};

CoastalPixelList MakeList(std::initializer_list<std::array<int, 3>> records)
{
    CoastalPixelList list;
    for (const auto& [x, y, kind] : records)
    {
        CoastalPixelRecord record;
        record.x = x;
        record.y = y;
        record.coastKind = kind;
        list.Add(record);
    }
    return list;
}

CShoreMeshData Build(CoastalPixelList& list, CNoiseExponentCache& cache)
{
    // The list is not const because the build stores join indices and a reference point in its
    // records. The lookup gives pixel (10, 20) the province 10 * 100 + 20 = 1020.
    return BuildShoreGeometry(list, kQuadZeroCentre, [](int x, int y) { return x * 100 + y; }, cache);
}

// The noise is the fixed one of every run, so it is read from the vertices.
TEST(ShoreMesh, IsolatedEdgeFanPushesItsEdgeIntoTheWater)
{
    CNoiseExponentCache cache;
    CoastalPixelList list = MakeList({{10, 20, 3}});
    const CShoreMeshData mesh = Build(list, cache);
    ASSERT_EQ(mesh.vertices.size(), 7u);
    // Vertices 0 to 2 are the ends and the middle of the straight edge. Vertices 3 to 6 divide the
    // same edge into thirds, and the noise moves them by 0 to 0.5 in y.
    const float expectedX[] = {-14.5f, -15.5f, -15.0f, -14.5f, -14.833333f, -15.166667f, -15.5f};
    for (int k = 0; k < 7; ++k)
    {
        EXPECT_NEAR(mesh.vertices[k].x, expectedX[k], 1e-5f) << k;
        if (k < 3)
            EXPECT_FLOAT_EQ(mesh.vertices[k].y, -4.5f) << k;
        else
        {
            EXPECT_GE(mesh.vertices[k].y, -4.5f) << k;
            EXPECT_LE(mesh.vertices[k].y, -4.0f) << k;
        }
        EXPECT_EQ(mesh.vertices[k].colour, GetProvinceColour(1020));
    }
    // Five triangles fan out from vertex 2. The sixth, 0, 3, 3, has no area: it is the join, which
    // repeats the record's own join-start when there is no neighbour.
    const std::vector<std::uint16_t> indices = {2, 0, 3, 3, 4, 2, 4, 5, 2, 5, 6, 2, 6, 1, 2, 0, 3, 3};
    EXPECT_EQ(mesh.indices, indices);
    EXPECT_EQ(list.records[0].joinStartIndex, 3);
    EXPECT_EQ(list.records[0].joinEndIndex, 6);
    EXPECT_FLOAT_EQ(list.records[0].reference.x, -15.0f);
}

TEST(ShoreMesh, IsolatedInletFillLeavesABayAtItsMouth)
{
    CNoiseExponentCache cache;
    CoastalPixelList list = MakeList({{10, 20, 12}});
    const CShoreMeshData mesh = Build(list, cache);
    ASSERT_EQ(mesh.vertices.size(), 8u);
    // The closing 1, 5, 5 is again a join without a neighbour.
    const std::vector<std::uint16_t> indices = {0, 4, 2, 4, 2, 6, 6, 2, 7, 7, 2, 3, 5, 7, 3, 1, 5, 3, 1, 5, 5};
    EXPECT_EQ(mesh.indices, indices);
    // V0 and V1 on the open side at x + 1.5, V2 and V3 on the pixel's side.
    EXPECT_FLOAT_EQ(mesh.vertices[0].x, -13.5f);
    EXPECT_FLOAT_EQ(mesh.vertices[0].y, -4.5f);
    EXPECT_FLOAT_EQ(mesh.vertices[1].y, -5.5f);
    EXPECT_FLOAT_EQ(mesh.vertices[2].x, -14.5f);
    for (int k = 4; k < 8; ++k)
    {
        EXPECT_GE(mesh.vertices[k].x, -14.5f) << k;
        EXPECT_LE(mesh.vertices[k].x, -13.5f) << k;
    }
}

// Each record of a two-pixel coast finds the other; the first joins on to
// the join-end of the second, which lies within 1 of its join-start.
TEST(ShoreMesh, TwoPixelCoastJoinsItsNeighbour)
{
    CNoiseExponentCache cache;
    CoastalPixelList list = MakeList({{10, 20, 3}, {11, 20, 3}});
    const CShoreMeshData mesh = Build(list, cache);
    EXPECT_EQ(list.FindPredecessor(list.records[0]), 1);
    ASSERT_EQ(mesh.indices.size(), 36u);
    // The two fans take 15 indices each and the joins follow them, so the first join is at 30 to
    // 32. Vertex 13 is the second record's join-end, 6, after the 7 vertices of the first.
    const std::vector<std::uint16_t> join(mesh.indices.end() - 6, mesh.indices.end() - 3);
    EXPECT_EQ(join, (std::vector<std::uint16_t>{0, 3, 13}));
}

// The octave weights are the powers of the lacunarity, filled once.
TEST(ShoreMesh, NoiseWeightsAndShoreNoiseRange)
{
    CNoiseExponentCache cache;
    const float origin[3] = {0.0f, 0.0f, 0.0f};
    EXPECT_EQ(FractalNoise(origin, 0.3f, 0.4f, 5.0, cache), 0.0);
    ASSERT_EQ(cache.size(), 48u);
    // Weight k is 0.4 to the power of -0.3 * k, which gives 1.3164 for k = 1. Five octaves fill
    // six entries, and entry 6 is still 0.
    const double weights[] = {1.0, 1.3164, 1.7329, 2.2811, 3.0028, 3.9528};
    for (int k = 0; k < 6; ++k)
        EXPECT_NEAR(cache[k], weights[k], 1e-4) << k;
    EXPECT_EQ(cache[6], 0.0);
    FractalNoise(origin, 0.9, 0.1, 5.0, cache);
    // A refill with 0.9 and 0.1 would put about 7.94 here, so a filled cache keeps the weights of
    // its first call.
    EXPECT_NEAR(cache[1], 1.3164, 1e-4);
    float lowest = 1.0f;
    float highest = 0.0f;
    for (int k = 0; k < 100000; ++k)
    {
        const float value = ShoreNoise({static_cast<float>(k % 317) * 0.37f - 50.0f,
                                        static_cast<float>(k / 317) * 0.29f - 40.0f},
                                       cache);
        lowest = std::min(lowest, value);
        highest = std::max(highest, value);
    }
    EXPECT_GE(lowest, 0.0f);
    EXPECT_LE(highest, 0.5f);
    // Without this a noise that is 0 everywhere would pass the range checks.
    EXPECT_GT(highest, 0.1f);
}

// The noise tables come from a generator of their own: the same records
// give the same bytes.
TEST(ShoreMesh, SameRecordsGiveTheSameBytes)
{
    const auto build = [] {
        // Cache and list are new on each call, so nothing passes from one build to the next
        // through them.
        CNoiseExponentCache cache;
        CoastalPixelList list = MakeList({{10, 20, 3}, {11, 20, 5}, {12, 21, 9}, {13, 21, 14}});
        return Build(list, cache);
    };
    const CShoreMeshData first = build();
    const CShoreMeshData second = build();
    ASSERT_EQ(first.vertices.size(), second.vertices.size());
    EXPECT_EQ(std::memcmp(first.vertices.data(), second.vertices.data(),
                          first.vertices.size() * sizeof(CProvinceVertex)),
              0);
    EXPECT_EQ(first.indices, second.indices);
}
} // namespace
