/*
 * Drives a running game's clock and checks when hours, days, months, years and AI work follow from
 * it. The fixture registers the state, session and idler in global slots, so the clock, the
 * calendar callbacks and the AI all work on the same objects. One test plays whole frames until a
 * date is reached, one calls the hourly tick directly, and one takes the session away to see the
 * date stand still.
 */
#include <gtest/gtest.h>

#include <string>

#include "morvanelib/core/random.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/net/commandregistry.h"
#include "morvanelib/net/session.h"
#include "morvanelib/tokens/keywordregistry.h"
#include "source/ai/kovai.h"
#include "source/app/kovidler.h"
#include "source/game/commandtable.h"
#include "source/game/gamestate.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/morvanelib/net/offlinesession.h"
#include "tests/source/common/tokentext.h"
#include "tests/source/game/testworld.h"

namespace
{

class CCalendarIdler : public CKovIdler
{
public:
    // Each counter is raised before the comparison, so the callbacks return true from the first
    // call on while counting how often they ran.
    bool OnDay() override { return ++days > 0; }
    bool OnMonth() override { return ++months > 0; }
    bool OnYear() override { return ++years > 0; }

    int days = 0;
    int months = 0;
    int years = 0;
};

class GameStateClockTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitKeywordTree();
        RegisterAllCommands();
        SetGlobalRandomSeed(44);
        ResyncGlobalRandom();
        m_world.Install(m_state);
        // The AI works only for countries with land. The capitals are read,
        // as from a save: this state is not the one the countries ask.
        for (int index = 1; index <= m_world.GetCountryCount(); ++index) {
            // Country and province share a number here, so country 3 owns province 3 and has it as
            // its capital.
            m_world.GetCountry(index).AddOwnedProvince(index);
            ReadFromText(m_world.GetCountry(index), "capital = " + std::to_string(index));
        }
        m_idler.SetSession(&m_session);
        SetCurrentIdler(&m_idler);
        SetRunningGame(&m_state);
    }
    void TearDown() override
    {
        // The global slots are emptied while the fixture's members still exist; otherwise they
        // would point at destroyed objects once the test ends.
        SetRunningGame(nullptr);
        SetCurrentIdler(nullptr);
        DestroyCommandRegistry();
    }

    // The frames of the game's screen until the date is reached: the clock,
    // the session's execution and the AI's share.
    void RunFramesUntil(const CKovDate& date)
    {
        // The limit of 1000 frames turns a stuck clock into a failed date check instead of an
        // endless loop.
        for (int frame = 0; frame < 1000 && m_state.GetDate() < date; ++frame) {
            m_state.AdvanceClock(0.001f);
            m_session.Update();
            m_state.RunAllAIJobs();
        }
    }

    CTestWorld m_world{408, kSampleTags};
    CCurrentGameState m_state;
    CSession m_session{OfflineSessionParameters("SESSION")};
    CCalendarIdler m_idler;
};

TEST_F(GameStateClockTest, TheGameAdvancesHourByHourThroughItsTicks)
{
    CLogRecorder log;
    m_state.SetDate(CKovDate(1936, 12, 30, 22));
    m_state.RecordSyncWords();
    m_state.SetController(m_world.GetCountry(1).GetCountryTag(), CGameState::kLocalController);
    m_state.StartAI();
    m_state.SetGameSpeed(CGameClock::kFastestSpeed);

    RunFramesUntil(CKovDate(1937, 1, 1, 2));
    EXPECT_EQ(m_state.GetDate(), CKovDate(1937, 1, 1, 2));
    // From 22:00 on 30 December to 02:00 on 1 January is 2 + 24 + 2 = 28 hours, with one random
    // log line for each. Two midnights are passed, and the second also opens a month and a year.
    EXPECT_EQ(log.GetLines(LOG_RANDOM).size(), 28u);
    EXPECT_EQ(m_idler.days, 2);
    EXPECT_EQ(m_idler.months, 1);
    EXPECT_EQ(m_idler.years, 1);
    EXPECT_TRUE(log.GetLines(LOG_ERROR).empty());
    // The AI ran once an hour for each country, the player's own included.
    EXPECT_EQ(m_state.FindAI(2)->GetUpdateCount(), 28);
    EXPECT_EQ(m_state.FindAI(1)->GetUpdateCount(), 28);
}

TEST_F(GameStateClockTest, ATutorialQueuesNoAIWork)
{
    m_state.SetTutorial(true);
    m_state.StartAI();
    m_state.HourlyTick(m_state.GetClock().GetSyncSeed(), m_state.GetClock().GetSyncCount());
    EXPECT_FALSE(m_state.IsAIWorkQueued());
    m_state.SetTutorial(false);
    // The same call with only the tutorial flag changed now queues work, so the flag alone made
    // the difference.
    m_state.HourlyTick(m_state.GetClock().GetSyncSeed(), m_state.GetClock().GetSyncCount());
    EXPECT_TRUE(m_state.IsAIWorkQueued());
}

TEST_F(GameStateClockTest, AClientWaitsForTheTicksOfTheDrivingMachine)
{
    // Without a session the date must not move, even though these frames are a thousand times
    // longer than those in RunFramesUntil.
    m_idler.SetSession(nullptr);
    m_state.SetDate(CKovDate(1936, 1, 1));
    m_state.SetGameSpeed(CGameClock::kFastestSpeed);
    for (int frame = 0; frame < 10; ++frame)
        m_state.AdvanceClock(1.0f);
    EXPECT_EQ(m_state.GetDate(), CKovDate(1936, 1, 1));
}

} // namespace
