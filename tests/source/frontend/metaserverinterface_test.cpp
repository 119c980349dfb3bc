/*
 * Tests the lobby screen from login through chat and the game list to joining or hosting a game.
 * Most of the cases log in to the real server and turn frames until its answer shows; others use
 * the test account, or hand answers straight to the screen's handlers. Checks read the texts in
 * the widgets, the number of signed requests and the state left in the application and front end.
 * Where a count matters, it is taken before the action and compared after it.
 */
#include "source/frontend/metaserverinterface.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/gui/button.h"
#include "morvanelib/gui/chatline.h"
#include "morvanelib/gui/editbox.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/guilistbox.h"
#include "morvanelib/gui/instanttextbox.h"
#include "morvanelib/lobby/metaservergame.h"
#include "morvanelib/net/command.h"
#include "morvanelib/net/netconnection.h"
#include "morvanelib/net/session.h"
#include "morvanelib/platform/sound.h"
#include "source/app/channelhandler.h"
#include "source/app/kovapplication.h"
#include "source/app/kovgraphics.h"
#include "source/common/localisedtext.h"
#include "source/config/settings.h"
#include "source/frontend/chatmessagehandler.h"
#include "source/frontend/frontend.h"
#include "source/frontend/gamelist.h"
#include "source/frontend/lobbygamemode.h"
#include "source/frontend/startswitches.h"
#include "tests/source/frontend/lobbyscreentest.h"

