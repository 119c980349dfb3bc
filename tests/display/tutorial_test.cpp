// The tutorial menu, a plain and an interactive page of the sample's
// chapters, and the settings screen's video tab, each drawn alone at
// 640 x 480 and compared with its reference picture and widget dump.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "morvanelib/gui/button.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/settings/graphicssettings.h"
#include "source/config/settings.h"
#include "source/frontend/settingsscreen.h"
#include "source/frontend/tutorial.h"
#include "source/frontend/tutorialchapter.h"
#include "source/frontend/tutorialpage.h"
#include "tests/display/guidisplay.h"
#include "tests/morvanelib/graphics/framecompare.h"
#include "tests/source/frontend/tutorialidler.h"
#include "tests/source/game/loadedworld.h"

namespace
{

// The settings screen of the main menu without the front end around it.
class CLoneSettingsScreen : public CSettingsScreen
{
public:
    explicit CLoneSettingsScreen(CKovIdler& idler) : CSettingsScreen(idler, "menu_settings") {}
    void Back() override { Hide(); }
};

// Sets up world, display, layouts and idler in that order; the tests then create the tutorial or
// screen they need and compare it through ExpectScreen.
class TutorialDisplayTest : public GuiDisplayTest
{
protected:
    void SetUp() override
    {
        // The world first: the layouts' captions are looked up as they are read.
        m_world.emplace();
        Make(640, 480, {"interface/core.gfx", "interface/fonts.gfx", "interface/frontend.gfx", "interface/settings.gfx"});
        for (const char* file : {"interface/tutorial.gui", "interface/settings.gui", "interface/temp_frontend.gui"})
            m_gui->ReadLayoutFile(CString(file));
        // Comes after all three layout files have been read, so that the types of each are
        // covered.
        m_gui->ForEachType();
        // The idler has its gui before it becomes the current one, so whoever asks for the current
        // idler finds the gui in place.
        m_idler.gui = m_gui.get();
        SetCurrentIdler(&m_idler);
    }

    // The order matters: the tutorial goes while idler and gui still exist, and the current idler
    // is cleared before m_idler is destroyed with the fixture. The gui is reset by hand because,
    // as an inherited member, it would otherwise outlive m_world.
    void TearDown() override
    {
        m_tutorial.reset();
        SetCurrentIdler(nullptr);
        m_gui.reset();
        m_world.reset();
    }

    void ExpectScreen(const std::string& name)
    {
        // Two frames with the pointer near the lower right corner come before the picture, so each
        // screen is compared with the pointer in the same place.
        for (int frame = 0; frame < 2; ++frame)
            Frame(630, 470);
        EXPECT_TRUE(MatchesReference(Draw(), kGuiReferences + name + "_640x480.png", {12, 0.004})) << name;
        ExpectDumpMatches(m_gui->DumpObjects().GetString(), name + "_dump.txt");
    }

    void ClickNext(CFixedWindow* window)
    {
        ASSERT_NE(window, nullptr);
        // A missing button and one of another type both end as null here and are caught by the
        // next line. That assertion leaves only this helper, not the test.
        auto* button = dynamic_cast<CButton*>(window->GetButton("NextButton"));
        ASSERT_NE(button, nullptr);
        // Tells the button's observers of a click directly, so no pointer movement or drawn frame
        // is needed.
        button->NotifyAll(&CButtonObserver::Clicked);
    }

    std::optional<CLoadedWorld> m_world;
    CRecordingTutorialIdler m_idler;
    std::unique_ptr<CTutorial> m_tutorial;
};

TEST_F(TutorialDisplayTest, TheMenuShowsSixChapterButtons)
{
    CFixedWindow* root = m_gui->CreateWindow("country_selection_panel");
    ASSERT_NE(root, nullptr);
    root->Show();
    // Must come before the panel is shown, as it would hide the panel along with the other
    // subwindows.
    root->HideSubwindows();
    CFixedWindow* panel = dynamic_cast<CFixedWindow*>(root->GetWindow("tutorial_panel"));
    ASSERT_NE(panel, nullptr);
    panel->Show();
    ExpectScreen("tutorial_menu");
}

TEST_F(TutorialDisplayTest, ThePlainAndInteractivePagesOfTheTimeChapter)
{
    m_tutorial = std::make_unique<CTutorial>();
    ASSERT_EQ(m_tutorial->GetChapterCount(), 3);
    m_tutorial->GoToPage(1);
    CTutorialChapter& chapter = *m_tutorial->GetChapter(2);
    ExpectScreen("tutorial_plain_page");
    ClickNext(chapter.GetPage(0).GetMainWindow());
    // One update runs between the click and the second picture, which expects page 1 on the
    // screen.
    EXPECT_FALSE(m_tutorial->Update());
    ASSERT_TRUE(chapter.GetPage(1).IsInteractive());
    ExpectScreen("tutorial_interactive_page");
}

TEST_F(TutorialDisplayTest, TheSettingsOpenOnTheVideoTab)
{
    CDisplayMode mode;
    mode.width = 1024;
    mode.height = 768;
    mode.refreshRates.Add(60);
    // The list is cut down to one known mode before the screen is built, so that the picture and
    // dump do not depend on the modes of the machine.
    GetSettings()->m_graphics.m_displayModes.RemoveAll();
    GetSettings()->m_graphics.m_displayModes.Add(mode);
    // A local object, so it is gone before TearDown resets the gui.
    CLoneSettingsScreen screen(m_idler);
    screen.Show();
    ExpectScreen("settings_video");
}

} // namespace
