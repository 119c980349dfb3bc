/*
 * Runs the front end of a copied sample game on the null platform: which menu opens first, where
 * its buttons lead, and how reloads, screenshots, launches, quick starts, the right-click menu and
 * tooltips behave. Enter builds the settings, application and front end in that order, and the
 * tests then click buttons or queue keys and call Update to pass frames. Start switches and the
 * simple or tutorial flag are read while entering, so a test sets them beforehand. Settings,
 * command line, game state and the screenshot cool-down are shared by the process, so they are put
 * back or run out between uses.
 */
#include "source/frontend/frontend.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "morvanelib/graphics/frameimage.h"
#include "morvanelib/gui/button.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/guilistbox.h"
#include "morvanelib/input/inputevent.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/net/commandregistry.h"
#include "morvanelib/platform/system.h"
#include "morvanelib/text/textdatabase.h"
#include "morvanelib/tokens/id.h"
#include "morvanelib/tokens/keywordregistry.h"
#include "morvanelib/window/windowmessage.h"
#include "source/app/kovapplication.h"
#include "source/app/kovgraphics.h"
#include "source/config/directorysettings.h"
#include "source/config/settings.h"
#include "source/frontend/frontendview.h"
#include "source/frontend/startswitches.h"
#include "source/game/commandtable.h"
#include "source/game/gamestate.h"
#include "source/game/worldload.h"
#include "source/views/rightclickitems.h"
#include "source/views/rightclickmenu.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/morvanelib/platform/tickingtimer.h"
#include "tests/source/app/framedgraphics.h"
#include "tests/source/game/gamefolder.h"
#include "tests/source/game/samplegamecopy.h"

namespace
{

using testing::HasSubstr;
using testing::StartsWith;

// The graphics of the null platform, counting the frames in which the
// screenshot note was drawn.
class CNoteGraphics : public CKovGraphics
{
public:
    using CKovGraphics::CKovGraphics;

    // A note frame is recognised by its text with show being false; real loading screens pass
    // through uncounted. The base call keeps the normal behaviour.
    void ShowLoadingScreen(const CString& text, bool show, bool advance) override
    {
        if (!show && text == "Screenshot taken")
            ++notes;
        CKovGraphics::ShowLoadingScreen(text, show, advance);
    }

    int notes = 0;
};

// The null platform; with a frame given, its device holds that frame as if
// presented, without one its read-backs fail.
class CFrontEndPlatform : public CNullPlatform
{
public:
    // The frame is borrowed, not copied, and must still exist when CreateGraphics reads it. Null
    // selects the device whose read-backs fail.
    explicit CFrontEndPlatform(const CFrameImage* frame) : m_frame(frame) {}

    std::unique_ptr<CKovGraphics> CreateGraphics(SDL_Window*, CGraphicsSettings& settings) override
    {
        if (m_frame)
            return std::make_unique<CNoteGraphics>(std::make_unique<CFramedSystem>(*m_frame), settings);
        return std::make_unique<CNoteGraphics>(std::make_unique<CNullGraphicsSystem>(), settings);
    }

private:
    const CFrameImage* m_frame;
};

CFrameImage MakeSmallFrame()
{
    CFrameImage frame;
    frame.width = 2;
    frame.height = 1;
    // Four bytes per pixel: 2 x 1 pixels need the eight bytes given here.
    frame.pixels = {255, 0, 0, 255, 0, 0, 255, 255};
    return frame;
}

// A copy of the sample game, its application initialised on the null
// platform, and a front end of it entered.
class FrontEndTest : public CGameFolderTest
{
protected:
    void SetUp() override
    {
        CGameFolderTest::SetUp();
        CopySampleGame(".");
        InitKeywordTree();
        InitIDSystem(0, 1);
        RegisterAllCommands();
        CreateDirectorySettings();
        LoadTexts(1);
    }

    // Undoes SetUp and Enter in reverse. The front end holds on to the application, so it leaves
    // and goes first; the settings, texts and registries that both use follow. A test that has
    // already left the front end must reset m_frontEnd, or Leave would run twice.
    void TearDown() override
    {
        if (m_frontEnd)
            m_frontEnd->Leave();
        m_frontEnd.reset();
        m_application.reset();
        DestroySettings();
        SetTextDatabase(nullptr);
        DestroyDirectorySettings();
        DestroyCommandRegistry();
        ShutdownIDSystem();
        CGameFolderTest::TearDown();
    }

