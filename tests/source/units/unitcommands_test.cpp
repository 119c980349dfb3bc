#include "source/units/unitcommands.h"

#include <gtest/gtest.h>

#include <string>

#include "morvanelib/tokens/keywordids.h"
#include "source/app/messagehandler.h"
#include "source/game/idcounters.h"
#include "source/game/player.h"
#include "source/units/order.h"
#include "source/units/unit.h"
#include "tests/source/common/tokentext.h"
#include "tests/source/units/orderworld.h"

namespace {

constexpr CCommandSender kHost{1, true};
constexpr CCommandSender kClient{2, false};

// German units in the test world, whose land forms one owner area.
class UnitCommandsTest : public COrderWorldTest
{
protected:
    void SetUp() override
    {
        COrderWorldTest::SetUp();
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

    CSubUnitDefinition m_brigade =
        MakeSubUnitType({{kStatDefaultOrganisation, 30}, {kStatMaximumSpeed, 1}, {kStatBuildCostManpower, 4}});
};

TEST_F(UnitCommandsTest, AMoveGivesAPathAnIdleOrderAndFreeDatesOrAppendsALeg)
{
    CArmy& army = Division(kRiverbend, m_brigade);
    army.SetOrder(CreateOrderByType(&army, kKeywordMoveOrder, &Province(kMidfield)));
    army.SetDatePair(CKovDate(1936, 4, 1), CKovDate(1936, 4, 2));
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
    EXPECT_GT(army.GetPath().GetSize(), legs) << "searched from the route's end and appended";
    EXPECT_EQ(army.GetPath().GetTailData(), kMidfield);
}

TEST_F(UnitCommandsTest, AMoveNamingNoUnitOrNoProvinceOfTheMapIsRefused)
{
    CArmy& army = Division(kRiverbend, m_brigade);
    EXPECT_FALSE(CMoveCommand(army, 0, true, false, false).IsValid());
    EXPECT_FALSE(CMoveCommand(army, kProvinceCount, true, false, false).IsValid());
    EXPECT_FALSE(CMoveCommand(army, -3, true, false, false).IsValid());
    EXPECT_TRUE(CMoveCommand(army, kRiverbend, true, false, false).IsValid()) << "where it stands";
    CMoveCommand stale(army, kSandreach, true, false, false);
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
    GetCurrentGameState().SetController(Tag(kGer), CGameState::kAIController);
    EXPECT_TRUE(move.IsAllowedFrom(kHost));
    EXPECT_FALSE(move.IsAllowedFrom(kClient));
    EXPECT_FALSE(disband.IsAllowedFrom(kClient));

    CPlayer player("Bert", kClient.machineId);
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
    ASSERT_NE(avoid, std::string::npos);
    EXPECT_LT(unit, province);
    EXPECT_LT(province, location);
    EXPECT_LT(location, clear);
    EXPECT_LT(clear, avoid);
    EXPECT_EQ(text.find("safe="), std::string::npos) << "unset flags are not written";
    CMoveCommand copy;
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
    army.RecordFailedMove(kSandreach, CKovDate(1936, 3, 1, 23));
    EXPECT_FALSE(army.CanReach(Province(kMidfield), false, false)) << "same owner area";
    EXPECT_TRUE(army.CanReach(Province(kRiverbend), false, false)) << "where it stands";
    Advance(24);
    EXPECT_FALSE(army.CanReach(Province(kMidfield), false, false)) << "one day on";
    Advance(12);
    EXPECT_TRUE(army.CanReach(Province(kMidfield), false, false)) << "two calendar days on";
}

TEST_F(UnitCommandsTest, DisbandingReturnsTheMenByStrengthAndTellsTheOwnersPlayer)
{
    struct Case
    {
        float strength;
        float manpower;
    };
    for (const Case& test : {Case{3, 4}, Case{1.5f, 2}}) {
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
    const int shown = CMessageHandler::GetInstance().GetShownMessageCount();
    CDisbandCommand(Division(kRiverbend, m_brigade)).Execute();
    EXPECT_EQ(CMessageHandler::GetInstance().GetShownMessageCount(), shown + 1);
    EXPECT_EQ(CMessageHandler::GetInstance().GetLastMessageType(), CString("DISBAND"));
}

} // namespace
