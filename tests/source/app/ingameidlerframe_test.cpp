/*
 * Drives the whole in-game screen of the sample game through real frames and checks what a player
 * would see: pause, message log, menu, alerts, chat, saving and message settings. A typical test
 * enters the screen, makes a request or queues a key, steps a few frames and then reads the idler,
 * its windows, the game state or the recorded log. Many requests are served only by the next
 * frame, so the number of frames between an action and its check is part of what is tested.
 * Message types, settings and game state outlive a test, which is why several tests end by undoing
 * their changes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/graphics/graphicalobject.h"
#include "morvanelib/gui/button.h"
#include "morvanelib/gui/chatline.h"
#include "morvanelib/gui/checkbox.h"
#include "morvanelib/gui/editbox.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/guilistbox.h"
#include "morvanelib/gui/icon.h"
#include "morvanelib/gui/instanttextbox.h"
#include "morvanelib/gui/textbox.h"
#include "morvanelib/input/inputevent.h"
#include "morvanelib/input/inputeventlist.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/platform/cursordevice.h"
#include "morvanelib/platform/keyboard.h"
#include "morvanelib/window/windowmessage.h"
#include "source/app/ingameidler.h"
#include "source/app/kovapplication.h"
#include "source/app/kovdialoggui.h"
#include "source/app/kovgui.h"
#include "source/app/message.h"
#include "source/app/messagehandler.h"
#include "source/app/messagetype.h"
#include "source/common/localisedtext.h"
#include "source/country/chatbuffer.h"
#include "source/country/country.h"
#include "source/country/countrytag.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/diplomacy/war.h"
#include "source/map/province.h"
#include "source/units/unit.h"
#include "source/config/settings.h"
#include "source/frontend/quickstart.h"
#include "source/game/gamestate.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/source/app/samplestartup.h"
#include "source/views/messages/messagelistboxitem.h"
#include "source/views/messages/messagesettingsitem.h"
#include "tests/source/app/ingameframetest.h"
#include "tests/source/game/gamefolder.h"

namespace
{

// Keeps the order and the repeats of the lines, so callers can compare exact lists or count how
// often a text was logged.
std::vector<std::string> Containing(const std::vector<std::string>& lines, const std::string& text)
{
    std::vector<std::string> found;
    for (const std::string& line : lines) {
        if (line.find(text) != std::string::npos)
            found.push_back(line);
    }
    return found;
}

TEST_F(InGameFrameTest, TheGameOpensPausedLogsThePauseOnceAndRunsAtTheSpeedThePlayerSets)
{
    // Recording has to start before Enter, which logs the stages checked below.
    CLogRecorder log;
    m_idler->Enter();
    const std::vector<std::string> stages =
        Containing(log.GetLines(LOG_TIMING), "<");
    std::vector<std::string> order;
    // A stage is added once for each line that begins with its name, so a stage logged twice or
    // not at all breaks the comparison.
    for (const char* stage : {"Moving History to Gamestate<", "Knowledge refreshment<", "AI Started<",
                              "Final idler initialisation<"}) {
        for (const std::string& line : stages) {
            if (line.rfind(stage, 0) == 0)
                order.push_back(stage);
        }
    }
    EXPECT_EQ(order, (std::vector<std::string>{"Moving History to Gamestate<", "Knowledge refreshment<", "AI Started<",
                                               "Final idler initialisation<"}));
    EXPECT_TRUE(m_idler->IsPaused());
    EXPECT_EQ(GetCurrentGameState().GetPlayerCountry().GetLetters(), std::string("GER"));

    // Two paused frames must give one timer line, not one each.
    Frames(2);
    EXPECT_EQ(Containing(log.GetLines(LOG_TIMING), "Timer check for"),
              std::vector<std::string>{"Timer check for 1936.1.1.0 at 0 seconds.\n"});
    const CKovDate start = GetCurrentGameState().GetDate();

    Key(CInGameIdler::kPauseKey, WM_KEYDOWN);
    // Four steps up end at speed 4, which is checked after the frames have read the keys.
    for (int press = 0; press < 4; ++press)
        Key('+', WM_CHAR);
    // 120 frames of a sixtieth of a second are the 2 seconds that the timer line names at the next
    // pause.
    Frames(120);
    EXPECT_FALSE(m_idler->IsPaused());
    EXPECT_EQ(GetCurrentGameState().GetClock().GetSpeed(), 4);
    EXPECT_TRUE(start < GetCurrentGameState().GetDate());

    // The space character pauses as the pause key does; one frame is needed to read it before the
    // date is taken.
    Key(CInGameIdler::kSpaceChar, WM_CHAR);
    Frames(1);
    const CKovDate paused = GetCurrentGameState().GetDate();
    // Half a second more on the stepped clock must move neither the date nor the timer's count.
    Frames(30);
    EXPECT_TRUE(m_idler->IsPaused());
    EXPECT_EQ(GetCurrentGameState().GetDate().ToString(), paused.ToString());
    EXPECT_EQ(Containing(log.GetLines(LOG_TIMING), "Timer check for"),
              (std::vector<std::string>{"Timer check for 1936.1.1.0 at 0 seconds.\n",
                                        "Timer check for " + std::string(paused.ToString().GetCharPtr()) +
                                            " at 2 seconds.\n"}))
        << "the 120 frames it ran, none of those it stood paused";
}

} // namespace

namespace
{

// A bombing report of the sample, whose variables make the lines.
std::unique_ptr<CMessage> MakeReport(const char* province, const char* damage)
{
    // Uses the handler's own type object, so switching its logging in a test affects all reports
    // made here.
    CMessageType* type = CMessageHandler::GetInstance().FindMessageType("BOMBENDTHEM");
    const CCountryTag& player = GetCurrentGameState().GetPlayerCountry();
    return std::make_unique<CMessage>(type, MakeLiteralVariables({{"PROV", province}, {"DAMAGE_SHORT", damage}}),
                                      player, nullptr, player);
}

CString RowText(const CStandardlistboxItem* item)
{
    // A null item or a row of another kind gives an empty text, as the cast yields null for both.
    const auto* row = dynamic_cast<const CMessageListboxItem*>(item);
    return row != nullptr ? row->GetMessage().GetText() : CString();
}

CString FirstRowText(const CGuiListbox& list)
{
    return RowText(list.GetRows().GetHeadData());
}

CString LastRowText(const CGuiListbox& list)
{
    return RowText(list.GetRows().GetTailData());
}

} // namespace

TEST_F(InGameFrameTest, TheMenuBarComesFromItsOwnLayoutWithTheGoToButtonAndTheLogClosed)
{
    m_idler->Enter();
    m_idler->SetMapMode(1);
    ASSERT_NE(m_idler->GetMenuBar(), nullptr);
    EXPECT_NE(m_idler->GetMenuBar()->FindChild("button_goto"), nullptr);
    EXPECT_FALSE(m_idler->IsMessageLogOpen());
    // Menu bar widgets are looked up again after the reload, not kept from before it.
    EXPECT_TRUE(m_idler->Reload());
    EXPECT_TRUE(m_idler->GetMenuBar()->FindChild("messagelog_window")->IsVisible())
        << "a reload shows every sub-window";
    EXPECT_EQ(m_idler->GetHighlightedButton(), 2) << "the map mode's button stays highlighted";
}

TEST_F(InGameFrameTest, TheMapModesButtonIsTheOnlyOneShownSelected)
{
    m_idler->Enter();
    m_idler->SetMapMode(10);
    const auto frameOf = [this](int number) {
        const CGuiObject* button = m_idler->GetMenuBar()->FindChild(CString("mapmode_") + CString::FromInt(number));
        // -1 stands for a missing button and matches neither 2, the selected frame, nor 1, the
        // frame of the others.
        return button != nullptr ? button->GetFrameOverride() : -1;
    };
    EXPECT_EQ(frameOf(13), 2);
    for (const int other : {1, 2, 12})
        EXPECT_EQ(frameOf(other), 1) << "mapmode_" << other;
}

TEST_F(InGameFrameTest, TheLogTogglesOnceAFrame)
{
    m_idler->Enter();
    // A frame has to pass between toggles that are both meant to count. The two calls that follow
    // fall in one frame, so the second is ignored and the log stays open; after another frame a
    // toggle closes it.
    Frames(1);
    m_idler->ToggleMessageLog();
    m_idler->ToggleMessageLog();
    EXPECT_TRUE(m_idler->IsMessageLogOpen());
    EXPECT_TRUE(m_idler->GetMenuBar()->FindChild("messagelog_window")->IsVisible());
    EXPECT_FALSE(m_idler->GetMenuBar()->FindChild("OPENbutton")->IsVisible());
    Frames(1);
    m_idler->ToggleMessageLog();
    EXPECT_FALSE(m_idler->IsMessageLogOpen());
    EXPECT_TRUE(m_idler->GetMenuBar()->FindChild("OPENbutton")->IsVisible());
}

TEST_F(InGameFrameTest, AMessageOfThreeLinesGivesThreeRowsActingOnIt)
{
    m_idler->Enter();
    // One line break in each of the two variables makes a text of three lines, and so three rows.
    const std::unique_ptr<CMessage> report = MakeReport("Essen\nDortmund", "x\ny");
    m_idler->AddMessageLogEntry(report->Clone());
    const CGuiListbox* list = m_idler->GetMessageLogList();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetRowCount(), 3);
    // Each row carries the whole message, not just its own line, and its button must lead back to
    // that very row.
    for (const auto* node = list->GetRows().GetHead(); node; node = node->next) {
        const auto* row = dynamic_cast<const CMessageListboxItem*>(node->value);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->GetMessage().GetText(), report->GetText());
        EXPECT_EQ(FindMessageLogRow(*list, row->GetButton()), row);
    }
}

// The history keeps 200 messages, the list 100 rows, whatever lines a
// message takes; a type not logged is kept but listed only once it is
// logged and the list is rebuilt, from its oldest message on and for 101
// messages at most.
TEST_F(InGameFrameTest, TheLogKeepsItsNewestRowsAndIsRebuiltFromTheHistory)
{
    m_idler->Enter();
    // Messages 0 to 200 are 201, so the history drops 0 and starts at 1, while the list holds only
    // the last 100 rows.
    for (int message = 0; message < 201; ++message)
        m_idler->AddMessageLogEntry(MakeReport(CString::FromInt(message).GetCharPtr(), "x"));
    const CGuiListbox& list = *m_idler->GetMessageLogList();
    EXPECT_EQ(list.GetRowCount(), CInGameIdler::kMessageLogRows);
    EXPECT_EQ(LastRowText(list), MakeReport("200", "x")->GetText());
    EXPECT_EQ(m_idler->GetMessageLog().size(), 200u);
    EXPECT_EQ(m_idler->GetMessageLog().front()->GetText(), MakeReport("1", "x")->GetText());

    CMessageType& type = *CMessageHandler::GetInstance().FindMessageType("BOMBENDTHEM");
    type.SetLogged(false);
    // Not listed, yet it enters the full history and pushes out message 1, so the oldest kept is
    // now 2.
    m_idler->AddMessageLogEntry(MakeReport("unlisted", "x"));
    EXPECT_EQ(LastRowText(list), MakeReport("200", "x")->GetText());
    m_idler->RebuildMessageLog();
    EXPECT_EQ(list.GetRowCount(), 0);
    // Also puts the shared type back as it was for later tests.
    type.SetLogged(true);
    m_idler->RebuildMessageLog();
    // Rebuilding from message 2 with 101 messages ends at 102, so the newest messages are not the
    // ones listed.
    EXPECT_EQ(FirstRowText(list), MakeReport("2", "x")->GetText());
    EXPECT_EQ(LastRowText(list), MakeReport("102", "x")->GetText());
}

// A row that leaves the full log takes its widgets and drawn objects with it
// by the next frame, and measuring a message's lines leaves nothing behind.
TEST_F(InGameFrameTest, AFullLogKeepsItsObjectCountAsMessagesArrive)
{
    m_idler->Enter();
    CNullInput pointer;
    CNullKeyboard keyboard;
    m_idler->SetContext(&pointer, &keyboard);
    // Fills the log first, so that each later message must push an old row out.
    for (int message = 0; message < CInGameIdler::kMessageLogRows; ++message)
        m_idler->AddMessageLogEntry(MakeReport(CString::FromInt(message).GetCharPtr(), "x"));
    // The first frames make what the screen keeps for good.
    Frames(30);
    // Counts of live objects across the process: they return to this level only if each new row is
    // matched by one fully deleted.
    const int objects = CGraphicalObject::GetLiveCount();
    const int widgets = CGuiObject::GetLiveCount();
    for (int message = 0; message < 20; ++message) {
        m_idler->AddMessageLogEntry(MakeReport(CString::FromInt(message).GetCharPtr(), "x"));
        // The frame gives the row just pushed out its chance to be deleted before the next message
        // arrives.
        Frames(1);
    }
    EXPECT_EQ(CGuiObject::GetLiveCount(), widgets);
    EXPECT_EQ(CGraphicalObject::GetLiveCount(), objects);
    // The pointer and keyboard are local objects and must be dropped before they go out of scope.
    m_idler->SetContext(nullptr, nullptr);
}

namespace
{

CCheckBox* LogCategoryBox(const CInGameIdler& idler, int category)
{
    // Gives null when the window or the box is missing; the category must be a valid index into
    // the table of box names.
    const auto* window = dynamic_cast<const CFixedWindow*>(idler.GetMenuBar()->FindChild("messagelog_window"));
    return window != nullptr ? window->GetCheckBox(MessageCategoryBoxNames[category]) : nullptr;
}

// The rows of the message's text: the game's own messages share the log.
int RowsOf(const CGuiListbox& list, const CMessage& message)
{
    int rows = 0;
    for (const auto* node = list.GetRows().GetHead(); node; node = node->next)
        rows += RowText(node->value) == message.GetText() ? 1 : 0;
    return rows;
}

} // namespace

// A box unchecked leaves its category out of the log from the next frame,
// new messages too; checked again, the kept messages are listed again.
TEST_F(InGameFrameTest, AnUncheckedCategoryBoxLeavesItsMessagesOutOfTheLog)
{
    m_idler->Enter();
    Frames(1);
    const std::unique_ptr<CMessage> report = MakeReport("Essen", "x");
    const int category = report->GetType()->GetCategory();
    m_idler->AddMessageLogEntry(report->Clone());
    const CGuiListbox& list = *m_idler->GetMessageLogList();
    // The number of rows depends on the message's text, so it is measured here and not assumed to
    // be one.
    const int rows = RowsOf(list, *report);
    ASSERT_GT(rows, 0);
    CCheckBox* box = LogCategoryBox(*m_idler, category);
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->IsChecked());

    box->SetUnchecked();
    Frames(1);
    // In the filter 1 means left out and 0 means listed.
    EXPECT_EQ(m_idler->GetMessageFilter()[category], 1);
    EXPECT_EQ(RowsOf(list, *report), 0);
    m_idler->AddMessageLogEntry(report->Clone());
    EXPECT_EQ(RowsOf(list, *report), 0);
    // The remainder wraps from the last category to the first, so the index stays valid and
    // differs from the one under test.
    const int other = (category + 1) % kMessageCategoryCount;
    // The frame compares only the box's final state with the filter, so two changes in between
    // cancel out.
    LogCategoryBox(*m_idler, other)->SetUnchecked();
    LogCategoryBox(*m_idler, other)->SetChecked();
    Frames(1);
    EXPECT_EQ(m_idler->GetMessageFilter()[other], 0) << "a box clicked twice in one frame changes nothing";

    box->SetChecked();
    Frames(1);
    EXPECT_EQ(m_idler->GetMessageFilter()[category], 0);
    // Twice the rows: the report added while its category was left out had been kept in the
    // history all the same.
    EXPECT_EQ(RowsOf(list, *report), 2 * rows);
}

// The settings' values check the boxes: 0 checked, any other unchecked.
TEST_F(InGameFrameTest, TheCategoryBoxesStartAsTheSettingsSay)
{
    CArray<int>& values = GetSettings()->GetCategories();
    // The 7 is there to show that the filter stores 1 for any value other than 0.
    const std::vector<int> settings{0, 1, 0, 7, 0, 1};
    for (int category = 0; category < kMessageCategoryCount; ++category)
        values.SetAt(category, settings[category]);
    m_idler->Enter();
    std::vector<bool> checked;
    for (int category = 0; category < kMessageCategoryCount; ++category)
        checked.push_back(LogCategoryBox(*m_idler, category)->IsChecked());
    EXPECT_EQ(checked, (std::vector<bool>{true, false, true, false, true, false}));
    EXPECT_EQ(std::vector<int>(m_idler->GetMessageFilter().begin(), m_idler->GetMessageFilter().end()),
              (std::vector<int>{0, 1, 0, 1, 0, 1}));
    // The new menu bar has new boxes, which must take their state from the filter.
    m_idler->Reload();
    EXPECT_FALSE(LogCategoryBox(*m_idler, 1)->IsChecked()) << "a reloaded menu bar shows the filter";
    for (int category = 0; category < kMessageCategoryCount; ++category)
        values.SetAt(category, 0);
}

// The copied sample without the overlay's font.
class InGameFrameWithoutOverlayFontTest : public InGameFrameTest
{
protected:
    void PrepareGameFolder() override
    {
        std::ifstream in("interface/fonts.gfx");
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Closed before the same file is opened again for writing.
        in.close();
        const std::string definition = "name = \"FPS_Font\"";
        const std::size_t at = text.find(definition);
        // Stops if the sample no longer holds this definition, since the overlay would then find
        // its font and the test would prove nothing.
        ASSERT_NE(at, std::string::npos);
        // Only the name changes, so the rest of the definition stays valid and a lookup of
        // FPS_Font is all that fails.
        text.replace(at, definition.size(), "name = \"No_Font\"");
        std::ofstream("interface/fonts.gfx", std::ios::binary) << text;
    }
};

TEST_F(InGameFrameWithoutOverlayFontTest, TheOverlayIsLeftOutWithOneLogLine)
{
    constexpr int kDebugInfoLayer = 0x2000000;
    m_idler->Enter();
    // Started after Enter, so only lines logged while the overlay is asked for are counted.
    CLogRecorder log;
    CMapRenderingOptions& options = GetSettings()->GetMapRenderingOptions();
    options.ToggleLayers(kDebugInfoLayer);
    Frames(3);
    // The layer is one bit that each call flips, so a second call restores the options.
    options.ToggleLayers(kDebugInfoLayer);
    EXPECT_EQ(Containing(log.GetLines(LOG_ERROR), "FPS_Font").size(), 1u);
}

// The game opens paused; the menu's pause is the one it set itself.
TEST_F(InGameFrameTest, TheMenuPausesARunningGameUntilItClosesAlsoAfterASubPage)
{
    m_idler->Enter();
    // The screen opens paused, so this toggle starts the game running.
    m_idler->TogglePause();
    ASSERT_FALSE(m_idler->IsPaused());
    m_idler->ShowMenuPanel();
    EXPECT_TRUE(m_idler->IsPaused());
    m_idler->CloseMenu();
    EXPECT_FALSE(m_idler->IsPaused());

    m_idler->ShowMenuPanel();
    // The save page lies over the main page, and the first close only goes back one page. The game
    // must stay paused until the main page closes as well.
    m_idler->OpenSaveMenu();
    m_idler->CloseMenu();
    EXPECT_TRUE(m_idler->IsPaused()) << "back from the save page to the main page";
    m_idler->ShowMenuPanel();
    EXPECT_FALSE(m_idler->IsPaused()) << "the menu button on an open menu closes it";

    // This pause is the player's own, so closing the menu must not lift it.
    m_idler->TogglePause();
    m_idler->ShowMenuPanel();
    m_idler->CloseMenu();
    EXPECT_TRUE(m_idler->IsPaused()) << "a game paused before stays paused";
}

// The main menu ends the frame: a quit asked for with it waits; the end of
// the game and a quit in one frame both act.
TEST_F(InGameFrameTest, TheMainMenuResetsTheGameAndEndsTheFrame)
{
    m_idler->Enter();
    Frames(1);
    m_idler->RequestGameOver();
    m_idler->RequestQuit();
    Frames(1);
    // Both requests are cleared by one frame and the player still has GER, so the empty country
    // checked at the end is the main menu's doing.
    EXPECT_FALSE(m_idler->IsGameOverRequested());
    EXPECT_FALSE(m_idler->IsQuitRequested());
    ASSERT_EQ(GetCurrentGameState().GetPlayerCountry().GetLetters(), std::string("GER"));

    m_idler->ToggleStatisticsLedger(0);
    ASSERT_NE(m_idler->GetStatisticsLedger(), nullptr);
    // The ledger is not removed here: the close waits for a step of the next frame, which the
    // return to the menu cuts short.
    m_idler->CloseStatisticsLedger(0);
    m_idler->RequestReturnToMenu();
    m_idler->RequestQuit();
    Frames(1);
    EXPECT_FALSE(m_idler->IsReturnToMenuRequested());
    EXPECT_TRUE(m_idler->IsQuitRequested());
    EXPECT_NE(m_idler->GetStatisticsLedger(), nullptr) << "the ledger's close is a step the menu skips";
    EXPECT_TRUE(GetCurrentGameState().GetPlayerCountry().IsNull()) << "the scenario again, without players";
}

// Both requests are served in the frame; the in-game windows are released
// for the end-of-game screen, which builds its own, and deleted at the GUI's
// next dispatch, the log's rows with their list, once the idler is gone.
TEST_F(InGameFrameTest, TheEndOfTheGameAndAQuitInOneFrameBothActAndReleaseTheWindows)
{
    m_idler->Enter();
    Frames(1);
    m_idler->AddMessageLogEntry(MakeReport("Essen\nDortmund", "x\ny"));
    // Kept to follow the window after the idler is gone; the last check only asks the GUI whether
    // it still has this window.
    CFixedWindow* menuBar = m_idler->GetMenuBar();
    ASSERT_FALSE(menuBar->IsReleased());
    m_idler->RequestGameOver();
    m_idler->RequestQuit();
    Frames(1);
    EXPECT_FALSE(m_idler->IsGameOverRequested());
    EXPECT_FALSE(m_idler->IsQuitRequested());
    EXPECT_NE(GetCurrentIdler(), m_idler.get()) << "the end-of-game screen is made";
    EXPECT_TRUE(menuBar->IsReleased());
    EXPECT_TRUE(m_idler->GetPauseText()->IsReleased());

    m_idler->Leave();
    // The idler goes before the GUI's dispatch, so deleting the released windows must work without
    // it. TearDown allows for the null pointer.
    m_idler.reset();
    CGui& gui = *m_application->GetGui();
    CInputEventList none;
    gui.HandleInput(nullptr, nullptr, none);
    EXPECT_FALSE(gui.HasWindow(menuBar));
}

// The end-of-game screen follows a frame in which the player's country
// holds no province, unless the player leads the rebels.
TEST_F(InGameFrameTest, APlayerCountryWithoutProvincesEndsTheGameUnlessItIsTheRebels)
{
    m_idler->Enter();
    Frames(1);
    const CCountry* landless = nullptr;
    // Takes the first country that owns no province, passing over null tags and the rebels, whose
    // case is tested separately.
    for (int index = 0; index < GetCurrentGameState().GetNumCountries() && landless == nullptr; ++index) {
        const CCountry* country = GetCurrentGameState().GetCountryByIndex(index);
        if (country != nullptr && country->GetOwnedProvinces().IsEmpty() && !country->GetCountryTag().IsNull() &&
            !(CString(country->GetCountryTag().GetLetters()) == "REB"))
            landless = country;
    }
    ASSERT_NE(landless, nullptr);
    const CCountryTag germany = GetCurrentGameState().GetPlayerCountry();
    // The rebels come first: once a landless country has been played, the current idler is no
    // longer this one and the check could not be made.
    GetCurrentGameState().SetPlayerCountry(LookupCountryTag("REB"));
    Frames(1);
    EXPECT_EQ(GetCurrentIdler(), m_idler.get());
    GetCurrentGameState().SetPlayerCountry(landless->GetCountryTag());
    Frames(1);
    EXPECT_NE(GetCurrentIdler(), m_idler.get()) << "the end-of-game screen is made";
    // Gives the player back the country the game was started with before TearDown.
    GetCurrentGameState().SetPlayerCountry(germany);
}

TEST_F(InGameFrameTest, TheFrameCountsThePlayersWars)
{
    m_idler->Enter();
    Frames(1);
    EXPECT_EQ(m_idler->GetWarCount(), 0);
    CCountry& germany = *GetCurrentGameState().GetPlayerCountry().GetCountry();
    // The relations hold the address of this local war, so they must be cleared before the test
    // ends.
    CWar war;
    for (const char* enemy : {"FRA", "POL"})
        germany.GetRelation(LookupCountryTag(enemy))->SetWar(&war);
    // Changing the relations alone does not update the country's list of wars. The idler's count
    // follows that list only at the next frame, hence the 0 just after this call.
    germany.RebuildWarList();
    EXPECT_EQ(m_idler->GetWarCount(), 0) << "counted by the frame";
    Frames(1);
    EXPECT_EQ(m_idler->GetWarCount(), 2);
    for (const char* enemy : {"FRA", "POL"})
        germany.GetRelation(LookupCountryTag(enemy))->SetWar(nullptr);
    germany.RebuildWarList();
    Frames(1);
    EXPECT_EQ(m_idler->GetWarCount(), 0);
}

TEST_F(InGameFrameTest, AMultiplayerMenuNeverPauses)
{
    m_idler->SetMultiplayer(true);
    m_idler->Enter();
    // A multiplayer game opens paused as well, so it is set running first; only then could a pause
    // made by the menu be noticed.
    m_idler->TogglePause();
    ASSERT_FALSE(m_idler->IsPaused());
    m_idler->ShowMenuPanel();
    EXPECT_FALSE(m_idler->IsPaused());
    m_idler->CloseMenu();
    EXPECT_FALSE(m_idler->IsPaused());
    m_idler->SetMultiplayer(false);
}

TEST_F(InGameFrameTest, ViewCommandsOpenPanelsSteerTheCameraAndSelect)
{
    m_idler->Enter();
    m_idler->ExecuteViewCommand("diplomacy", "", "", 0);
    m_idler->ExecuteViewCommand("diplomacy", "", "", 0);
    EXPECT_TRUE(m_idler->IsPanelVisible(0)) << "the word does not toggle the panel shut";
    m_idler->ExecuteViewCommand("close_all", "", "", 0);
    EXPECT_FALSE(m_idler->IsAnyPanelOpen());

    // The number goes straight to the camera's height, with no frame needed.
    m_idler->ExecuteViewCommand("zoom", "", "", 900);
    EXPECT_EQ(m_idler->GetMapCamera().GetHeight(), 900.0f);
    m_idler->ExecuteViewCommand("mapmode", "theatre", "", 0);
    EXPECT_EQ(m_idler->GetMapMode(), 8);
    m_idler->ExecuteViewCommand("mapmode", "strength", "", 0);
    EXPECT_EQ(m_idler->GetMapMode(), 9);

    m_idler->ExecuteViewCommand("exclusive", "yes", "", 0);
    Frames(1);
    EXPECT_TRUE(m_idler->GetMapCamera().IsScrollLocked());
    // A word other than yes or no leaves the lock as it was.
    m_idler->ExecuteViewCommand("exclusive", "maybe", "", 0);
    Frames(1);
    EXPECT_TRUE(m_idler->GetMapCamera().IsScrollLocked());
    m_idler->ExecuteViewCommand("exclusive", "no", "", 0);
    Frames(1);
    EXPECT_FALSE(m_idler->GetMapCamera().IsScrollLocked());
}

// Only the player's units of the province are selected; an index outside
// the province table is logged and selects nothing.
TEST_F(InGameFrameTest, TheUnitsWordSelectsThePlayersUnitsOfTheProvince)
{
    m_idler->Enter();
    const CCurrentGameState& state = GetCurrentGameState();
    const CCountry* germany = state.GetPlayerCountry().GetCountry();
    ASSERT_NE(germany, nullptr);
    ASSERT_FALSE(germany->GetUnits().IsEmpty());
    // The province comes from the first unit of the country, so at least one of the player's units
    // stands there.
    const CProvince* province = germany->GetUnits().GetHeadData()->GetLocationProvince();
    ASSERT_NE(province, nullptr);
    int players = 0;
    for (const auto* node = province->GetUnits().GetHead(); node; node = node->next) {
        // Mirrors the rule for selecting together: a unit must be selectable and of the same type
        // as the country's first unit.
        const bool selectable = node->value->CanBeSelected() && node->value->GetSelectableType() ==
                                                                     germany->GetUnits().GetHeadData()->GetSelectableType();
        players += node->value->GetOwner() == state.GetPlayerCountry() && selectable ? 1 : 0;
    }
    m_idler->ExecuteViewCommand("units", "", "", province->GetId());
    EXPECT_EQ(m_idler->GetSelectionCount(), players);

    CLogRecorder log;
    // Valid indexes end one below the number of provinces, so this is the first one outside the
    // table. The earlier selection must go too.
    m_idler->ExecuteViewCommand("units", "", "", state.GetNumProvinces());
    EXPECT_EQ(m_idler->GetSelectionCount(), 0);
    EXPECT_EQ(Containing(log.GetLines(LOG_ERROR), "no province of index").size(), 1u);
    m_idler->ExecuteViewCommand("province", "open", "", province->GetId());
    EXPECT_EQ(m_idler->GetSelectionCount(), 1);
    // With a word other than open the province is still the one thing selected.
    m_idler->ExecuteViewCommand("province", "shut", "", province->GetId());
    EXPECT_EQ(m_idler->GetSelectionCount(), 1);
}

// Each search starts after the first selected unit and wraps; a unit
// alert with nobody in trouble leaves the selection empty.
TEST_F(InGameFrameTest, AlertClicksOpenTheirViewsAndSelectTheNextUnitInTrouble)
{
    m_idler->Enter();
    m_idler->OnAlertClicked("alert_possible_law");
    EXPECT_TRUE(m_idler->IsPanelVisible(3));
    m_idler->OnAlertClicked("alert_wasted_ic");
    EXPECT_TRUE(m_idler->IsPanelVisible(1));
    m_idler->OnAlertClicked("alert_tech_far_ahead");
    EXPECT_TRUE(m_idler->IsPanelVisible(2));

    CCountry* germany = GetCurrentGameState().GetPlayerCountry().GetCountry();
    std::vector<CUnit*> units;
    for (const auto* node = germany->GetUnits().GetHead(); node; node = node->next) {
        // Supplies of 1 count as enough, so no unit is in trouble until the test lowers two of
        // them.
        node->value->SetSupplies(CFixedPoint(1));
        units.push_back(node->value);
    }
    ASSERT_GE(units.size(), 3u);
    m_idler->OnAlertClicked("alert_bad_supply");
    EXPECT_EQ(m_idler->GetSelectionCount(), 0);
    units[1]->SetSupplies(CFixedPoint::FromRawSaturated(999));
    units[2]->SetSupplies(CFixedPoint::FromRawSaturated(500));
    // The first click starts from an empty selection and finds unit 1, the second goes on to unit
    // 2, and the third passes the end of the list and comes back to unit 1.
    for (const CUnit* expected : {units[1], units[2], units[1]}) {
        m_idler->OnAlertClicked("alert_bad_supply");
        ASSERT_EQ(m_idler->GetSelectionCount(), 1);
        EXPECT_EQ(m_idler->GetSelection().GetFirst(), expected);
    }
    m_idler->OnAlertClicked("alert_lack_of_troops");
    EXPECT_EQ(m_idler->GetSelectionCount(), 0) << "no unit of the sample is led by the AI";
}

namespace
{

// Players of other machines joined to the quick-started game, gone again
// with the fixture.
class CJoinedPlayers
{
public:
    explicit CJoinedPlayers(std::initializer_list<const char*> tags)
    {
        // Each player gets a machine number of its own, counting up from 10.
        int machine = 10;
        for (const char* tag : tags) {
            CPlayer player(CString("Player ") + tag, machine++);
            player.tag = LookupCountryTag(tag);
            GetCurrentGameState().AddPlayer(player);
            m_players.push_back(player);
        }
    }
    // The game state outlives the test, so the players leave when the object goes out of scope; a
    // test can use a block to change who is present.
    ~CJoinedPlayers()
    {
        for (const CPlayer& player : m_players)
            GetCurrentGameState().RemovePlayer(player);
    }

private:
    std::vector<CPlayer> m_players;
};

CEditBox& ChatEdit(const CInGameIdler& idler)
{
    // Works only once the screen has been entered, because neither the menu bar nor the chat
    // window is checked for null.
    return *dynamic_cast<CFixedWindow*>(idler.GetMenuBar()->FindChild("chat_window"))->GetEditBox("chat_message");
}

} // namespace

namespace
{

// The confirmation dialog on the screen, null when none is open.
CKovDialogGui* FindShownConfirmation(const CKovApplication& application)
{
    CKovDialogGui* found = nullptr;
    for (const auto* node = application.GetGui()->GetObjects().GetHead(); node != nullptr; node = node->next) {
        auto* window = dynamic_cast<CKovDialogGui*>(node->value);
        // An answered dialog can stay in the GUI's list for a while, so deleted, hidden and
        // released windows are passed over. If several match, the last in the list is returned.
        if (!node->deleted && window != nullptr && window->IsVisible() && !window->IsReleased() &&
            window->GetWindowType() != nullptr && window->GetWindowType()->GetName() == "DefaultConfirm")
            found = window;
    }
    return found;
}

std::string FileText(const char* path)
{
    // A file that is missing or cannot be opened gives an empty text, not an error.
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

} // namespace

// A save over an existing file asks first, naming the file; agreed, it
// replaces the file, and a write that fails keeps the old one.
TEST_F(InGameFrameTest, ASaveOverAnExistingFileAsksByNameAndAFailedWriteKeepsTheOldFile)
{
    m_idler->Enter();
    std::filesystem::create_directories("save games");
    std::ofstream("save games/abc.brel") << "old";
    // The temporary file cannot be made where a folder has its name.
    std::filesystem::create_directories("save games/abc.brel.tmp");
    const auto agree = [this]() {
        CKovDialogGui* dialog = FindShownConfirmation(*m_application);
        // The marker makes the comparison fail with a readable text instead of using a null
        // dialog.
        if (dialog == nullptr)
            return std::string("<no dialog>");
        // Copied before the click, since the dialog may not survive the answer and the frame after
        // it.
        const std::string description = dialog->GetTextBox("Description")->GetText().GetString();
        dialog->GetButton("AgreeButton")->NotifyAll(&CButtonObserver::Clicked);
        Frames(1);
        return description;
    };

    CLogRecorder log;
    // The blank and the tab around the name are dropped, as the question names abc.brel.
    m_idler->SaveUnderName(" abc\t");
    EXPECT_EQ(FileText("save games/abc.brel"), "old") << "nothing is written before the answer";
    EXPECT_EQ(agree(), "abc.brel exists already. Replace it?");
    EXPECT_EQ(FileText("save games/abc.brel"), "old");
    const std::vector<std::string> errors = log.GetLines(LOG_ERROR);
    EXPECT_EQ(std::count_if(errors.begin(), errors.end(),
                            [](const std::string& line) { return line.rfind("Failed to write save file ", 0) == 0; }),
              1);

    // With the folder gone the temporary file can be written, so the same save now succeeds and
    // leaves no temporary file behind.
    std::filesystem::remove("save games/abc.brel.tmp");
    m_idler->SaveUnderName("abc");
    EXPECT_EQ(agree(), "abc.brel exists already. Replace it?");
    EXPECT_NE(FileText("save games/abc.brel"), "old");
    EXPECT_FALSE(std::filesystem::exists("save games/abc.brel.tmp"));
    EXPECT_EQ(FindShownConfirmation(*m_application), nullptr);
}

// Each line of a chat text is a row with its shadow; the shield shows the
// sender's flag only for a country of the game.
TEST_F(InGameFrameTest, AChatTextOfThreeLinesGivesThreeShadowedRowsAndAStrangeCountryNoShield)
{
    m_idler->Enter();
    CGuiListbox* list = m_idler->GetChatList();
    ASSERT_NE(list, nullptr);
    const auto rowText = [](const CFixedWindow& row, const char* name) {
        // A missing text box gives a marker, so it cannot be taken for an empty line.
        const auto* box = dynamic_cast<const CInstantTextBox*>(row.FindChild(name));
        return box != nullptr ? std::string(box->GetText().GetCharPtr()) : std::string("<none>");
    };
    const int country = 1;
    m_idler->OnChatMessage(CCountryChat("a\nb\nc", "A", CArray<CString>(), true, country, "GER"));
    ASSERT_EQ(list->GetRowCount(), 3);
    const char* lines[] = {"a", "b", "c"};
    int index = 0;
    for (const auto* node = list->GetRows().GetHead(); node != nullptr; node = node->next, ++index) {
        const CFixedWindow& row = *node->value->GetWindow();
        EXPECT_EQ(rowText(row, "text"), lines[index]);
        // The shadow is the line between two codes that begin with the byte A7. The literal is
        // split because b is a hexadecimal digit and would otherwise be read as part of the
        // escape.
        EXPECT_EQ(rowText(row, "text_shadow"), std::string("\xA7" "b") + lines[index] + "\xA7" "W");
        const auto* shield = dynamic_cast<const CIcon*>(row.FindChild("shield"));
        ASSERT_NE(shield, nullptr);
        EXPECT_TRUE(shield->IsVisible());
        EXPECT_EQ(shield->GetState(), country);
    }

    // The values just below and just above the valid range of country indexes. The row must still
    // appear with its text.
    for (int strange : {-1, GetCurrentGameState().GetNumCountries()}) {
        m_idler->OnChatMessage(CCountryChat("x", "A", CArray<CString>(), true, strange, "GER"));
        const CFixedWindow& row = *list->GetRows().GetTailData()->GetWindow();
        EXPECT_EQ(rowText(row, "text"), "x") << strange;
        EXPECT_FALSE(row.FindChild("shield")->IsVisible()) << strange;
    }
}

TEST_F(InGameFrameTest, TheChatWindowNamesUpToFourPlayersAndShowsShieldsOnlyForMore)
{
    m_idler->Enter();
    m_idler->OpenChatWindow();
    EXPECT_TRUE(m_idler->GetChatEntries().empty()) << "a single-player game has no chat";
    EXPECT_FALSE(m_idler->IsChatWindowOpen());

    m_idler->SetMultiplayer(true);
    const int before = GetCurrentGameState().GetPlayers().GetSize();
    {
        // The block matters: these players leave at its end, before the second group joins.
        CJoinedPlayers joined({"FRA", "ENG", "ITA"});
        const int players = GetCurrentGameState().GetPlayers().GetSize();
        ASSERT_LE(players, 4);
        m_idler->OpenChatWindow();
        EXPECT_TRUE(m_idler->IsChatWindowOpen());
        ASSERT_EQ(static_cast<int>(m_idler->GetChatEntries().size()), players);
        // Entries follow the order of the players, so the last one belongs to the last to join.
        const auto* name = dynamic_cast<CButton*>(m_idler->GetChatEntries().back()->FindChild("name"));
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->GetText(), CString("Player ITA"));
        m_idler->CloseChatWindow();
        EXPECT_FALSE(m_idler->IsChatWindowOpen());
    }
    {
        // One player more than before takes the game past four, and the entries then have no name
        // button.
        CJoinedPlayers joined({"FRA", "ENG", "ITA", "POL"});
        m_idler->OpenChatWindow();
        ASSERT_EQ(static_cast<int>(m_idler->GetChatEntries().size()), before + 4);
        EXPECT_EQ(m_idler->GetChatEntries().back()->FindChild("name"), nullptr) << "short entries";
    }
    m_idler->SetMultiplayer(false);
}

TEST_F(InGameFrameTest, ChatGroupsKeepTheOwnCountryAndTheShieldTooltipNamesThePlayer)
{
    m_idler->SetMultiplayer(true);
    m_idler->Enter();
    CJoinedPlayers joined({"FRA"});
    m_idler->OpenChatWindow();
    // Entry 0 is the local player and the last is France; the check below makes sure that they are
    // two different entries.
    const int last = static_cast<int>(m_idler->GetChatEntries().size()) - 1;
    ASSERT_GE(last, 1);
    m_idler->OnChatEnemies();
    EXPECT_TRUE(m_idler->IsChatRecipient(0)) << "the local player's own country";
    EXPECT_FALSE(m_idler->IsChatRecipient(last)) << "France is at peace with Germany";
    m_idler->OnChatAll();
    EXPECT_TRUE(m_idler->IsChatRecipient(last));
    const auto* name = dynamic_cast<CButton*>(m_idler->GetChatEntries().back()->FindChild("name"));
    // OnChatAll has just made France a recipient, so a click on its name takes it out again.
    m_idler->OnChatPlayerName(const_cast<CButton*>(name));
    EXPECT_FALSE(m_idler->IsChatRecipient(last));

    const CCheckBox* shield = m_idler->GetChatEntries().back()->GetCheckBox("shield");
    ASSERT_NE(shield, nullptr);
    const CTextLine tooltip = m_idler->GetShieldTooltipText(shield);
    EXPECT_EQ(tooltip.text, CString("Player FRA(") + LookupCountryTag("FRA").GetName() + ")");
    // The tooltip's y lies 40 above the shield's.
    EXPECT_EQ(tooltip.values[1], shield->GetPosition().y - 40);
    EXPECT_TRUE(m_idler->GetShieldTooltipText(name).text.IsEmpty());
    m_idler->SetMultiplayer(false);
}

// The line goes to everyone while every shield is unchecked; a blank line
// is neither sent nor cleared.
TEST_F(InGameFrameTest, ATypedChatLineIsSentToTheUncheckedPlayers)
{
    m_idler->SetMultiplayer(true);
    m_idler->Enter();
    m_idler->OpenChatWindow();
    ASSERT_FALSE(m_idler->GetChatEntries().empty());
    // Taken as a baseline, so the checks count only lines added by this test.
    const std::size_t lines = GetChatBuffer()->GetChatLines().size();
    ChatEdit(*m_idler).SetText("   ");
    m_idler->OnChatSend();
    Frames(1);
    EXPECT_EQ(GetChatBuffer()->GetChatLines().size(), lines);
    EXPECT_EQ(ChatEdit(*m_idler).GetText(), CString("   "));

    ChatEdit(*m_idler).SetText(" hello ");
    m_idler->OnChatSend();
    // The box is emptied at the send itself, while the line reaches the chat buffer with the next
    // frame.
    EXPECT_TRUE(ChatEdit(*m_idler).GetText().IsEmpty());
    Frames(1);
    ASSERT_EQ(GetChatBuffer()->GetChatLines().size(), lines + 1);
    const auto* chat = dynamic_cast<const CCountryChat*>(GetChatBuffer()->GetChatLines().back().get());
    ASSERT_NE(chat, nullptr);
    // The blanks around the typed text are dropped before it is sent.
    EXPECT_EQ(chat->message, CString("hello"));
    EXPECT_TRUE(chat->allUsers);
    m_idler->SetMultiplayer(false);
}

// In single player the banner names the way back while paused and the
// pause while running; the multiplayer banner with its countdown never shows.
TEST_F(InGameFrameTest, ThePauseBannerFollowsThePauseAndTheSecondStaysHiddenInSinglePlayer)
{
    m_idler->Enter();
    Frames(1);
    ASSERT_NE(m_idler->GetPauseText(), nullptr);
    ASSERT_NE(m_idler->GetPauseText2(), nullptr);
    const auto text = [](const char* key) { return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), key); };
    // Paused comes first because that is how the screen opens; the second round then sets the game
    // running.
    for (const bool paused : {true, false}) {
        if (!paused) {
            // The banner is written before the frame reads the key.
            Key(CInGameIdler::kPauseKey, WM_KEYDOWN);
            // The first frame reads the key after writing the banner, and the second writes the
            // new text.
            Frames(2);
        }
        ASSERT_EQ(m_idler->IsPaused(), paused);
        EXPECT_EQ(m_idler->GetPauseText()->GetText(), text(paused ? "PAUSE_RESUME" : "CORE_PAUSED")) << paused;
        EXPECT_FALSE(m_idler->GetPauseText2()->IsVisible()) << paused;
    }
}

// Above the limit of ten rows one goes at once; the rest go one at a time
// after more than ten whole seconds without a removal.
TEST_F(InGameFrameTest, ElevenChatRowsLoseOneNowAndTheNextOnlyLater)
{
    m_idler->Enter();
    ASSERT_NE(m_idler->GetChatList(), nullptr);
    for (int line = 0; line < 11; ++line)
        m_idler->OnChatMessage(CCountryChat(CString::FromInt(line), CString("A"), CArray<CString>(), true, 0, CString()));
    ASSERT_EQ(m_idler->GetChatList()->GetRowCount(), 11);
    Frames(1);
    EXPECT_EQ(m_idler->GetChatList()->GetRowCount(), 10);
    constexpr int kFramesASecond = 60;
    // 600 frames are exactly 10 seconds since the removal, still not more than ten.
    Frames(10 * kFramesASecond);
    EXPECT_EQ(m_idler->GetChatList()->GetRowCount(), 10) << "ten seconds are not more than ten";
    // 61 more frames bring the time past 11 whole seconds, so one row goes although the list is no
    // longer above its limit.
    Frames(kFramesASecond + 1);
    EXPECT_EQ(m_idler->GetChatList()->GetRowCount(), 9);
}

// The limit is the chat buffer's: rows above it go one a frame.
TEST_F(InGameFrameTest, ChatRowsAboveTheChatBuffersLimitGoOneAFrame)
{
    m_idler->Enter();
    m_idler->GetChatBuffer()->SetLineLimit(3);
    for (int line = 0; line < 5; ++line)
        m_idler->OnChatMessage(CCountryChat(CString::FromInt(line), CString("A"), CArray<CString>(), true, 0, CString()));
    std::vector<int> rows;
    for (int frame = 0; frame < 3; ++frame) {
        Frames(1);
        rows.push_back(m_idler->GetChatList()->GetRowCount());
    }
    // From 5 rows the first two frames take one each. At 3 the list is at its limit, and the third
    // frame is far too early for a removal by age.
    EXPECT_EQ(rows, (std::vector<int>{4, 3, 3}));
}

namespace
{

int CountTypes(int category)
{
    CList<CMessageType*> types;
    CMessageHandler::GetInstance().GetMessageTypes(types);
    int count = 0;
    // The constant for every category counts all types; any other value counts only the types of
    // that category.
    for (const auto* node = types.GetHead(); node; node = node->next)
        count += category == kEveryMessageCategory || node->value->GetCategory() == category ? 1 : 0;
    return count;
}

} // namespace

TEST_F(InGameFrameTest, TheSettingsPageListsEveryTypeAndOneCategoryAtATime)
{
    m_idler->Enter();
    // Builds the page ahead of the menu, so its visibility can be checked before and after it
    // opens.
    m_idler->BuildMessageSettingsMenu();
    CFixedWindow* page = m_idler->GetMessageSettingsPage();
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->IsVisible()) << "nothing while the menu is hidden";
    m_idler->ShowMenuPanel();
    m_idler->OnMessageSettingsButton();
    EXPECT_TRUE(page->IsVisible());
    const CGuiListbox& list = *page->GetListbox("settings");
    EXPECT_EQ(list.GetRowCount(), CountTypes(kEveryMessageCategory));

    CCheckBox& combat = *page->GetCheckBox("messagecat_combat");
    // The quiet setter does not call the observers, so the handler runs once, by the explicit call
    // that follows.
    combat.SetCheckedQuiet();
    m_idler->OnMessageCategoryChecked(&combat);
    EXPECT_FALSE(page->GetCheckBox("messagecat_all")->IsChecked());
    // Combat is category 0. Its box and the box for all exclude each other, and unchecking combat
    // brings the whole list back.
    EXPECT_EQ(list.GetRowCount(), CountTypes(0));
    combat.SetUncheckedQuiet();
    m_idler->OnMessageCategoryUnchecked();
    EXPECT_TRUE(page->GetCheckBox("messagecat_all")->IsChecked());
    EXPECT_EQ(list.GetRowCount(), CountTypes(kEveryMessageCategory));
}

// A checked box is a switch turned off; a click rewrites all four.
TEST_F(InGameFrameTest, ASettingsRowShowsAndSetsTheSwitchesOfItsType)
{
    m_idler->Enter();
    m_idler->ShowMenuPanel();
    m_idler->OnMessageSettingsButton();
    const CGuiListbox& list = *m_idler->GetMessageSettingsPage()->GetListbox("settings");
    ASSERT_GE(list.GetRowCount(), 5);
    const auto* node = list.GetRows().GetHead();
    // Four steps from the head reach the fifth row; the count checked above keeps the walk inside
    // the list.
    for (int row = 0; row < 4; ++row)
        node = node->next;
    auto& fifth = dynamic_cast<CMessageSettingsItem&>(*node->value);
    CMessageType& type = fifth.GetMessageType();
    // The row changes the type that the whole process shares, so its switches are copied here and
    // put back at the end.
    CMessageType saved(type.GetName());
    saved.CopySettings(type);
    CCheckBox& log = *fifth.GetWindow()->GetCheckBox("messageicon_log");
    CCheckBox& pause = *fifth.GetWindow()->GetCheckBox("messageicon_pause");
    EXPECT_EQ(log.IsChecked(), !type.IsLogged());
    log.SetCheckedQuiet();
    fifth.OnSwitchChecked(&log);
    EXPECT_FALSE(type.IsLogged());
    // The click was on the log box, yet the pause switch is written again from its own box and
    // must agree with it.
    EXPECT_EQ(type.IsPausePopup(), !pause.IsChecked());
    // The row is found through a box other than the one just clicked, so any of its switches can
    // lead to it.
    EXPECT_EQ(m_idler->FindMessageSettingsRow(&pause, false), &fifth);
    EXPECT_EQ(fifth.GetTooltipText(&log).text, CString("Written to the log: no"));
    EXPECT_TRUE(fifth.GetTooltipText(fifth.GetMessageButton()).text.IsEmpty());
    type.CopySettings(saved);
}
