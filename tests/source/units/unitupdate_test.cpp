/*
 * Checks what a unit does in its hourly and daily updates: orders end, digging in and the attack
 * timer run, attrition and hopeless positions destroy units, and fleets leave ports closed to
 * them. A unit that is lost is only queued at first; the game deletes it in a later step. The
 * tests on plain armies call the updates directly, while the second fixture adds an offline
 * session, because a fleet's update sends commands that take effect only when the session is
 * updated. Many units here live on the stack, and battles, bases or leaders tied to them need care
 * before the test ends.
 */
#include "source/units/unitupdate.h"

#include <gtest/gtest.h>

#include "morvanelib/core/random.h"
#include "morvanelib/net/commandregistry.h"
#include "morvanelib/net/session.h"
#include "morvanelib/tokens/keywordregistry.h"
#include "morvanelib/tokens/keywordids.h"
#include "source/combat/combatkinds.h"
#include "source/app/kovidler.h"
#include "source/economy/technologystatus.h"
#include "source/game/commandtable.h"
#include "source/game/idcounters.h"
#include "source/units/leader.h"
#include "source/units/order.h"
#include "source/units/subunit.h"
#include "source/units/unit.h"
#include "source/units/unitbase.h"
#include "tests/morvanelib/net/offlinesession.h"
#include "tests/source/units/orderworld.h"

namespace {

class UnitUpdateTest : public COrderWorldTest
{
protected:
    void PlaceArmy(CArmy& army, int country, int province)
    {
        // The owner comes first, then the brigade, then the location, so the army enters the
        // province as a complete unit of its country.
        army.SetOwner(Tag(country));
        AddSubUnitOf(army, m_brigade);
        army.SetLocation(&Province(province));
    }

    static CList<int> Path(int id)
    {
        CList<int> path;
        path.AddTail(id);
        return path;
    }

