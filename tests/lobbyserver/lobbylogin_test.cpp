#include "morvanelib/lobby/lobbylogin.h"

#include "morvanelib/lobby/channelmessages.h"
#include "morvanelib/lobby/loginmessages.h"
#include "morvanelib/lobby/md5.h"
#include "tests/lobbyserver/lobbyservertesting.h"

namespace {

using LobbyLoginTest = CLobbyServerTest;

TEST_F(LobbyLoginTest, TheDefaultGameReadsAndMarksTheUsersTable)
{
    CTestClient bob("bob", "pw", 1, 10);
    AddUserRow(bob, "7");
    EXPECT_EQ(Login(bob), kLobbyLoginAccepted);
    ASSERT_GE(database.statements.size(), 2u);
    EXPECT_EQ(database.statements[0], "SELECT * FROM users WHERE username = \"bob\"");
    EXPECT_EQ(database.statements[1], "UPDATE users SET idletime = 1 WHERE username = \"bob\"");
    ASSERT_NE(application->FindUser("bob"), nullptr);
    EXPECT_EQ(application->FindUser("bob")->GetId(), 7);
    EXPECT_EQ(outbox.Of<CMetaserverLoginResponse>()[0]->user, 7u);
    EXPECT_EQ(outbox.Of<CMetaserverMotd>().size(), 1u);
}

TEST_F(LobbyLoginTest, AnotherGameReadsItsOwnUserTable)
{
    GetMetaserverSettings().SetGame("foo");
    int userId = -1;
    EXPECT_EQ(CheckLobbyLogin("bob", "00", userId, 1, 10), kLobbyLoginBadName);
    EXPECT_EQ(userId, 0);
    ASSERT_EQ(database.statements.size(), 1u);
    EXPECT_EQ(database.statements[0], "SELECT * FROM foo_users WHERE username = \"bob\";");
}

TEST_F(LobbyLoginTest, RowsAnswerTheirResults)
{
    struct CCase
    {
        const char* rowName;
        const char* idleTime;
        const char* status;
        bool rightPassword;
        int expected;
    };
    const CCase cases[] = {
        {"Bob", "0", "normal", true, kLobbyLoginBadName},
        {"bob", "1", "normal", false, kLobbyLoginAlreadyIn},
        {"bob", "1", "normal", true, kLobbyLoginAlreadyIn},
        {"bob", "0", "ban", true, kLobbyLoginBanned},
        {"bob", "0", "ban", false, kLobbyLoginBanned},
        {"bob", "0", "normal", false, kLobbyLoginBadPassword},
    };
    for (const CCase& test : cases) {
        SCOPED_TRACE(testing::Message() << test.rowName << " " << test.idleTime << " " << test.status);
        CTestClient bob("bob", test.rightPassword ? "pw" : "wrong", 1, 10);
        CTestClient owner("bob", "pw", 1, 10);
        const CString stored = CLobbyCredentials::ToStoredVerifier(owner.credentials.GetVerifier());
        database.Answer("SELECT * FROM users WHERE username = \"bob\"",
                        {{"7", test.rowName, stored.GetCharPtr(), test.idleTime, "", test.status}});
        EXPECT_EQ(Login(bob), test.expected);
        EXPECT_EQ(application->FindUser("bob"), nullptr);
    }
}

TEST_F(LobbyLoginTest, AnUnknownNameAndADatabaseFailureLogInNobody)
{
    CTestClient bob("bob", "pw", 1, 10);
    EXPECT_EQ(Login(bob), kLobbyLoginBadName);
    database.failing["SELECT * FROM users WHERE username = \"bob\""] = 1;
    EXPECT_EQ(Login(bob), kLobbyLoginFailed);
    EXPECT_TRUE(Logged("Query was: SELECT * FROM users WHERE username = \"bob\""));
    EXPECT_TRUE(outbox.Of<CMetaserverMotd>().empty());
}

TEST_F(LobbyLoginTest, AClearOrDigestRowAcceptsTheLoginAndThenHoldsTheVerifier)
{
    for (const CString& column : {CString("secret"), GetMD5HexDigest("secret")}) {
        SCOPED_TRACE(column.GetString());
        database.statements.clear();
        CTestClient bob("bob", "secret", 1, 10);
        database.Answer("SELECT * FROM users WHERE username = \"bob\"",
                        {{"7", "bob", column.GetCharPtr(), "0", "", "normal"}});
        EXPECT_EQ(Login(bob), kLobbyLoginAccepted);
        EXPECT_EQ(database.statements[1], "UPDATE users SET password = \"***\" WHERE username = \"bob\"");
        application->LogoutUser(application->FindUser("bob"));
    }
}

TEST_F(LobbyLoginTest, ASaltedRowOfAnotherGameAnswersBadPassword)
{
    GetMetaserverSettings().SetGame("foo");
    CTestClient bob("bob", "secret", 1, 10);
    const CString salted = GetMD5HexDigest(GetMD5HexDigest("secret") + "salt");
    database.Answer("SELECT * FROM foo_users WHERE username = \"bob\";",
                    {{"7", "", "", "", "", "bob", salted.GetCharPtr(), "", "normal", "0", "salt"}});
    EXPECT_EQ(Login(bob), kLobbyLoginBadPassword);
}

TEST_F(LobbyLoginTest, AReplayedLoginIsRefused)
{
    CTestClient bob("bob", "pw", 1, 10);
    AddUserRow(bob, "7");
    CMetaserverRequestLogin request("bob", bob.credentials, challenges.Peek(1, 10), {});
    CMetaserverRequestLogin replay(request);
    bob.Addressed(request).Execute();
    application->LogoutUser(application->FindUser("bob"));
    bob.Addressed(replay).Execute();
    const auto answers = outbox.Of<CMetaserverLoginResponse>();
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0]->loginResult, kLobbyLoginAccepted);
    EXPECT_EQ(answers[1]->loginResult, kLobbyLoginBadPassword);
}

