/*
 * Checks how the lobby server's answers reach the observers on the client. Each message is
 * written, read back under a session name and executed, and the observers it finds by id note
 * their calls in g_calls. Constructing an observer is enough to make it reachable, so a test
 * builds its observers before it sends anything. The tests compare the whole list, so a missing
 * call, an extra one or a changed order fails.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "morvanelib/lobby/channelmessages.h"
#include "morvanelib/lobby/gamemessages.h"
#include "morvanelib/lobby/lobbyinterfaces.h"
#include "morvanelib/lobby/loginmessages.h"
#include "morvanelib/lobby/usermessages.h"
#include "tests/morvanelib/lobby/lobbytesting.h"

namespace {

// What the observers were told, one line per call.
std::vector<std::string> g_calls;

// The id comes from the test, so this observer can stand under an id of its own or under one that
// belongs to another class.
class CRecordingLogin : public TLoginInterface
{
public:
    explicit CRecordingLogin(const CID& id) : TLoginInterface(id) {}
    void OnLoginResponse(int result, unsigned int user, int type) override
    {
        g_calls.push_back("login " + std::to_string(result) + " " + std::to_string(user) + " " +
                          std::to_string(type));
    }
};

class CRecordingChannels : public TChannelHandlerInterface
{
public:
    explicit CRecordingChannels(const CID& id = kID) : TChannelHandlerInterface(id) {}
    void OnChannelList(const std::vector<CMetaserverChannel*>& channels) override
    {
        g_calls.push_back("channels " + std::to_string(channels.size()));
    }
    void OnChannelUserList(const CArray<CString>& users, const CString& channel) override
    {
        g_calls.push_back("users " + std::to_string(users.GetSize()) + " " + channel.GetString());
    }
    void OnChatUsersChange(const CString& user, const CString& channel, bool joined) override
    {
        g_calls.push_back("change " + user.GetString() + " " + channel.GetString() + (joined ? " joined" : " left"));
    }
};

class CRecordingGames : public CGameHandlerInterface
{
public:
    CRecordingGames() : CGameHandlerInterface(kID) {}
    void OnGameList(const std::vector<CMetaserverGame*>& games) override
    {
        g_calls.push_back("games " + std::to_string(games.size()));
    }
};

class CRecordingServer : public CServerInterface
{
public:
    CRecordingServer() : CServerInterface(kID) {}
    void OnNotConnected() override { g_calls.push_back("notconnected"); }
    void OnMotd(const CString& text) override { g_calls.push_back("motd " + text.GetString()); }
};

class CRecordingLobby : public CLobbyInterface
{
public:
    CRecordingLobby() : CLobbyInterface(kID) {}
    void OnGameLaunched() override { g_calls.push_back("launched"); }
};

class CRecordingLauncher : public CGameLaunchInterface
{
public:
    CRecordingLauncher() : CGameLaunchInterface(kID) {}
    void OnAnnounceDone(const CMetaserverGame& game) override { g_calls.push_back("announced " + game.name.GetString()); }
    void OnGameJoined(const CMetaserverGame* game) override
    {
        // A null game is a valid call, the sign of a refused join, so it must be tested before the
        // name is read.
        g_calls.push_back("joined " + (game != nullptr ? game->name.GetString() : std::string("nothing")));
    }
};

class CRecordingChat : public CMessageHandlerInterface
{
public:
    CRecordingChat() : CMessageHandlerInterface(kID) {}
    void OnChatMessage(const CChatLine& line, bool flag) override
    {
        g_calls.push_back("chat " + line.message.GetString() + (flag ? " notice" : ""));
    }
};

class LobbyDispatchTest : public CLobbyMessageTest
{
protected:
    void SetUp() override
    {
        CLobbyMessageTest::SetUp();
        // The list is global and outlives each test, so calls noted by an earlier one have to go.
        g_calls.clear();
    }

    // The message as the client's lobby session reads and runs it.
    void Receive(CCommand& message, const char* session = kLobbyClientSessionName)
    {
        // Only what the message writes survives this round trip, so a field left out of its
        // written form would be lost before Execute. The session name goes to the copy that is
        // read, and that copy is the one that runs.
        std::unique_ptr<CCommand> read = ReadBack(WrittenCommand(message, true), true, session);
        // A failure here leaves only Receive, not the test that called it; the test goes on and
        // its list then lacks the call.
        ASSERT_TRUE(read);
        read->Execute();
    }
};

TEST_F(LobbyDispatchTest, AnswersReachTheObserverOfTheirId)
{
    CRecordingLogin login(CID{4713, 7});
    CRecordingChannels channels;
    // Two observers of one class under different ids: each channel message may add one line only,
    // so it must not be handed to both.
    CRecordingChannels otherChannels(CID{4713, 8});
    CRecordingGames games;
    CRecordingServer server;
    CRecordingLobby lobby;
    CRecordingLauncher launcher;
    CRecordingChat chat;
    CMetaserverHandlerRef loginRef;
    // The reference carries the observer's id inside the message, which is how the response finds
    // an observer that is not registered under a fixed id.
    loginRef.id = login.GetID();
    CMetaserverHandlerRef otherRef;
    otherRef.id = otherChannels.GetID();
    CMetaserverGame game;
    game.name = "G";
    CMetaserverChannel channel("Main", 1, false);
    CArray<CString> names;
    names.Add("bob");

    CMetaserverLoginResponse response(1, loginRef, 0, 0, 42, 2);
    CMetaserverChannelListReply channelList({&channel}, 0, 0);
    CMetaserverChannelUserList userList("Main", 0, 0, names, otherRef);
    CMetaserverChatUsersChange left(false, "bob", "Main", 0, 0);
    // The last argument says what the list is for. With 1 it reaches the game handler as "games
    // 2"; the lists with 0 and 7 hold one game each, and no "games 1" is expected from them.
    CMetaserverGameList announced(0, 0, {&game, &game}, false, 1);
    CMetaserverGameList own(0, 0, {&game}, false, 0);
    CMetaserverGameList unknown(0, 0, {&game}, false, 7);
    CMetaserverAnnounceDone done(&game, 0, 0);
    CMetaserverGameLaunched launched;
    CMetaserverNotConnected notConnected;
    CMetaserverMotd motd("hello", 0, 0);
    CMetaserverDistributeChat line("hi", 0, 0, true);
    // Neither this message nor the sent game below adds a line: no observer here is told of them.
    CMetaserverAllUserList allUsers(0, 0, {}, 0);
    CMetaserverSendGame sent(game, 0, 0);
    for (CCommand* message : std::vector<CCommand*>{&response, &channelList, &userList, &left, &announced, &own,
                                                    &unknown, &done, &launched, &notConnected, &motd, &line,
                                                    &allUsers, &sent})
        Receive(*message);
    // Fourteen messages give ten lines, in the order in which they were sent.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"login 1 42 2", "channels 1", "users 1 Main", "change bob Main left",
                                                 "games 2", "announced G", "launched", "notconnected", "motd hello",
                                                 "chat hi notice"}));
}

// The answer to a join hands the launcher the game, or nothing when the
// server refused; the game list is not touched.
TEST_F(LobbyDispatchTest, AJoinAnswerReachesTheLauncher)
{
    // Nothing is expected from this observer. It is here so that a join answer wrongly treated as
    // a game list would add a "games" line.
    CRecordingGames games;
    CRecordingLauncher launcher;
    CMetaserverGame game;
    game.name = "G";
    CMetaserverGameList joined(0, 0, {&game}, false, CMetaserverGameList::kJoinedGame);
    // A refusal is the same kind of message with an empty list, which the launcher gets as a null
    // game.
    CMetaserverGameList refused(0, 0, {}, false, CMetaserverGameList::kJoinedGame);
    Receive(joined);
    Receive(refused);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"joined G", "joined nothing"}));
}

TEST_F(LobbyDispatchTest, AnswersRunOnlyFromTheLobbySession)
{
    CRecordingLobby lobby;
    CMetaserverGameLaunched launched;
    Receive(launched, "GameSession");
    // Run directly, without having been read in a session, the message does nothing either.
    launched.Execute();
    EXPECT_TRUE(g_calls.empty());
    // The same message and observer work under the lobby session's name, so the silence before was
    // due to the session and not to a missing observer.
    Receive(launched);
    EXPECT_EQ(g_calls, std::vector<std::string>{"launched"});
}

TEST_F(LobbyDispatchTest, AnObserverOfAnotherClassIsNotCalled)
{
    // A login handler registered where the channel handler belongs.
    CRecordingLogin impostor(TChannelHandlerInterface::kID);
    CMetaserverChatUsersChange joined(true, "bob", "Main", 0, 0);
    // The id alone leads to the login handler, so its class has to be checked before the call. An
    // unchecked cast would call a channel method on an object of another class.
    Receive(joined);
    EXPECT_TRUE(g_calls.empty());
}

} // namespace
