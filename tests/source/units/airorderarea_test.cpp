/*
 * Checks how a mission turns its home, shape, range and angle into a list of target provinces. The
 * search for circles and cones is compared with a plain recursion kept here, and as whole vectors
 * are compared, the order of the provinces counts as much as the set. Picks and setters rebuild or
 * edit the list, so the tests read it anew after a change.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <vector>

#include "morvanelib/tokens/keywordids.h"
#include "source/map/province.h"
#include "source/map/provincetemplate.h"
#include "source/map/region.h"
#include "source/units/airorder.h"
#include "tests/source/units/airorderworld.h"

namespace {

constexpr float kPi = 3.14159265f;

class AirOrderAreaTest : public CAirOrderWorldTest
{
protected:
    static std::vector<int> Ids(const CAirOrder& order)
    {
        std::vector<int> ids;
        for (const CProvince* province : order.GetTargetProvinces())
            ids.push_back(province->GetId());
        return ids;
    }

    // The area search as plain recursion, the way it is defined.
    std::vector<int> RecursiveArea(const CAirOrder& order, const CUnit& unit, int home, int limit)
    {
        // The home province is marked from the start and entered without the distance and cone
        // tests; only IsInRange decides whether it is listed.
        std::set<int> marked{home};
        std::vector<int> area;
        const CProvince& centre = Province(home);
        std::function<void(int)> visit = [&](int id) {
            if (order.IsInRange(Province(id)))
                area.push_back(id);
            for (const CAdjacency& adjacency : Province(id).GetTemplate()->GetAdjacencies()) {
                const int next = adjacency.province;
                // A neighbour is marked before it is tested, so one that is refused is not tried
                // again from another side. Nothing is lost by that, because the tests below look
                // at the neighbour and the centre and not at the way taken.
                if (next <= 0 || next >= kProvinceCount || !marked.insert(next).second)
                    continue;
                const CProvince& neighbour = Province(next);
                // The distance is measured straight from the home province, in raw thousandths,
                // and not summed along the path.
                if (unit.CanMoveTo(neighbour) && order.IsInRange(neighbour) &&
                    centre.GetDistanceTo(neighbour).GetRaw() <= limit &&
                    (order.GetShape() != CAirOrder::kShapeCone ||
                     IsBearingInCone(GetAirBearing(centre, neighbour), order.GetAngle(), order.GetWidth())))
                    visit(next);
            }
        };
        visit(home);
        return area;
    }
};

TEST_F(AirOrderAreaTest, TheSearchVisitsAsTheRecursionDoes)
{
    CAir& group = Group(kGer, kWestmark);
    CAirOrder& order = Mission(group, kKeywordAirSuperiority, kMidfield, {});
    for (int shape : {CAirOrder::kShapeCircle, CAirOrder::kShapeCone}) {
        order.SetShape(shape);
        for (float range : {20.0f, 60.0f, 120.0f, 400.0f}) {
            for (float angle : {0.0f, 1.5f, 3.0f, 4.5f}) {
                order.SetAngle(angle);
                order.SetRange(range);
                // The range is rounded to the nearest thousandth to match the raw distances: 20
                // gives floor(20.0005 x 1000) = 20000. Cutting it off instead could lose a
                // province exactly on the edge.
                const int limit = static_cast<int>(std::floor((range + 0.0005f) * 1000.0f));
                EXPECT_EQ(Ids(order), RecursiveArea(order, group, kMidfield, limit)) << shape << " " << range;
            }
        }
    }
    order.SetShape(CAirOrder::kShapeCircle);
    // Province ids begin at 1, hence one less than kProvinceCount in the expectation.
    order.SetRange(400.0f);
    EXPECT_EQ(Ids(order).size(), static_cast<size_t>(kProvinceCount - 1)) << "a wide circle holds the world";
}

TEST_F(AirOrderAreaTest, APickSetsRangeAndAngleAndARangeBeyondTheGroupsIsCapped)
{
    CAir& group = Group(kGer, kWestmark);
    CAirOrder& order = Mission(group, kKeywordAirSuperiority, kMidfield, {});
    order.SetShape(CAirOrder::kShapeCircle);
    // In a circle a pick without the add flag marks the edge: the distance from home becomes the
    // range and the bearing the angle.
    order.SetTarget(&Province(kRiverbend), false);
    EXPECT_FLOAT_EQ(order.GetRange(), Province(kMidfield).GetDistanceTo(Province(kRiverbend)).Get());
    EXPECT_FLOAT_EQ(order.GetAngle(), GetAirBearing(Province(kMidfield), Province(kRiverbend)));

    // The fixture gives scouts a range of 10. The assertion makes sure that Stonepeak lies farther
    // off, as otherwise the cap would not be put to the test.
    CAir& scout = Group(kGer, kWestmark, 1, "scout");
    CAirOrder& capped = Mission(scout, kKeywordAirSuperiority, kWestmark, {});
    ASSERT_LT(10.0f, Province(kWestmark).GetDistanceTo(Province(kStonepeak)).Get());
    capped.SetTarget(&Province(kStonepeak), false);
    EXPECT_FLOAT_EQ(capped.GetRange(), 10.0f);
}

TEST_F(AirOrderAreaTest, TheConeWrapsAroundZero)
{
    EXPECT_TRUE(IsBearingInCone(0.001f, 0.0f, kPi / 3));
    EXPECT_FALSE(IsBearingInCone(2 * kPi - 0.001f, 0.0f, kPi / 3)) << "the lower bound stays negative";
    EXPECT_TRUE(IsBearingInCone(2.0f, 2.0f, kPi / 3));
    // The width is the whole opening, half of it to each side: pi / 3 around 2.0 reaches about
    // 0.52 up, to 2.52, so 3.0 is outside.
    EXPECT_FALSE(IsBearingInCone(3.0f, 2.0f, kPi / 3));
    EXPECT_TRUE(IsBearingInCone(3.0f, 2.0f, 0.0f)) << "a cone of no width takes every bearing";
}

TEST_F(AirOrderAreaTest, PicksAddAndRemoveAndShapesBuildTheirAreas)
{
    CAir& group = Group(kGer, kWestmark);
    CAirOrder& order = Mission(group, kKeywordAirSuperiority, kMidfield, {});
    order.SetTarget(&Province(kRiverbend), true);
    order.SetTarget(&Province(kSandreach), true);
    order.SetTarget(&Province(kMidfield), true);
    EXPECT_EQ(Ids(order), (std::vector<int>{kRiverbend, kSandreach})) << "the home province is never picked";
    // Adding a province that is already picked takes it out again.
    order.SetTarget(&Province(kRiverbend), true);
    EXPECT_EQ(Ids(order), (std::vector<int>{kSandreach}));

    // Without the add flag the earlier picks are dropped and the home province alone remains,
    // although Riverbend was named.
    order.SetTarget(&Province(kRiverbend), false);
    EXPECT_EQ(Ids(order), (std::vector<int>{kMidfield}));
    order.SetRange(1.0f);
    EXPECT_EQ(Ids(order), (std::vector<int>{kMidfield})) << "a single province keeps its area";
    EXPECT_FLOAT_EQ(order.GetRange(), 1.0f);
    order.SetShape(1);
    order.SetTarget(&Province(kRiverbend), false);
    EXPECT_TRUE(Ids(order).empty());
    order.SetShape(CAirOrder::kShapeRegion);
    // A region needs no pick, since its members come from the first region of the home province,
    // in the order of that region's own list.
    order.SetTarget(nullptr, false);
    const CRegion* region = Province(kMidfield).GetFirstRegion();
    ASSERT_NE(region, nullptr);
    std::vector<int> members;
    for (const auto* node = region->GetHead(); node; node = node->next)
        members.push_back(node->value);
    EXPECT_EQ(Ids(order), members);
}

} // namespace
