/*
 * Drives the in-game lobby through its public handlers, as host or as client, and reads the
 * results from its rows, its chat log, the launch record and the global game state. Opening a
 * lobby and clicking in it may only queue commands, and these take effect when the owner's
 * application updates, which is what RunCommands does. Update on the lobby then refreshes shields
 * and buttons, so many tests run commands first, update the lobby second and check last. The clock
 * stands still unless a test moves it.
 */
#include "source/game/ingamelobby.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/gui/button.h"
#include "morvanelib/gui/editbox.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/guilistbox.h"
#include "morvanelib/gui/icon.h"
#include "morvanelib/gui/instanttextbox.h"
#include "morvanelib/gui/textlayout.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/net/commandregistry.h"
#include "morvanelib/net/session.h"
#include "source/app/kovgui.h"
#include "source/common/localisedtext.h"
#include "source/country/chatbuffer.h"
#include "source/country/countrytag.h"
#include "source/game/commandtable.h"
#include "source/game/gamestate.h"
#include "source/views/ingamelobbyitem.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/morvanelib/net/networkpeers.h"
#include "tests/morvanelib/platform/elapsedtimer.h"
#include "tests/source/game/lobbytestowner.h"
#include "tests/source/views/viewtest.h"

namespace
{

// Looks the notice up by its key, so the tests compare with whatever text the lobby would show and
// do not depend on the wording.
CString Notice(const char* key)
{
    return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), key);
}

// Anna plays Germany on this machine, Bert France; the sample's layouts, a
// clock the test sets and the game's chat.
class IngameLobbyTest : public CViewTest
{
protected:
    void SetUp() override
    {
        CViewTest::SetUp();
        m_clock = new CElapsedClockSystem();
        SetSystemInterface(m_clock);
        RegisterAllCommands();
        CList<CString> layouts;
        layouts.AddTail(CString("interface/ingamelobby.gui"));
        m_gui->LoadLayouts(layouts);
        m_owner.gui = m_gui;
        CCurrentGameState& state = GetCurrentGameState();
        // Players left in the global state would add rows. With only these two, row 0 is Anna and
        // row 1 is Bert in every test.
        state.ClearPlayers();
        AddPlayer("Anna", "GER");
        AddPlayer("Bert", "FRA");
        m_chat = MakeChatBuffer(nullptr, kInGameChatBufferId);
    }

    void TearDown() override
    {
        // The lobby holds a plain pointer to the chat buffer and was built on the owner, so it
        // goes before both. The application goes before the command registry is destroyed.
        m_lobby.reset();
        m_chat.reset();
        m_owner.application.reset();
        DestroyCommandRegistry();
        CViewTest::TearDown();
    }

    static void AddPlayer(const char* name, const char* tag)
    {
        // Machine id -1 stands for a player whose machine has not arrived yet.
        CPlayer player(name, -1);
        player.tag = LookupCountryTag(tag);
        GetCurrentGameState().AddPlayer(player);
    }

    // An offline launch hosts the game.
    CIngameLobby& OpenHostLobby()
    {
        // Only the name and the configuration are set, so a test can choose the launch's country
        // before it opens the lobby.
        m_launch.playerName = "Anna";
        m_launch.configuration = CSessionConfiguration("launch", "", 0, "game", 0, 6, kSessionModeOffline, 0,
                                                       CVersion("test"), false);
        m_lobby = std::make_unique<CIngameLobby>(m_owner, m_launch, m_chat.get());
        return *m_lobby;
    }

    CIngameLobby& OpenClientLobby(unsigned short hostPort)
    {
        m_launch.playerName = "Bert";
        m_launch.configuration = CSessionConfiguration("launch", "127.0.0.1", 0, "game", 0, 6, kSessionModeClient,
                                                       0, CVersion("test"), false);
        // The configuration's own port stays 0. The host's port reaches the lobby through this
        // separate field.
        m_launch.lobbyPort = hostPort;
        m_lobby = std::make_unique<CIngameLobby>(m_owner, m_launch, m_chat.get());
        return *m_lobby;
    }

    // Needs a lobby that has created its application. A client still looking for its host has
    // none.
    void RunCommands() { m_owner.application->Update(); }

    std::vector<CString> ChatRows() const
    {
        std::vector<CString> rows;
        for (const auto* node = m_lobby->GetChatLog()->GetRows().GetHead(); node != nullptr; node = node->next) {
            CInstantTextBox* box = node->value->GetWindow()->GetInstantTextBox("messagelogtext");
            // A row without the text box still yields an empty string, so the number of strings
            // equals the number of rows.
            rows.push_back(box != nullptr ? box->GetText() : CString());
        }
        return rows;
    }

    int CountRows(const CString& text) const
    {
        const std::vector<CString> rows = ChatRows();
        return static_cast<int>(std::count(rows.begin(), rows.end(), text));
    }