    // The simple flag is set before anything is built, because CFrontEnd::Enter picks the first
    // menu from it. The front end is returned as a reference that m_frontEnd owns.
    CFrontEnd& Enter(bool simple, const CFrameImage* frame = nullptr)
    {
        GetSettings()->SetSimple(simple);
        m_application = std::make_unique<CKovApplication>(GetSystemInterface(), &m_settings,
                                                          std::make_unique<CFrontEndPlatform>(frame));
        m_application->Init();
        m_frontEnd = std::make_unique<CFrontEnd>(*m_application);
        m_frontEnd->Enter();
        return *m_frontEnd;
    }

    // Gives null when the root has no such window or it is of another type. The front end must
    // have built its screens, as a quick start leaves the root window null.
    CFixedWindow* Panel(const char* name) const
    {
        return dynamic_cast<CFixedWindow*>(m_frontEnd->GetRootWindow()->GetWindow(name));
    }

    TButton* Button(const char* panel, const char* name) const { return Panel(panel)->GetButton(name); }

    // Notifies the button's observers directly, so no mouse position or frame is involved and the
    // effect can be checked right after. The assertion ends only this helper, not the calling
    // test.
    void Click(const char* panel, const char* name) const
    {
        auto* button = dynamic_cast<CButton*>(Button(panel, name));
        ASSERT_NE(button, nullptr) << name;
        button->NotifyAll(&CButtonObserver::Clicked);
    }

    // 0x7A is the virtual key code of F11. The event is only queued; the next Update handles it.
    void PressF11() { m_frontEnd->QueueInputEvent(CInputEvent::CInputEventFromKey(CKeyStroke(0x7A, WM_KEYDOWN))); }

    // The cool-down and the note belong to the process.
    void RunOutCoolDowns()
    {
        // Twenty frames outlast both the ten-frame cool-down and the fifteen-frame note that an
        // earlier test may have left behind.
        for (int frame = 0; frame < 20; ++frame)
            m_frontEnd->Update();
    }

    int Notes() const { return dynamic_cast<CNoteGraphics*>(m_application->GetKovGraphics())->notes; }

    // The first menu of the simple flag; its "toggle_quick_normal" leads to
    // the other menu and flips the flag.
    void CheckMenuToggle(bool simple, unsigned int first, const char* panel, unsigned int toggled)
    {
        CFrontEnd& frontEnd = Enter(simple);
        EXPECT_EQ(frontEnd.GetCurrentView(), first);
        EXPECT_TRUE(Panel(panel)->IsVisible());
        Click(panel, "toggle_quick_normal");
        EXPECT_EQ(frontEnd.GetCurrentView(), toggled);
        EXPECT_FALSE(Panel(panel)->IsVisible());
        EXPECT_EQ(GetSettings()->GetSimple(), !simple);
    }

