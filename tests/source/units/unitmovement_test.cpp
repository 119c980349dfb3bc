/*
 * Checks how units travel along a path of provinces: what a step costs, how hourly progress is
 * saved and spent, and what holds or ends a march. Most tests place a unit with PlaceUnit, give it
 * a route through AddMovementProgress and then either run the clock with HourlyUpdate or call
 * ProgressMovement directly. Progress adds up until it covers the cost of the next step; the unit
 * then enters that province and the remainder counts towards the one after. Others ask only where
 * a unit may go, what it can reach and when it would arrive.
 */
#include <gtest/gtest.h>

#include "morvanelib/tokens/keywordids.h"
#include "source/app/messagehandler.h"
#include "source/combat/combatkinds.h"
#include "source/map/provincetemplate.h"
#include "source/units/order.h"
#include "source/units/unit.h"
#include "tests/source/units/orderworld.h"

namespace {

// Land units move at their sub-units' speed; the kind modifiers are 1.
class UnitMovementTest : public COrderWorldTest
{
protected:
    void SetUp() override
    {
        COrderWorldTest::SetUp();
        SetMilitaryDefines({{23, "1"}, {24, "1"}, {25, "1"}});
        m_brigade = MakeSubUnitType({{kStatMaximumSpeed, 1}, {kStatTransportWeight, 1}});
        m_ship = MakeSubUnitType({{kStatMaximumSpeed, 1}, {kStatTransportCapability, 10}}, "test_ship");
    }

    // A unit of Germany with one sub-unit of the type.
    void PlaceUnit(CUnit& unit, int province, const CSubUnitDefinition& type)
    {
        // Owner and sub-unit come before the location, so the unit is already complete when it
        // enters the province.
        unit.SetOwner(Tag(kGer));
        AddSubUnitOf(unit, type);
        unit.SetLocation(&Province(province));
    }

    // A route leaves out the province the unit stands in; its first entry is the next province to
    // enter.
    static CList<int> Path(std::initializer_list<int> ids)
    {
        CList<int> path;
        for (int id : ids)
            path.AddTail(id);
        return path;
    }

    // Hours until the unit stands in the province, at most the limit.
    static int HoursUntilIn(CUnit& unit, int province, int limit)
    {
        // The clock moves before the update, so the result counts updates: 12 means the twelfth
        // one brought the unit in. If the limit passes without arrival, the result is -1.
        for (int hour = 1; hour <= limit; ++hour) {
            Advance(1);
            unit.HourlyUpdate();
            if (unit.GetLocation() == province)
                return hour;
        }
        return -1;
    }