    CLobbyHumanItem& Row(int index) const { return *m_lobby->GetRows().at(index); }
    TButton& StartButton() const { return *m_lobby->GetWindow()->GetButton("start_button"); }
    CEditBox& ChatEdit() const { return *m_lobby->GetWindow()->GetEditBox("lobby_chat_edit"); }

    CElapsedClockSystem* m_clock = nullptr;
    CLobbyTestOwner m_owner;
    CLaunchRecord m_launch;
    std::shared_ptr<CChatBuffer> m_chat;
    // Declared last, so it is destroyed before the chat, launch record and owner it was built
    // with.
    std::unique_ptr<CIngameLobby> m_lobby;
};

TEST_F(IngameLobbyTest, TheHostWaitsForEveryExpectedPlayerBeforeItsStartButtonWorks)
{
    CLogRecorder log;
    CIngameLobby& lobby = OpenHostLobby();
    lobby.Show();
    ASSERT_EQ(lobby.GetRows().size(), 2u);
    // The launch record was filled with port 0 and the session name "game". The lobby writes its
    // own port and name back into that same record.
    EXPECT_EQ(m_launch.configuration.GetPort(), CIngameLobby::kPort);
    EXPECT_EQ(m_launch.configuration.GetSessionName(), CString("ingame_session"));
    EXPECT_NE(m_owner.application, nullptr);
    EXPECT_EQ(Row(0).GetShield()->GetState(), CLobbyHumanItem::kAbsentState);
    EXPECT_EQ(ChatRows(), std::vector<CString>{Notice("WAITING_FOR_PLAYERS")});

    // Even the host's own player counts as absent until its arrival has run as a command. The
    // lobby's update then clears the shield to state 0.
    RunCommands();
    lobby.Update();
    EXPECT_EQ(Row(0).GetShield()->GetState(), 0);
    EXPECT_EQ(Row(1).GetShield()->GetState(), CLobbyHumanItem::kAbsentState);
    EXPECT_EQ(GetCurrentGameState().GetLocalPlayer().name, CString("Anna"));
    EXPECT_EQ(StartButton().GetState(), CButton::kStateDisabled);

    // Stands in for the network: the handler is called directly with Bert's name and machine id 2,
    // which binds that id to the waiting player.
    lobby.OnPlayerArrived("Bert", 2);
    lobby.Update();
    EXPECT_EQ(Row(1).GetShield()->GetState(), 0);
    EXPECT_EQ(GetCurrentGameState().FindPlayer(2).name, CString("Bert"));
    EXPECT_EQ(CountRows(Notice("ALL_PLAYERS_HERE")), 1);
    EXPECT_EQ(StartButton().GetState(), CButton::kStateUp);
    const std::vector<std::string> lines = log.GetLines(LOG_GAME);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Player arrived Bert 2 arrived\n"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Adding player Anna to list\n"), lines.end());
}

// A joining player has no id of its own to take a country with until the
// host let its machine in; others' arrivals take nothing.
TEST_F(IngameLobbyTest, ThePlayerTakesTheLaunchsCountryOnceItsMachineArrived)
{
    CCurrentGameState& state = GetCurrentGameState();
    // Without a country of her own, Anna can hold Italy afterwards only if the launch's choice was
    // applied.
    state.FindPlayerNamed("Anna")->tag = CCountryTag();
    m_launch.country = "ITA";
    CIngameLobby& lobby = OpenHostLobby();
    const int machineId = m_owner.application->GetMachineId();
    EXPECT_NE(state.GetPlayerCountry(), LookupCountryTag("ITA"));

    // Bert arrives first, to show that another machine's arrival does not trigger the choice. He
    // keeps France at the end.
    lobby.OnPlayerArrived("Bert", 2);
    RunCommands();
    RunCommands();
    EXPECT_EQ(state.FindPlayer(machineId).tag, LookupCountryTag("ITA"));
    EXPECT_EQ(state.GetPlayerCountry(), LookupCountryTag("ITA"));
    EXPECT_EQ(state.GetController(LookupCountryTag("ITA").GetIndex()), CGameState::kLocalController);
    EXPECT_EQ(state.FindPlayer(2).tag, LookupCountryTag("FRA"));
}

TEST_F(IngameLobbyTest, ALaunchCountryThatDoesNotExistIsLoggedAndTakesNothing)
{
    CLogRecorder log;
    m_launch.country = "XYZ";
    OpenHostLobby();
    RunCommands();
    RunCommands();
    // The unknown tag must not replace the country the player already had.
    EXPECT_EQ(GetCurrentGameState().FindPlayerNamed("Anna")->tag, LookupCountryTag("GER"));
    const std::vector<std::string> errors = log.GetLines(LOG_ERROR);
    EXPECT_NE(std::find(errors.begin(), errors.end(), "In-game lobby: no country XYZ\n"), errors.end());
}

