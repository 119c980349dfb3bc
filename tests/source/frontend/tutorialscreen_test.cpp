/*
 * Runs the tutorial menu inside a real front end on the null platform and checks what choosing a
 * chapter does to the game state, the session and the launch request. A click reaches the screen
 * through the button's observers; a chapter that can be played sets the state, queues commands and
 * asks for the launch, while one that is refused leaves all of these alone. The game state is
 * shared beyond the fixture, so the tutorial marks are cleared after each test.
 */
#include "source/frontend/tutorialscreen.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "morvanelib/gui/button.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/net/command.h"
#include "morvanelib/net/session.h"
#include "source/app/kovapplication.h"
#include "source/app/kovplatform.h"
#include "source/config/settings.h"
#include "source/frontend/frontend.h"
#include "source/frontend/tutorial.h"
#include "source/frontend/tutorialchapter.h"
#include "source/game/gamestate.h"
#include "source/game/playercommands.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/source/app/samplestartup.h"
#include "tests/source/game/gamefolder.h"

namespace
{

using testing::HasSubstr;

// The sample's front end on the null platform, with chapters of the test
// beside the sample's three; the offline session keeps what it executed.
class TutorialScreenTest : public CGameFolderTest
{
protected:
    void SetUp() override
    {
        CGameFolderTest::SetUp();
        m_startUp = std::make_unique<CSampleStartUp>();
        // The number prefixes place these after the sample's three, as chapters 4 to 7: a save
        // that does not exist, a later date, no country, and a save path that leads out of its
        // folder.
        WriteGameFile("tutorial/04_missing_save.txt",
                      "chapter = { country = GER save_game = \"nothere.brel\" page = { } }\n");
        WriteGameFile("tutorial/05_spring.txt", "chapter = { country = GER date = \"1936.3.1\" page = { } }\n");
        WriteGameFile("tutorial/06_nobody.txt", "chapter = { page = { } }\n");
        WriteGameFile("tutorial/07_escape.txt", "chapter = { country = GER save_game = \"../x.brel\" }\n");
        m_application =
            std::make_unique<CKovApplication>(GetSystemInterface(), &m_settings, std::make_unique<CNullPlatform>());
        m_application->Init();
        // The front end is built on the application, so it is made after it and, in TearDown, left
        // and destroyed before it.
        m_frontEnd = std::make_unique<CFrontEnd>(*m_application);
        m_frontEnd->Enter();
        m_frontEnd->ShowView(CFrontEnd::kTutorialView);
    }

    void TearDown() override
    {
        // Both marks live in the shared game state and would otherwise carry over into the next
        // test.
        GetCurrentGameState().SetTutorial(false);
        GetCurrentGameState().SetTutorialChapter(0);
        m_frontEnd->Leave();
        m_frontEnd.reset();
        m_application.reset();
        DestroySettings();
        m_startUp.reset();
        CGameFolderTest::TearDown();
    }

    CTutorialScreen& Screen() const
    {
        return *dynamic_cast<CTutorialScreen*>(m_frontEnd->GetView(CFrontEnd::kTutorialView));
    }

    // A button tells its observers of a click through two calls, and sending both reaches an
    // observer that listens to either.
    void Click(const char* name) const
    {
        auto* button = dynamic_cast<CButton*>(Screen().GetWindow()->GetButton(name));
        ASSERT_NE(button, nullptr) << name;
        button->NotifyAll(&CButtonObserver::Clicked);
        button->NotifyAll(&CButtonObserver::ButtonClicked, button);
    }

    template <typename TCommand>
    std::vector<const TCommand*> Executed() const
    {
        // Commands sent by a click are only carried out when the session is updated, so this comes
        // before the search. The pointers returned belong to the session.
        m_application->UpdateSession();
        std::vector<const TCommand*> found;
        for (const auto* node = m_application->GetSession()->GetSessionCommands().GetHead(); node; node = node->next) {
            if (const auto* command = dynamic_cast<const TCommand*>(node->value))
                found.push_back(command);
        }
        return found;
    }