    // Members are destroyed from the last to the first, so the front end goes before the
    // application, and the application before the settings it was given.
    CSettings m_settings;
    std::unique_ptr<CKovApplication> m_application;
    std::unique_ptr<CFrontEnd> m_frontEnd;
};

TEST_F(FrontEndTest, WithTheSimpleFlagTheEasyPanelComesFirst)
{
    CheckMenuToggle(true, CFrontEnd::kEasymodeView, "easymode_panel", CFrontEnd::kMainMenuView);
}

TEST_F(FrontEndTest, WithoutTheSimpleFlagTheMainMenuComesFirst)
{
    CheckMenuToggle(false, CFrontEnd::kMainMenuView, "mainmenu_panel", CFrontEnd::kEasymodeView);
}

TEST_F(FrontEndTest, EachMenuButtonShowsItsViewAndTheNudgeButtonNeverShows)
{
    CFrontEnd& frontEnd = Enter(false);
    struct Case
    {
        const char* button;
        unsigned int view;
    };
    const Case cases[] = {{"settings_button", CFrontEnd::kSettingsView},
                          {"single_player_button", CFrontEnd::kGameSetupView},
                          {"multi_player_button", CFrontEnd::kMultiplayerView},
                          {"credits_button", CFrontEnd::kCreditsView},
                          {"tutorial_button", CFrontEnd::kTutorialView}};
    for (const Case& c : cases) {
        // Every round starts from the main menu, since the click before left it hidden.
        frontEnd.ShowView(CFrontEnd::kMainMenuView);
        EXPECT_FALSE(Button("mainmenu_panel", "nudge_button")->IsVisible());
        Click("mainmenu_panel", c.button);
        frontEnd.Update();
        EXPECT_EQ(frontEnd.GetCurrentView(), c.view) << c.button;
        EXPECT_FALSE(Panel("mainmenu_panel")->IsVisible()) << c.button;
        CFixedWindow* window = frontEnd.GetView(c.view)->GetWindow();
        // A view may have no window of its own; where there is one, it must be shown.
        EXPECT_TRUE(window == nullptr || window->IsVisible()) << c.button;
    }
    // The multiplayer button was clicked in the loop, and visiting the credits and tutorial
    // afterwards leaves the mode and the multiplayer flag as they were.
    EXPECT_EQ(GetGameMode(), 1);
    EXPECT_TRUE(GetCurrentGameState().IsMultiplayer());
    frontEnd.ShowView(CFrontEnd::kMainMenuView);
    // Shown by force, the button must be hidden again by the next frame, so hiding it once at the
    // start wouldn't be enough.
    Button("mainmenu_panel", "nudge_button")->Show();
    frontEnd.Update();
    EXPECT_FALSE(Button("mainmenu_panel", "nudge_button")->IsVisible());
}

TEST_F(FrontEndTest, AReloadOnTheGameSetupReturnsToTheMainMenu)
{
    CFrontEnd& frontEnd = Enter(true);
    frontEnd.ShowView(CFrontEnd::kGameSetupView);
    // Kept only to compare addresses: the reload replaces the views, so this pointer must not be
    // followed afterwards.
    const CFrontEndView* setup = frontEnd.GetView(CFrontEnd::kGameSetupView);
    EXPECT_TRUE(frontEnd.Reload());
    EXPECT_NE(frontEnd.GetView(CFrontEnd::kGameSetupView), setup);
    EXPECT_EQ(frontEnd.GetCurrentView(), CFrontEnd::kMainMenuView);
    // The front end was entered with the simple flag on, so the return to the main menu has to
    // switch it off as well.
    EXPECT_FALSE(GetSettings()->GetSimple());
    EXPECT_TRUE(Panel("mainmenu_panel")->IsVisible());
}

TEST_F(FrontEndTest, AfterATutorialGameTheTutorialMenuOpens)
{
    // Set before Enter, because the front end looks at the tutorial flag when it chooses the first
    // view.
    GetCurrentGameState().SetTutorial(true);
    GetCurrentGameState().SetTutorialChapter(3);
    CFrontEnd& frontEnd = Enter(false);
    EXPECT_EQ(frontEnd.GetCurrentView(), CFrontEnd::kTutorialView);
    EXPECT_TRUE(Panel("tutorial_panel")->IsVisible());
    // Entering used up the chapter 3 set above, so the next tutorial starts without it.
    EXPECT_EQ(GetCurrentGameState().GetTutorialChapter(), 0);
    // The game state outlives this test; a flag left on would send later front ends to the
    // tutorial menu.
    GetCurrentGameState().SetTutorial(false);
}

TEST_F(FrontEndTest, ExitDisablesTheMenuAndAsksToQuit)
{
    CFrontEnd& frontEnd = Enter(false);
    Click("mainmenu_panel", "exit_button");
    for (const char* name : {"exit_button", "settings_button", "single_player_button", "multi_player_button",
                             "credits_button", "tutorial_button"})
        EXPECT_TRUE(Button("mainmenu_panel", name)->IsDisabled()) << name;
    // The toggle isn't among the buttons that quitting disables.
    EXPECT_FALSE(Button("mainmenu_panel", "toggle_quick_normal")->IsDisabled());
    EXPECT_TRUE(frontEnd.IsQuitRequested());
}

TEST_F(FrontEndTest, EachStepOfEnterIsTimedFromItsOwnMark)
{
    // Installed before Enter, since the application takes the system interface that is current
    // when it is built.
    SetSystemInterface(new CTickingClockSystem<CSystem>());
    CLogRecorder log;
    Enter(false);
    std::vector<std::string> steps;
    for (const std::string& line : log.GetLines(LOG_TIMING)) {
        for (const char* step : {"Initialising frontend artwork <", "Mapflags <", "Device objects <",
                                 "frontend screens <"}) {
            // Searching backwards from position 0 can match only at the start, which makes this a
            // prefix test.
            if (line.rfind(step, 0) == 0) {
                steps.push_back(step);
                // With the ticking clock each step measures 1. If the steps shared one starting
                // mark, the later ones would show larger numbers.
                EXPECT_EQ(line, std::string(step) + "1>\n");
            }
        }
    }
    EXPECT_EQ(steps.size(), 4u);
    // The total must be the last timing line, after all steps.
    EXPECT_THAT(log.GetLines(LOG_TIMING).back(), HasSubstr("\n\n\nTotal loadtime was "));
}

TEST_F(FrontEndTest, TwoScreenshotRequestsWithinTenFramesWriteOneFile)
{
    const CFrameImage frame = MakeSmallFrame();
    CFrontEnd& frontEnd = Enter(false, &frame);
    // The cool-down belongs to the process, so one left by another test would swallow the first
    // F11.
    RunOutCoolDowns();
    // With numbers 1 and 3 taken, the new file fills the gap at 2. A second picture would become
    // number 4.
    WriteGameFile("Screenshots/Brel_1.png", "");
    WriteGameFile("Screenshots/Brel_3.png", "");
    CLogRecorder log;
    PressF11();
    frontEnd.Update();
    // One frame takes the picture and five more pass, so the second F11 is handled in the seventh
    // frame, still inside the ten.
    for (int frame = 0; frame < 5; ++frame)
        frontEnd.Update();
    PressF11();
    frontEnd.Update();
    frontEnd.Update();
    EXPECT_EQ(log.GetLines(LOG_KERNEL_RELEASE),
              std::vector<std::string>({"Screenshot taken: Screenshots\\Brel_2.png\n"}));
    EXPECT_TRUE(std::filesystem::exists("Screenshots/Brel_2.png"));
    EXPECT_FALSE(std::filesystem::exists("Screenshots/Brel_4.png"));
    // The early request is dropped, not kept until the cool-down ends.
    EXPECT_FALSE(frontEnd.IsScreenshotRequested());
}

TEST_F(FrontEndTest, AFailedScreenshotStillShowsTheNoteForFifteenFrames)
{
    CFrontEnd& frontEnd = Enter(false);
    RunOutCoolDowns();
    // The count is compared as a difference, because frames run before the key press may already
    // have drawn notes.
    const int before = Notes();
    CLogRecorder log;
    PressF11();
    // Twenty frames are more than the fifteen expected, so a note that stayed too long would be
    // noticed.
    for (int frame = 0; frame < 20; ++frame)
        frontEnd.Update();
    EXPECT_EQ(Notes() - before, 15);
    EXPECT_THAT(log.GetLines(LOG_KERNEL_RELEASE), testing::ElementsAre(StartsWith("Failed taking screenshot: ")));
    EXPECT_THAT(log.GetLines(LOG_MORVANE_ERROR), testing::ElementsAre(StartsWith("Screenshot error.  ")));
}

TEST_F(FrontEndTest, TheLaunchFrameDrawsNothingAndLogsTheLaunch)
{
    CFrontEnd& frontEnd = Enter(false);
    frontEnd.Update();
    // An ordinary frame has run first; the count must then stay the same through the launch frame.
    const int frames = m_application->GetKovGraphics()->GetFrameCount();
    CLogRecorder log;
    frontEnd.RequestLaunch();
    frontEnd.Update();
    EXPECT_EQ(m_application->GetKovGraphics()->GetFrameCount(), frames);
    EXPECT_THAT(log.GetLines(LOG_GAME),
                testing::Contains(StartsWith("\n\n\t\t[[ Launching SINGLEPLAYER-game ]]\n\tStart-date: 1936.1.1.0\n")));
    EXPECT_FALSE(Panel("mainmenu_panel")->IsVisible());
}

// The screens of a quick start's front end would never be seen; they are
// built when it fails, so that the player can start a game from the menus.
TEST_F(FrontEndTest, AQuickStartBuildsNoScreensAndItsLaunchFrameDrawsNothing)
{
    // The switches must be in place before Enter, which is where the front end decides not to
    // build its screens.
    SetStartCommandLine("-start GER -seed 7");
    CFrontEnd& frontEnd = Enter(false);
    EXPECT_EQ(frontEnd.GetRootWindow(), nullptr);
    const int frames = m_application->GetKovGraphics()->GetFrameCount();
    frontEnd.Update();
    // The command line is shared by the process; left set, it would make the next front end a
    // quick start too.
    SetStartCommandLine("");
    EXPECT_EQ(m_application->GetKovGraphics()->GetFrameCount(), frames);
    EXPECT_STREQ(GetCurrentGameState().GetPlayerCountry().GetLetters(), "GER");
    EXPECT_EQ(frontEnd.GetRootWindow(), nullptr);
}

TEST_F(FrontEndTest, AFailedQuickStartShowsTheMainMenu)
{
    SetStartCommandLine("-start XYZ");
    CFrontEnd& frontEnd = Enter(false);
    CLogRecorder log;
    frontEnd.Update();
    SetStartCommandLine("");
    EXPECT_THAT(log.GetLines(LOG_ERROR), testing::Contains("Quick start: no country XYZ\n"));
    // The root window is null until the quick start fails, and the panel lookups below go through
    // it, so the test stops here if it wasn't built.
    ASSERT_NE(frontEnd.GetRootWindow(), nullptr);
    EXPECT_EQ(frontEnd.GetCurrentView(), CFrontEnd::kMainMenuView);
    EXPECT_TRUE(Panel("mainmenu_panel")->IsVisible());
}

// The nudge tool, once made, has turned fog of war off.
TEST_F(FrontEndTest, TheNudgeSwitchHandsOverToTheNudgeTool)
{
    SetStartCommandLine("-nudge");
    CFrontEnd& frontEnd = Enter(false);
    // Fog of war has to be on beforehand, or its being off after the frame would prove nothing.
    ASSERT_TRUE(GetCurrentGameState().IsFogOfWar());
    frontEnd.Update();
    EXPECT_FALSE(GetCurrentGameState().IsFogOfWar());
    SetStartCommandLine("");
    // Put back because the game state is shared with later tests.
    GetCurrentGameState().SetFogOfWar(true);
}

TEST_F(FrontEndTest, AShiftRightClickedWidgetGetsAThreeRowMenuThatAChosenRowCloses)
{
    CFrontEnd& frontEnd = Enter(false);
    CRightClickMenu* menu = frontEnd.GetRightClickMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(menu->GetWindow(), nullptr);
    // A null widget opens nothing, so the menu stays hidden.
    frontEnd.OpenRightClickMenu(nullptr, {10, 10});
    EXPECT_FALSE(menu->GetWindow()->IsVisible());

    frontEnd.OpenRightClickMenu(Button("mainmenu_panel", "exit_button"), {1020, 760});
    CGuiListbox& options = *menu->GetOptions();
    ASSERT_EQ(options.GetRows().GetSize(), 3);
    EXPECT_TRUE(menu->GetWindow()->IsVisible());
    const CPoint<int> row = options.GetRows().GetHeadData()->GetWindow()->GetSize();
    // The list box is four row heights plus 14 tall although it has three rows: rows of 20 pixels
    // would give 94.
    EXPECT_EQ(options.GetSize().y, 4 * row.y + 14);
    // The closing item is the last row.
    auto* close = dynamic_cast<CRightClickCloseItem*>(options.GetRows().GetTailData());
    ASSERT_NE(close, nullptr);
    close->Execute();
    // The menu's visibility is read after a frame, not straight after Execute.
    frontEnd.Update();
    EXPECT_FALSE(menu->GetWindow()->IsVisible());
}

TEST_F(FrontEndTest, TheTooltipWindowLivesWithTheScreens)
{
    CFrontEnd& frontEnd = Enter(false);
    EXPECT_NE(frontEnd.GetTooltipWindow(), nullptr);
    EXPECT_TRUE(frontEnd.GetMapTooltip().text.IsEmpty());
    frontEnd.Leave();
    EXPECT_EQ(frontEnd.GetTooltipWindow(), nullptr);
    EXPECT_EQ(frontEnd.GetRightClickMenu(), nullptr);
    // Leave has already run, so the front end is dropped here to keep TearDown from leaving it
    // again.
    m_frontEnd.reset();
}

} // namespace
