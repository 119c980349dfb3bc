/*
 * Tutorial chapters written by the fixture are run on an idler without an application, by calling
 * its update directly. The checks cover what a page does to the pause, how a finished chapter ends
 * the game, and which chapter a number selects. The tutorial flag and chapter number sit in the
 * shared game state, so the teardown clears them.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "source/app/ingameidler.h"
#include "source/country/country.h"
#include "source/frontend/tutorial.h"
#include "source/game/gamestate.h"
#include "tests/source/game/samplegame.h"

namespace
{

// The sample world with chapters of the test's own and an in-game screen
// without application as the current idler: its pages make no windows.
class InGameIdlerTutorialTest : public CSampleGameTest
{
protected:
    void SetUp() override
    {
        CSampleGameTest::SetUp();
        // The sample's own chapters would shift the numbers; with them gone, a, b and c are
        // chapters 1, 2 and 3.
        std::filesystem::remove_all("tutorial");
        WriteGameFile("tutorial/a.txt", "chapter = { country = GER page = { } }\n");
        WriteGameFile("tutorial/b.txt", "chapter = { country = GER interactive = yes page = { } }\n");
        WriteGameFile("tutorial/c.txt", "chapter = { country = GER page = { trigger = { year = 1936 } "
                                        "effect = { set_country_flag = chapter_done } } }\n");
        SetCurrentIdler(&m_idler);
    }

    void TearDown() override
    {
        GetCurrentGameState().SetTutorial(false);
        GetCurrentGameState().SetTutorialChapter(0);
        m_idler.StartTutorial(false, 0);
        // The idler is unhooked while it still exists, since the member is destroyed only after
        // the teardown.
        SetCurrentIdler(nullptr);
        CSampleGameTest::TearDown();
    }

    CInGameIdler m_idler;
};

TEST_F(InGameIdlerTutorialTest, APlainPageHoldsThePauseAndAnInteractiveOneDoesNot)
{
    struct Case
    {
        int chapter;
        bool toggles;
    };
    for (const Case& c : {Case{1, false}, Case{2, true}}) {
        m_idler.StartTutorial(true, c.chapter);
        ASSERT_TRUE(m_idler.HasTutorial());
        const bool paused = m_idler.IsPaused();
        m_idler.TogglePause();
        // The pause is compared with its state just before the toggle, so the test does not depend
        // on how a chapter starts.
        EXPECT_EQ(m_idler.IsPaused(), c.toggles ? !paused : paused) << c.chapter;
    }
    m_idler.StartTutorial(false, 0);
    EXPECT_FALSE(m_idler.HasTutorial());
}

TEST_F(InGameIdlerTutorialTest, ATutorialGameRunsItsChapterAndItsEndReturnsToTheMenu)
{
    CCurrentGameState& state = GetCurrentGameState();
    state.SetTutorial(true);
    state.SetTutorialChapter(3);
    // The trigger already holds, so one update runs the page's effect and, as it is the only page,
    // ends the chapter.
    m_idler.UpdateTutorial();
    EXPECT_FALSE(m_idler.HasTutorial());
    EXPECT_TRUE(m_idler.IsReturnToMenuRequested());
    EXPECT_TRUE(LookupCountryTag("GER").GetCountry()->GetFlags().HasFlag("chapter_done"));
}

TEST_F(InGameIdlerTutorialTest, AChapterNumberBelowOneStartsTheFirst)
{
    m_idler.StartTutorial(true, 0);
    // Chapters are asked for from 1 but reported from 0, so the first one reads as 0.
    EXPECT_EQ(m_idler.GetTutorial()->GetCurrentChapter(), 0);
    m_idler.UpdateTutorial();
    EXPECT_TRUE(m_idler.HasTutorial());
    EXPECT_FALSE(m_idler.IsReturnToMenuRequested());
}

} // namespace