    // Members are built before SetUp runs, so both types start without stats here and get their
    // real ones there.
    CSubUnitDefinition m_brigade = MakeSubUnitType({});
    CSubUnitDefinition m_ship = MakeSubUnitType({});
};

TEST_F(UnitMovementTest, BoardingAFleetTakesTwelveHoursAtSpeedOne)
{
    // The fleet is declared before the army and so outlives it, since locals are destroyed in
    // reverse order.
    CNavy fleet;
    PlaceUnit(fleet, kOpenSea, m_ship);
    CArmy army;
    // Speed 4 tells the two rules apart: at the sub-units' speed a cost of 12 would take 3 hours,
    // while boarding at speed 1 takes all 12.
    PlaceUnit(army, kRiverbend, MakeSubUnitType({{kStatMaximumSpeed, 4}, {kStatTransportWeight, 1}}));
    army.AddMovementProgress(Path({kOpenSea}), true);
    EXPECT_EQ(army.GetNextStepCost(), CFixedPoint(12));
    EXPECT_EQ(army.GetMovementSpeed(), CFixedPoint(1)) << "boarding ignores the sub-units' speed";

    EXPECT_EQ(HoursUntilIn(army, kOpenSea, 20), 12);
    EXPECT_EQ(army.GetTransport(), &fleet);
    EXPECT_FALSE(army.IsMoving());
    // Takes the army out of the fleet's province before the two locals are destroyed.
    army.SetLocation(nullptr);
}

TEST_F(UnitMovementTest, WithoutAFleetTheArmyStopsOnTheCoast)
{
    CArmy army;
    PlaceUnit(army, kRiverbend, m_brigade);
    army.AddMovementProgress(Path({kOpenSea}), true);
    // Boarding needs 12 hours, so a limit of 13 runs one hour past the moment it would have
    // succeeded. The army has then given up its route and its saved progress.
    EXPECT_EQ(HoursUntilIn(army, kOpenSea, 13), -1);
    EXPECT_EQ(army.GetLocation(), kRiverbend);
    EXPECT_FALSE(army.IsMoving());
    EXPECT_EQ(army.GetMovementProgress(), CFixedPoint());
}

TEST_F(UnitMovementTest, ANewRouteKeepsProgressOnlyThroughTheSameNextProvince)
{
    CArmy army;
    PlaceUnit(army, kRiverbend, m_brigade);
    army.AddMovementProgress(Path({kMidfield, kSandreach}), true);
    army.SetMovementProgress(CFixedPoint(0.5f));
    army.AddMovementProgress(Path({kMidfield}), true);
    EXPECT_EQ(army.GetMovementProgress(), CFixedPoint(0.5f));
    // The next province changes from kMidfield to kSandreach, so the 0.5 earned towards the old
    // one is lost. The replacement before it kept kMidfield in front and with it the progress.
    army.AddMovementProgress(Path({kSandreach}), true);
    EXPECT_EQ(army.GetMovementProgress(), CFixedPoint());
    army.SetMovementProgress(CFixedPoint(0.5f));
    // With false the province goes to the end of the route. kSandreach stays next, so the 0.5
    // still counts towards the same step.
    army.AddMovementProgress(Path({kMidfield}), false);
    EXPECT_EQ(army.GetMovementProgress(), CFixedPoint(0.5f)) << "appending keeps the progress";
    EXPECT_EQ(army.GetPath().GetSize(), 2);
}

TEST_F(UnitMovementTest, SavedUpProgressCrossesSeveralProvincesInOneHour)
{
    GetCurrentGameState().SetPlayerCountry(Tag(kGer));
    // The handler is shared by the whole program, so the test compares against a starting count
    // instead of zero.
    const int messages = CMessageHandler::GetInstance().GetShownMessageCount();
    CArmy army;
    PlaceUnit(army, kRiverbend, m_brigade);
    army.AddMovementProgress(Path({kMidfield, kSandreach}), true);
    const CFixedPoint first = army.GetNextStepCost();
    // The step cost is reckoned from where the army stands. It is put in kMidfield for a moment to
    // learn the second cost, then set back and given the full route again.
    army.SetLocation(&Province(kMidfield));
    army.AddMovementProgress(Path({kSandreach}), true);
    const CFixedPoint second = army.GetNextStepCost();
    army.SetLocation(&Province(kRiverbend));
    army.AddMovementProgress(Path({kMidfield, kSandreach}), true);
    army.SetMovementProgress(first + second);

    // One call crosses at most one province and returns whether another can follow. The first call
    // spends the first cost and leaves exactly the second; the next call spends that and ends with
    // zero.
    bool further = army.ProgressMovement(false);
    EXPECT_TRUE(further);
    EXPECT_EQ(army.GetLocation(), kMidfield);
    further = army.ProgressMovement(false);
    EXPECT_FALSE(further);
    EXPECT_EQ(army.GetLocation(), kSandreach);
    EXPECT_EQ(army.GetPreviousProvince(), &Province(kMidfield));
    EXPECT_EQ(army.GetMovementProgress(), CFixedPoint());
    EXPECT_EQ(CMessageHandler::GetInstance().GetShownMessageCount(), messages + 1) << "at the destination only";
    EXPECT_EQ(CMessageHandler::GetInstance().GetLastMessageType(), CString("UNITARRIVED"));
}

TEST_F(UnitMovementTest, ALaterEndDateHoldsTheUnitAtTheBorderUntilTheHourAfter)
{
    CArmy army;
    PlaceUnit(army, kRiverbend, MakeSubUnitType({{kStatMaximumSpeed, 100}}));
    army.AddMovementProgress(Path({kMidfield}), true);
    // Speed 100 covers the step within the first hour, so only the end date, three hours from now,
    // can hold the army back.
    CKovDate end = kNow;
    end.AddHours(3);
    army.SetDatePair(CKovDate(), end);
    const CFixedPoint cost = army.GetNextStepCost();
    EXPECT_EQ(army.GetEstimatedArrival(), end) << "never before the end date";

    Advance(1);
    army.HourlyUpdate();
    EXPECT_EQ(army.GetLocation(), kRiverbend);
    // While it waits, the progress is held at the cost of the step and does not pile up for later
    // provinces.
    EXPECT_EQ(army.GetMovementProgress(), cost);
    Advance(1);
    army.HourlyUpdate();
    EXPECT_EQ(army.GetLocation(), kRiverbend);
    Advance(1);
    army.HourlyUpdate();
    EXPECT_EQ(army.GetLocation(), kMidfield) << "the end date's own hour";
}

TEST_F(UnitMovementTest, TheEstimatedArrivalRoundsUpAndAddsTheAttackDelay)
{
    CArmy army;
    PlaceUnit(army, kRiverbend, m_brigade);
    army.AddMovementProgress(Path({kOpenSea}), true);
    // Of the boarding cost of 12, 2.5 is already earned. The remaining 9.5 at speed 1 rounds up to
    // 10 hours.
    army.SetMovementProgress(CFixedPoint(2.5f));
    CKovDate expected = kNow;
    expected.AddHours(10);
    EXPECT_EQ(army.GetEstimatedArrival(), expected) << "9.5 hours at speed 1";
    army.SetAttackDelay(CFixedPoint(3.7f));
    // The delay of 3.7 is cut to 3 whole hours and added after the travel time is rounded, giving
    // 13. Rounding up the sum of 13.2 would give 14.
    expected.AddHours(3);
    EXPECT_EQ(army.GetEstimatedArrival(), expected);
}

TEST_F(UnitMovementTest, SupportAttackEarnsNothingAndAnEmptyTankCrawls)
{
    CArmy army;
    PlaceUnit(army, kRiverbend, MakeSubUnitType({{kStatMaximumSpeed, 2}, {kStatFuelConsumption, 1}}));
    army.SetFuel(CFixedPoint(1));
    army.AddMovementProgress(Path({kMidfield}), true);
    const CFixedPoint full = army.GetMovementSpeed();
    army.SetFuel(CFixedPoint());
    // Without fuel the army keeps a tenth of its speed instead of stopping.
    EXPECT_EQ(army.GetMovementSpeed(), full * CFixedPoint(0.1f));

    army.SetOrder(CreateOrderByType(&army, kKeywordSupportAttack, &Province(kMidfield)));
    army.AddMovementProgress(Path({kMidfield}), true);
    // An empty tank slows the army but still lets it earn, so the unchanged 0.2 comes from the
    // support attack order.
    army.SetMovementProgress(CFixedPoint(0.2f));
    army.ProgressMovement(true);
    EXPECT_EQ(army.GetMovementProgress(), CFixedPoint(0.2f));
}

TEST_F(UnitMovementTest, AnArmyMayNotBeSentIntoEnemyLandWithoutFuelOrSupplies)
{
    SetHolders(kMidfield, kFra, kFra);
    DeclareWar(kGer, kFra);
    CArmy army;
    // The type uses both fuel and supplies, so that a lack of either can be tested. Each is
    // emptied while the other is in stock, which gives each refusal on enemy land a single cause.
    PlaceUnit(army, kRiverbend, MakeSubUnitType({{kStatFuelConsumption, 1}, {kStatSupplyConsumption, 1}}));
    army.SetSupplies(CFixedPoint(1));
    army.SetFuel(CFixedPoint(1));
    EXPECT_TRUE(army.CanMoveTo(Province(kMidfield)));
    army.SetFuel(CFixedPoint());
    EXPECT_FALSE(army.CanMoveTo(Province(kMidfield)));
    EXPECT_TRUE(army.CanMoveTo(Province(kSandreach))) << "own land needs no fuel";
    army.SetFuel(CFixedPoint(1));
    army.SetSupplies(CFixedPoint());
    EXPECT_FALSE(army.CanMoveTo(Province(kMidfield)));
    EXPECT_FALSE(army.CanMoveTo(Province(kOpenSea))) << "an army stays on land";
}

TEST_F(UnitMovementTest, AnArmyOutOfSupplyEndsItsAdvanceIntoEnemyLand)
{
    SetHolders(kMidfield, kFra, kFra);
    DeclareWar(kGer, kFra);
    CArmy army;
    PlaceUnit(army, kRiverbend, m_brigade);
    army.SetOrder(CreateOrderByType(&army, kKeywordMoveOrder, &Province(kMidfield)));
    army.AddMovementProgress(Path({kMidfield}), true);
    // Running out after the march was ordered ends it at the next progress call: route and order
    // are both dropped, and the army stays where it was.
    army.SetSupplies(CFixedPoint());
    EXPECT_FALSE(army.ProgressMovement(true));
    EXPECT_FALSE(army.IsMoving());
    EXPECT_EQ(army.GetOrderType(), kKeywordNone);
    EXPECT_EQ(army.GetLocation(), kRiverbend);
}

TEST_F(UnitMovementTest, ANonAdjacentStepEndsTheMovementWithoutTeleport)
{
    CArmy army;
    PlaceUnit(army, kRiverbend, MakeSubUnitType({{kStatMaximumSpeed, 100}}));
    // The route is written by hand instead of searched, so it can name a province that does not
    // border kRiverbend. Speed 100 rules out that the army is merely too slow to arrive.
    army.AddMovementProgress(Path({kHighcrag}), true);
    Advance(1);
    army.HourlyUpdate();
    EXPECT_EQ(army.GetLocation(), kRiverbend);
    EXPECT_FALSE(army.IsMoving());
}

TEST_F(UnitMovementTest, AFightingUnitSavesAtMostOneStep)
{
    CArmy army;
    PlaceUnit(army, kRiverbend, MakeSubUnitType({{kStatMaximumSpeed, 100}}));
    army.AddMovementProgress(Path({kMidfield}), true);
    // Far more than one step is saved before the battle starts. ProgressMovement cuts it down to
    // the cost of the next step and does not let the army leave.
    army.SetMovementProgress(CFixedPoint(100));
    CLandCombat battle;
    army.AddCombat(&battle);
    EXPECT_FALSE(army.ProgressMovement(true));
    EXPECT_EQ(army.GetMovementProgress(), army.GetNextStepCost());
    EXPECT_EQ(army.GetLocation(), kRiverbend);
    // The battle is declared after the army and destroyed first, so the army must let go of its
    // pointer before that.
    army.RemoveCombat(&battle);
}

TEST_F(UnitMovementTest, AFleetUsesOnlyFriendlyPortsWithANavalBase)
{
    CNavy fleet;
    PlaceUnit(fleet, kOpenSea, m_ship);
    EXPECT_TRUE(fleet.MayStayIn(&Province(kOpenSea)));
    EXPECT_FALSE(fleet.MayStayIn(&Province(kHighcrag))) << "no port";
    EXPECT_FALSE(fleet.MayStayIn(nullptr));
    fleet.SetLocation(nullptr);
}

TEST_F(UnitMovementTest, AFleetCarriesItsCargoAlong)
{
    CNavy fleet;
    PlaceUnit(fleet, kOpenSea, m_ship);
    CArmy army;
    PlaceUnit(army, kOpenSea, m_brigade);
    // Fleet and army stand in the same sea when the army is loaded. From then on, moving the fleet
    // alone moves both.
    fleet.LoadUnit(army);
    fleet.SetLocation(&Province(kNarrows));
    EXPECT_EQ(army.GetLocation(), kNarrows);
    EXPECT_EQ(army.GetTransport(), &fleet);
    army.SetLocation(nullptr);
}

TEST_F(UnitMovementTest, TheDestinationIsHostileWhenAnEnemyHoldsTheLastProvince)
{
    CArmy army;
    PlaceUnit(army, kRiverbend, m_brigade);
    EXPECT_FALSE(army.IsDestinationHostile());
    army.AddMovementProgress(Path({kMidfield, kSandreach}), true);
    EXPECT_FALSE(army.IsDestinationHostile());
    // The route was set while the land was still friendly. The answer follows the present holder
    // and the war, not the state at the time of the order.
    SetHolders(kSandreach, kFra, kFra);
    DeclareWar(kGer, kFra);
    EXPECT_TRUE(army.IsDestinationHostile());
}

} // namespace

