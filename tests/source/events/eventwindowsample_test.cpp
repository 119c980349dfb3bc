#include <gtest/gtest.h>

#include <string>

#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/net/command.h"
#include "source/country/country.h"
#include "source/country/countrytag.h"
#include "source/diplomacy/declarewaraction.h"
#include "source/events/event.h"
#include "source/events/eventregistry.h"
#include "source/game/gamestate.h"
#include "source/game/headlessgame.h"
#include "source/game/kovdate.h"
#include "source/game/playercommands.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/source/game/samplegame.h"

namespace
{

// The sample game with Germany led by this machine's player.
class EventWindowSampleTest : public CSampleGameTest
{
protected:
    void SetUp() override
    {
        CSampleGameTest::SetUp();
        m_game.StartNewGame();
        CSession& session = m_game.GetGameSession();
        const int machine = session.GetMachineId();
        session.PostCommand(new CAddPlayer("Anna", machine, true));
        session.PostCommand(new CSetCountryControllerCommand(LookupCountryTag("GER"), kNullCountryTag, machine));
        m_game.SetUp(13);
        // Offers to Germany would wait in windows of their own: its diplomacy
        // is left to the AI, so that only the events' windows open.
        GetCurrentGameState().GetLocalPlayer().SetAutomationFlag(kDiplomacyAutomation, 1);
    }

    static constexpr int kDiplomacyAutomation = 0;

    static bool HasFlag(const char* tag, const char* flag)
    {
        return LookupCountryTag(tag).GetCountry()->GetFlags().HasFlag(flag);
    }

    static int CountLines(const std::vector<std::string>& lines, const std::string& text)
    {
        int count = 0;
        for (const std::string& line : lines)
            count += line.find(text) != std::string::npos ? 1 : 0;
        return count;
    }

    CHeadlessGame m_game;
};

TEST_F(EventWindowSampleTest, ThePlayersEventWaitsInItsWindowAndTakesTheFirstOptionWhenLeftUnanswered)
{
    CLogRecorder log;
    const CEvent& rhineland = *LookupEvent(1001);
    // A month's chance: the day it fires follows the game's draws.
    CKovDate day(1936, 1, 1);
    while (!m_game.IsEventOpen(rhineland) && day < CKovDate(1936, 7, 1)) {
        day.AddDays(1);
        ASSERT_TRUE(m_game.RunUntil(day));
    }
    ASSERT_TRUE(m_game.IsEventOpen(rhineland)) << "the event never fired";
    EXPECT_FALSE(HasFlag("GER", "rhineland"));

    // It may fire again while its window waits; no second window opens.
    day.AddMonths(4);
    day.AddDays(2);
    ASSERT_TRUE(m_game.RunUntil(day));
    EXPECT_GE(CountLines(log.GetLines(LOG_GAME), "Event 1001 fires for GER"), 1);
    EXPECT_FALSE(m_game.IsEventOpen(rhineland));
    EXPECT_TRUE(HasFlag("GER", "rhineland"));
    EXPECT_EQ(CountLines(log.GetLines(LOG_GAME), "select_event_option: event 1001 "), 1);
    EXPECT_EQ(CountLines(log.GetLines(LOG_GAME), "for GER, option 0 "), 1);
    // The first option fires the sequel, which waits in a window of its own.
    EXPECT_TRUE(m_game.IsEventOpen(*LookupEvent(1005)));
    EXPECT_EQ(m_game.GetUpdateableCount(), 1);
}

// A country that surrenders runs "on_surrender": the first listed event
// whose trigger holds fires, and a computer country answers it at once.
TEST_F(EventWindowSampleTest, ASurrenderFiresTheOnActionsEventWhichTheAIAnswers)
{
    CDeclareWarAction declaration(LookupCountryTag("HUN"), LookupCountryTag("CZE"), GetCurrentGameState().GetDate());
    m_game.GetGameSession().PostCommand(declaration.CreateCommand().release());
    m_game.RunFrame();
    CCountry& czechs = *LookupCountryTag("CZE").GetCountry();
    ASSERT_TRUE(czechs.IsAtWar());
    CLogRecorder log;
    czechs.CheckSurrender();
    m_game.RunFrame();
    EXPECT_EQ(CountLines(log.GetLines(LOG_GAME), "Event 1101 fires for CZE"), 1);
    EXPECT_EQ(CountLines(log.GetLines(LOG_GAME), "select_event_option: event 1101 "), 1);
    EXPECT_TRUE(HasFlag("CZE", "surrendered"));
    EXPECT_EQ(m_game.GetUpdateableCount(), 0);
}

} // namespace
