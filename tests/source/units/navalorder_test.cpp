/*
 * Tests the rebase, reserve and join orders of fleets in a small world of provinces. Giving an
 * order already sets the fleet's path and, for a rebase or reserve, its base; the tests then step
 * the order by calling HourlyUpdate themselves, where true means that it goes on and false that it
 * has ended. Fleets that are looked up by id or deleted through the game state come from the heap
 * and belong to the country, while the others live on the stack. The Isle starts without a naval
 * base, so tests that need a working port there build one first.
 */
#include "source/units/navalorder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "morvanelib/tokens/keywordids.h"
#include "source/game/gamestate.h"
#include "source/game/idcounters.h"
#include "source/units/unit.h"
#include "source/units/unitbase.h"
#include "tests/source/common/tokentext.h"
#include "tests/source/units/orderworld.h"

namespace {

class NavalOrderTest : public COrderWorldTest
{
protected:
    // A registered fleet of the country, which the country deletes.
    CNavy& Fleet(int province)
    {
        auto* fleet = new CNavy();
        Place(*fleet, kGer, province);
        Country(kGer).AddUnit(fleet);
        // A join order keeps its target by id, so the fleet has to be registered before Join asks
        // for that id.
        RegisterUnitIdentity(*fleet);
        return *fleet;
    }

    // A fleet in the Narrows to join, and one at open sea based on the Isle.
    std::pair<CNavy*, CNavy*> TargetAndJoiner()
    {
        Province(kIsle).SetBuildingLevel(Building("naval_base"), CFixedPoint(1), false);
        CNavy& target = Fleet(kNarrows);
        CNavy& joiner = Fleet(kOpenSea);
        // The base lies apart from both fleets, so a path to the Isle can only be the way home and
        // a path to the Narrows only the chase.
        joiner.SetBase(Province(kIsle).GetNavalBase());
        return {&target, &joiner};
    }