namespace
{

// Runs four logins on one screen and one server, so a refusal must leave the screen fit for
// another try. The accepted login comes last because it leads on to the main window.
TEST_F(LobbyScreenTest, EachLoginResultShowsItsSentence)
{
    StartServer();
    struct Case
    {
        const char* user;
        const char* password;
        const char* text;
    };
    // The last case has blanks around the name and after the password; the login still succeeds,
    // and the name is kept below as plain "alice".
    for (const Case& c : {Case{"alice", "wrong", "Bad password!"}, Case{"nobody", "x", "Bad username!"},
                          Case{"carol", "carol-secret", "You have been banned!"},
                          Case{" alice\t", "alice-secret ", "Login Successfull"}}) {
        ASSERT_TRUE(LogInAndWait(c.user, c.password)) << c.user;
        EXPECT_EQ(LoginResult(), Text(c.text)) << c.user;
    }
    EXPECT_TRUE(Window("MetaseverMainWindow")->IsVisible());
    EXPECT_EQ(GetSettings()->GetLastPlayer(), "alice");
    EXPECT_EQ(*m_application->GetLobbyName(), "alice");
    // The lobby connection is the application's second session, which leaves the first for the
    // game itself.
    EXPECT_EQ(m_application->GetSecondSession(), Screen().GetLobbySession());
}

// The second try carries a wrong password, yet the answer speaks of the user being logged in, so
// that refusal takes precedence over "Bad password!".
TEST_F(LobbyScreenTest, ASecondLoginOfALoggedInUserIsRefused)
{
    StartServer();
    ASSERT_TRUE(LogInAndWait("alice", "alice-secret"));
    ASSERT_TRUE(LogInAndWait("alice", "not-hers"));
    EXPECT_EQ(LoginResult(), Text("User allready logged in."));
}

TEST_F(LobbyScreenTest, AGameHostAtTheLobbyAddressFailsBeforeAnyLogin)
{
    // An ordinary game session listens on the port where the screen expects the lobby.
    CSessionParameters parameters;
    parameters.name = "HOST";
    parameters.address = "127.0.0.1";
    parameters.mode = kSessionModeServer;
    parameters.port = m_lobbyPort;
    parameters.peerLimit = 4;
    CSession host(parameters);
    ASSERT_TRUE(host.Connect(0));
    LogIn("alice", "alice-secret");
    // The host lives in this thread and moves on just when updated, so it is stepped along with
    // each frame. No login handler will come, hence the wait on IsLoggingIn alone.
    ASSERT_TRUE(RunUntil([this] { return !Screen().IsLoggingIn(); }, [&] { host.Update(); }));
    EXPECT_EQ(LoginResult(), Text("MS_CONNECTION_FAILED"));
    EXPECT_EQ(Screen().GetLobbySession(), nullptr);
    EXPECT_EQ(Screen().GetLoginHandler(), nullptr);
    // One machine is the host by itself: the screen was never taken in as a player.
    EXPECT_EQ(host.GetMachines().GetSize(), 1);
}

TEST_F(LobbyScreenTest, ALobbyOfAnotherVersionShowsItsName)
{
    CVersion other = m_application->GetVersion();
    // One more in the data checksum is enough for a mismatch. The name stays the same, so the
    // expected text ends with a name equal to this program's own.
    other.SetDataChecksum(other.GetDataChecksum() + 1);
    StartServer(&other);
    LogIn("alice", "alice-secret");
    ASSERT_TRUE(RunUntil([this] { return !Screen().IsLoggingIn(); }));
    EXPECT_EQ(LoginResult(), Text("MS_BAD_VERSION") + "\n" + other.GetName());
    // Unlike a failed connection, a refused version leaves the session in place.
    EXPECT_NE(Screen().GetLobbySession(), nullptr);
}

TEST_F(LobbyScreenTest, AStoppedServerLeadsBackToTheLoginWithAPong)
{
    StartServer();
    ASSERT_TRUE(LogInAndWait("alice", "alice-secret"));
    // Stop returns once the process has ended; the screen finds out during the frames that follow.
    m_server->Stop();
    ASSERT_TRUE(RunUntil([this] { return LoginResult() == Text("MS_CONNECTION_LOST"); }));
    EXPECT_TRUE(Window("MetaserverLoginWindow")->IsVisible());
    EXPECT_EQ(Screen().GetChannelHandler(), nullptr);
    EXPECT_EQ(Screen().GetGameList(), nullptr);
    // Exactly one sound in the whole test, so the login before it played none. The size is
    // asserted first because front needs an element.
    ASSERT_EQ(m_played.size(), 1u);
    EXPECT_EQ(m_played.front(), CSound::FindSound("pong", false));
}

// The clock stands still during the login, so the times below are exact. At 10.0 seconds nothing
// goes out, at 10.01 one request does, and the next frame at the same time adds none, as the wait
// has begun again.
TEST_F(LobbyScreenTest, AKeepAliveGoesOnTheFirstFrameAfterTenSeconds)
{
    StartServer();
    ASSERT_TRUE(LogInAndWait("alice", "alice-secret"));
    const unsigned int before = Requests();
    m_clock->m_seconds += 10.0;
    m_frontEnd->Update();
    EXPECT_EQ(Requests(), before);
    m_clock->m_seconds += 0.01;
    m_frontEnd->Update();
    EXPECT_EQ(Requests(), before + 1);
    m_frontEnd->Update();
    EXPECT_EQ(Requests(), before + 1);
}

// Logs in with the same account twice, first with the switch and without a server, then without
// the switch against a real one.
TEST_F(LobbyScreenTest, TheTestAccountNeedsTheSwitch)
{
    SetStartCommandLine("-lobbytest");
    // No frames are needed: the test login is complete when the press returns.
    LogIn(" kiwa ", "kiwa");
    EXPECT_TRUE(Screen().IsTestLobby());
    EXPECT_EQ(Screen().GetLobbySession(), nullptr);
    EXPECT_EQ(LoginResult(), Text("Login Successfull"));
    CGuiListbox* users = Screen().GetChannelHandler()->GetUserList();
    // The list is filled with placeholder users, while channels and games stay empty.
    ASSERT_EQ(users->GetRowCount(), CChannelHandler::kPlaceholderUsers);
    auto* first = dynamic_cast<CUserSelectionOption*>(users->GetRows().GetHead()->value);
    EXPECT_EQ(first->GetUserName(), "TestUser");
    EXPECT_EQ(Screen().GetChannelHandler()->GetChannelList()->GetRowCount(), 0);
    EXPECT_EQ(Screen().GetGameList()->GetGameList()->GetRowCount(), 0);
    // Each frame comes twenty seconds after the last, well past the keep-alive wait, and still no
    // request is signed without a lobby session.
    for (int frame = 0; frame < 3; ++frame) {
        m_clock->m_seconds += 20.0;
        m_frontEnd->Update();
    }
    EXPECT_EQ(Requests(), 0u);

    // With the switch gone the name goes to the server, whose accounts do not include it.
    SetStartCommandLine(CString());
    StartServer();
    ASSERT_TRUE(LogInAndWait("kiwa", "kiwa"));
    EXPECT_EQ(LoginResult(), Text("Bad username!"));
}

CArray<CString> Names(std::initializer_list<const char*> names)
{
    CArray<CString> array;
    for (const char* name : names)
        array.Add(name);
    return array;
}

// Rows of the chat list, first to last.
std::vector<CString> ChatRows(const CChatMessagehandler& chat)
{
    // The texts are copied, so a result does not follow later changes and must be read again after
    // each message.
    std::vector<CString> rows;
    for (auto* node = chat.GetChatList()->GetRows().GetHead(); node != nullptr; node = node->next)
        rows.push_back(node->value->GetWindow()->GetInstantTextBox("ChatMemberText")->GetText());
    return rows;
}

TEST_F(LobbyScreenTest, ChatLinesPostAndShowAsRows)
{
    StartServer();
    ASSERT_TRUE(LogInAndWait("alice", "alice-secret"));
    CChannelHandler& channels = *Screen().GetChannelHandler();
    CChatMessagehandler& chat = channels.GetChat();
    // The server puts a new user in a channel by itself; the first row tells of it and has to
    // arrive before rows are counted.
    ASSERT_TRUE(RunUntil([&] { return !ChatRows(chat).empty(); }));
    const CString joined = GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "JOINED_CHANNEL", "CHAN", "GENERAL");
    EXPECT_EQ(ChatRows(chat), std::vector<CString>{joined});

