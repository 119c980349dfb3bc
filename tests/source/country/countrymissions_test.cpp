/*
 * Drives a country's mission cycle by hand: a short script goes into the mission database,
 * UpdateMission lets Germany choose from it, and later daily steps show how the mission succeeds,
 * aborts or is cancelled. Between steps the tests change only flags, the date or the player
 * country, so each outcome has one cause. Game state and mission database are shared globals,
 * which is why they are prepared before and cleared after each test. Missions have to be loaded
 * before the first UpdateMission, as the choice is made from what the database holds then.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "source/app/messagehandler.h"
#include "source/config/flags.h"
#include "source/country/country.h"
#include "source/economy/activemission.h"
#include "source/events/missiondatabase.h"
#include "source/game/gamestate.h"
#include "tests/source/common/tokentext.h"
#include "tests/source/game/statisticsrecorder.h"
#include "tests/source/script/scriptworld.h"

namespace
{

class CountryMissionsTest : public CLoggedScriptTest
{
protected:
    void SetUp() override
    {
        CLoggedScriptTest::SetUp();
        GetCurrentGameState().SetDate(CKovDate(1936, 1, 1));
    }

    // The player country and the mission database would outlive the test, so both are cleared
    // before the base fixture shuts down. A leftover player would change which mission messages
    // the next test sees.
    void TearDown() override
    {
        GetCurrentGameState().SetPlayerCountry(CCountryTag());
        DestroyMissionDataBase();
        CLoggedScriptTest::TearDown();
    }

    // Load takes no text or path, so the script has to be written into the game folder's missions
    // directory first.
    void LoadMissions(const std::string& text)
    {
        WriteGameFile("missions/test.txt", text);
        GetMissionDataBase().Load();
    }

    static CCountry& Germany() { return Country(kGer); }
    static std::string Running() { return Germany().GetActiveMission().GetKey().GetCharPtr(); }

    // The date has to move before UpdateMission, which otherwise would see the same day again.
    // Only Germany's own step runs, so nothing else of a game day can disturb the result.
    static void NextDay()
    {
        CKovDate date = GetCurrentGameState().GetDate();
        date.AddHours(24);
        GetCurrentGameState().SetDate(date);
        Germany().UpdateMission();
    }
};

TEST_F(CountryMissionsTest, ASuccessRewardsRecordsAndWaitsADayBeforeTheNextChoice)
{
    LoadMissions("win = { success = { has_country_flag = won } effect = { set_country_flag = rewarded } }\n");
    // With France as the player, Germany's completion is another country's news, hence the OTHER
    // message below.
    GetCurrentGameState().SetPlayerCountry(Tag(kFra));
    const CStatisticsRecorder statistics;
    Germany().UpdateMission();
    EXPECT_EQ(Running(), "win");
    NextDay();
    EXPECT_EQ(Running(), "win") << "a mission has no time limit";
    Germany().GetFlags().SetFlag("won");
    CMessageHandler& messages = CMessageHandler::GetInstance();
    // Counted just before the step that ends the mission, so that earlier messages do not matter.
    const int shown = messages.GetShownMessageCount();
    NextDay();
    EXPECT_FALSE(Germany().GetActiveMission().HasMission()) << "no choice on the day a mission ends";
    EXPECT_EQ(Germany().GetLastMission(), "win");
    EXPECT_TRUE(Germany().GetFlags().HasFlag("rewarded"));
    EXPECT_EQ(messages.GetShownMessageCount(), shown + 1);
    EXPECT_EQ(messages.GetLastMessageType(), "MISSIONDONEOTHER");
    EXPECT_EQ(statistics.GetEvents(), std::vector<std::string>{"mission GER"}) << "one completion, on its day";
    // The flag "won" is still set, so the mission chosen here succeeds again at the next step.
    // That second success is used to see the message Germany's own player gets.
    NextDay();
    EXPECT_EQ(Running(), "win");
    GetCurrentGameState().SetPlayerCountry(Tag(kGer));
    NextDay();
    EXPECT_EQ(messages.GetLastMessageType(), "MISSIONDONEUS");
}

TEST_F(CountryMissionsTest, AnAbortSkipsTheRewardAndIsShownOnlyToItsOwnPlayer)
{
    // Germany can never meet tag = FRA, so the abort is the only way this mission can end.
    LoadMissions("wait = { abort = { has_country_flag = give_up } success = { tag = FRA }"
                 " effect = { set_country_flag = rewarded } }\n");
    const CStatisticsRecorder statistics;
    Germany().UpdateMission();
    Germany().GetFlags().SetFlag("give_up");
    CMessageHandler& messages = CMessageHandler::GetInstance();
    const int shown = messages.GetShownMessageCount();
    NextDay();
    EXPECT_FALSE(Germany().GetActiveMission().HasMission());
    EXPECT_EQ(Germany().GetLastMission(), "wait");
    EXPECT_FALSE(Germany().GetFlags().HasFlag("rewarded"));
    EXPECT_EQ(messages.GetShownMessageCount(), shown) << "other countries' failures post nothing";
    EXPECT_TRUE(statistics.GetEvents().empty()) << "an abort completes nothing";
}

// Five years of 365 days after the cancellation the mission may come back,
// the game saved and loaded in between.
TEST_F(CountryMissionsTest, ACancelledMissionStaysExcludedForFiveYears)
{
    // The factor of 1000 weighs favourite far above fallback, so seeing fallback later means that
    // favourite was excluded. Neither can succeed for Germany, which keeps completions out of the
    // test.
    LoadMissions("favourite = { chance = { modifier = { factor = 1000 always = yes } } success = { tag = FRA } }\n"
                 "fallback = { success = { tag = FRA } }\n");
    Germany().UpdateMission();
    ASSERT_EQ(Running(), "favourite");
    Germany().CancelMission();
    EXPECT_EQ(Germany().GetLastMission(), "favourite");
    // A loaded game excludes it as well.
    const std::string saved = WriteToText(Germany());
    // Reset drops what the country knew, so the exclusion seen below can only have come from the
    // saved text.
    Germany().Reset();
    ReadFromText(Germany(), saved + " }");
    const CKovDate cancelled = GetCurrentGameState().GetDate();
    // The limit is 5 * 365 = 1825 days: day 1824 is the last one checked that still gives
    // fallback, and day 1825 gives favourite again.
    for (int days : {1, 1824, 1825}) {
        CKovDate date = cancelled;
        date.AddHours(days * 24);
        GetCurrentGameState().SetDate(date);
        // The mission chosen in the round before has to go, or no new choice would be made. Clear
        // does this without counting as a cancellation, so the five years still run from the first
        // one.
        Germany().GetActiveMission().Clear();
        Germany().UpdateMission();
        EXPECT_EQ(Running(), days < 1825 ? "fallback" : "favourite") << days;
        EXPECT_EQ(Germany().GetLastMission(), "favourite") << "the daily step never touches the cancellation";
    }
}

// The mission is asserted to be there first; without that the last check would also pass for a
// country that never had one.
TEST_F(CountryMissionsTest, AResetCountryHoldsNoMission)
{
    LoadMissions("win = { }\n");
    Germany().UpdateMission();
    ASSERT_TRUE(Germany().GetActiveMission().HasMission());
    Germany().Reset();
    EXPECT_FALSE(Germany().GetActiveMission().HasMission());
}

} // namespace