    // A join order aimed at the target, given as the set-order command does.
    static CJoinFleetOrder& Join(CNavy& fleet, const CUnit& target)
    {
        auto* order = static_cast<CJoinFleetOrder*>(CreateOrderByType(&fleet, kKeywordJoinFleet, nullptr));
        // The id goes in before SetOrder, because taking the order already plots the path to the
        // target's province.
        order->SetTargetId(target.GetID());
        fleet.SetOrder(order);
        return *order;
    }
};

TEST_F(NavalOrderTest, ANavalOrderReadsTheRepeatedKeysIntoTheirOwnFields)
{
    CNavy fleet;
    Place(fleet, kGer, kOpenSea);
    fleet.SetBase(Province(kIsle).GetNavalBase());
    const std::unique_ptr<COrder> order(CreateOrderByType(&fleet, kKeywordReserves, nullptr));
    // The block holds return_to_base as yes and then no, and priority as 0 and then 3. The first
    // of each belongs to the base fields, so a reader that let the later key win would give no and
    // 3 below.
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
    // This order is not given to the fleet, so the test owns it. CanExecute looks at the port
    // afresh on each call: it wants a naval base there and a province held by the fleet's own
    // country.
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
    // The fleet is still in the Narrows, yet its base is already the Isle's; only the order's end
    // waits for the arrival.
    EXPECT_EQ(fleet.GetBase(), Province(kIsle).GetNavalBase());
    fleet.SetLocation(&Province(kIsle));
    EXPECT_FALSE(order.HourlyUpdate());
    // Naval counts are written even when they are zero.
    EXPECT_NE(WriteToText(order).find("capital=0\nsub_unit=0\nother=0\n"), std::string::npos);
}

TEST_F(NavalOrderTest, AReserveLiesInItsPortUntilTheFleetIsMovedAway)
{
    Province(kIsle).SetBuildingLevel(Building("naval_base"), CFixedPoint(1), false);
    CNavy fleet;
    Place(fleet, kGer, kIsle);
    // The fleet's range comes from this sub-unit. Once it is removed further down, the Isle is out
    // of reach from the Westmark base.
    CSubUnit& ranged = AddSubUnitOf(fleet, MakeSubUnitType({{kStatRange, 1000}}));
    COrder& order = Give(fleet, kKeywordReserves, &Province(kIsle));
    EXPECT_TRUE(order.CanExecute());
    EXPECT_EQ(fleet.GetBase(), Province(kIsle).GetNavalBase());
    EXPECT_FALSE(order.IsReturningToBase());
    EXPECT_TRUE(order.HourlyUpdate());
    // This order was given in port, so leaving the port ends it.
    fleet.SetLocation(&Province(kOpenSea));
    EXPECT_FALSE(order.HourlyUpdate());

    // Given away from its port, it sends the fleet home and never ends by itself.
    COrder& home = Give(fleet, kKeywordReserves, &Province(kIsle));
    EXPECT_TRUE(home.IsReturningToBase());
    EXPECT_EQ(fleet.GetPath().GetTailData(), kIsle);
    fleet.SetLocation(&Province(kIsle));
    fleet.EnterProvince(false);
    EXPECT_TRUE(home.HourlyUpdate());
    // The sub-unit is taken out before it is deleted, so that the fleet keeps no pointer to it.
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
    // Cleared after the order is given, since giving a rebase sets the base and would undo an
    // earlier clearing.
    fleet.SetBase(nullptr);
    EXPECT_FALSE(order.HourlyUpdate());
}

TEST_F(NavalOrderTest, AJoiningFleetChasesItsTargetMergesIntoItAndIsDeletedAfterTheHour)
{
    auto [target, joiner] = TargetAndJoiner();
    CJoinFleetOrder& order = Join(*joiner, *target);
    EXPECT_EQ(order.GetTargetFleet(), target);
    EXPECT_EQ(order.GetTargetProvince(), &Province(kNarrows));
    EXPECT_EQ(joiner->GetPath().GetTailData(), kNarrows);
    EXPECT_TRUE(order.HourlyUpdate()) << "chasing";

    const std::string saved = WriteToText(order);
    EXPECT_NE(saved.find("join_fleet="), std::string::npos);
    // The copy finds its target again through the saved id, so it must reach the same fleet object
    // and write the same text.
    const std::unique_ptr<COrder> copy(CreateOrderByType(joiner, kKeywordJoinFleet, nullptr));
    ReadFromText(*copy, saved + "}");
    EXPECT_EQ(static_cast<CJoinFleetOrder&>(*copy).GetTargetFleet(), target);
    EXPECT_EQ(WriteToText(*copy), saved);

    // The target is put where the joiner already lies, so the two meet without the joiner having
    // to sail.
    target->SetLocation(&Province(kOpenSea));
    order.DailyUpdate();
    EXPECT_EQ(order.GetTargetProvince(), &Province(kOpenSea)) << "the chase follows the target";
    EXPECT_FALSE(order.HourlyUpdate());
    EXPECT_EQ(target->GetSubUnitCount(), 2);
    // The joiner is empty but still exists. Deleting it inside HourlyUpdate would take the fleet
    // away from under its own running order, so it is queued, and neither the joiner nor its order
    // may be used after DeleteQueuedUnits.
    EXPECT_EQ(joiner->GetSubUnitCount(), 0);
    EXPECT_TRUE(GetCurrentGameState().IsQueuedForDeletion(*joiner));
    GetCurrentGameState().DeleteQueuedUnits();
    EXPECT_EQ(Country(kGer).GetUnits().GetSize(), 1);
    GetCurrentGameState().DeleteUnit(target);
}

TEST_F(NavalOrderTest, AJoiningFleetWhoseTargetIsGoneGoesHome)
{
    auto [target, joiner] = TargetAndJoiner();
    CJoinFleetOrder& order = Join(*joiner, *target);
    GetCurrentGameState().DeleteUnit(target);
    EXPECT_EQ(order.GetTargetFleet(), nullptr);
    EXPECT_EQ(order.GetStatusText(), CString());
    // The join ends, but it leaves the fleet marked as returning and with a path to its base.
    EXPECT_FALSE(order.HourlyUpdate());
    EXPECT_TRUE(order.IsReturningToBase());
    EXPECT_EQ(joiner->GetPath().GetTailData(), kIsle);

    // An id naming an army is no fleet to join.
    auto* army = new CArmy();
    Place(*army, kGer, kWestmark);
    Country(kGer).AddUnit(army);
    RegisterUnitIdentity(*army);
    EXPECT_EQ(Join(*joiner, *army).GetTargetFleet(), nullptr);
    GetCurrentGameState().DeleteUnit(army);
    // Nor is the fleet itself: it would be deleted with its ships.
    EXPECT_EQ(Join(*joiner, *joiner).GetTargetFleet(), nullptr);
    EXPECT_FALSE(GetCurrentGameState().IsQueuedForDeletion(*joiner));
    GetCurrentGameState().DeleteUnit(joiner);
}

} // namespace