    CEditBox* entry = chat.GetWindow()->GetEditBox("ChatWindowEditBox");
    const unsigned int before = Requests();
    // Text of blanks alone is not sent and stays in the box, whereas a sent line empties it.
    entry->SetText(" \t ");
    chat.SendChat();
    EXPECT_EQ(Requests(), before);
    EXPECT_EQ(entry->GetText(), " \t ");
    entry->SetText("hello");
    // Goes through the button, while the other lines call SendChat directly; both ways must send.
    chat.GetWindow()->GetButton("ChatSendButton")->NotifyAll(&CButtonObserver::Clicked);
    EXPECT_EQ(Requests(), before + 1);
    EXPECT_EQ(entry->GetText(), "");
    const CString sent = LobbyColourCode('W') + "hello";
    // The line shows when it comes back from the server, not when it is sent, so frames are needed
    // before the second row exists.
    ASSERT_TRUE(RunUntil([&] { return ChatRows(chat).size() == 2; }));
    // Find is used because the row has more in front of the message. It opens with the
    // two-character code for 'Y', and the message follows its own code for 'W'.
    EXPECT_NE(ChatRows(chat).back().Find(sent, 0), -1) << ChatRows(chat).back();
    EXPECT_EQ(ChatRows(chat).back().Mid(0, 2), LobbyColourCode('Y'));

    // A command goes unprefixed, so the server acts on it.
    entry->SetText("/join x");
    chat.SendChat();
    const CString joinedX = GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "JOINED_CHANNEL", "CHAN", "x");
    ASSERT_TRUE(RunUntil([&] { return ChatRows(chat).back() == joinedX; }));
    // Three rows: joined GENERAL, hello, joined x. The command itself left no row.
    EXPECT_EQ(ChatRows(chat).size(), 3u);

    // From here the handler is called directly with made-up lists. The same channel twice gives
    // one joined row, so the count goes from three to four, and the users are replaced rather than
    // added up.
    channels.OnChannelUserList(Names({"alice", "bob"}), "Tactics");
    channels.OnChannelUserList(Names({"alice", "bob"}), "Tactics");
    EXPECT_EQ(ChatRows(chat).back(),
              GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "JOINED_CHANNEL", "CHAN", "Tactics"));
    EXPECT_EQ(ChatRows(chat).size(), 4u);
    EXPECT_EQ(channels.GetUserList()->GetRowCount(), 2);
    // One change names a listed user and the other an unlisted one; afterwards there are two users
    // and no new chat row.
    channels.OnChatUsersChange("alice", "Tactics", false);
    channels.OnChatUsersChange("dave", "Tactics", false);
    EXPECT_EQ(channels.GetUserList()->GetRowCount(), 2);
    EXPECT_EQ(ChatRows(chat).size(), 4u);
}

