/*
 * Checks how a land pixel amid water is sorted into coast records and wave pixels, and how the
 * record list keeps its vertex and index totals. Small text maps, with ~ for water and # for land,
 * become shore maps that the classifiers read, and the kinds they append are compared in order.
 * The later tests skip the maps and feed records straight into a list to pin the totals for single
 * kinds and after dropping.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "source/render/coastalpixels.h"
#include "tests/source/render/watergrid.h"

namespace
{
std::vector<int> CoastKinds(const CoastalPixelList& list)
{
    std::vector<int> kinds;
    for (const CoastalPixelRecord& record : list.records)
        kinds.push_back(record.coastKind);
    return kinds;
}

std::vector<int> WaveKinds(const std::vector<WavePixel>& waves)
{
    std::vector<int> kinds;
    for (const WavePixel& wave : waves)
        kinds.push_back(wave.kind);
    return kinds;
}

// The land pixel (2, 2), or the one named, amid the water drawn around it.
TEST(CoastalPixels, NeighbourhoodsGiveTheirCoastAndWaveKinds)
{
    // Rows run along y and characters along x, so pixel {2, 3} is the third character of the
    // fourth row. In the staircase corner, water above, to the right and on the diagonal between
    // gives one wave; with land on that diagonal, water above and to the left gives two. Pixels in
    // the first or last column yield nothing, even beside water.
    const struct
    {
        const char* name;
        std::vector<std::string> rows;
        CPoint<int> pixel;
        std::vector<int> coasts;
        std::vector<int> waves;
    } cases[] = {
        {"water all around",
         {"~~~~~", "~~~~~", "~~#~~", "~~~~~", "~~~~~"},
         {2, 2},
         {3, 4, 1, 2},
         {9, 2, 16, 23, 35, 37, 29, 31, 47, 49, 41, 43}},
        {"water below only", {"#####", "#####", "#####", "##~##", "#####"}, {2, 2}, {14}, {8}},
        {"straight coast below", {"#####", "#####", "#####", "~~~~~", "#####"}, {2, 2}, {3}, {7}},
        {"water to the right only", {"#####", "#####", "###~#", "#####", "#####"}, {2, 2}, {12}, {15}},
        {"water above and to the left", {"#####", "##~##", "#~###", "#####", "#####"}, {2, 2}, {15, 13}, {1, 22}},
        {"staircase corner", {"#####", "##~##", "##~~#", "###~#", "#####", "#####"}, {2, 3}, {7, 10}, {28}},
        {"no water about", {"#####", "#####", "#####", "#####", "~####"}, {2, 2}, {}, {}},
        {"first column", {"~~~~", "#~~~", "~~~~"}, {0, 1}, {}, {}},
        {"last column", {"~~~~", "~~~#", "~~~~"}, {3, 1}, {}, {}},
    };
    for (const auto& test : cases)
    {
        const CShoreMap map = MakeShoreMap(test.rows);
        CoastalPixelList list;
        ClassifyCoastalPixel(map, test.pixel, {0, 0}, list);
        std::vector<WavePixel> waves;
        ClassifyWavePixels(map, test.pixel, waves);
        EXPECT_EQ(CoastKinds(list), test.coasts) << test.name;
        EXPECT_EQ(WaveKinds(waves), test.waves) << test.name;
    }
}

// Every record carries the pixel and the caller's colour offset; the counts
// are what the shore mesh writes for them.
TEST(CoastalPixels, WaterAllAroundNeedsFourFans)
{
    const CShoreMap map = MakeShoreMap({"~~~~~", "~~~~~", "~~#~~", "~~~~~", "~~~~~"});
    CoastalPixelList list;
    EXPECT_TRUE(ClassifyCoastalPixel(map, {2, 2}, {-1, 0}, list));
    // Four records of 7 vertices and 18 indices each make 28 and 72.
    EXPECT_EQ(list.vertexCount, 28);
    ASSERT_EQ(list.indexCounts.size(), 1u);
    EXPECT_EQ(list.indexCounts[0], 72);
    for (const CoastalPixelRecord& record : list.records)
    {
        EXPECT_EQ(record.x, 2);
        EXPECT_EQ(record.y, 2);
        EXPECT_EQ(record.dx, -1);
        EXPECT_EQ(record.joinStartIndex, -1);
        EXPECT_EQ(record.indexList, 0);
    }
}

// Edge and corner waves lie on their water pixel with half offsets.
TEST(CoastalPixels, WavesLieOnTheirWaterPixel)
{
    // The offsets are half the step from the land pixel to its water pixel: from (2, 3) to (3, 2)
    // the step is (1, -1), giving 0.5 and -0.5, and the pair is then repeated.
    const struct
    {
        std::vector<std::string> rows;
        CPoint<int> pixel;
        WavePixel wave;
    } cases[] = {
        {{"#####", "#####", "#####", "##~##", "#####"}, {2, 2}, {2, 3, 8, 0.0f, 0.5f, 0.0f, 0.5f}},
        {{"#####", "#####", "###~#", "#####", "#####"}, {2, 2}, {3, 2, 15, 0.5f, 0.0f, 0.5f, 0.0f}},
        {{"#####", "##~##", "##~~#", "###~#", "#####", "#####"}, {2, 3}, {3, 2, 28, 0.5f, -0.5f, 0.5f, -0.5f}},
    };
    for (const auto& test : cases)
    {
        std::vector<WavePixel> waves;
        ClassifyWavePixels(MakeShoreMap(test.rows), test.pixel, waves);
        // Must stop the test on failure, since waves[0] is read next.
        ASSERT_EQ(waves.size(), 1u);
        EXPECT_EQ(waves[0].x, test.wave.x);
        EXPECT_EQ(waves[0].y, test.wave.y);
        EXPECT_EQ(waves[0].kind, test.wave.kind);
        EXPECT_FLOAT_EQ(waves[0].a, test.wave.a);
        EXPECT_FLOAT_EQ(waves[0].b, test.wave.b);
        EXPECT_FLOAT_EQ(waves[0].c, test.wave.c);
        EXPECT_FLOAT_EQ(waves[0].d, test.wave.d);
    }
}

TEST(CoastalPixels, AddCountsFansInletsAndNothingAboveFifteen)
{
    CoastalPixelList list;
    const struct
    {
        int kind;
        int vertices;
        int indices;
    } cases[] = {{12, 8, 21}, {15, 8, 21}, {11, 7, 18}, {1, 7, 18}, {16, 0, 0}};
    for (const auto& test : cases)
    {
        // The list is shared by all cases and its totals keep growing, so each case measures the
        // difference. Before the first Add there may be no index count yet, which reads as 0. Kind
        // 16 adds nothing to the totals, but its record is still stored.
        const int vertices = list.vertexCount;
        const int indices = list.indexCounts.empty() ? 0 : list.indexCounts[0];
        CoastalPixelRecord record;
        record.coastKind = test.kind;
        list.Add(record);
        EXPECT_EQ(list.vertexCount - vertices, test.vertices) << test.kind;
        EXPECT_EQ((list.indexCounts.empty() ? 0 : list.indexCounts[0]) - indices, test.indices) << test.kind;
        EXPECT_EQ(list.records.back().coastKind, test.kind);
    }
    EXPECT_EQ(list.records.size(), 5u);
}

// The first records that fit stay, with their counts.
TEST(CoastalPixels, DroppingKeepsTheLeadingRecordsThatFit)
{
    CoastalPixelList list;
    // Running vertex totals are 7, 15, 22 and 29. A limit of 30 drops nothing and returns false; a
    // limit of 21 cuts before the third record, leaving 15 vertices and 18 + 21 = 39 indices.
    for (int kind : {3, 12, 3, 3})
    {
        CoastalPixelRecord record;
        record.coastKind = kind;
        list.Add(record);
    }
    EXPECT_FALSE(list.DropRecordsBeyond(30));
    EXPECT_TRUE(list.DropRecordsBeyond(21));
    EXPECT_EQ(list.records.size(), 2u);
    EXPECT_EQ(list.vertexCount, 15);
    EXPECT_EQ(list.indexCounts[0], 39);
}
} // namespace