    // A speed of 1 lets the armies move; the tests use one definition for all their brigades.
    CSubUnitDefinition m_brigade = MakeSubUnitType({{kStatMaximumSpeed, 1}});
};

TEST_F(UnitUpdateTest, AFinishedOrderGivesTheNullOrderAndDefaultDatesThatHour)
{
    CArmy army;
    PlaceArmy(army, kGer, kRiverbend);
    CKovDate start = kNow;
    start.AddHours(-5);
    // The order sends the army to the province it already stands in and began five hours ago, so
    // the next hourly update finds it finished.
    Give(army, kKeywordMoveOrder, &Province(kRiverbend), start);
    army.HourlyUpdate();
    EXPECT_EQ(army.GetOrderType(), kKeywordNone);
    EXPECT_EQ(army.GetStartDate(), CKovDate());
    EXPECT_EQ(army.GetEndDate(), CKovDate());
}

TEST_F(UnitUpdateTest, DigInGrowsByADayAtWarUpToTheCapAndDropsWhenMovingOrAtPeace)
{
    // The define's 2 and the technology's 0.5 add up to a cap of 2.5.
    SetMilitaryDefines({{34, "2"}});
    Country(kGer).GetTechnologyStatus().SetValue(kTechDigInCap, CFixedPoint(0.5f));
    CArmy army;
    PlaceArmy(army, kGer, kRiverbend);
    // This day comes before the war, so digging in must not start yet.
    army.DailyUpdate();
    EXPECT_EQ(army.GetDigIn(), CFixedPoint()) << "at peace";

    SetHolders(kSandreach, kFra, kFra);
    DeclareWar(kGer, kFra);
    // The war list is rebuilt after the declaration, before the daily updates that have to find
    // the country at war.
    Country(kGer).RebuildWarList();
    // Growth stops only once the cap is passed: 1, then 2, still below 2.5, then 3. The last two
    // days add nothing.
    for (int day = 0; day < 5; ++day)
        army.DailyUpdate();
    EXPECT_EQ(army.GetDigIn(), CFixedPoint(3)) << "whole steps, up to one above a cap of 2.5";

    army.HourlyUpdate();
    EXPECT_EQ(army.GetDigIn(), CFixedPoint(3)) << "idle at war keeps it";
    // A path is enough to lose the whole 3 in one hour, even though the army has not left the
    // province.
    army.AddMovementProgress(Path(kMidfield), true);
    army.HourlyUpdate();
    EXPECT_EQ(army.GetDigIn(), CFixedPoint());
}

TEST_F(UnitUpdateTest, TheAttackTimerStaysAtOneHourDuringAnAttackAndRunsOutOtherwise)
{
    // The first value is where the timer starts, 12, and the second the level it stays at while
    // the attack lasts, 1.
    SetMilitaryDefines({{32, "12"}, {33, "1"}});
    CArmy army;
    PlaceArmy(army, kGer, kRiverbend);
    army.AddMovementProgress(Path(kMidfield), true);
    // An attack needs the path, some progress on it and a battle. Setting the progress back to 0
    // further down ends it although the battle is still there.
    army.SetMovementProgress(CFixedPoint(0.1f));
    CLandCombat battle;
    army.AddCombat(&battle);
    army.HourlyUpdate();
    EXPECT_EQ(army.GetAttackDelay(), CFixedPoint(11.75f)) << "started at 12, then a quarter hour";
    // From 11.75 it takes 43 quarter hours to reach 1, so 60 hours also show that the timer stays
    // there.
    for (int hour = 0; hour < 60; ++hour)
        army.HourlyUpdate();
    EXPECT_EQ(army.GetAttackDelay(), CFixedPoint(1));

    army.SetMovementProgress(CFixedPoint());
    // One hour clears the timer completely; another quarter hour off would have left 0.75.
    army.HourlyUpdate();
    EXPECT_EQ(army.GetAttackDelay(), CFixedPoint()) << "no attack under way";
    // The battle is declared after the army and so destroyed before it; the army must let go of it
    // first.
    army.RemoveCombat(&battle);
}

TEST_F(UnitUpdateTest, ExperienceFromABasisOfNoneDrawsNothing)
{
    CArmy army;
    PlaceArmy(army, kGer, kRiverbend);
    // The generator is shared by the whole game, so a needless draw would shift all the numbers
    // drawn after it. The count is therefore checked, not just the result.
    const int draws = GetGlobalRandomCount();
    army.CombatHourly(CFixedPoint());
    EXPECT_EQ(GetGlobalRandomCount(), draws);
    EXPECT_EQ(army.GetAverageExperience(), CFixedPoint());

    SetMilitaryDefines({{18, "1"}, {21, "1"}});
    // A third of the capped 12 is 4. With a draw from 1 to 6 that gives 5 to 10 hundredths, the
    // bounds of 0.05 and 0.1 below.
    army.CombatHourly(CFixedPoint(30));
    EXPECT_EQ(GetGlobalRandomCount(), draws + 1);
    EXPECT_GE(army.GetAverageExperience(), CFixedPoint(0.05f)) << "basis capped at 12: 4 plus 1 to 6, a hundredth";
    EXPECT_LE(army.GetAverageExperience(), CFixedPoint(0.1f));
}

TEST_F(UnitUpdateTest, ARetreatingArmyCaughtBetweenEnemyArmiesIsLostUnlessOutOfSupply)
{
    DeclareWar(kGer, kFra);
    // One enemy stands on the way out and one in the army's own province; the army is caught
    // between them.
    CArmy enemyAhead;
    PlaceArmy(enemyAhead, kFra, kMidfield);
    CArmy enemyHere;
    PlaceArmy(enemyHere, kFra, kRiverbend);
    CArmy army;
    PlaceArmy(army, kGer, kRiverbend);
    army.AddMovementProgress(Path(kMidfield), true);
    army.SetRetreating(true);
    army.SetSupplies(CFixedPoint());
    army.HourlyUpdate();
    EXPECT_FALSE(GetCurrentGameState().IsQueuedForDeletion(army)) << "supplies 0 start no attack";

    // The first hour may have changed path and retreat, so both are set again; the supplies are
    // then the one difference between the two cases.
    army.SetSupplies(CFixedPoint(1));
    army.AddMovementProgress(Path(kMidfield), true);
    army.SetRetreating(true);
    army.HourlyUpdate();
    EXPECT_TRUE(GetCurrentGameState().IsQueuedForDeletion(army));
    EXPECT_TRUE(army.HasEnemyArmyIn(Province(kMidfield)));
    enemyAhead.SetRetreating(true);
    EXPECT_FALSE(army.HasEnemyArmyIn(Province(kMidfield))) << "a retreating army does not count";
}

TEST_F(UnitUpdateTest, AttritionThatDestroysTheLastBrigadeFreesTheLeader)
{
    CArmy army;
    army.SetOwner(Tag(kIta));
    // The land is foreign to Italy, so attrition applies, and 0.02 out of 100 is so little that a
    // single round destroys the brigade.
    AddSubUnitOf(army, MakeSubUnitType({{kStatMaxStrength, 100}})).SetStrength(CFixedPoint(0.02f));
    army.SetLocation(&Province(kRiverbend));
    CLeader leader;
    army.SetLeader(&leader);
    ASSERT_TRUE(army.HasLeader());
    EXPECT_GT(army.ApplyAttrition(), CFixedPoint());
    EXPECT_EQ(army.GetSubUnitCount(), 0);
    EXPECT_FALSE(army.HasLeader());
    // Both ends of the link must be cleared, or the leader would still point to a unit that is
    // about to be deleted.
    EXPECT_EQ(leader.GetUnit(), nullptr);
    EXPECT_TRUE(GetCurrentGameState().IsQueuedForDeletion(army));
}

TEST_F(UnitUpdateTest, OwnLandBehindTheFrontWearsNobodyDown)
{
    CArmy army;
    PlaceArmy(army, kGer, kRiverbend);
    EXPECT_EQ(army.ApplyAttrition(), CFixedPoint());
    CLandCombat battle;
    army.AddCombat(&battle);
    // As an Italian army it would suffer attrition here, as the test above shows, so the 0 can
    // only come from the battle.
    army.SetOwner(Tag(kIta));
    EXPECT_EQ(army.ApplyAttrition(), CFixedPoint()) << "none in battle";
    army.RemoveCombat(&battle);
}

TEST_F(UnitUpdateTest, ARebelRemnantOutOfBattleIsQueuedForDeletion)
{
    CArmy rebels;
    rebels.SetOwner(Tag(kReb));
    AddSubUnitOf(rebels, m_brigade).SetStrength(CFixedPoint(0.05f));
    rebels.SetLocation(&Province(kRiverbend));
    // A German army with the same small strength; its survival shows that weakness alone does not
    // remove a unit.
    CArmy weak;
    weak.SetOwner(Tag(kGer));
    AddSubUnitOf(weak, m_brigade).SetStrength(CFixedPoint(0.05f));
    // Elsewhere, or the two would meet in battle.
    weak.SetLocation(&Province(kMidfield));
    rebels.HourlyUpdate();
    weak.HourlyUpdate();
    EXPECT_TRUE(GetCurrentGameState().IsQueuedForDeletion(rebels));
    EXPECT_FALSE(GetCurrentGameState().IsQueuedForDeletion(weak));
}

TEST_F(UnitUpdateTest, AFleetDropsTheCargoItCannotCarry)
{
    CNavy fleet;
    fleet.SetOwner(Tag(kGer));
    AddSubUnitOf(fleet, MakeSubUnitType({{kStatTransportCapability, 2}}, "test_ship"));
    fleet.SetLocation(&Province(kOpenSea));
    CArmy army;
    army.SetOwner(Tag(kGer));
    const CSubUnitDefinition heavy = MakeSubUnitType({{kStatTransportWeight, 1}});
    // Three brigades of weight 1 against a capacity of 2: one has to go, and the army lives on
    // with the other two.
    for (int brigade = 0; brigade < 3; ++brigade)
        AddSubUnitOf(army, heavy);
    army.SetLocation(&Province(kOpenSea));
    fleet.LoadUnit(army);
    fleet.DropExcessCargo();
    EXPECT_EQ(army.GetSubUnitCount(), 2);
    EXPECT_FALSE(GetCurrentGameState().IsQueuedForDeletion(army));
}

TEST_F(UnitUpdateTest, TheGameDeletesQueuedUnitsOnceAfterTheTick)
{
    // Created with new because DeleteQueuedUnits deletes it. The tests with units on the stack
    // look at the queue only and do not call that function.
    auto* army = new CArmy();
    PlaceArmy(*army, kGer, kRiverbend);
    Country(kGer).AddUnit(army);
    GetCurrentGameState().QueueUnitForDeletion(*army);
    // Queued twice on purpose: the unit must still be deleted just once. Until then it stays in
    // its province, as the next line checks.
    GetCurrentGameState().QueueUnitForDeletion(*army);
    EXPECT_EQ(Province(kRiverbend).GetUnits().GetSize(), 1);
    GetCurrentGameState().DeleteQueuedUnits();
    EXPECT_EQ(Province(kRiverbend).GetUnits().GetSize(), 0);
    EXPECT_TRUE(Country(kGer).GetUnits().IsEmpty());
}

TEST_F(UnitUpdateTest, TheCountrysUnitsMoveInListOrder)
{
    auto* first = new CArmy();
    PlaceArmy(*first, kGer, kRiverbend);
    Country(kGer).AddUnit(first);
    auto* second = new CArmy();
    PlaceArmy(*second, kGer, kRiverbend);
    Country(kGer).AddUnit(second);
    first->AddMovementProgress(Path(kMidfield), true);
    // More than enough progress to finish the step to Midfield within one update. The second army
    // has no path and must stay where it is.
    first->SetMovementProgress(CFixedPoint(100));
    RunHourlyUnitUpdates(Country(kGer).GetUnits());
    EXPECT_EQ(first->GetLocation(), kMidfield);
    EXPECT_EQ(second->GetLocation(), kRiverbend);
    // Both armies were created with new and are deleted through the queue, which also takes them
    // out of the country and the province.
    GetCurrentGameState().QueueUnitForDeletion(*first);
    GetCurrentGameState().QueueUnitForDeletion(*second);
    GetCurrentGameState().DeleteQueuedUnits();
}

} // namespace

