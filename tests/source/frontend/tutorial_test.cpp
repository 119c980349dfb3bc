/*
 * Writes small chapter files, loads them through CTutorial and checks what the chapters and pages
 * hold, what opening a page asks of the screen, and how pages and chapters end. A test writes its
 * files before Load(), which reads them, then opens a chapter with GoToPage and drives it with
 * Update and clicks. The recording idler is the current idler throughout and keeps the requests
 * and the provinces looked at in two separate lists, so the order between the two is not checked.
 * GoToPage and GetCurrentChapter count chapters from 0, but GetChapter counts them from 1; pages
 * count from 0.
 */
#include "source/frontend/tutorial.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "morvanelib/gui/button.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/textbox.h"
#include "morvanelib/log/logchanneltable.h"
#include "source/frontend/tutorialchapter.h"
#include "source/frontend/tutorialpage.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/source/frontend/tutorialidler.h"
#include "tests/source/views/viewtest.h"

namespace
{

using testing::ElementsAre;
using testing::HasSubstr;

// The sample world with the tutorial's layouts, chapters of the test's own
// in the "tutorial" folder, and a recording screen as the current idler.
class TutorialTest : public CViewTest
{
protected:
    void SetUp() override
    {
        CViewTest::SetUp();
        // With the folder emptied, chapter numbers depend only on the files a test writes.
        std::filesystem::remove_all("tutorial");
        CList<CString> layouts;
        layouts.AddTail(CString("interface/tutorial.gui"));
        m_gui->LoadLayouts(layouts);
        m_idler.gui = m_gui;
        SetCurrentIdler(&m_idler);
    }

    // The tutorial goes first, while the idler and the GUI that its pages' windows were made with
    // are still there. The current idler is cleared next, as it points at a member of this
    // fixture.
    void TearDown() override
    {
        m_tutorial.reset();
        SetCurrentIdler(nullptr);
        CViewTest::TearDown();
    }

    // The name also sets the chapter's place, because chapters are read in name order:
    // "a_defaults" comes before "b_late".
    void WriteChapter(const std::string& name, const std::string& text)
    {
        WriteGameFile("tutorial/" + name + ".txt", text);
    }

    // A second call frees the tutorial of the first, so references taken from that one end with
    // it.
    CTutorial& Load()
    {
        m_tutorial = std::make_unique<CTutorial>();
        return *m_tutorial;
    }

    // The tutorial of one chapter of the pages, its first page opened.
    CTutorial& Start(const std::string& pages)
    {
        // Country and window stand before the pages because a page takes only the chapter values
        // read ahead of it.
        WriteChapter("only", "chapter = {\ncountry = GER\ntutorial_window = \"tutorial_page\"\n" + pages + "\n}\n");
        CTutorial& tutorial = Load();
        tutorial.GoToPage(0);
        return tutorial;
    }

    // The chapter counts from 1 and the page from 0, so Page(1, 0) is the page that Start() opens.
    CTutorialPage& Page(int chapter, int page) const { return m_tutorial->GetChapter(chapter)->GetPage(page); }

    // A failed ASSERT leaves only this helper and the test goes on. The click is sent straight to
    // the button's observers, with no mouse position involved.
    static void Click(CFixedWindow* window, const char* name)
    {
        ASSERT_NE(window, nullptr) << name;
        auto* button = dynamic_cast<CButton*>(window->GetButton(name));
        ASSERT_NE(button, nullptr) << name;
        button->NotifyAll(&CButtonObserver::Clicked);
    }