// The game's own login answers nothing, but is the same check: its
// challenge serves once.
TEST_F(LobbyLoginTest, TheInGameLoginLogsInSilentlyOnceForItsChallenge)
{
    CTestClient bob("bob", "pw", 1, 10);
    AddUserRow(bob, "7");
    CMetaserverInGameLogin login;
    login.name = "bob";
    login.password = bob.credentials.GetLoginPassword(challenges.Peek(1, 10));
    CMetaserverInGameLogin replay(login);
    bob.Addressed(login).Execute();
    ASSERT_NE(application->FindUser("bob"), nullptr);
    EXPECT_TRUE(application->FindUser("bob")->IsFromPeer(1, 10));

    application->LogoutUser(application->FindUser("bob"));
    bob.Addressed(replay).Execute();
    EXPECT_EQ(application->FindUser("bob"), nullptr);
    EXPECT_TRUE(outbox.Of<CMetaserverLoginResponse>().empty());
}

TEST_F(LobbyLoginTest, AGoodLoginFromAnotherPeerEndsTheOlderOne)
{
    CTestClient first("bob", "pw", 1, 10);
    CTestClient second("bob", "pw", 2, 20);
    AddUserRow(first, "7");
    ASSERT_EQ(Login(first), kLobbyLoginAccepted);
    AddUserRow(first, "7", "1");
    EXPECT_EQ(Login(second), kLobbyLoginAccepted);
    ASSERT_NE(application->FindUser("bob"), nullptr);
    EXPECT_TRUE(application->FindUser("bob")->IsFromPeer(2, 20));
    EXPECT_EQ(application->GetUserCount(), 1);
    CMetaserverKeepAlive stale("bob", "");
    first.Proven(stale).Execute();
    EXPECT_EQ(outbox.Of<CMetaserverNotConnected>().size(), 1u);
}