namespace {

// An offline game, which hosts itself, runs the fleets' commands.
class FleetUpdateTest : public UnitUpdateTest
{
protected:
    void SetUp() override
    {
        // The keywords are set up before the commands, and the idler gets its session before it
        // becomes the current one, so it is complete when the game first asks for it.
        UnitUpdateTest::SetUp();
        InitKeywordTree();
        RegisterAllCommands();
        m_idler.SetSession(&m_session);
        SetCurrentIdler(&m_idler);
    }

    void TearDown() override
    {
        // The idler is a member of the fixture, so the global pointer to it is cleared before
        // anything else is taken down.
        SetCurrentIdler(nullptr);
        DestroyCommandRegistry();
        UnitUpdateTest::TearDown();
    }

    // A fleet of Germany in Isle's port, which has a naval base.
    void DockFleet(CNavy& fleet, float organisation)
    {
        // The port needs its naval base before the fleet arrives. An organisation of 0 stands for
        // a fleet too damaged to put to sea.
        Province(kIsle).SetBuildingLevel(Building("naval_base"), CFixedPoint(1), false);
        fleet.SetOwner(Tag(kGer));
        AddSubUnitOf(fleet, MakeSubUnitType({{kStatDefaultOrganisation, organisation}}, "test_ship"));
        fleet.SetLocation(&Province(kIsle));
        RegisterUnitIdentity(fleet);
    }

