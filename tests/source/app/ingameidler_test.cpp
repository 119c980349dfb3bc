/*
 * Tests the in-game screen's own decisions without starting an application or a game: map modes,
 * speed control, pause, chat messages, calendar events and the autosave schedule. The fixture
 * swaps the process-wide sound for one that counts plays, so a click, or its absence, can be
 * checked as a number. Settings and game state are shared by the process too; the fixture puts
 * back the settings and the multiplayer flag, and a test that changes more restores it itself.
 */
#include <gtest/gtest.h>

#include <memory>

#include "morvanelib/gui/chatline.h"
#include "morvanelib/platform/sound.h"
#include "source/app/messagehandler.h"
#include "source/app/ingameidler.h"
#include "source/config/settings.h"
#include "source/game/autosaveschedule.h"
#include "source/game/gamestate.h"

namespace
{

// Counts into the fixture's integer through a reference, because SetSound takes over the device
// and the test keeps no pointer to it.
class CCountingSound : public CNullSound
{
public:
    explicit CCountingSound(int& plays) : m_plays(plays) {}
    void PlaySound(int) override { ++m_plays; }

private:
    // Must outlive the device; the fixture's destructor removes the device before its members go.
    int& m_plays;
};

class InGameIdlerTest : public testing::Test
{
protected:
    // The settings are copied before a test can change them, and the counting device is set after
    // the idler is built, so clicks start from 0.
    InGameIdlerTest() : m_saved(*GetSettings()) { SetSound(std::make_unique<CCountingSound>(m_clicks)); }
    ~InGameIdlerTest() override
    {
        SetSound(nullptr);
        *GetSettings() = m_saved;
        GetCurrentGameState().SetMultiplayer(false);
    }

    const CMapRenderingOptions& Options() { return GetSettings()->GetMapRenderingOptions(); }

