/*
 * Runs chat, join, leave and game requests of two logged-in users through the server's message
 * handlers and checks what comes out. A request is made for a client, marked as proven and
 * executed at once; its effects show in the outbox, the log, the recorded SQL statements and the
 * application's own users, channels and games. Tests clear the outbox after their preparations, so
 * that the messages they count come from the step under test.
 */
#include "morvanelib/lobby/channelmessages.h"
#include "morvanelib/lobby/gamemessages.h"
#include "morvanelib/lobby/lobbylogin.h"
#include "morvanelib/lobby/metaserverchannel.h"
#include "morvanelib/lobby/metaservergame.h"
#include "tests/lobbyserver/lobbyservertesting.h"

namespace {

// Two users, U and V, logged in; GENERAL exists, and SECRET with a password.
class LobbyChannelTest : public CLobbyServerTest
{
protected:
    // The user rows must be there before the logins that look them up. U has id 1 and address 1, V
    // has id 2 and address 2. Clearing the outbox last hides the login traffic from the tests.
    LobbyChannelTest() : u("U", "pw", 1, 10), v("V", "pw", 2, 20)
    {
        AddUserRow(u, "1");
        AddUserRow(v, "2");
        EXPECT_EQ(Login(u), kLobbyLoginAccepted);
        EXPECT_EQ(Login(v), kLobbyLoginAccepted);
        application->AddChannel(std::make_unique<CMetaserverChannel>("GENERAL", 1, false));
        auto secret = std::make_unique<CMetaserverChannel>("SECRET", 1, false);
        secret->password = "sesame";
        application->AddChannel(std::move(secret));
        outbox.posted.clear();
    }

    // The id is passed apart from the client, so that a test can let one user speak under
    // another's id.
    void Say(CTestClient& client, int userId, const char* text)
    {
        CMetaserverChatMessage message(text, static_cast<unsigned int>(userId), client.name, "");
        client.Proven(message).Execute();
    }
    void Join(CTestClient& client, int userId, const char* channel, const char* password = "")
    {
        CMetaserverJoinChannel join(channel, static_cast<unsigned int>(userId), password, client.name, "",
                                    CMetaserverHandlerRef());
        client.Proven(join).Execute();
    }
    // Picks the lines by target address, not by user id, and keeps the order in which they were
    // posted.
    std::vector<CString> ChatTo(unsigned int address) const
    {
        std::vector<CString> lines;
        for (auto* chat : outbox.Of<CMetaserverDistributeChat>()) {
            if (chat->GetTargetAddress() == address)
                lines.push_back(chat->GetLine()->message);
        }
        return lines;
    }

    CTestClient u;
    CTestClient v;
};

TEST_F(LobbyChannelTest, AChatLineReachesEveryMemberWithTheSendersName)
{
    Join(u, 1, "GENERAL");
    Join(v, 2, "GENERAL");
    outbox.posted.clear();
    Say(u, 1, "hi");
    // The server puts the sender's name between two \xA7 codes before the text, so "hi" from U
    // arrives as a longer line.
    const std::vector<CString> expected{CString("\xA7YU\xA7W: hi")};
    EXPECT_EQ(ChatTo(1), expected);
    EXPECT_EQ(ChatTo(2), expected);
    EXPECT_FALSE(outbox.Of<CMetaserverDistributeChat>()[0]->type);
}

TEST_F(LobbyChannelTest, AnUnknownCommandIsRefusedToTheSenderAlone)
{
    Join(u, 1, "GENERAL");
    Join(v, 2, "GENERAL");
    outbox.posted.clear();
    Say(u, 1, "/x");
    EXPECT_EQ(ChatTo(1), std::vector<CString>{CString("Illegal Command!")});
    EXPECT_TRUE(ChatTo(2).empty());
}

TEST_F(LobbyChannelTest, AWrongChannelPasswordIsAnsweredAndChangesNothing)
{
    Join(u, 1, "GENERAL");
    outbox.posted.clear();
    Join(u, 1, "SECRET", "guess");
    EXPECT_EQ(ChatTo(1), std::vector<CString>{CString("Bad password, very bad.")});
    // The refused join must not take U out of the channel it was in.
    EXPECT_EQ(application->FindUser("U")->GetChannel(), application->FindChannel("GENERAL"));
    Join(u, 1, "SECRET", "sesame");
    EXPECT_EQ(application->FindUser("U")->GetChannel(), application->FindChannel("SECRET"));
}

TEST_F(LobbyChannelTest, JoinNoticesOfTheNewChannelPrecedeLeaveNoticesOfTheOld)
{
    Join(u, 1, "GENERAL");
    outbox.posted.clear();
    Say(u, 1, "/join OTHER");
    // U is the only member of either channel, so each channel gives one notice: first the join of
    // OTHER, then the leave of GENERAL.
    const auto changes = outbox.Of<CMetaserverChatUsersChange>();
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_TRUE(changes[0]->type);
    EXPECT_EQ(changes[0]->channel, "OTHER");
    EXPECT_FALSE(changes[1]->type);
    EXPECT_EQ(changes[1]->channel, "GENERAL");
    // OTHER did not exist before, so the join command itself made it.
    ASSERT_NE(application->FindChannel("OTHER"), nullptr);
    EXPECT_EQ(application->FindChannel("OTHER")->type, 0);
    EXPECT_TRUE(application->FindChannel("OTHER")->createdOnJoin);
    const auto lists = outbox.Of<CMetaserverChannelUserList>();
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0]->users.GetSize(), 1);
}