TEST_F(LobbyLoginTest, OnlyTheNextProofFromTheLoginsPeerPasses)
{
    CTestClient bob("bob", "pw", 1, 10);
    AddUserRow(bob, "7");
    ASSERT_EQ(Login(bob), kLobbyLoginAccepted);
    application->FindUser("bob")->SetIdleCounter(5);

    CMetaserverKeepAlive keepAlive("bob", "");
    bob.Proven(keepAlive).Execute();
    EXPECT_EQ(application->FindUser("bob")->GetIdleCounter(), 0);
    EXPECT_TRUE(outbox.Of<CMetaserverNotConnected>().empty());

    application->FindUser("bob")->SetIdleCounter(5);
    keepAlive.Execute();
    EXPECT_EQ(application->FindUser("bob")->GetIdleCounter(), 5);
    const auto refusals = outbox.Of<CMetaserverNotConnected>();
    ASSERT_EQ(refusals.size(), 1u);
    EXPECT_EQ(refusals[0]->GetTargetAddress(), 1u);
    EXPECT_EQ(refusals[0]->GetTargetPort(), 10);

    CTestClient elsewhere("bob", "pw", 3, 30);
    elsewhere.credentials = bob.credentials;
    CMetaserverKeepAlive fromElsewhere("bob", "");
    elsewhere.Proven(fromElsewhere).Execute();
    EXPECT_EQ(outbox.Of<CMetaserverNotConnected>().size(), 2u);

    CMetaserverKeepAlive stranger("nobody", "");
    bob.Proven(stranger).Execute();
    EXPECT_EQ(outbox.Of<CMetaserverNotConnected>().size(), 2u);
}

TEST_F(LobbyLoginTest, ALogoutEndsOnlyTheSendersOwnLogin)
{
    CTestClient bob("bob", "pw", 1, 10);
    CTestClient ann("ann", "pw", 2, 20);
    AddUserRow(bob, "7");
    AddUserRow(ann, "8");
    ASSERT_EQ(Login(bob), kLobbyLoginAccepted);
    ASSERT_EQ(Login(ann), kLobbyLoginAccepted);
    database.Answer("SELECT id FROM users WHERE username = \"ann\"", {{"8"}});
    database.Answer("SELECT id FROM users WHERE username = \"bob\"", {{"7"}});

    CMetaserverLogout forged("bob", "");
    forged.name = "ann";
    bob.Proven(forged).Execute();
    EXPECT_NE(application->FindUser("ann"), nullptr);

    CMetaserverLogout own("bob", "");
    bob.Proven(own).Execute();
    EXPECT_EQ(application->FindUser("bob"), nullptr);
    EXPECT_EQ(database.statements.back(),
              "UPDATE created_vellary_games set status=\"SAVED\" where creator =\"bob\" AND status=\"SAVED_LOBBY\";");
}

TEST_F(LobbyLoginTest, TheLoginAnswerCarriesTheUserTypeAndCountsTheLogin)
{
    CTestClient bob("bob", "pw", 1, 10);
    AddUserRow(bob, "7");
    database.Answer("SELECT type FROM users WHERE id = 7;", {{"admin"}});
    database.Answer("SELECT loggedin FROM vellary_users WHERE id = 7;", {{"4"}});
    ASSERT_EQ(Login(bob), kLobbyLoginAccepted);
    EXPECT_EQ(outbox.Of<CMetaserverLoginResponse>()[0]->type, 2);
    EXPECT_NE(std::find(database.statements.begin(), database.statements.end(),
                        CString("UPDATE vellary_users SET loggedin=5 WHERE id = 7;")),
              database.statements.end());
}

TEST_F(LobbyLoginTest, NoPasswordOrProofReachesTheLog)
{
    CTestClient bob("bob", "pw", 1, 10);
    database.Answer("SELECT * FROM users WHERE username = \"bob\"", {{"7", "bob", "pw", "0", "", "normal"}});
    ASSERT_EQ(Login(bob), kLobbyLoginAccepted);
    for (const CString& line : log)
        EXPECT_EQ(line.Find(CString("$v1$"), 0), -1) << line.GetString();
    for (const CString& statement : database.statements)
        EXPECT_EQ(statement.Find(CString("$v1$"), 0), -1) << statement.GetString();
}

} // namespace
