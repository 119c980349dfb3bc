/*
 * Builds province templates by hand and checks the geometry and adjacencies they derive. Bounds
 * and pixels are added first, and FinishGeometry then turns them into size class, centre and
 * positions. The last test asks templates of a whole map whether they are islands or enclosed
 * waters.
 */
#include "source/map/provincetemplate.h"

#include <gtest/gtest.h>

#include "source/map/map.h"
#include "tests/source/map/mapfixture.h"

namespace {

TEST(ProvinceTemplateTest, SizeClassFollowsWidthPlusHeight)
{
    // The classes change at 30, 60 and 90, so each limit is tested with the value just below it.
    const struct Case
    {
        int extent;
        int sizeClass;
    } cases[] = {{29, 1}, {30, 2}, {59, 2}, {60, 3}, {89, 3}, {90, 4}};
    for (const Case& c : cases) {
        CProvinceTemplate province(1, 0, true);
        province.AddToBounds(10, 10);
        // Both points lie in one row, so the height is 1 and the width is extent - 1. For 30 the
        // second x is 38, giving 29 + 1.
        province.AddToBounds(10 + c.extent - 2, 10);
        EXPECT_EQ(province.GetBounds().width + province.GetBounds().height, c.extent);
        province.FinishGeometry();
        EXPECT_EQ(province.GetSizeClass(), c.sizeClass) << c.extent;
    }
}

TEST(ProvinceTemplateTest, BoundsGrowInEveryDirection)
{
    CProvinceTemplate province(1, 0, true);
    province.AddToBounds(5, 5);
    province.AddToBounds(3, 7);
    province.AddToBounds(6, 2);
    // Bounds include both ends: x runs from 3 to 6, a width of 4, and y from 2 to 7, a height of
    // 6.
    EXPECT_EQ(province.GetBounds().minX, 3);
    EXPECT_EQ(province.GetBounds().minY, 2);
    EXPECT_EQ(province.GetBounds().width, 4);
    EXPECT_EQ(province.GetBounds().height, 6);
    province.GetPixels().push_back({5, 5});
    province.FinishGeometry();
    EXPECT_EQ(province.GetCentre(), (CPoint<int>{5, 5}));
    // FinishGeometry makes the pixels relative to the centre, so the one at the centre becomes 0,
    // 0.
    EXPECT_EQ(province.GetPixels()[0], (CPoint<int>{0, 0}));
    EXPECT_EQ(province.GetTextPosition().y, 3.0f);
}

TEST(ProvinceTemplateTest, AZeroCentreMovesEverythingToOneOne)
{
    CProvinceTemplate province(1, 0, true);
    // Only x is 0 here, yet y is reset as well.
    province.AddToBounds(0, 8);
    province.FinishGeometry();
    EXPECT_EQ(province.GetCentre(), (CPoint<int>{1, 1}));
    EXPECT_EQ(province.GetUnitPosition(), (CPoint<int>{1, 1}));
    EXPECT_EQ(province.GetCityPosition(), CMapPoint(1.0f, 1.0f));
}

TEST(ProvinceTemplateTest, ASecondRecordTowardsTheSameProvinceIsDropped)
{
    CProvinceTemplate province(1, 0, true);
    province.AddAdjacency({kAdjacencyPlain, 4, 0, 0});
    // Type and crossing differ, but the target alone decides, and the first record stays.
    province.AddAdjacency({kAdjacencySea, 4, 7, 12});
    province.AddAdjacency({kAdjacencyPlain, 5, 0, 0});
    ASSERT_EQ(province.GetAdjacencyCount(), 2);
    EXPECT_EQ(province.GetAdjacency(0), (CAdjacency{kAdjacencyPlain, 4, 0, 0}));
    EXPECT_EQ(province.GetAdjacencyIndex(5), 1);
    EXPECT_EQ(province.GetAdjacencyIndex(6), -1);
}

class ProvinceTemplateWorldTest : public CMapTest
{
};

TEST_F(ProvinceTemplateWorldTest, IslandsAndEnclosedWaters)
{
    const CMap& map = *CreateMap(nullptr);
    const struct Case
    {
        int id;
        bool island;
        bool enclosed;
    } cases[] = {
        {7, false, false}, // Isle: a land neighbour across the strait
        {1, false, false}, {11, false, false}, {13, false, true}, {14, false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(map.GetProvinceTemplate(c.id)->IsIsland(map), c.island) << c.id;
        EXPECT_EQ(map.GetProvinceTemplate(c.id)->IsEnclosedWater(map), c.enclosed) << c.id;
    }
    // With no neighbours at all, nothing speaks against either answer, so both are true.
    CProvinceTemplate lonely(0, 0, true);
    EXPECT_TRUE(lonely.IsIsland(map));
    CProvinceTemplate lonelySea(0, 0, false);
    EXPECT_TRUE(lonelySea.IsEnclosedWater(map));
}

}  // namespace
