/*
 * Turns convoy routes into arrow pieces and checks their points: straight routes, routes over the
 * map's edge, active convoys and ports. Each route is a start stop and a list of further stops,
 * and the expected points leave out the control point at either end.
 */
#include <gtest/gtest.h>

#include <vector>

#include "source/app/convoyarrows.h"

namespace
{

constexpr int kMapWidth = 1000;

CConvoyStop Sea(int province, int x, int y)
{
    return {province, {x, y}, {0, 0}, false};
}

// A piece's points without its two control points.
std::vector<glm::ivec2> Inner(const CArrowPiece& piece)
{
    // Needs a piece of at least two points, otherwise the range would be turned round.
    return {piece.points.begin() + 1, piece.points.end() - 1};
}

TEST(ConvoyArrowsTest, AStraightRouteIsOneArrowAndAnEmptyOneNone)
{
    const std::vector<CArrowPiece> pieces =
        BuildConvoyPieces(Sea(1, 100, 100), {Sea(2, 200, 100), Sea(3, 300, 140)}, false, kMapWidth);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(Inner(pieces[0]), (std::vector<glm::ivec2>{{100, 100}, {200, 100}, {300, 140}}));
    EXPECT_TRUE(BuildConvoyPieces(Sea(1, 100, 100), {}, false, kMapWidth).empty());
}

TEST(ConvoyArrowsTest, ARouteOverTheEdgeIsTwoArrows)
{
    const std::vector<CArrowPiece> pieces = BuildConvoyPieces(Sea(1, 980, 100), {Sea(2, 20, 100)}, false, kMapWidth);
    ASSERT_EQ(pieces.size(), 2u);
    // The short way from 980 to 20 crosses the edge of a map 1000 wide. The first arrow runs on to
    // 1020, and the second is the same line moved left by 1000.
    EXPECT_EQ(Inner(pieces[0]), (std::vector<glm::ivec2>{{980, 100}, {1020, 100}}));
    EXPECT_EQ(Inner(pieces[1]), (std::vector<glm::ivec2>{{-20, 100}, {20, 100}}));
}

TEST(ConvoyArrowsTest, AnActiveConvoyLiesAsideAndPortsUseTheirNavalBases)
{
    const CConvoyStop port{1, {100, 100}, {110, 90}, true};
    const CConvoyStop otherPort{3, {400, 100}, {390, 95}, true};
    const std::vector<CArrowPiece> active = BuildConvoyPieces(port, {Sea(2, 200, 100), otherPort}, true, kMapWidth);
    ASSERT_EQ(active.size(), 1u);
    // The sea stop moves by 3 on both axes, from 200, 100 to 203, 103, while ports take their
    // second position unmoved.
    EXPECT_EQ(Inner(active[0]), (std::vector<glm::ivec2>{{110, 90}, {203, 103}, {390, 95}}));
}

TEST(ConvoyArrowsTest, EachConvoyDrawsATenthHigher)
{
    const float heights[] = {-0.52f, -0.42f, -0.32f};
    for (int convoy = 0; convoy < 3; ++convoy)
        EXPECT_NEAR(GetConvoyArrowHeight(convoy), heights[convoy], 1e-6f) << convoy;
}

} // namespace