TEST_F(IngameLobbyTest, OnlyTheHostsRowsOfOtherPlayersOfferAKick)
{
    OpenHostLobby();
    EXPECT_TRUE(Row(0).IsKickHidden());
    EXPECT_FALSE(Row(1).IsKickHidden());
    // The old lobby has to go first. Assigning the new one to the pointer would build it while the
    // old one still existed, on the same owner and chat buffer.
    m_lobby.reset();

    CSession host(NetworkSessionParameters("Host", kSessionModeServer, 0));
    OpenClientLobby(host.GetPort());
    EXPECT_TRUE(Row(0).IsKickHidden());
    EXPECT_TRUE(Row(1).IsKickHidden());
    // The host session is never updated in this test, so the client gets no further than its first
    // notice.
    EXPECT_EQ(ChatRows(), std::vector<CString>{Notice("CONNECTING")});
}

TEST_F(IngameLobbyTest, AnArrivalNobodyWaitsForChangesNoRow)
{
    CIngameLobby& lobby = OpenHostLobby();
    RunCommands();
    // Carl is no player of this game, and Anna has already arrived. Bert stays the single expected
    // player either way, and looking up machine 7 gives a player with id -1, so nobody was bound
    // to it.
    for (const char* name : {"Carl", "Anna"}) {
        lobby.OnPlayerArrived(name, 7);
        EXPECT_EQ(lobby.GetExpectedPlayers().GetSize(), 1) << name;
        EXPECT_EQ(Row(1).GetShield()->GetState(), CLobbyHumanItem::kAbsentState) << name;
        EXPECT_EQ(GetCurrentGameState().FindPlayer(7).machineId, -1) << name;
    }
}

TEST_F(IngameLobbyTest, ADepartureWaitsForThePlayerAgain)
{
    CIngameLobby& lobby = OpenHostLobby();
    RunCommands();
    lobby.OnPlayerArrived("Bert", 2);
    lobby.Update();

    lobby.OnPlayerLeft("Bert", 2);
    lobby.Update();
    EXPECT_TRUE(lobby.GetExpectedPlayers().Contains("Bert"));
    EXPECT_EQ(Row(1).GetShield()->GetState(), CLobbyHumanItem::kAbsentState);
    EXPECT_EQ(StartButton().GetState(), CButton::kStateDisabled);

    lobby.OnPlayerArrived("Bert", 2);
    lobby.OnPlayerLeft("Nobody", 9);
    // Bert's two arrivals each complete the list and post the notice. The third comes with the
    // departure of a name that was never a player, which leaves nobody to wait for.
    EXPECT_EQ(CountRows(Notice("ALL_PLAYERS_HERE")), 3);
}

TEST_F(IngameLobbyTest, AKickTakesThePlayerOutOfTheGameAndGivesItsCountryToTheAI)
{
    CIngameLobby& lobby = OpenHostLobby();
    RunCommands();
    // The lobby is told which button was clicked, not which player, so the row's own button is
    // handed over. Bert was the last one awaited, so removing him completes the list and posts the
    // notice at once.
    lobby.OnKickClicked(dynamic_cast<CButton*>(Row(1).GetKickButton()));
    EXPECT_EQ(lobby.GetRows().size(), 1u);
    EXPECT_TRUE(lobby.GetExpectedPlayers().IsEmpty());
    EXPECT_EQ(CountRows(Notice("ALL_PLAYERS_HERE")), 1);

    // The row is gone immediately, but the player leaves the game and France passes to the AI only
    // when the command runs.
    RunCommands();
    EXPECT_EQ(GetCurrentGameState().GetPlayers().GetSize(), 1);
    EXPECT_TRUE(GetCurrentGameState().IsAIControlled(LookupCountryTag("FRA")));
    lobby.Update();
    EXPECT_EQ(StartButton().GetState(), CButton::kStateUp);
}

TEST_F(IngameLobbyTest, TheServersLossLeavesNobodyExpected)
{
    CIngameLobby& lobby = OpenHostLobby();
    lobby.OnSessionEvent(kSessionEventHostLost);
    EXPECT_TRUE(lobby.GetExpectedPlayers().IsEmpty());
    EXPECT_EQ(ChatRows().back(), Notice("SERVER_LOST"));
}