TEST_F(LobbyChannelTest, JoiningTheSameChannelAgainSendsNothing)
{
    Join(u, 1, "GENERAL");
    outbox.posted.clear();
    Say(u, 1, "/j GENERAL");
    EXPECT_TRUE(outbox.posted.empty());
}

TEST_F(LobbyChannelTest, TheChannelPasswordOfAJoinCommandStaysOutOfTheLog)
{
    // The third word of the command is the password; the log shows it as three asterisks, while
    // the join still gets the real one.
    Say(u, 1, "/j SECRET sesame");
    EXPECT_EQ(application->FindUser("U")->GetChannel(), application->FindChannel("SECRET"));
    EXPECT_TRUE(Logged("Command: j SECRET ***"));
    EXPECT_FALSE(Logged("sesame"));
}

TEST_F(LobbyChannelTest, ARequestNamingAnotherUsersIdIsRefused)
{
    Join(v, 2, "GENERAL");
    outbox.posted.clear();
    // U sends both requests with V's id 2. V sits in GENERAL, so an accepted line would have shown
    // up in the outbox.
    Join(u, 2, "GENERAL");
    Say(u, 2, "hi");
    EXPECT_TRUE(outbox.posted.empty());
    EXPECT_EQ(application->FindUser("U")->GetChannel(), nullptr);
    EXPECT_TRUE(Logged("it names another user"));
}

TEST_F(LobbyChannelTest, AnUnverifiedChatLineIsDropped)
{
    Join(u, 1, "GENERAL");
    outbox.posted.clear();
    CMetaserverChatMessage forged("hi", 1, "U", "");
    // Differs from Say only in Addressed instead of Proven, so the missing proof alone must cause
    // the drop.
    u.Addressed(forged).Execute();
    EXPECT_TRUE(ChatTo(1).empty());
}

TEST_F(LobbyChannelTest, ALeavingUserTellsEveryMemberAndLeavesTheList)
{
    Join(u, 1, "GENERAL");
    Join(v, 2, "GENERAL");
    outbox.posted.clear();
    application->LogoutUser(application->FindUser("U"));
    const auto changes = outbox.Of<CMetaserverChatUsersChange>();
    ASSERT_EQ(changes.size(), 2u);
    // The leaving user is told as well: U at address 1 first, then V at address 2.
    EXPECT_EQ(changes[0]->GetTargetAddress(), 1u);
    EXPECT_EQ(changes[1]->GetTargetAddress(), 2u);
    EXPECT_EQ(application->FindChannel("GENERAL")->members.GetSize(), 1);
}

TEST_F(LobbyChannelTest, OnlyTheCreatorRemovesItsGameAndJoiningTakesAUserOutOfItsChannel)
{
    // Added directly and without players, so U's join below brings the count to exactly one.
    auto game = std::make_unique<CMetaserverGame>();
    game->creator = "V";
    application->AddGame(std::move(game));
    Join(u, 1, "GENERAL");

    CMetaserverJoinGame join("V", "U", true, "", "");
    u.Proven(join).Execute();
    EXPECT_EQ(application->FindUser("U")->GetChannel(), nullptr);
    EXPECT_EQ(application->FindGame("V")->players.GetSize(), 1);

    // The first name picks the game by its creator, the second is the user who asks: here U asks
    // for V's game.
    CMetaserverRemoveGame foreign("V", "U", "");
    u.Proven(foreign).Execute();
    EXPECT_NE(application->FindGame("V"), nullptr);

    CMetaserverRemoveGame own("V", "V", "");
    v.Proven(own).Execute();
    EXPECT_EQ(application->FindGame("V"), nullptr);
    // The statement is limited to games still marked as created, so rows with another status stay
    // in the table.
    EXPECT_EQ(database.statements.back(),
              "delete from created_vellary_games where creator = \"V\" AND status=\"created\";");

    // The game is gone by now, so the same request ends in a warning.
    CMetaserverRemoveGame missing("V", "V", "");
    v.Proven(missing).Execute();
    EXPECT_TRUE(Logged("Warning: Tried to remove non existand game V"));
}

} // namespace