namespace {

TEST_F(UnitMovementTest, APathLengthIsZeroWithoutAPath)
{
    CArmy army;
    PlaceUnit(army, kRiverbend, m_brigade);
    EXPECT_GT(army.GetPathLength(Province(kRiverbend), Province(kSandreach)), CFixedPoint());
    // Zero stands both for a unit that is already there and for a place it has no way to, so a
    // caller cannot tell the two apart by length.
    EXPECT_EQ(army.GetPathLength(Province(kRiverbend), Province(kRiverbend)), CFixedPoint());
    EXPECT_EQ(army.GetPathLength(Province(kRiverbend), Province(kOpenSea)), CFixedPoint()) << "no way for an army";
}

} // namespace

namespace {

TEST_F(UnitMovementTest, AnArmyReachesWhatItsOwnerAreasJoinUnlessTheEnemyHoldsIt)
{
    CArmy army;
    PlaceUnit(army, kRiverbend, MakeSubUnitType({{kStatDefaultOrganisation, 30}}));
    EXPECT_FALSE(army.CanReach(Province(kLakeland), false, false)) << "no owner areas yet";
    // One area joins the three provinces, which makes kSandreach reachable although it is not the
    // army's own province.
    MakeArea({kRiverbend, kMidfield, kSandreach});
    EXPECT_TRUE(army.CanReach(Province(kSandreach), false, false));
    EXPECT_TRUE(army.CanReach(Province(kRiverbend), false, false)) << "where it stands";
    SetHolders(kMidfield, kFra, kFra);
    DeclareWar(kGer, kFra);
    army.SetSupplies(CFixedPoint(1));
    EXPECT_TRUE(army.CanReach(Province(kMidfield), false, false));
    // Only the last argument differs from the call before: with it set, a province held by the
    // enemy no longer counts as reachable.
    EXPECT_FALSE(army.CanReach(Province(kMidfield), false, true));
    army.SetRetreating(true);
    EXPECT_FALSE(army.CanReach(Province(kSandreach), false, false));
}

} // namespace
