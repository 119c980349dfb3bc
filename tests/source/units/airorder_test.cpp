/*
 * Checks the rules that air missions share whatever their kind: when a group is fit to fly, when
 * it turns home, when the mission ends and what a save keeps of it. The tests build a group
 * through the fixture of airorderworld.h, give it a mission and change the state step by step, so
 * an expectation often rests on the calls before it. Orders made directly by CreateOrderByType are
 * held in a unique_ptr here, while those made by Mission are handed to the group.
 */
#include "source/units/airorder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "morvanelib/core/exception.h"
#include "morvanelib/tokens/keywordids.h"
#include "source/game/idcounters.h"
#include "source/map/province.h"
#include "source/units/subunit.h"
#include "source/units/unitcommands.h"
#include "source/units/unitbase.h"
#include "tests/source/common/tokentext.h"
#include "tests/source/units/airorderworld.h"

namespace {

class AirOrderTest : public CAirOrderWorldTest
{
protected:
    // The first hour of the day at which the province has night.
    CKovDate NightHour(int province)
    {
        // The walk is bounded to 24 hours, so a province without a night within the day fails the
        // expectation below instead of looping for ever.
        CKovDate date = kNow;
        for (int hour = 0; hour < 24 && !Province(province).IsNightAt(date); ++hour)
            date.AddHours(1);
        EXPECT_TRUE(Province(province).IsNightAt(date));
        return date;
    }
};

const int kAirKinds[] = {kKeywordStrategicBomb,    kKeywordLogisticalStrike, kKeywordRunwayCratering,
                         kKeywordInstallationStrike, kKeywordPortStrike,     kKeywordInterdiction,
                         kKeywordGroundAttack,     kKeywordNavalStrike,      kKeywordAirConvoyRaid,
                         kKeywordAirIntercept,     kKeywordAirSuperiority,   kKeywordCarrierProtection};

TEST_F(AirOrderTest, ReadinessTakesTheLimitsOfTheStance)
{
    SetMilitaryDefines({{39, "0.9"}, {40, "0.5"}, {41, "0.1"}, {42, "0.9"}, {43, "0.5"}, {44, "0.1"}});
    CAir& group = Group(kGer, kWestmark);
    CAirOrder& order = Mission(group, kKeywordAirSuperiority, kWestmark, {});
    CSubUnit& wing = *group.GetSubUnitList().GetHeadData();
    // The type has strength 100 and organisation 50, so the wing stands at half strength.
    // Organisation then decides the defensive cases, 25 / 50 = 0.5 passing and 24.9 / 50 = 0.498
    // failing, and the passive ones, 5 / 50 = 0.1 passing and 0.098 failing. The aggressive case
    // fails even at full organisation, because half strength is below 0.9.
    wing.SetStrength(CFixedPoint(50));
    const struct
    {
        int stance;
        float organisation;
        bool ready;
    } cases[] = {
        {kStanceDefensive, 50, true},  {kStanceDefensive, 25, true}, {kStanceDefensive, 24.9f, false},
        {kStanceAggressive, 50, false}, {kStancePassive, 5, true},    {kStancePassive, 4.9f, false},
    };
    for (const auto& c : cases) {
        order.SetStance(c.stance);
        wing.SetOrganisation(CFixedPoint(c.organisation));
        EXPECT_EQ(order.IsReady(), c.ready) << c.stance << " " << c.organisation;
        EXPECT_EQ(order.CanFlyNow(), c.ready);
    }
    // Stance and organisation go back to the first case, which was ready, so only the later start
    // can turn the answer.
    order.SetStance(kStanceDefensive);
    wing.SetOrganisation(CFixedPoint(50));
    order.SetStartDate(CKovDate(1936, 3, 1, 13));
    EXPECT_FALSE(order.IsReady()) << "before its start";
}

TEST_F(AirOrderTest, AtAForbiddenHourAGroupAwayTurnsHomeAndAGroupMovingAtItsBaseHalts)
{
    // At a night hour of Highcrag the time setting 0 refuses the flight, while setting 1, tried
    // last, lets the same group through.
    GetCurrentGameState().SetDate(NightHour(kHighcrag));
    CAir& away = Group(kGer, kHighcrag);
    // The group keeps standing in Highcrag and only its base moves to Westmark, which is what
    // makes it away and gives the refusal somewhere to send it.
    away.SetBase(Province(kWestmark).GetAirBase());
    CAirOrder& awayOrder = Mission(away, kKeywordAirSuperiority, kHighcrag, {});
    awayOrder.SetTime(0);
    EXPECT_FALSE(awayOrder.CheckFlyingHours(Province(kHighcrag)));
    EXPECT_TRUE(awayOrder.IsReturningToBase());
    ASSERT_TRUE(away.IsMoving());
    EXPECT_EQ(away.GetPath().GetTailData(), kWestmark);

    CAir& home = Group(kGer, kHighcrag);
    CAirOrder& homeOrder = Mission(home, kKeywordAirSuperiority, kHighcrag, {});
    homeOrder.SetTime(0);
    // With a path ahead the group counts as moving although it still stands at its base. The
    // refusal must drop that path, and since there is no flight home to begin, the returning flag
    // stays off.
    CList<int> path;
    path.AddTail(kNorthcape);
    home.AddMovementProgress(path, true);
    EXPECT_FALSE(homeOrder.CheckFlyingHours(Province(kHighcrag)));
    EXPECT_FALSE(home.IsMoving());
    EXPECT_FALSE(homeOrder.IsReturningToBase());

    homeOrder.SetTime(1);
    EXPECT_TRUE(homeOrder.CheckFlyingHours(Province(kHighcrag)));
}

TEST_F(AirOrderTest, EveryKindRoundTripsWithItsTargetsAndWings)
{
    CAir& group = Group(kGer, kWestmark, 3);
    for (int type : kAirKinds) {
        const std::unique_ptr<COrder> order(CreateOrderByType(&group, type, &Province(kOpenSea)));
        auto& mission = dynamic_cast<CAirOrder&>(*order);
        mission.SetCurrentTarget(&Province(kMidfield));
        // The home province is never picked.
        for (int target : {kMidfield, kOpenSea, kSandreach})
            mission.SetTarget(&Province(target), true);
        // The open sea is the home of this mission, so its pick adds nothing and the provinces
        // written are 9 and 10, Midfield and Sandreach, in the order picked. The three fighters
        // are the wings of the group.
        const std::string text = WriteToText(*order);
        EXPECT_NE(text.find("priority=0\nstop=-1.000\nreturn_to_base=no\npriority=0\n"
                            "provinces=9\nprovinces=10\nfighter=3.000\nbomber=0.000\nscout=0.000\n"
                            "current_target=9\n"),
                  std::string::npos)
            << text;
        // The reading order belongs to a group without wings, so the three fighters found
        // afterwards can only come from the text.
        CAir empty;
        const std::unique_ptr<COrder> copy(CreateOrderByType(&empty, type, nullptr));
        // The written text is the body of the block alone; the brace that ends it is added for the
        // reader.
        ReadFromText(*copy, text + "}");
        EXPECT_EQ(WriteToText(*copy), text) << type;
        EXPECT_EQ(dynamic_cast<CAirOrder&>(*copy).GetRequestedWings()[Type("fighter").GetIndex()], 3);
    }
}

TEST_F(AirOrderTest, ASavedTargetOffTheMapRefusesTheSave)
{
    CAir& group = Group(kGer, kWestmark);
    // Each key is tried alone, so that a check on one of them cannot hide a lack of it on the
    // other.
    for (const char* key : {"provinces", "current_target"}) {
        const std::unique_ptr<COrder> order(CreateOrderByType(&group, kKeywordStrategicBomb, nullptr));
        EXPECT_THROW(ReadFromText(*order, std::string(key) + "=15 }"), CFileException) << key;
    }
}

TEST_F(AirOrderTest, MissingWingsAreTheWingsGivenLessThoseLeft)
{
    CAir& group = Group(kGer, kWestmark, 3);
    CAirOrder& order = Mission(group, kKeywordAirSuperiority, kWestmark, {});
    // The mission was given with three fighters; with two left the answer is 3 - 2 = 1. Removing a
    // wing only detaches it, so the test has to delete it.
    CSubUnit* lost = group.GetSubUnitList().GetHeadData();
    group.RemoveSubUnit(lost);
    delete lost;
    EXPECT_EQ(order.GetMissingWings()[Type("fighter").GetIndex()], 1);
    EXPECT_EQ(order.GetMissingWings()[Type("bomber").GetIndex()], 0);
}

TEST_F(AirOrderTest, AMissionWithoutABaseEndsAndOneAtItsBaseEndsAfterItsEndDate)
{
    CAir& group = Group(kGer, kWestmark);
    CAirOrder& order = Mission(group, kKeywordAirSuperiority, kWestmark, {});
    order.SetEndDate(CKovDate(1936, 3, 1, 12));
    order.ReturnToBase();
    EXPECT_TRUE(order.HourlyUpdate());
    EXPECT_FALSE(order.IsReturningToBase());
    Advance(1);
    // The update before cleared the return, so it is ordered again. One hour later the same pair
    // of calls gives false, which ends the mission.
    order.ReturnToBase();
    EXPECT_FALSE(order.HourlyUpdate());
    group.SetBase(nullptr);
    EXPECT_FALSE(order.HourlyUpdate());
}

TEST_F(AirOrderTest, TheSetOrderCommandHandsItsObjectivesToTheMission)
{
    // Midfield has to be French before the command runs, as objectives in German hands are
    // dropped.
    SetHolders(kMidfield, kFra, kFra);
    CAir& group = Group(kGer, kWestmark);
    RegisterUnitIdentity(group);
    CSetOrderCommand command(group, kKeywordStrategicBomb, kMidfield, CKovDate(), CKovDate(), CID());
    command.SetEndDate(CKovDate(1936, 12, 31));
    for (int objective : {kMidfield, kWestmark, kMidfield})
        command.AddObjective(objective);
    command.Execute();
    const auto* mission = dynamic_cast<const CAirOrder*>(group.GetOrder());
    ASSERT_NE(mission, nullptr);
    ASSERT_EQ(mission->GetTargetProvinces().size(), 1u) << "a German province is no target; Midfield once";
    EXPECT_EQ(mission->GetTargetProvinces()[0], &Province(kMidfield));
    EXPECT_EQ(mission->GetCurrentTarget(), &Province(kMidfield));
    EXPECT_EQ(group.GetPath().GetTailData(), kMidfield);
}

} // namespace