TEST_F(IngameLobbyTest, AChatLineIsSentUnlessBlankAndReachesTheLogWhenItsCommandRuns)
{
    CIngameLobby& lobby = OpenHostLobby();
    RunCommands();
    // A line of white space alone is not sent and stays in the edit box. The single row counted
    // here is the opening notice about waiting for players.
    ChatEdit().SetText(" \t ");
    lobby.OnChatEntered();
    EXPECT_EQ(ChatEdit().GetText(), CString(" \t "));
    RunCommands();
    EXPECT_EQ(ChatRows().size(), 1u);

    ChatEdit().SetText("hello");
    lobby.OnChatEntered();
    // Sending empties the edit box at once, while the line itself shows up only after the command
    // has run.
    EXPECT_EQ(ChatEdit().GetText(), CString());
    EXPECT_EQ(ChatRows().size(), 1u);
    RunCommands();
    // The colour codes are the byte A7 and a letter. Y and W are not hexadecimal digits, so each
    // escape ends where it should.
    EXPECT_EQ(ChatRows().back(), CString("\xA7YAnna\xA7W: hello"));
}

TEST_F(IngameLobbyTest, AMessageOfThreeLinesAddsThreeRowsScrolledToTheLast)
{
    CIngameLobby& lobby = OpenHostLobby();
    lobby.Show();
    for (int index = 0; index < 20; ++index) {
        CSystemMessage line("one\ntwo\nthree");
        lobby.OnChatMessage(&line);
    }
    const std::vector<CString> rows = ChatRows();
    // Twenty messages of three lines make 60 rows, and the opening notice makes 61.
    ASSERT_EQ(rows.size(), 61u);
    EXPECT_EQ(std::vector<CString>(rows.end() - 3, rows.end()), (std::vector<CString>{"one", "two", "three"}));
    EXPECT_TRUE(lobby.GetChatLog()->GetRows().GetTail()->value->GetWindow()->IsVisible());
    EXPECT_FALSE(lobby.GetChatLog()->GetRows().GetHead()->value->GetWindow()->IsVisible());
}

TEST_F(IngameLobbyTest, TheChatLogKeepsItsNewestRows)
{
    CIngameLobby& lobby = OpenHostLobby();
    for (int index = 0; index < CIngameLobby::kChatRowLimit + 5; ++index) {
        CSystemMessage line(CString::FromInt(index));
        lobby.OnChatMessage(&line);
    }
    const std::vector<CString> rows = ChatRows();
    ASSERT_EQ(rows.size(), static_cast<size_t>(CIngameLobby::kChatRowLimit));
    // The notice and the numbers from 0 to the limit plus 4 make six rows too many. The oldest six
    // go, which are the notice and 0 to 4, so 5 is now the first.
    EXPECT_EQ(rows.front(), CString::FromInt(5));
    EXPECT_EQ(rows.back(), CString::FromInt(CIngameLobby::kChatRowLimit + 4));
}

// The host answers with a type that is no lobby's: every attempt only looks
// for it, five seconds after the last.
TEST_F(IngameLobbyTest, AClientLooksForTheHostOnlyOnceMoreThanFiveSecondsPassed)
{
    CSession host(NetworkSessionParameters("Host", kSessionModeServer, 0));
    CIngameLobby& lobby = OpenClientLobby(host.GetPort());
    const auto frameAt = [&](double seconds) {
        m_clock->m_seconds = seconds;
        // The host has to keep answering while the lobby's update looks for it. The loop object
        // lives for this one frame only.
        CBackgroundLoop answering([&] { host.Update(); });
        lobby.Update();
    };
    // The wait must be longer than five seconds, not equal to it. The attempt at 5.01 restarts the
    // count, so 10.01 is still too early and 10.02 is the second attempt.
    frameAt(5.0);
    EXPECT_EQ(CountRows(Notice("LOOKING_FOR_HOST")), 0);
    frameAt(5.01);
    EXPECT_EQ(CountRows(Notice("LOOKING_FOR_HOST")), 1);
    EXPECT_EQ(m_owner.application, nullptr);
    frameAt(10.01);
    EXPECT_EQ(CountRows(Notice("LOOKING_FOR_HOST")), 1);
    frameAt(10.02);
    EXPECT_EQ(CountRows(Notice("LOOKING_FOR_HOST")), 2);
    EXPECT_TRUE(StartButton().IsVisible() == false);
}

TEST_F(IngameLobbyTest, TheBackButtonEndsTheGameAndTheStartDismissesNothingByItself)
{
    CIngameLobby& lobby = OpenHostLobby();
    lobby.OnBackClicked();
    EXPECT_EQ(m_owner.endRequests, 1);
    // Clicking start leaves the lobby open. It is finished only once Dismiss is called.
    lobby.OnStartClicked();
    EXPECT_FALSE(lobby.IsFinished());
    lobby.Dismiss();
    EXPECT_TRUE(lobby.IsFinished());
    CStandardChatMessage line("late", "Anna");
    m_chat->AddChatLine(line);
    // A dismissed lobby no longer takes lines from the chat buffer, so its log still holds just
    // the opening notice.
    EXPECT_EQ(ChatRows().size(), 1u);
}

} // namespace