// Uses the test account, so no server adds rows of its own while they are counted.
TEST_F(LobbyScreenTest, AWrappedLineGivesOneRowPerLineAndTheListKeepsItsBound)
{
    SetStartCommandLine("-lobbytest");
    LogIn("kiwa", "kiwa");
    CChatMessagehandler& chat = Screen().GetChannelHandler()->GetChat();
    // Bounded, lest a box that never wraps hold the test.
    CString text = "word";
    // Adds a word at a time until the text first needs three lines, so the test does not depend on
    // the width of the box or font. The assertion after the loop catches a text that reached the
    // bound of 200 without wrapping so far.
    for (int words = 1; words < 200 && chat.WrapChatText(text).size() < 3; ++words)
        text += " word";
    ASSERT_EQ(chat.WrapChatText(text).size(), 3u);
    const size_t start = ChatRows(chat).size();
    chat.OnChatMessage(CStandardChatMessage(text, CString()), false);
    std::vector<CString> rows = ChatRows(chat);
    ASSERT_EQ(rows.size(), start + 3);
    // The first row of the message starts in the 'Y' colour. The two continuation rows start with
    // the code for 'W', since each row is a separate text that must carry its own colour.
    EXPECT_EQ(rows[start].Mid(0, 2), LobbyColourCode('Y'));
    EXPECT_EQ(rows[start + 1].Mid(0, 2), LobbyColourCode('W'));
    EXPECT_EQ(rows[start + 2].Mid(0, 2), LobbyColourCode('W'));

    // With true as the second argument the row is the bare text, without a colour code in front.
    chat.OnChatMessage(CStandardChatMessage("notice", CString()), true);
    EXPECT_EQ(ChatRows(chat).back(), "notice");
    // Fills the list exactly to its bound, so the next message is the first that has to push a row
    // out.
    for (size_t rows = ChatRows(chat).size(); rows < static_cast<size_t>(CChatMessagehandler::kMaxRows); ++rows)
        chat.AddChatLine("filler");
    ASSERT_EQ(ChatRows(chat).size(), static_cast<size_t>(CChatMessagehandler::kMaxRows));
    chat.OnChatMessage(CStandardChatMessage("one", CString()), true);
    EXPECT_EQ(ChatRows(chat).size(), static_cast<size_t>(CChatMessagehandler::kMaxRows));
    EXPECT_EQ(ChatRows(chat).back(), "one");
    // A wrapped line takes as many of the oldest rows as it adds.
    chat.OnChatMessage(CStandardChatMessage(text, CString()), false);
    rows = ChatRows(chat);
    ASSERT_EQ(rows.size(), static_cast<size_t>(CChatMessagehandler::kMaxRows));
    // The wrapped message takes the last three places, so "one" is now fourth from the end and the
    // message's first row third.
    EXPECT_EQ(rows[rows.size() - 4], "one");
    EXPECT_EQ(rows[rows.size() - 3].Mid(0, 2), LobbyColourCode('Y'));
    chat.OnChatMessage(CStandardChatMessage("two", CString()), true);
    EXPECT_EQ(ChatRows(chat).size(), static_cast<size_t>(CChatMessagehandler::kMaxRows));
    EXPECT_EQ(ChatRows(chat).back(), "two");
}

// The caller owns the result. Id, address, port and date are the same for every game made here, so
// tests tell them apart by name and status.
CMetaserverGame* MakeGame(const char* name, int status, const char* creator)
{
    auto* game = new CMetaserverGame(1, 0x0100007F, 5000, name, creator, false, CString(),
                                     CMetaserverDateTime{2009, 8, 6, 14, 5});
    game->status = status;
    return game;
}

