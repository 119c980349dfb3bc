#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <memory>

#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/net/session.h"
#include "morvanelib/net/sessionconfiguration.h"
#include "morvanelib/net/version.h"
#include "source/app/multiplayerhandler.h"
#include "source/country/countrytag.h"
#include "source/frontend/replayscript.h"
#include "source/game/controlcommands.h"
#include "source/game/gameclock.h"
#include "source/game/gamestate.h"
#include "source/game/ingamelobby.h"
#include "source/game/launchrecord.h"
#include "source/game/lostplayers.h"
#include "source/game/playercommands.h"
#include "tests/morvanelib/io/tempdirectory.h"
#include "tests/source/app/ingameframetest.h"

namespace
{

class InGameIdlerLobbyTest : public InGameFrameTest
{
protected:
    // The multiplayer game opened with a script that runs it to 1936.1.2
    // and saves it as "held.brel" in the folder.
    void OpenRunToGame()
    {
        std::ofstream(m_folder / "script.txt") << "1 runto 1936.1.2 held.brel\n";
        auto script = std::make_unique<CReplayScript>();
        ASSERT_TRUE(script->Load(m_folder / "script.txt"));
        OpenMultiplayerGame();
        m_idler->SetReplay(std::move(script));
    }

    // The text of the file in the folder, empty when it is missing.
    std::string Read(const char* name) const
    {
        std::ifstream file(m_folder / name);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }

    CTempDirectory m_folder;
};

TEST_F(InGameIdlerLobbyTest, TheLobbyHoldsTheGameUntilTheStartCommandRunsAndGoesWhenTheGameIsLeft)
{
    OpenMultiplayerGame();
    CIngameLobby* lobby = m_idler->GetLobby();
    ASSERT_NE(lobby, nullptr);
    ASSERT_NE(lobby->GetWindow(), nullptr);
    EXPECT_TRUE(lobby->GetWindow()->IsVisible());
    EXPECT_EQ(lobby->GetRows().size(), 2U);
    EXPECT_EQ(m_application->GetSession(), lobby->GetSession());
    EXPECT_EQ(m_idler->GetSession(), lobby->GetSession());

    Frames(1);
    EXPECT_EQ(lobby->GetExpectedPlayers().GetSize(), 1);
    EXPECT_FALSE(m_idler->IsGameRunning());
    EXPECT_EQ(m_idler->GetMultiplayerHandler(), nullptr);

    m_idler->GetSession()->PostCommand(new CStartGame());
    Frames(2);
    EXPECT_TRUE(lobby->IsFinished());
    EXPECT_FALSE(lobby->GetWindow()->IsVisible());
    EXPECT_TRUE(m_idler->IsGameRunning());
    EXPECT_NE(m_idler->GetMultiplayerHandler(), nullptr);

    m_idler->Leave();
    EXPECT_EQ(m_idler->GetLobby(), nullptr);
}

TEST_F(InGameIdlerLobbyTest, NoHourPassesBeforeTheStartCommandRuns)
{
    OpenMultiplayerGame();
    const CKovDate opened = GetCurrentGameState().GetDate();
    m_idler->TogglePause();
    for (int press = 0; press < CGameClock::kFastestSpeed; ++press)
        m_idler->OnSpeedUp();
    Frames(120);
    ASSERT_FALSE(m_idler->IsPaused());
    ASSERT_EQ(GetCurrentGameState().GetClock().GetSpeed(), CGameClock::kFastestSpeed);
    EXPECT_EQ(GetCurrentGameState().GetDate().ToString(), opened.ToString());

    m_idler->GetSession()->PostCommand(new CStartGame());
    Frames(120);
    EXPECT_TRUE(opened < GetCurrentGameState().GetDate());
}

// The host runs the game on only once it started, and its forced pause
// holds the game at the date before the save.
TEST_F(InGameIdlerLobbyTest, ARunToBeginsWithTheStartAndSavesTheGameHeldAtItsDate)
{
    OpenRunToGame();
    Frames(30);
    EXPECT_TRUE(m_idler->IsPaused());
    EXPECT_EQ(GetCurrentGameState().GetClock().GetSpeed(), CGameClock::kSlowestSpeed);

    m_idler->GetSession()->PostCommand(new CStartGame());
    for (int frame = 0; frame < 200 && !std::filesystem::exists(m_folder / "held.brel"); ++frame)
        Frames(1);
    ASSERT_TRUE(std::filesystem::exists(m_folder / "held.brel"));
    EXPECT_TRUE(m_idler->GetPauseRequests().IsForced());
    EXPECT_EQ(GetCurrentGameState().GetDate().ToString(), "1936.1.2.0");
    EXPECT_EQ(GetCurrentGameState().GetClock().GetSpeed(), CGameClock::kFastestSpeed);
}

// A joined machine may run the host's forced pause and the next commands
// in one update, such as those of a player lost once its machine saved;
// the save holds the game as the pause left it, as the host's does.
TEST_F(InGameIdlerLobbyTest, ARunToSavesTheGameAsTheForcedPauseHoldsIt)
{
    OpenRunToGame();
    Frames(5);
    m_idler->GetLobby()->OnPlayerArrived("Bert", 5);
    CSession& session = *m_idler->GetSession();
    session.PostCommand(new CSetCountryControllerCommand(LookupCountryTag("FRA"), CCountryTag(), 5));
    for (int frame = 0; frame < 200 && GetCurrentGameState().GetDate() < CKovDate(1936, 1, 2); ++frame)
        Frames(1);
    ASSERT_EQ(GetCurrentGameState().GetDate().ToString(), "1936.1.2.0");
    ASSERT_FALSE(m_idler->GetPauseRequests().IsForced());

    session.PostCommand(new CPauseGame("Player", true, false));
    for (std::unique_ptr<CCommand>& command : MakeLostPlayerCommands(GetCurrentGameState().FindPlayer(5)))
        session.PostCommand(command.release());
    session.Update();
    Frames(1);
    ASSERT_TRUE(GetCurrentGameState().IsAIControlled(LookupCountryTag("FRA"))) << "the player was lost";
    const std::string saved = Read("held.brel");
    ASSERT_FALSE(saved.empty());
    EXPECT_NE(saved.find("\nFRA={\r\n    human=yes"), std::string::npos) << "France was still the player's";
}

// As the driver's host, the running host starts the game only once every
// player is here and holds a country.
TEST_F(InGameIdlerLobbyTest, ARunToHostStartsTheGameOnceEveryPlayerIsHereWithACountry)
{
    OpenRunToGame();
    Frames(5);
    CIngameLobby* lobby = m_idler->GetLobby();
    lobby->OnPlayerArrived("Bert", 5);
    Frames(5);
    EXPECT_FALSE(m_idler->IsGameRunning());

    m_idler->GetSession()->PostCommand(new CSetCountryControllerCommand(LookupCountryTag("FRA"), CCountryTag(), 5));
    Frames(5);
    EXPECT_TRUE(lobby->IsFinished());
    EXPECT_TRUE(m_idler->IsGameRunning());
}

TEST_F(InGameIdlerLobbyTest, AStartReachingASinglePlayerGameChangesNothing)
{
    m_idler->Enter();
    EXPECT_EQ(m_idler->GetLobby(), nullptr);
    m_idler->RequestStart();
    EXPECT_EQ(m_idler->GetMultiplayerHandler(), nullptr);
    EXPECT_TRUE(m_idler->IsGameRunning());
}

// A script's dump holds the lobby's window, and the window of a lost host
// after it once that shows, without its continue button.
TEST_F(InGameIdlerLobbyTest, ADumpAddsTheLostPlayersWindowOnceItShows)
{
    std::ofstream(m_folder / "script.txt") << "2 dump started.txt\n4 dump lost.txt\n";
    auto script = std::make_unique<CReplayScript>();
    ASSERT_TRUE(script->Load(m_folder / "script.txt"));
    OpenMultiplayerGame();
    m_idler->SetReplay(std::move(script));
    m_idler->GetSession()->PostCommand(new CStartGame());
    Frames(2);
    ASSERT_NE(m_idler->GetMultiplayerHandler(), nullptr);
    m_idler->GetMultiplayerHandler()->OnServerLost();
    Frames(2);

    const std::string started = Read("started.txt");
    const std::string lost = Read("lost.txt");
    ASSERT_FALSE(started.empty()) << "the lobby's window";
    EXPECT_EQ(started.find("player_lost_window"), std::string::npos);
    EXPECT_EQ(lost.rfind(started, 0), 0u) << "the lobby's window first";
    EXPECT_NE(lost.find("window \"player_lost_window\""), std::string::npos) << lost;
    const std::string::size_type button = lost.find("button \"continue_button\"");
    ASSERT_NE(button, std::string::npos) << lost;
    const std::string line = lost.substr(button, lost.find('\n', button) - button);
    EXPECT_NE(line.find("visible no"), std::string::npos) << line;
}

} // namespace