    // Declared before the idler and so destroyed after it; the idler holds a pointer to this
    // session.
    CSession m_session{OfflineSessionParameters("SESSION")};
    CKovIdler m_idler;
};

TEST_F(FleetUpdateTest, AFleetInAPortItMayNoLongerUsePutsToSeaOrIsLost)
{
    CNavy sound;
    DockFleet(sound, 30);
    EXPECT_TRUE(sound.MayStayIn(&Province(kIsle)));
    // The port becomes French and then hostile, so a fleet that was allowed to lie there a moment
    // ago no longer is.
    SetHolders(kIsle, kFra, kFra);
    DeclareWar(kGer, kFra);
    EXPECT_FALSE(sound.MayStayIn(&Province(kIsle)));
    sound.HourlyUpdate();
    EXPECT_FALSE(sound.IsMoving()) << "sent out by a command";
    // Only here is the command carried out; until then the fleet has no path.
    m_session.Update();
    ASSERT_TRUE(sound.IsMoving());
    EXPECT_EQ(sound.GetPath().GetHeadData(), kOpenSea);
    EXPECT_FALSE(GetCurrentGameState().IsQueuedForDeletion(sound));

    CNavy damaged;
    DockFleet(damaged, 0);
    // No command is needed for this one: the hourly update itself queues the fleet for deletion.
    damaged.HourlyUpdate();
    EXPECT_FALSE(damaged.IsMoving());
    EXPECT_TRUE(GetCurrentGameState().IsQueuedForDeletion(damaged));
}

TEST_F(FleetUpdateTest, TheHoursAtSeaCountDownAndEndInPort)
{
    CNavy fleet;
    DockFleet(fleet, 30);
    fleet.SetLocation(&Province(kOpenSea));
    fleet.SetAtSea(2);
    fleet.HourlyUpdate();
    EXPECT_EQ(fleet.GetAtSea(), 1);
    // Entering the port ends the count at once, without another hourly update, although an hour
    // was still left.
    fleet.SetLocation(&Province(kIsle));
    EXPECT_EQ(fleet.GetAtSea(), 0);
}

// The computer's empty fleet at sea is disbanded by a command from the
// hosting machine; one in port stays.
TEST_F(FleetUpdateTest, AFleetWithoutShipsAtSeaIsDisbanded)
{
    // Created with new because the country holds it and the disbanding deletes it.
    auto* fleet = new CNavy();
    fleet->SetOwner(Tag(kGer));
    fleet->SetLocation(&Province(kOpenSea));
    Country(kGer).AddUnit(fleet);
    RegisterUnitIdentity(*fleet);
    // Gives the country to the computer, since the update disbands an empty fleet only for such a
    // country.
    GetCurrentGameState().SetController(Tag(kGer), CGameState::kAIController);
    fleet->SetLocation(&Province(kIsle));
    fleet->HourlyUpdate();
    m_session.Update();
    ASSERT_EQ(Country(kGer).GetUnits().GetSize(), 1) << "in port";
    fleet->SetLocation(&Province(kOpenSea));
    fleet->HourlyUpdate();
    m_session.Update();
    EXPECT_EQ(Country(kGer).GetUnits().GetSize(), 0);
}

// Air groups waiting on a carrier sail with its fleet; one flying elsewhere
// or on its way stays.
TEST_F(FleetUpdateTest, IdleAirGroupsOnAFleetsCarrierSailAlong)
{
    CNavy fleet;
    fleet.SetOwner(Tag(kGer));
    CSubUnit& carrier = AddSubUnitOf(fleet, MakeSubUnitType({{kStatCarrierSize, 1}}, "test_ship"));
    fleet.SetLocation(&Province(kOpenSea));
    // The base belongs to the carrier, so the fleet is declared before the groups and outlives
    // them.
    CUnitBase& deck = static_cast<CShip&>(carrier).GetCarrierBase();
    CAir waiting;
    CAir away;
    CAir flying;
    for (CAir* group : {&waiting, &away, &flying}) {
        group->SetOwner(Tag(kGer));
        group->SetLocation(&Province(kOpenSea));
        group->SetBase(&deck);
    }
    // Away and flying each miss one condition: the first is not in the fleet's province, the
    // second is there but has a path.
    away.SetLocation(&Province(kIsle));
    flying.AddMovementProgress(Path(kNarrows), true);
    fleet.SetLocation(&Province(kNarrows));
    EXPECT_EQ(waiting.GetLocation(), kNarrows);
    EXPECT_EQ(away.GetLocation(), kIsle);
    EXPECT_EQ(flying.GetLocation(), kOpenSea);
    // The groups give up base and province while the carrier still exists, so neither keeps a
    // pointer to a group on the stack.
    for (CAir* group : {&waiting, &away, &flying}) {
        group->SetBase(nullptr);
        group->SetLocation(nullptr);
    }
}

} // namespace