    std::unique_ptr<CSampleStartUp> m_startUp;
    CSettings m_settings;
    std::unique_ptr<CKovApplication> m_application;
    std::unique_ptr<CFrontEnd> m_frontEnd;
};

TEST_F(TutorialScreenTest, TheMenuReadsTheChaptersInNameOrder)
{
    CTutorial& tutorial = Screen().GetTutorial();
    // Three chapters of the sample and four written in SetUp. Chapter numbers start at 1 here, so
    // 5 is the spring one.
    ASSERT_EQ(tutorial.GetChapterCount(), 7);
    EXPECT_EQ(tutorial.GetChapter(5)->GetDate(), CKovDate(1936, 3, 1));
}

TEST_F(TutorialScreenTest, AChapterWithAMissingSaveStartsWithoutLoadingIt)
{
    // Taken before the click, to show that the missing save leaves the date as it was.
    const CKovDate date = GetCurrentGameState().GetDate();
    Click("tutorial_button_4");
    CCurrentGameState& state = GetCurrentGameState();
    EXPECT_TRUE(state.IsTutorial());
    EXPECT_EQ(state.GetTutorialChapter(), 4);
    EXPECT_EQ(state.GetPlayerCountry().GetString(), "GER");
    EXPECT_FALSE(state.IsLoadedFromSave());
    EXPECT_EQ(state.GetDate(), date);
    EXPECT_TRUE(m_frontEnd->IsLaunchRequested());
    const int machine = m_application->GetSession()->GetMachineId();
    // The launch brings one human player for this machine and one command giving GER to it, with
    // no other country named.
    const auto players = Executed<CAddPlayer>();
    ASSERT_EQ(players.size(), 1u);
    EXPECT_EQ(players[0]->GetPlayer().name, "Mr Human");
    EXPECT_EQ(players[0]->GetPlayer().machineId, machine);
    EXPECT_TRUE(players[0]->GetPlayer().value);
    const auto controllers = Executed<CSetCountryControllerCommand>();
    ASSERT_EQ(controllers.size(), 1u);
    EXPECT_EQ(controllers[0]->GetCountry().GetString(), "GER");
    EXPECT_TRUE(controllers[0]->GetOther().IsNull());
    EXPECT_EQ(controllers[0]->GetMachineId(), machine);
}

TEST_F(TutorialScreenTest, TheHistoryRunsOnlyToAnotherDate)
{
    struct Case
    {
        const char* button;
        CKovDate date;
    };
    // The order matters: the first chapter leaves the state at 1936.1.1, so the second has to run
    // the history 31 + 29 = 60 days forward.
    for (const Case& c : {Case{"tutorial_button_1", CKovDate(1936, 1, 1)}, Case{"tutorial_button_5", CKovDate(1936, 3, 1)}}) {
        Click(c.button);
        EXPECT_EQ(GetCurrentGameState().GetDate(), c.date) << c.button;
    }
}

TEST_F(TutorialScreenTest, ButtonsPastTheChaptersAndUnplayableChaptersStartNothing)
{
    CLogRecorder log;
    // There are only seven chapters, so 8 is passed over without a log line. Chapters 6 and 7
    // exist but cannot be played, and each logs its refusal, which makes two lines.
    Screen().StartChapter(8);
    Click("tutorial_button_6");
    Screen().StartChapter(7);
    EXPECT_FALSE(m_frontEnd->IsLaunchRequested());
    EXPECT_FALSE(GetCurrentGameState().IsTutorial());
    EXPECT_TRUE(Executed<CAddPlayer>().empty());
    const std::vector<std::string> lines = log.GetLines(LOG_ERROR);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_THAT(lines[0], HasSubstr("chapter 6 refused"));
    EXPECT_THAT(lines[1], HasSubstr("chapter 7 refused"));
}

TEST_F(TutorialScreenTest, BackLeavesTheTutorialForTheStartMenu)
{
    struct Case
    {
        bool simple;
        unsigned int view;
    };
    for (const Case& c : {Case{false, CFrontEnd::kMainMenuView}, Case{true, CFrontEnd::kEasymodeView}}) {
        // The click on Back leaves this view, so each round has to show it again. The marks are
        // set by hand so that their clearing can be seen.
        m_frontEnd->ShowView(CFrontEnd::kTutorialView);
        GetSettings()->SetSimple(c.simple);
        GetCurrentGameState().SetTutorial(true);
        GetCurrentGameState().SetTutorialChapter(2);
        Click("back_button");
        EXPECT_FALSE(GetCurrentGameState().IsTutorial());
        EXPECT_EQ(GetCurrentGameState().GetTutorialChapter(), 0);
        EXPECT_EQ(m_frontEnd->GetCurrentView(), c.view) << c.simple;
    }
}

} // namespace
