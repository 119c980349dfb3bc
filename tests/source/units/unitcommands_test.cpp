/*
 * Puts move, set-order and disband commands through validity checks, execution and a text round
 * trip, acting on German units in a test world. A command is built from a live unit; IsValid then
 * judges its ids and values, IsAllowedFrom judges the sending machine, and Execute changes the
 * unit or its country. The fixture supplies registered divisions, so that a command can find its
 * unit again. The tests on remembered failed moves work on the army itself instead, through
 * CanReach, the advancing date and saved blocks.
 */
#include "source/units/unitcommands.h"

#include <gtest/gtest.h>

#include <string>

#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/tokens/keywordids.h"
#include "source/app/messagehandler.h"
#include "source/game/idcounters.h"
#include "source/game/player.h"
#include "source/units/order.h"
#include "source/units/unit.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/source/common/blockbytes.h"
#include "tests/source/common/tokentext.h"
#include "tests/source/units/orderworld.h"

namespace {

// The first value is the machine id, which a player's machine is matched against; the second tells
// the host from a client.
constexpr CCommandSender kHost{1, true};
constexpr CCommandSender kClient{2, false};

// German units in the test world, whose land forms one owner area.
class UnitCommandsTest : public COrderWorldTest
{
protected:
    void SetUp() override
    {
        COrderWorldTest::SetUp();
        // Midfield and Sandreach must share one area, because the failed-move tests record a
        // failure for one and then ask about the other.
        MakeArea({kWestmark, kNorthcape, kHighcrag, kStonepeak, kLakeland, kEastmark, kRiverbend, kMidfield,
                  kSandreach});
    }

    // A registered division of Germany, deleted by its country.
    CArmy& Division(int province, const CSubUnitDefinition& type)
    {
        auto* army = new CArmy();
        army->SetOwner(Tag(kGer));
        AddSubUnitOf(*army, type);
        army->SetLocation(&Province(province));
        Country(kGer).AddUnit(army);
        RegisterUnitIdentity(*army);
        return *army;
    }

