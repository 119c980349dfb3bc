#include "source/units/navalorder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "morvanelib/tokens/keywordids.h"
#include "source/units/unit.h"
#include "source/units/unitbase.h"
#include "tests/source/common/tokentext.h"
#include "tests/source/units/orderworld.h"

namespace {

class NavalOrderTest : public COrderWorldTest
{
};

TEST_F(NavalOrderTest, ANavalOrderReadsTheRepeatedKeysIntoTheirOwnFields)
{
    CNavy fleet;
    Place(fleet, kGer, kOpenSea);
    fleet.SetBase(Province(kIsle).GetNavalBase());
    const std::unique_ptr<COrder> order(CreateOrderByType(&fleet, kKeywordReserves, nullptr));
    ReadFromText(*order, kNavalBlock + "}");
    EXPECT_TRUE(order->IsReturningToBase());
    EXPECT_EQ(order->GetPriority(), 0);
    EXPECT_EQ(order->GetTarget(), 3);
    EXPECT_TRUE(order->IsNavalOrder());
    EXPECT_EQ(WriteToText(*order), kNavalBlock);
    // A reserve that sent its fleet home keeps lying in reserve after a load.
    EXPECT_TRUE(order->HourlyUpdate());
}

TEST_F(NavalOrderTest, ARebaseMovesTheBaseAtOnceAndEndsOnArrival)
{
    CNavy fleet;
    Place(fleet, kGer, kNarrows);
    fleet.SetBase(Province(kNorthcape).GetNavalBase());
    const std::unique_ptr<COrder> check(CreateOrderByType(&fleet, kKeywordRebase, &Province(kIsle)));
    EXPECT_FALSE(check->CanExecute()) << "no naval base on the Isle yet";
    Province(kIsle).SetBuildingLevel(Building("naval_base"), CFixedPoint(1), false);
    EXPECT_TRUE(check->CanExecute());
    SetHolders(kIsle, kFra, kFra);
    EXPECT_FALSE(check->CanExecute()) << "a foreign port";
    SetHolders(kIsle, kGer, kGer);

    COrder& order = Give(fleet, kKeywordRebase, &Province(kIsle));
    EXPECT_EQ(fleet.GetPath().GetTailData(), kIsle);
    EXPECT_TRUE(order.HourlyUpdate());
    EXPECT_EQ(fleet.GetBase(), Province(kIsle).GetNavalBase());
    fleet.SetLocation(&Province(kIsle));
    EXPECT_FALSE(order.HourlyUpdate());
    EXPECT_NE(WriteToText(order).find("capital=0\nsub_unit=0\nother=0\n"), std::string::npos);
}

TEST_F(NavalOrderTest, AReserveLiesInItsPortUntilTheFleetIsMovedAway)
{
    Province(kIsle).SetBuildingLevel(Building("naval_base"), CFixedPoint(1), false);
    CNavy fleet;
    Place(fleet, kGer, kIsle);
    CSubUnit& ranged = AddSubUnitOf(fleet, MakeSubUnitType({{kStatRange, 1000}}));
    COrder& order = Give(fleet, kKeywordReserves, &Province(kIsle));
    EXPECT_TRUE(order.CanExecute());
    EXPECT_EQ(fleet.GetBase(), Province(kIsle).GetNavalBase());
    EXPECT_FALSE(order.IsReturningToBase());
    EXPECT_TRUE(order.HourlyUpdate());
    fleet.SetLocation(&Province(kOpenSea));
    EXPECT_FALSE(order.HourlyUpdate());

    // Given away from its port, it sends the fleet home and never ends by itself.
    COrder& home = Give(fleet, kKeywordReserves, &Province(kIsle));
    EXPECT_TRUE(home.IsReturningToBase());
    EXPECT_EQ(fleet.GetPath().GetTailData(), kIsle);
    fleet.SetLocation(&Province(kIsle));
    fleet.EnterProvince(false);
    EXPECT_TRUE(home.HourlyUpdate());
    fleet.RemoveSubUnit(&ranged);
    delete &ranged;
    fleet.SetBase(Province(kWestmark).GetNavalBase());
    EXPECT_FALSE(home.CanExecute()) << "out of range of the base";
}

TEST_F(NavalOrderTest, ANavalOrderEndsInTheFirstHourOfAFleetWithoutBase)
{
    Province(kIsle).SetBuildingLevel(Building("naval_base"), CFixedPoint(1), false);
    CNavy fleet;
    Place(fleet, kGer, kOpenSea);
    COrder& order = Give(fleet, kKeywordRebase, &Province(kIsle));
    fleet.SetBase(nullptr);
    EXPECT_FALSE(order.HourlyUpdate());
}

} // namespace