TEST_F(LobbyScreenTest, TheGameListShowsOpenGamesAndJoinsOnTheServersGrant)
{
    StartServer();
    ASSERT_TRUE(LogInAndWait("alice", "alice-secret"));
    CGameList& list = *Screen().GetGameList();
    // Keeps the games alive to the end of the test, while the list is given plain pointers to
    // them.
    std::vector<std::unique_ptr<CMetaserverGame>> games;
    std::vector<CMetaserverGame*> received;
    // Statuses 0 and 5 are listed, 1 and 2 are left out. Of the five games that leaves First,
    // Saved and the one without a name, which shows as "...".
    int status[] = {0, 1, 2, 5, 0};
    const char* names[] = {"First", "Running", "Over", "Saved", ""};
    for (int index = 0; index < 5; ++index) {
        games.emplace_back(MakeGame(names[index], status[index], "bob"));
        received.push_back(games.back().get());
    }
    list.OnGameList(received);
    CGuiListbox* rows = list.GetGameList();
    ASSERT_EQ(rows->GetRowCount(), 3);
    std::vector<CString> shown;
    for (auto* node = rows->GetRows().GetHead(); node != nullptr; node = node->next)
        shown.push_back(node->value->GetWindow()->GetInstantTextBox("button_text")->GetText());
    EXPECT_EQ(shown, (std::vector<CString>{"First", "Saved", "..."}));

    // Picks the second row, Saved. Its date of 2009, 8, 6, 14, 5 must appear with zeros filled in,
    // as 2009-08-06 14:05.
    rows->GetRows().GetHead()->next->value->Select();
    EXPECT_EQ(list.GetInfoWindow()->GetInstantTextBox("GameInfoBox")->GetText(),
              GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "METASERVER_GAME_INFO",
                               {{"CREATOR", "bob"}, {"DATE", "2009-08-06 14:05"}}));

    // A null answer stands for a refusal and puts the message in the password window's edit box.
    Screen().OnJoinAnswer(nullptr);
    EXPECT_EQ(Window("JoinGamePassword")->GetEditBox("HostEditBox")->GetText(), Text("BAD PASSWORD"));
    std::unique_ptr<CMetaserverGame> granted(MakeGame("First", 0, "bob"));
    // The grant carries a port other than the 5000 of the listed games, so the check below shows
    // that the answer's port is used.
    granted->port = static_cast<unsigned short>(m_gamePort);
    Screen().OnJoinAnswer(granted.get());
    const CNamedSessionConfiguration& selected = m_frontEnd->GetSelectedSession();
    EXPECT_FALSE(selected.IsHosting());
    EXPECT_EQ(selected.playerName, "alice");
    EXPECT_EQ(selected.GetConfiguration().GetPort(), m_gamePort);
    // The lobby has its own session type for a joined game, 7, whose basic type is still a client.
    EXPECT_EQ(selected.GetConfiguration().GetType(), 7);
    EXPECT_EQ(selected.GetConfiguration().GetBasicType(), kSessionModeClient);
    EXPECT_EQ(selected.GetConfiguration().GetAddress(), 0x0100007Fu);
    // Joining gives mode 2; hosting, in the next test, gives 1.
    EXPECT_EQ(GetLobbyGameMode(), 2);
    EXPECT_EQ(m_frontEnd->GetCurrentView(), CFrontEnd::kMultiplayerView);
}

TEST_F(LobbyScreenTest, AnAnnouncedGameIsHostedOnTheLobbysGamePort)
{
    StartServer();
    ASSERT_TRUE(LogInAndWait("alice", "alice-secret"));
    Click("MetaseverMainWindow", "CreateGame");
    // The proposed name is built from the login name.
    EXPECT_EQ(Window("CreateMetaGameWindow")->GetEditBox("HostEditBox")->GetText(), "alice's Game");
    Click("CreateMetaGameWindow", "StartGameButton");
    // The set-up view does not open on the press itself; it takes frames in which the server can
    // answer.
    ASSERT_TRUE(RunUntil([this] { return m_frontEnd->GetCurrentView() == CFrontEnd::kGameSetupView; }));
    CSession* hosted = m_application->GetSession();
    // Type 6 is the hosting counterpart of the 7 seen when joining, with a server as its basic
    // type.
    EXPECT_EQ(hosted->GetSessionType(), 6);
    EXPECT_EQ(hosted->GetConfiguration().GetBasicType(), kSessionModeServer);
    // The port is the one the lobby server was started with as its game port; nothing on this
    // screen was told it.
    EXPECT_EQ(hosted->GetConfiguration().GetPort(), m_gamePort);
    EXPECT_TRUE(m_frontEnd->GetSelectedSession().IsHosting());
    EXPECT_EQ(GetLobbyGameMode(), 1);
    // Asserted first, as the name is read through this pointer.
    ASSERT_NE(Screen().GetLobbySession()->GetLobbyGame(), nullptr);
    EXPECT_EQ(Screen().GetLobbySession()->GetLobbyGame()->name, "alice's Game");
}

} // namespace