    CRecordingTutorialIdler m_idler;
    std::unique_ptr<CTutorial> m_tutorial;
};

TEST_F(TutorialTest, OnlyTheWordYesSwitchesAPageOn)
{
    // "exclusive" stands in the chapter and holds for the page after it, while "interactive"
    // stands inside the page, so each word is tried at both levels.
    WriteChapter("values", "chapter = {\n"
                           "exclusive = no page = { interactive = no }\n"
                           "exclusive = 1 page = { interactive = 1 }\n"
                           "exclusive = true page = { interactive = true }\n"
                           "exclusive = yes page = { interactive = yes }\n"
                           "}\n");
    const CTutorialChapter& chapter = *Load().GetChapter(1);
    ASSERT_EQ(chapter.GetPageCount(), 4);
    for (int page = 0; page < 4; ++page) {
        EXPECT_EQ(chapter.GetPage(page).IsExclusive(), page == 3) << page;
        EXPECT_EQ(chapter.GetPage(page).IsInteractive(), page == 3) << page;
    }
}

TEST_F(TutorialTest, AChapterTakesItsDefaultsAndGivesPagesOnlyWhatCameBefore)
{
    WriteChapter("a_defaults", "chapter = { page = { } }\n");
    // The first page comes before the country and the window, so it stays without both; the second
    // gets them.
    WriteChapter("b_late", "chapter = {\npage = { }\ncountry = GER\ntutorial_window = \"tutorial_page\"\npage = { }\n}\n");
    CTutorial& tutorial = Load();
    ASSERT_EQ(tutorial.GetChapterCount(), 2);
    const CTutorialChapter& defaults = *tutorial.GetChapter(1);
    EXPECT_EQ(defaults.GetDate(), CKovDate(1936, 4, 29));
    EXPECT_TRUE(defaults.GetCountry().IsNull());
    EXPECT_TRUE(defaults.GetSaveGame().IsEmpty());
    const CTutorialChapter& late = *tutorial.GetChapter(2);
    EXPECT_EQ(late.GetCountry().GetString(), "GER");
    EXPECT_TRUE(late.GetPage(0).GetCountry().IsNull());
    EXPECT_TRUE(late.GetPage(0).GetWindowType().IsEmpty());
    EXPECT_EQ(late.GetPage(1).GetCountry().GetString(), "GER");
    EXPECT_EQ(late.GetPage(1).GetWindowType(), "tutorial_page");
}

TEST_F(TutorialTest, AFileWithoutItsBlockLosesItsFirstKey)
{
    // The first key stands where "chapter" is expected and is used up as such, so the title is
    // lost while the later keys are read as the chapter's own.
    WriteChapter("bare", "title = \"T\"\ndesc = \"D\"\ncountry = GER\ndate = \"1937.2.3\"\n");
    const CTutorialChapter& chapter = *Load().GetChapter(1);
    EXPECT_TRUE(chapter.GetTitle().IsEmpty());
    EXPECT_EQ(chapter.GetDescription(), "D");
    EXPECT_EQ(chapter.GetCountry().GetString(), "GER");
    EXPECT_EQ(chapter.GetDate(), CKovDate(1937, 2, 3));
}

TEST_F(TutorialTest, UnknownBlocksAreSkippedWholeAndWindowsPastTheirSlotsAreLogged)
{
    std::string windows;
    for (int n = 0; n < 11; ++n)
        windows += "window = \"w" + std::to_string(n) + "\"\n";
    std::string arguments = "args = {";
    for (int n = 0; n < 11; ++n)
        arguments += " a" + std::to_string(n) + " = k" + std::to_string(n);
    // The page inside the unknown block must not count, which leaves one page. In the real page
    // "EARLY" and the size come before any window, the eleventh window and the eleventh argument
    // exceed the ten slots, and "LATE" belongs to that eleventh window: five errors in all.
    WriteChapter("faults", "chapter = {\n"
                           "mystery = { page = { } }\n"
                           "page = {\n"
                           "text = \"EARLY\"\n"
                           "window_size = { 3 4 }\n" +
                               windows + "text = \"LATE\"\n" + arguments + " }\n}\n}\n");
    // The recorder has to exist before Load(), as the errors are logged while the files are read.
    CLogRecorder log;
    const CTutorialChapter& chapter = *Load().GetChapter(1);
    ASSERT_EQ(chapter.GetPageCount(), 1);
    const CTutorialPage& page = chapter.GetPage(0);
    // The count still includes the window without a slot, but w9 is the last one kept, and "LATE"
    // must not end up as its text.
    EXPECT_EQ(page.GetWindowCount(), 11);
    EXPECT_EQ(page.GetWindowTypeAt(9), "w9");
    EXPECT_TRUE(page.GetWindowText(9).IsEmpty());
    EXPECT_EQ(page.GetArguments().size(), 10u);
    EXPECT_EQ(page.GetArguments()[9].value, "k9");
    const std::vector<std::string> lines = log.GetLines(LOG_ERROR);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_THAT(lines[0], HasSubstr("\"text\" without its window in file tutorial/faults.txt near line "));
    EXPECT_THAT(lines[1], HasSubstr("\"window_size\" without its window"));
    EXPECT_THAT(lines[2], HasSubstr("more than ten windows in file tutorial/faults.txt near line "));
    EXPECT_THAT(lines[3], HasSubstr("\"text\" without its window"));
    EXPECT_THAT(lines[4], HasSubstr("more than ten arguments"));
}

TEST_F(TutorialTest, AChapterNumberIsHeldToTheChaptersThereAre)
{
    // Each chapter looks at province n + 10, so the last province looked at tells which chapter
    // really started.
    for (int n = 0; n < 3; ++n)
        WriteChapter("c" + std::to_string(n), "chapter = { page = { goto = " + std::to_string(n + 10) + " } }\n");
    CTutorial& tutorial = Load();
    struct Case
    {
        int asked;
        int started;
    };
    // Of three chapters, 7 is held to the last, index 2, and -1 to the first, index 0.
    for (const Case& c : {Case{7, 2}, Case{-1, 0}, Case{1, 1}}) {
        tutorial.GoToPage(c.asked);
        EXPECT_EQ(tutorial.GetCurrentChapter(), c.started) << c.asked;
        EXPECT_EQ(m_idler.lookedAt.back(), c.started + 10) << c.asked;
    }
    // Three starts give only two of these requests: a first start has nothing open to close.
    EXPECT_EQ(std::count(m_idler.requests.begin(), m_idler.requests.end(), "close_all|||0"), 2);
}

TEST_F(TutorialTest, NoChapterOrNoPageOpensNothingAndIsFinished)
{
    CTutorial& none = Load();
    none.GoToPage(0);
    // Update() returns true once nothing is left to play, so a tutorial without chapters is over
    // at once, and so is a chapter without pages.
    EXPECT_TRUE(none.Update());
    EXPECT_TRUE(none.IsPageDone());
    WriteChapter("empty", "chapter = { country = GER }\n");
    CTutorial& empty = Load();
    empty.GoToPage(0);
    EXPECT_TRUE(empty.Update());
    EXPECT_TRUE(m_idler.requests.empty());
}

TEST_F(TutorialTest, APlainPageSendsItsRequestsInOrder)
{
    // The requests follow an order of their own, not the text's: "goto" is written last, yet its
    // province 12 is looked at before 89. The unknown panel "bogus" leaves no request.
    Start("page = {\nselect_province = 89 zoom = 5 mapmode = \"terrain\" select_units = 89\n"
          "panel = diplomacy domestic_panel = build_army province_panel = bogus panel = close_all\n"
          "exclusive = yes close_window = province close_window = all goto = 12\n}\n");
    EXPECT_THAT(m_idler.requests,
                ElementsAre("close_all|||0", "province|open||89", "zoom|||5", "mapmode|terrain||0", "units|||89",
                            "diplomacy|||0", "province|tab|build_army|0", "close_all|||0", "exclusive|yes||0"));
    EXPECT_THAT(m_idler.lookedAt, ElementsAre(12, 89));
    ASSERT_NE(Page(1, 0).GetMainWindow(), nullptr);
    EXPECT_TRUE(Page(1, 0).GetMainWindow()->IsVisible());
}

TEST_F(TutorialTest, ZeroZoomAndUnitsSendNothingWhileProvinceZeroIsLookedAt)
{
    // For zoom and units 0 means nothing to do, but 0 is also a province number, so both "goto"
    // and "select_province" act on it. The exclusive state is sent even when the page does not set
    // it.
    Start("page = { zoom = 0 select_units = 0 goto = 0 select_province = 0 }\n");
    EXPECT_THAT(m_idler.requests, ElementsAre("province|open||0", "exclusive|no||0"));
    EXPECT_THAT(m_idler.lookedAt, ElementsAre(0, 0));
}

// The year 1936 already holds, so the first Update moves on to page 1. An empty trigger never ends
// a page by itself and 1999 is not reached, so those two pages wait for the button. A click only
// takes effect at the next Update, which returns true after the last page.
TEST_F(TutorialTest, APlainPageEndsByItsConditionOrItsNextButton)
{
    CTutorial& tutorial = Start("page = { trigger = { year = 1936 } }\n"
                                "page = { trigger = { } }\n"
                                "page = { trigger = { year = 1999 } }\n");
    EXPECT_FALSE(tutorial.IsPageDone());
    EXPECT_FALSE(tutorial.Update());
    EXPECT_EQ(m_tutorial->GetChapter(1)->GetCurrentPage(), 1);
    EXPECT_FALSE(tutorial.Update());
    EXPECT_EQ(m_tutorial->GetChapter(1)->GetCurrentPage(), 1);
    Click(Page(1, 1).GetMainWindow(), "NextButton");
    EXPECT_FALSE(tutorial.Update());
    EXPECT_EQ(m_tutorial->GetChapter(1)->GetCurrentPage(), 2);
    // A page that was left gives up its window.
    EXPECT_EQ(Page(1, 1).GetMainWindow(), nullptr);
    Click(Page(1, 2).GetMainWindow(), "NextButton");
    EXPECT_TRUE(tutorial.Update());
    EXPECT_TRUE(tutorial.IsPageDone());
}

TEST_F(TutorialTest, AnInteractivePageShowsItsDoneWindowAndEndsByItsNext)
{
    // The three windows are the task, the hint and the done window, at slots 0, 1 and 2.
    CTutorial& tutorial = Start("page = {\ninteractive = yes\n"
                                "window = \"tutorial_task\" text = \"TUTORIAL_TIME_TASK\"\n"
                                "window = \"tutorial_hint\" window = \"tutorial_done\"\n"
                                "args = { BUTTON = \"TUTORIAL_PAUSE_BUTTON\" }\n"
                                "trigger = { year = 1936 }\n}\n");
    CTutorialPage& page = Page(1, 0);
    // On an interactive page a condition that holds counts as done at once; the plain page above
    // is not done in the same case.
    EXPECT_TRUE(tutorial.IsPageDone());
    ASSERT_NE(page.GetWindow(0), nullptr);
    EXPECT_EQ(page.GetWindow(0)->GetTextBox("Text1")->GetText(),
              "Press the pause button and let the clock run into February.");
    EXPECT_TRUE(page.GetWindow(0)->IsVisible());
    Click(page.GetWindow(0), "HintButton");
    EXPECT_TRUE(page.GetWindow(1)->IsVisible());
    // This Update swaps the task and the hint for the done window and does not finish the page;
    // that takes the click on Next and one more Update.
    EXPECT_FALSE(tutorial.Update());
    EXPECT_FALSE(page.GetWindow(0)->IsVisible());
    EXPECT_FALSE(page.GetWindow(1)->IsVisible());
    EXPECT_TRUE(page.GetWindow(2)->IsVisible());
    Click(page.GetWindow(2), "NextButton");
    EXPECT_TRUE(tutorial.Update());
}

TEST_F(TutorialTest, AReloadOfANeverStartedTutorialOnlyRereads)
{
    WriteChapter("one", "chapter = { page = { goto = 5 } }\n");
    CTutorial& tutorial = Load();
    WriteChapter("two", "chapter = { page = { goto = 6 } }\n");
    // Both files are read, but with no current chapter (-1) nothing is opened.
    EXPECT_TRUE(tutorial.Reload());
    EXPECT_EQ(tutorial.GetChapterCount(), 2);
    EXPECT_EQ(tutorial.GetCurrentChapter(), -1);
    EXPECT_TRUE(m_idler.lookedAt.empty());
    tutorial.GoToPage(1);
    // Once a chapter runs, a reload also starts it again, hence the second look at province 6.
    EXPECT_TRUE(tutorial.Reload());
    EXPECT_EQ(tutorial.GetCurrentChapter(), 1);
    EXPECT_THAT(m_idler.lookedAt, ElementsAre(6, 6));
}

} // namespace
