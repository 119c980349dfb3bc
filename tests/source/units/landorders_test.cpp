/*
 * Checks when land orders may start, when they set an army in motion and when they end. Give hands
 * an order to the army, which then owns it, whereas CreateOrderByType returns a detached order
 * that serves to ask CanExecute. HourlyUpdate answers true while the order goes on and false once
 * it is over, and UpdateOrderHourly on the army replaces a finished order with one of type none.
 * The tests play the part of the game loop themselves by advancing the clock, moving the army and
 * adding or removing battles.
 */
#include "source/units/landorders.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "morvanelib/tokens/keywordids.h"
#include "source/combat/combatkinds.h"
#include "source/units/unit.h"
#include "tests/source/common/tokentext.h"
#include "tests/source/units/orderworld.h"

namespace {

class LandOrderTest : public COrderWorldTest
{
};

TEST_F(LandOrderTest, AMoveFromThePastPlansOnlyWhenGivenAndAFutureOneAtItsHour)
{
    CArmy army;
    Place(army, kGer, kRiverbend);
    COrder& order = Give(army, kKeywordMoveOrder, &Province(kMidfield));
    EXPECT_TRUE(order.CanExecute());
    ASSERT_EQ(army.GetPath().GetSize(), 1);
    // Uses up the single step of the path, so the army stands still and the order has nothing left
    // to wait for.
    army.EnterProvince(false);
    EXPECT_FALSE(order.HourlyUpdate()) << "a later hour never plans again";

    CKovDate start = kNow;
    start.AddHours(2);
    COrder& later = Give(army, kKeywordMoveOrder, &Province(kMidfield), start);
    EXPECT_FALSE(army.IsMoving());
    // One of the two hours has passed: the order stays alive but plans no path before its start.
    Advance(1);
    EXPECT_TRUE(later.HourlyUpdate());
    EXPECT_FALSE(army.IsMoving());
    Advance(1);
    EXPECT_TRUE(later.HourlyUpdate());
    EXPECT_EQ(army.GetPath().GetHeadData(), kMidfield);
    army.SetLocation(&Province(kMidfield));
    // Only the army's own update removes a finished order, so the arrival is checked through it
    // and not through the order.
    army.UpdateOrderHourly();
    EXPECT_EQ(army.GetOrder()->GetType(), kKeywordNone);
    EXPECT_EQ(army.GetOrderType(), kKeywordNone);
}

TEST_F(LandOrderTest, AnArmyInBattleOrNotNextToTheTargetGetsNoMove)
{
    CArmy army;
    Place(army, kGer, kRiverbend);
    const std::unique_ptr<COrder> far(CreateOrderByType(&army, kKeywordMoveOrder, &Province(kHighcrag)));
    EXPECT_FALSE(far->CanExecute());
    // The same move can be executed when the army is free, as the test above shows, so the battle
    // alone makes the difference here.
    const std::unique_ptr<COrder> near(CreateOrderByType(&army, kKeywordMoveOrder, &Province(kMidfield)));
    CLandCombat battle;
    battle.AddAttackerUnit(army);
    EXPECT_FALSE(near->CanExecute());
}

TEST_F(LandOrderTest, ASupportAttackSavesCombatOnlyOnceItFought)
{
    CArmy army;
    Place(army, kGer, kRiverbend);
    SetHolders(kMidfield, kFra, kFra);
    // This order is never given to the army, so its conditions can be asked before and after the
    // war starts.
    const std::unique_ptr<COrder> check(CreateOrderByType(&army, kKeywordSupportAttack, &Province(kMidfield)));
    EXPECT_FALSE(check->CanExecute()) << "not at war";
    DeclareWar(kGer, kFra);
    EXPECT_TRUE(check->CanExecute());

    COrder& order = Give(army, kKeywordSupportAttack, &Province(kMidfield));
    EXPECT_TRUE(order.HourlyUpdate());
    EXPECT_FALSE(army.IsMoving()) << "no battle to join yet";
    CLandCombat battle;
    Province(kMidfield).AddCombat(&battle);
    EXPECT_TRUE(order.HourlyUpdate());
    EXPECT_TRUE(army.IsMoving());
    // Marching towards the battle is not yet fighting in it: the entry appears only after the army
    // itself has joined the combat.
    EXPECT_EQ(WriteToText(order).find("combat"), std::string::npos);
    army.AddCombat(&battle);
    EXPECT_TRUE(order.HourlyUpdate());
    EXPECT_NE(WriteToText(order).find("combat=yes\n"), std::string::npos);
    army.RemoveCombat(&battle);
    army.UpdateOrderHourly();
    EXPECT_EQ(army.GetOrder()->GetType(), kKeywordNone);
    EXPECT_FALSE(army.IsMoving());
    // The battle is a local object, so the province has to let go of it before the test ends.
    Province(kMidfield).RemoveCombat(&battle);
}

TEST_F(LandOrderTest, ASupportAttackWhoseBattleEndsOnTheWayHaltsTheArmy)
{
    DeclareWar(kGer, kFra);
    SetHolders(kMidfield, kFra, kFra);
    CArmy army;
    Place(army, kGer, kRiverbend);
    COrder& order = Give(army, kKeywordSupportAttack, &Province(kMidfield));
    CLandCombat battle;
    Province(kMidfield).AddCombat(&battle);
    order.HourlyUpdate();
    ASSERT_TRUE(army.IsMoving());
    // The army has not joined the battle yet, so the order must notice from the province that
    // there is nothing left to support.
    Province(kMidfield).RemoveCombat(&battle);
    army.UpdateOrderHourly();
    EXPECT_FALSE(army.IsMoving());
    EXPECT_EQ(army.GetOrder()->GetType(), kKeywordNone);
}

TEST_F(LandOrderTest, ARedeploymentStaysWithinOneSupplyNetwork)
{
    CArmy army;
    Place(army, kGer, kRiverbend);
    // The capital's area reaches Sandreach across the seam, not Midfield.
    Country(kGer).SetCapital(kRiverbend);
    // Capital and area must both be in place before UpdateCapitalConnection runs, since the
    // connections are worked out from them.
    MakeArea({kRiverbend, kSandreach});
    for (int id : {kRiverbend, kSandreach, kMidfield})
        Province(id).UpdateCapitalConnection();
    // Guards the setup: if both provinces had the same connection, the refusal below would prove
    // nothing about supply networks.
    ASSERT_NE(Province(kRiverbend).GetCapitalConnection(), Province(kMidfield).GetCapitalConnection());
    const std::unique_ptr<COrder> across(CreateOrderByType(&army, kKeywordStrategicRedeployment, &Province(kMidfield)));
    EXPECT_FALSE(across->CanExecute());
    COrder& order = Give(army, kKeywordStrategicRedeployment, &Province(kSandreach));
    EXPECT_TRUE(order.CanExecute());
    EXPECT_EQ(army.GetPath().GetTailData(), kSandreach);
    EXPECT_TRUE(order.HourlyUpdate());
    army.SetLocation(&Province(kSandreach));
    army.EnterProvince(false);
    EXPECT_FALSE(order.HourlyUpdate());
}

} // namespace
