/*
 * Checks how air orders choose targets, fly to them and act hour by hour: strikes, interdiction,
 * convoy raids, interception, patrols and carrier protection. The fixture hands two provinces to
 * France and makes everything watched, so German groups find enemies there. Enemy units are placed
 * before the mission is given where a test reads the target chosen at that moment, without an
 * hourly update. Land takes the place of the flight itself, and HourlyUpdate is then called by
 * hand.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "morvanelib/tokens/keywordids.h"
#include "source/economy/goodspool.h"
#include "source/game/idcounters.h"
#include "source/map/province.h"
#include "source/units/airfighterorders.h"
#include "source/units/airstrikeorders.h"
#include "source/units/airunitstrikeorders.h"
#include "source/units/unitbase.h"
#include "tests/source/common/tokentext.h"
#include "tests/source/units/airorderworld.h"

namespace {

// Midfield and Sandreach are French; every province is watched.
class AirMissionsTest : public CAirOrderWorldTest
{
protected:
    void SetUp() override
    {
        CAirOrderWorldTest::SetUp();
        SetHolders(kMidfield, kFra, kFra);
        SetHolders(kSandreach, kFra, kFra);
        WatchEverything();
    }

    static CList<int> Path(std::initializer_list<int> ids)
    {
        CList<int> path;
        for (int id : ids)
            path.AddTail(id);
        return path;
    }

    // Stands the unit in the province without a path.
    void Land(CUnit& unit, int province)
    {
        unit.AddMovementProgress(CList<int>(), true);
        unit.SetLocation(&Province(province));
    }
};

TEST_F(AirMissionsTest, ProvinceStrikesTakeTheFirstBestScoreAndAntiAirHalvesIt)
{
    // Equal output of 4 makes the scores tie, so the order of the list decides. The flak then
    // leaves Midfield at 2 against 4, and lowering Sandreach to 2 brings the tie back.
    for (int id : {kMidfield, kSandreach})
        Province(id).GetCurrentProducing().Set(kGoodsMetal, CFixedPoint(4));
    CAir& group = Group(kGer, kWestmark);
    auto& order = Mission(group, kKeywordStrategicBomb, kMidfield, {kWestmark, kMidfield, kSandreach});
    EXPECT_EQ(order.GetTargetProvinces().size(), 2u) << "its own country's province is no target";
    EXPECT_EQ(order.PickBestTarget(), &Province(kMidfield)) << "the earlier of equal scores";
    Province(kMidfield).AddTimedModifier("flak", -1);
    EXPECT_EQ(order.PickBestTarget(), &Province(kSandreach));
    Province(kSandreach).GetCurrentProducing().Set(kGoodsMetal, CFixedPoint(2));
    EXPECT_EQ(order.PickBestTarget(), &Province(kMidfield)) << "4 halved ties 2, and the earlier wins";
    EXPECT_TRUE(order.TargetsProduction(kGoodsMetal));
    EXPECT_FALSE(order.TargetsProduction(kGoodsSupplies));
}

TEST_F(AirMissionsTest, AStrikeFliesToItsTargetAndTurnsHomeOverIt)
{
    CAir& group = Group(kGer, kWestmark);
    auto& order = Mission(group, kKeywordStrategicBomb, kMidfield, {kMidfield});
    EXPECT_EQ(order.GetCurrentTarget(), &Province(kMidfield));
    ASSERT_TRUE(group.IsMoving());
    EXPECT_EQ(group.GetPath().GetTailData(), kMidfield);
    EXPECT_TRUE(order.AcceptsProvince(&Province(kMidfield)));
    EXPECT_TRUE(order.BombsProvince());
    // Puts the group over its target at once. The next update finds it there and turns the order
    // homeward, with a path that ends at Westmark.
    Land(group, kMidfield);
    EXPECT_TRUE(order.HourlyUpdate());
    EXPECT_TRUE(order.IsReturningToBase());
    EXPECT_EQ(group.GetPath().GetTailData(), kWestmark);
}

TEST_F(AirMissionsTest, LogisticalStrikesNeedStoredSuppliesOrInfrastructure)
{
    CAir& group = Group(kGer, kWestmark);
    auto& order = Mission(group, kKeywordLogisticalStrike, kMidfield, {});
    EXPECT_FALSE(order.IsValidTarget(Province(kMidfield)));
    // A single unit of stored supplies is enough to make the province a target.
    Province(kMidfield).GetPool().Set(kGoodsSupplies, CFixedPoint(1));
    EXPECT_TRUE(order.IsValidTarget(Province(kMidfield)));
    EXPECT_FALSE(order.IsValidTarget(Province(kWestmark))) << "not at war";
}

TEST_F(AirMissionsTest, InterdictionPrefersTheProvinceWhereTheMovingArmyCountsLast)
{
    // Both provinces hold a moving army of 10 and a standing one of 5, and only the order differs:
    // the moving one is added first in Midfield and last in Sandreach. The order of these lines is
    // therefore part of the test.
    CArmy& moving = Army(kFra, kMidfield, 10);
    moving.SetPath(Path({kSandreach}));
    Army(kFra, kMidfield, 5);
    Army(kFra, kSandreach, 5);
    Army(kFra, kSandreach, 10).SetPath(Path({kMidfield}));
    CAir& group = Group(kGer, kWestmark);
    auto& order = Mission(group, kKeywordInterdiction, kMidfield, {kMidfield, kSandreach});
    EXPECT_EQ(order.GetCurrentTarget(), &Province(kSandreach)) << "0.150 against 10.050";
    EXPECT_TRUE(order.AcceptsProvince(&Province(kMidfield))) << "a moving enemy army on the way";
    EXPECT_FALSE(order.AcceptsProvince(&Province(kWestmark)));
}

TEST_F(AirMissionsTest, TheConvoyRaidSkipsItsOwnProvinceAndRaidsEveryTwelveHours)
{
    CAir& group = Group(kGer, kWestmark);
    auto& raid = Mission<CAirConvoyRaid>(group, kKeywordAirConvoyRaid, kOpenSea, {kOpenSea, kNarrows});
    Land(group, kOpenSea);
    EXPECT_EQ(raid.PickBestTarget(), &Province(kNarrows));
    Land(group, kNarrows);
    EXPECT_EQ(raid.PickBestTarget(), &Province(kOpenSea));

    group.SetFuel(CFixedPoint());
    std::vector<int> raids;
    for (int hour = 1; hour <= 30; ++hour) {
        // Sets the target back to where the group stands, so that each hour finds it at its
        // target.
        raid.SetCurrentTarget(&Province(kNarrows));
        raid.HourlyUpdate();
        // The pause is at its full length only in the hour of a raid. With twelve hours between
        // raids, 30 hours hold three: 1, 13 and 25.
        if (raid.GetRaidPause() == CAirConvoyRaid::kRaidPauseHours)
            raids.push_back(hour);
    }
    EXPECT_EQ(raids, (std::vector<int>{1, 13, 25}));
    // Saved five hours after the last raid, so the copy has to take over a partly spent pause and
    // not just the full one.
    const std::string text = WriteToText(raid);
    const std::unique_ptr<COrder> copy(CreateOrderByType(&group, kKeywordAirConvoyRaid, nullptr));
    ReadFromText(*copy, text + "}");
    EXPECT_EQ(dynamic_cast<CAirConvoyRaid&>(*copy).GetRaidPause(), raid.GetRaidPause());
}

TEST_F(AirMissionsTest, AnInterceptionWatchesThreeProvincesOfAnEnemysPath)
{
    CAir& enemy = Group(kFra, kSandreach);
    Give(enemy, kKeywordNone, nullptr);
    CAir& group = Group(kGer, kWestmark);
    auto& order = Mission<CAirInterceptOrder>(group, kKeywordAirIntercept, kMidfield, {kMidfield});
    EXPECT_TRUE(order.Covers(&Province(kWestmark))) << "two steps from Midfield";

    // Only the next three provinces of the enemy's path are watched. Midfield is fourth here;
    // without Still Bay it becomes third and the enemy is found.
    enemy.SetPath(Path({kOpenSea, kRiverbend, kStillBay, kMidfield}));
    EXPECT_EQ(order.FindTarget(), nullptr) << "fourth";
    enemy.SetPath(Path({kOpenSea, kRiverbend, kMidfield}));
    EXPECT_EQ(order.FindTarget(), &enemy) << "third";
    EXPECT_EQ(order.GetInterceptProvince(), &Province(kMidfield));
}

TEST_F(AirMissionsTest, APatrolVisitsItsTargetsInTurnAndWraps)
{
    CAir& group = Group(kGer, kWestmark);
    auto& patrol = Mission<CAirPatrol>(group, kKeywordAirSuperiority, kMidfield, {kMidfield, kSandreach, kRiverbend});
    std::vector<int> visited{patrol.GetWaypoint()->GetId()};
    for (int leg = 0; leg < 3; ++leg) {
        // Standing at the current waypoint makes the next update move on to the following one.
        // Three legs over three targets lead back to Midfield.
        Land(group, visited.back());
        patrol.HourlyUpdate();
        visited.push_back(patrol.GetWaypoint()->GetId());
        EXPECT_EQ(group.GetPath().GetTailData(), visited.back());
    }
    EXPECT_EQ(visited, (std::vector<int>{kMidfield, kSandreach, kRiverbend, kMidfield}));
}

TEST_F(AirMissionsTest, APatrolChasesTheStrongestEnemyAndSavesIt)
{
    CAir& weak = Group(kFra, kSandreach);
    Give(weak, kKeywordNone, nullptr);
    CAir& strong = Group(kFra, kMidfield, 2);
    Give(strong, kKeywordNone, nullptr);
    CAir& group = Group(kGer, kWestmark);
    // The saved order refers to its target, so the unit has to be registered for the copy to find
    // it again on reading.
    RegisterUnitIdentity(strong);
    // The weaker enemy stands in the province listed first, so picking the other shows that
    // strength decides and not the order of the list.
    auto& patrol = Mission<CAirPatrol>(group, kKeywordAirSuperiority, kMidfield, {kSandreach, kMidfield});
    EXPECT_EQ(patrol.GetTargetUnit(), &strong);
    const std::string text = WriteToText(patrol);
    const std::unique_ptr<COrder> copy(CreateOrderByType(&group, kKeywordAirSuperiority, nullptr));
    ReadFromText(*copy, text + "}");
    EXPECT_EQ(dynamic_cast<CAirPatrol&>(*copy).GetTargetUnit(), &strong);
    EXPECT_EQ(WriteToText(*copy), text);
}

TEST_F(AirMissionsTest, AGroupThatNeverHadAnOrderIsAsIdleAsOneWhoseMissionEnded)
{
    CAir& ended = Group(kFra, kSandreach);
    Give(ended, kKeywordNone, nullptr);
    CAir& neverOrdered = Group(kFra, kMidfield, 2);
    RegisterUnitIdentity(neverOrdered);
    // Even a group without any order has an order object, and the lines below dereference it, so a
    // null has to stop the test here.
    ASSERT_NE(neverOrdered.GetOrder(), nullptr);
    EXPECT_EQ(neverOrdered.GetOrder()->GetType(), ended.GetOrder()->GetType());
    EXPECT_FALSE(neverOrdered.GetOrder()->IsActive()) << "an idle order is not saved";

    CAir& group = Group(kGer, kWestmark);
    auto& patrol = Mission<CAirPatrol>(group, kKeywordAirSuperiority, kMidfield, {kSandreach, kMidfield});
    EXPECT_EQ(patrol.GetTargetUnit(), &neverOrdered) << "the stronger enemy, ordered or not";
}

// A carrier that sails where the test puts it.
class CTestCarrier : public CUnitBase
{
public:
    CProvince* GetProvince() const override { return m_province; }
    bool IsCarrier() const override { return true; }
    // The test assigns this directly to move the carrier; it is null until then.
    CProvince* m_province = nullptr;
};

TEST_F(AirMissionsTest, CarrierProtectionFollowsTheCarrier)
{
    CTestCarrier carrier;
    carrier.m_province = &Province(kOpenSea);
    CAir& group = Group(kGer, kOpenSea);
    group.SetBase(&carrier);
    COrder& order = Give(group, kKeywordCarrierProtection, &Province(kOpenSea));
    // The order was given for Open Sea. Only the hourly update moves its target province to where
    // the carrier is now.
    carrier.m_province = &Province(kNarrows);
    EXPECT_TRUE(order.HourlyUpdate());
    EXPECT_EQ(order.GetTargetProvince(), &Province(kNarrows));
    EXPECT_TRUE(order.AcceptsProvince(&Province(kNarrows)));
    EXPECT_TRUE(order.AttacksShips());
    EXPECT_FALSE(order.IsEngagementMission());
    // The carrier is a local that is destroyed when the test ends, so the group, which belongs to
    // the longer-lived world, must not keep pointing at it.
    group.SetBase(nullptr);
}

} // namespace