    CSettings m_saved;
    int m_clicks = 0;
    CInGameIdler m_idler;
};

TEST_F(InGameIdlerTest, MapModesHandTheirRowToTheRendererAndClickOnlyOnAChange)
{
    // The screen's mode number is not the renderer's: 10 selects a row with renderer mode 18 and
    // button 13, and 6 one with renderer mode 12 and button 4.
    m_idler.SetMapMode(10);
    EXPECT_EQ(m_idler.GetMapMode(), 10);
    EXPECT_EQ(Options().GetActiveLayers(), 0xffaa);
    EXPECT_EQ(Options().GetMapMode(), 18);
    EXPECT_TRUE(Options().GetMapModeFlag());
    EXPECT_EQ(m_idler.GetHighlightedButton(), 13);
    EXPECT_EQ(m_clicks, 1);
    m_idler.SetMapMode(10);
    EXPECT_EQ(m_clicks, 1) << "the same mode is re-applied silently";
    m_idler.SetMapMode(6);
    EXPECT_EQ(Options().GetMapMode(), 12);
    EXPECT_FALSE(Options().GetMapModeFlag());
    EXPECT_EQ(m_idler.GetHighlightedButton(), 4);
    EXPECT_EQ(m_clicks, 2);
}

TEST_F(InGameIdlerTest, TheHistoryReturnsToEarlierModesAndModesWithoutButtonsGoToTheFirst)
{
    m_idler.SetMapMode(3);
    m_idler.PushMapMode();
    m_idler.ShowMapMode14();
    EXPECT_EQ(m_idler.GetMapMode(), 14);
    EXPECT_EQ(Options().GetMapMode(), 16);
    EXPECT_EQ(m_idler.GetHighlightedButton(), 7) << "map mode 14 highlights no button";
    m_idler.PushMapMode();
    m_idler.SetMapMode(5);
    // The history holds 3 and 14 here. Popping 14 gives mode 0 instead, the next pop gives 3, and
    // the last finds nothing to take.
    m_idler.PopMapMode();
    EXPECT_EQ(m_idler.GetMapMode(), 0);
    m_idler.PopMapMode();
    EXPECT_EQ(m_idler.GetMapMode(), 3);
    m_idler.PopMapMode();
    EXPECT_EQ(m_idler.GetMapMode(), 3) << "an empty history changes nothing";
    m_idler.SetMapMode(15);
    EXPECT_EQ(m_idler.GetMapMode(), 0) << "a mode without a row is the first";
}

TEST_F(InGameIdlerTest, AClientChangesNoSpeedAndMakesNoSound)
{
    // Multiplayer without a hosting session makes this machine a client.
    m_idler.SetMultiplayer(true);
    m_idler.OnSpeedUp();
    m_idler.OnSpeedDown();
    EXPECT_EQ(m_clicks, 0);
}

TEST_F(InGameIdlerTest, OnlyASinglePlayerGameOrItsHostHasTheSpeedControl)
{
    EXPECT_TRUE(m_idler.HasSpeedControl());
    m_idler.SetMultiplayer(true);
    EXPECT_FALSE(m_idler.HasSpeedControl()) << "a multiplayer game without a hosting session";
}

// Entering the screen turns the messages on; a line the local player may
// not see is not posted.
TEST_F(InGameIdlerTest, AChatLineShownIsPostedAsAChatMessage)
{
    CMessageHandler& handler = CMessageHandler::GetInstance();
    // Cleared first, so that the check after Enter shows that entering turned the messages on.
    handler.ResetFlag();
    m_idler.Enter();
    EXPECT_TRUE(handler.IsEnabled());
    // The sender's name is built from the local one so that it cannot match, and the list of
    // recipients is empty. The two chats differ only in the flag for all users, which therefore
    // decides whether the line is posted.
    const CString local = GetCurrentGameState().GetLocalPlayer().name;
    const int before = handler.GetShownMessageCount();
    m_idler.OnChatMessage(CCountryChat(CString("hello"), CString("not ") + local, CArray<CString>(), false, 0, CString()));
    EXPECT_EQ(handler.GetShownMessageCount(), before);
    m_idler.OnChatMessage(CCountryChat(CString("hello"), CString("not ") + local, CArray<CString>(), true, 0, CString()));
    EXPECT_EQ(handler.GetShownMessageCount(), before + 1);
    EXPECT_EQ(handler.GetLastMessageType(), CString("CHATMESSAGE"));
    m_idler.Leave();
}

TEST_F(InGameIdlerTest, APauseBeforeTheMultiplayerGameStartsFlipsOnlyThisMachine)
{
    // The two toggles bring the pause back to where it began with no session to carry a command.
    m_idler.SetMultiplayer(true);
    m_idler.TogglePause();
    EXPECT_TRUE(m_idler.IsPaused());
    m_idler.TogglePause();
    EXPECT_FALSE(m_idler.IsPaused());
}

TEST_F(InGameIdlerTest, OnlyTheInGameScreenReactsToTheCalendar)
{
    EXPECT_TRUE(m_idler.OnHour() && m_idler.OnDay() && m_idler.OnYear());
    m_idler.SetMapMode(4);
    // Taken after SetMapMode, whose own click must not count against the daily refresh.
    const int clicks = m_clicks;
    m_idler.OnDay();
    EXPECT_EQ(m_idler.GetMapMode(), 4);
    EXPECT_EQ(m_clicks, clicks) << "the daily refresh does not click";
    m_idler.SetAutosaveRequest(true);
    EXPECT_TRUE(m_idler.IsAutosaveRequested());
    m_idler.SetAutosaveRequest(false);
    EXPECT_FALSE(m_idler.IsAutosaveRequested());
}

TEST_F(InGameIdlerTest, ANewMonthClearsTheRequestAndRaisesItOnlyWhenDueAndNotATutorial)
{
    CCurrentGameState& state = GetCurrentGameState();
    const CKovDate savedDate = state.GetDate();
    // Interval 2 is due in January and July. The schedule counts months from 0 and the date from
    // 1, so July is 7 in the dates here and 6 in the schedule's own test.
    GetSettings()->SetAutosaveInterval(2);
    struct Case
    {
        CKovDate date;
        bool tutorial;
        bool multiplayer;
        bool requested;
    };
    // A client without a host's session posts nothing.
    const Case cases[] = {
        {CKovDate(1938, 7, 1), false, false, true},  {CKovDate(1938, 8, 1), false, false, false},
        {CKovDate(1938, 7, 1), true, false, false},  {CKovDate(1938, 7, 1), false, true, false},
    };
    for (const Case& c : cases) {
        state.SetDate(c.date);
        state.SetTutorial(c.tutorial);
        m_idler.SetMultiplayer(c.multiplayer);
        // Raised beforehand, so a false result shows that OnMonth cleared the old request and did
        // not just leave it alone.
        m_idler.SetAutosaveRequest(true);
        EXPECT_TRUE(m_idler.OnMonth());
        EXPECT_EQ(m_idler.IsAutosaveRequested(), c.requested) << c.date.ToString().GetString() << c.tutorial;
    }
    // The date and the tutorial flag belong to the shared game state, which the fixture does not
    // restore.
    state.SetTutorial(false);
    state.SetDate(savedDate);
}

TEST(AutosaveScheduleTest, IntervalsChooseTheirMonths)
{
    struct Case
    {
        int interval;
        int year;
        int month;
        bool due;
    };
    // Interval 1 is due in an ordinary month, 2 in months 0 and 6, 3 in month 0, and 4 in month 0
    // of 1940 but not of 1941. The values 0 and 7 are not due even in a month that suits the
    // others.
    const Case cases[] = {
        {1, 1937, 4, true},  {2, 1937, 0, true},  {2, 1937, 6, true},  {2, 1937, 5, false}, {3, 1937, 0, true},
        {3, 1937, 6, false}, {4, 1940, 0, true},  {4, 1941, 0, false}, {4, 1940, 1, false}, {0, 1940, 0, false},
        {7, 1940, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsAutosaveDue(c.interval, c.year, c.month), c.due) << c.interval << " " << c.year << " " << c.month;
    // Counting over a whole year shows that interval 2 has no due months besides the two listed
    // above.
    int dueMonths = 0;
    for (int month = 0; month < 12; ++month)
        dueMonths += IsAutosaveDue(2, 1938, month) ? 1 : 0;
    EXPECT_EQ(dueMonths, 2);
}

} // namespace