    // The manpower cost of 4 is what a full-strength brigade gives back in the disband test.
    CSubUnitDefinition m_brigade =
        MakeSubUnitType({{kStatDefaultOrganisation, 30}, {kStatMaximumSpeed, 1}, {kStatBuildCostManpower, 4}});
};

TEST_F(UnitCommandsTest, AMoveGivesAPathAnIdleOrderAndFreeDatesOrAppendsALeg)
{
    CArmy& army = Division(kRiverbend, m_brigade);
    // The order and the dates are put in place first so that the move has something to clear;
    // otherwise the checks below would pass on an untouched army.
    army.SetOrder(CreateOrderByType(&army, kKeywordMoveOrder, &Province(kMidfield)));
    army.SetDatePair(CKovDate(1936, 4, 1), CKovDate(1936, 4, 2));
    // The three flags are clear, safe and avoid, in that order, as the written keys show. With
    // clear set, the old path, order and dates give way to the new route.
    CMoveCommand move(army, kSandreach, true, false, false);
    ASSERT_TRUE(move.IsValid());
    move.Execute();
    EXPECT_EQ(army.GetPath().GetTailData(), kSandreach);
    EXPECT_EQ(army.GetOrderType(), kKeywordNone);
    EXPECT_EQ(army.GetStartDate(), CKovDate());
    EXPECT_EQ(army.GetEndDate(), CKovDate());

    const int legs = army.GetPath().GetSize();
    CMoveCommand further(army, kMidfield, false, false, false);
    further.Execute();
    // The tail alone proves little, since a fresh search from Riverbend would end in Midfield too.
    // The grown path shows that the first route was kept.
    EXPECT_GT(army.GetPath().GetSize(), legs) << "searched from the route's end and appended";
    EXPECT_EQ(army.GetPath().GetTailData(), kMidfield);
}

TEST_F(UnitCommandsTest, AMoveNamingNoUnitOrNoProvinceOfTheMapIsRefused)
{
    CArmy& army = Division(kRiverbend, m_brigade);
    // Province ids run from 1 to kProvinceCount - 1, so both 0 and kProvinceCount itself are out
    // of range, as are negative ids.
    EXPECT_FALSE(CMoveCommand(army, 0, true, false, false).IsValid());
    EXPECT_FALSE(CMoveCommand(army, kProvinceCount, true, false, false).IsValid());
    EXPECT_FALSE(CMoveCommand(army, -3, true, false, false).IsValid());
    EXPECT_TRUE(CMoveCommand(army, kRiverbend, true, false, false).IsValid()) << "where it stands";
    CMoveCommand stale(army, kSandreach, true, false, false);
    // The command outlives its unit here. It must notice that the unit is gone, so Execute has to
    // return without touching it, and even the host is turned away.
    GetCurrentGameState().DeleteUnit(&army);
    EXPECT_FALSE(stale.IsValid());
    stale.Execute();
    EXPECT_FALSE(stale.IsAllowedFrom(kHost));
}

TEST_F(UnitCommandsTest, OnlyTheMachineLeadingTheUnitsCountryMaySendItsCommands)
{
    CArmy& army = Division(kRiverbend, m_brigade);
    CMoveCommand move(army, kSandreach, true, false, false);
    CDisbandCommand disband(army);
    // A country led by the AI takes its commands from the host, whichever client asks.
    GetCurrentGameState().SetController(Tag(kGer), CGameState::kAIController);
    EXPECT_TRUE(move.IsAllowedFrom(kHost));
    EXPECT_FALSE(move.IsAllowedFrom(kClient));
    EXPECT_FALSE(disband.IsAllowedFrom(kClient));

    CPlayer player("Bert", kClient.machineId);
    // The tag ties the player's machine to Germany. With the controller set to remote, the right
    // to command passes to that machine and the host loses it.
    player.tag = Tag(kGer);
    GetCurrentGameState().AddPlayer(player);
    GetCurrentGameState().SetController(Tag(kGer), CGameState::kRemoteController);
    EXPECT_TRUE(move.IsAllowedFrom(kClient));
    EXPECT_TRUE(disband.IsAllowedFrom(kClient));
    EXPECT_FALSE(move.IsAllowedFrom(kHost));
}

TEST_F(UnitCommandsTest, AMoveWritesItsKeysInOrderAndReadsBack)
{
    CArmy& army = Division(kRiverbend, m_brigade);
    CMoveCommand move(army, kSandreach, true, false, true);
    const std::string text = WriteToText(move);
    const std::string::size_type unit = text.find("unit=");
    const std::string::size_type province = text.find("province=10");
    const std::string::size_type location = text.find("location=8");
    const std::string::size_type clear = text.find("clear=yes");
    const std::string::size_type avoid = text.find("avoid=yes");
    // A missing key gives npos, the largest value, which would fail the comparison with the key
    // after it. Nothing follows avoid, so it needs this check of its own.
    ASSERT_NE(avoid, std::string::npos);
    EXPECT_LT(unit, province);
    EXPECT_LT(province, location);
    EXPECT_LT(location, clear);
    EXPECT_LT(clear, avoid);
    EXPECT_EQ(text.find("safe="), std::string::npos) << "unset flags are not written";
    CMoveCommand copy;
    // The brace closes the block for the reader. Comparing the rewritten text covers all written
    // fields at once, including the location, which came from the army and not from an argument.
    ReadFromText(copy, text + "}");
    EXPECT_EQ(WriteToText(copy), text);
    EXPECT_TRUE(copy.IsValid());
}

// A move that finds no way keeps the army out of that owner area for two
// calendar days.
TEST_F(UnitCommandsTest, AnArmyIsNotSentAgainWithinTwoDaysWhereAMoveFoundNoWay)
{
    CArmy& army = Division(kRiverbend, m_brigade);
    ASSERT_TRUE(army.CanReach(Province(kMidfield), false, false));
    // Recorded at 23:00 on 1 March, so that calendar days and elapsed hours give different
    // answers.
    army.RecordFailedMove(kSandreach, CKovDate(1936, 3, 1, 23));
    EXPECT_FALSE(army.CanReach(Province(kMidfield), false, false)) << "same owner area";
    EXPECT_TRUE(army.CanReach(Province(kRiverbend), false, false)) << "where it stands";
    Advance(24);
    EXPECT_FALSE(army.CanReach(Province(kMidfield), false, false)) << "one day on";
    // From noon on 1 March, 24 and 12 hours lead to midnight on 3 March. That is just 25 hours
    // after the failure, yet two dates later, so the block has ended.
    Advance(12);
    EXPECT_TRUE(army.CanReach(Province(kMidfield), false, false)) << "two calendar days on";
}

// A game loaded within the two days refuses the same move, in text and in
// binary; without a record nothing is written.
TEST_F(UnitCommandsTest, TheFailedMoveAndTheExpelledFlagOutliveASave)
{
    // Both save formats run through the same steps, with a new division in each round.
    for (const bool binary : {false, true}) {
        CArmy& army = Division(kRiverbend, m_brigade);
        EXPECT_EQ(WriteNamedBlock("division", army).find("failed_move"), std::string::npos);
        army.RecordFailedMove(kSandreach, kNow);
        army.SetExpelled(true);
        const std::string written = WriteNamedBlock("division", army, binary);
        // The two sides agree when the key is found in the text save and not found in the binary
        // one.
        EXPECT_EQ(written.find("failed_move") == std::string::npos, binary) << "binary saves carry keyword ids";

        CArmy loaded;
        loaded.SetOwner(Tag(kGer));
        ReadBlockBytes(loaded, written, binary);
        EXPECT_FALSE(loaded.CanReach(Province(kMidfield), false, false)) << binary;
        EXPECT_TRUE(loaded.IsExpelled());
        // The loaded army is written as text in both rounds. Matching the three keys as one string
        // also fixes their order and shows that nothing stands between them.
        EXPECT_NE(WriteNamedBlock("division", loaded).find("expelled=yes\nfailed_move=10\nfailed_move_date=\"1936.3.1.12\""),
                  std::string::npos);
        GetCurrentGameState().DeleteUnit(&army);
    }
}

TEST_F(UnitCommandsTest, AFailedMoveOutsideTheMapIsLoggedAndSkipped)
{
    CLogRecorder log;
    CArmy& army = Division(kRiverbend, m_brigade);
    // The date is valid and only the province is not. The pair must be dropped as a whole, since a
    // date kept without its province could still block moves.
    ReadBlockBytes(army, "division = { failed_move = 999 failed_move_date = \"1936.3.1.12\" }");
    EXPECT_TRUE(army.CanReach(Province(kMidfield), false, false));
    ASSERT_EQ(log.GetLines(LOG_ERROR).size(), 1u);
    EXPECT_NE(log.GetLines(LOG_ERROR).front().find("no province 999 for the failed move"), std::string::npos);
}

// The order's organisation limit: the command's own above 0, else the
// stance's; a stance or time outside 0 to 2 is refused on receipt.
TEST_F(UnitCommandsTest, ASetOrderGivesTheOrderItsDatesStanceAndLimit)
{
    // These three entries are the limits for stances 0, 1 and 2, in that order.
    SetMilitaryDefines({{39, "0.300"}, {40, "0.500"}, {41, "0.700"}});
    struct Case
    {
        int stance;
        float stop;
        float expected;
    };
    // Stance 2 with a stop of 0 falls back to 0.7, just as -1 does for the other stances, while a
    // stop of 0.25 wins over the 0.7 of the same stance.
    for (const Case& test : {Case{1, -1, 0.5f}, Case{2, 0, 0.7f}, Case{0, -1, 0.3f}, Case{2, 0.25f, 0.25f}}) {
        CArmy& army = Division(kRiverbend, m_brigade);
        const CKovDate start(1936, 3, 2);
        CSetOrderCommand command(army, kKeywordMoveOrder, kMidfield, start, CKovDate(1936, 4, 1), CID());
        command.SetStance(test.stance);
        command.SetStop(CFixedPoint(test.stop));
        command.SetTime(1);
        command.SetActivationDate(CKovDate(1936, 3, 3));
        ASSERT_TRUE(command.IsValid());
        command.Execute();
        ASSERT_EQ(army.GetOrderType(), kKeywordMoveOrder);
        const COrder& order = *army.GetOrder();
        EXPECT_EQ(order.GetStop(), CFixedPoint(test.expected)) << test.stance;
        EXPECT_EQ(order.GetStance(), test.stance);
        EXPECT_EQ(order.GetTime(), 1);
        // Two start dates exist side by side: the order takes the activation date, 3 March, while
        // the unit keeps the command's own start, 2 March.
        EXPECT_EQ(order.GetStartDate(), CKovDate(1936, 3, 3));
        EXPECT_EQ(army.GetStartDate(), start);
        EXPECT_EQ(army.GetEndDate(), CKovDate(1936, 4, 1));
        EXPECT_EQ(order.GetTargetProvince(), &Province(kMidfield));
    }
}

// Bad ids and orders the unit cannot take now change nothing.
TEST_F(UnitCommandsTest, ASetOrderNamingNoOrderProvinceOrObjectIsRefused)
{
    CArmy& army = Division(kRiverbend, m_brigade);
    const CKovDate start(1936, 3, 2);
    // Builds a command that is sound apart from the two arguments, with an empty end date and no
    // target object, so that a refusal can be put down to what the caller passed.
    const auto make = [&](int which, int province) {
        return CSetOrderCommand(army, which, province, start, CKovDate(), CID());
    };
    EXPECT_FALSE(make(kKeywordProvince, kMidfield).IsValid()) << "no order kind";
    EXPECT_FALSE(make(kKeywordMoveOrder, 0).IsValid());
    EXPECT_FALSE(make(kKeywordMoveOrder, kProvinceCount).IsValid());
    CSetOrderCommand objective = make(kKeywordMoveOrder, kMidfield);
    // Objectives are checked like the main province: one id beyond the map spoils the command
    // although its target is good.
    objective.AddObjective(kProvinceCount + 4);
    EXPECT_FALSE(objective.IsValid());
    // A target id must belong to an existing object. This one matches none, whereas the army's own
    // id on the next line is accepted.
    EXPECT_FALSE(CSetOrderCommand(army, kKeywordMoveOrder, kMidfield, start, CKovDate(), CID{4714, 99999}).IsValid());
    EXPECT_TRUE(CSetOrderCommand(army, kKeywordMoveOrder, kMidfield, start, CKovDate(), army.GetID()).IsValid());
    // One value of each pair is out of range and the other lies within 0 to 2, so neither check
    // can hide behind the other.
    for (const auto& [stance, time] : {std::pair{3, 2}, {7, 2}, {-1, 2}, {1, 3}, {1, -1}}) {
        CSetOrderCommand outside = make(kKeywordMoveOrder, kMidfield);
        outside.SetStance(stance);
        outside.SetTime(time);
        EXPECT_FALSE(outside.IsValid()) << "stance " << stance << ", time " << time;
    }

    // IsValid lets a province pass that is not next to the unit. Execute finds out, and must do so
    // before it writes anything, or the unit would be left with dates but no order.
    CSetOrderCommand far = make(kKeywordMoveOrder, kHighcrag);
    ASSERT_TRUE(far.IsValid());
    far.Execute();
    EXPECT_EQ(army.GetOrderType(), kKeywordNone) << "not next to the unit";
    EXPECT_EQ(army.GetStartDate(), CKovDate()) << "the dates stay";

    // Handed over to the country just as in Division. It lies in open sea and is given no base,
    // which is what makes the rebase order invalid.
    auto* fleet = new CNavy();
    fleet->SetOwner(Tag(kGer));
    fleet->SetLocation(&Province(kOpenSea));
    Country(kGer).AddUnit(fleet);
    RegisterUnitIdentity(*fleet);
    EXPECT_FALSE(CSetOrderCommand(*fleet, kKeywordRebase, kWestmark, start, CKovDate(), CID()).IsValid())
        << "a fleet without a base";

    CSetOrderCommand command = make(kKeywordMoveOrder, kMidfield);
    GetCurrentGameState().SetController(Tag(kGer), CGameState::kAIController);
    EXPECT_TRUE(command.IsAllowedFrom(kHost));
    EXPECT_FALSE(command.IsAllowedFrom(kClient));
}

TEST_F(UnitCommandsTest, ASetOrderWritesItsKeysInOrderAndReadsBack)
{
    CArmy& army = Division(kRiverbend, m_brigade);
    CSetOrderCommand command(army, kKeywordMoveOrder, kMidfield, CKovDate(1936, 3, 2), CKovDate(), army.GetID());
    command.AddObjective(kSandreach);
    command.AddObjective(kMidfield);
    const std::string fresh = WriteToText(command);
    // A stop that was never set stays out of the text, so the reading side also falls back to the
    // stance.
    EXPECT_EQ(fresh.find("stop="), std::string::npos) << "the stance's limit";
    command.SetStop(CFixedPoint(0.5));
    const std::string text = WriteToText(command);
    std::string::size_type last = 0;
    // Each search starts at the previous hit, so a key out of order is not found. Stance 1 and
    // time 2 are the defaults, as neither is set here, and the objectives keep the order of
    // adding: 10 before 9.
    for (const char* key : {"unit=", "province=9", "which=move_order", "start_date=\"1936.3.2", "death_date=",
                            "target=", "stance=1", "time=2", "activation_date=", "end_date=", "objectives=10",
                            "objectives=9", "stop=0.500"}) {
        const std::string::size_type at = text.find(key, last);
        ASSERT_NE(at, std::string::npos) << key;
        last = at;
    }
    CSetOrderCommand copy;
    ReadFromText(copy, text + "}");
    EXPECT_EQ(WriteToText(copy), text);
    EXPECT_EQ(WriteToText(*copy.Clone(CString())), text);
    EXPECT_TRUE(copy.IsValid());
}

TEST_F(UnitCommandsTest, DisbandingReturnsTheMenByStrengthAndTellsTheOwnersPlayer)
{
    struct Case
    {
        float strength;
        float manpower;
    };
    // The refund is the build cost scaled by strength. Full strength is 3, so 1.5 gives 4 x 1.5 /
    // 3 = 2 and the country goes from 10 to 12.
    for (const Case& test : {Case{3, 4}, Case{1.5f, 2}}) {
        // Set anew in each round, as the refund of the round before would otherwise add up.
        Country(kGer).SetManpower(CFixedPoint(10));
        CArmy& army = Division(kRiverbend, m_brigade);
        army.GetSubUnitList().GetHeadData()->SetStrength(CFixedPoint(test.strength));
        CDisbandCommand disband(army);
        ASSERT_TRUE(disband.IsValid());
        disband.Execute();
        EXPECT_EQ(Country(kGer).GetManpower(), CFixedPoint(10 + test.manpower));
        EXPECT_EQ(Country(kGer).GetUnits().GetSize(), 0);
        EXPECT_FALSE(disband.IsValid()) << "the unit is gone";
    }

    GetCurrentGameState().SetPlayerCountry(Tag(kGer));
    // The handler is one shared instance, so the count is compared with its value just before the
    // command and not with zero.
    const int shown = CMessageHandler::GetInstance().GetShownMessageCount();
    CDisbandCommand(Division(kRiverbend, m_brigade)).Execute();
    EXPECT_EQ(CMessageHandler::GetInstance().GetShownMessageCount(), shown + 1);
    EXPECT_EQ(CMessageHandler::GetInstance().GetLastMessageType(), CString("DISBAND"));
}

} // namespace
