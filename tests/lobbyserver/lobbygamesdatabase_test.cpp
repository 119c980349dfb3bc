#include <memory>
#include <string>

#include "lobbyserver/lobbyperiodicwork.h"
#include "morvanelib/lobby/gamemessages.h"
#include "morvanelib/lobby/metaservergame.h"
#include "morvanelib/lobby/usermessages.h"
#include "tests/lobbyserver/lobbydatabaseservertest.h"

namespace {

// Alice (who created game 1 and launched it with bob) and bob, logged in
// to a lobby over an SQLite file or a PostgreSQL server.
class LobbyGamesDatabaseTest : public CLobbyDatabaseServerTest
{
protected:
    void SetUp() override
    {
        CLobbyDatabaseServerTest::SetUp();
        if (IsSkipped())
            return;
        AddLobbyUser(*m_database, "alice", "pw", CLobbyCredentials::kMinCost);
        AddLobbyUser(*m_database, "bob", "pw", CLobbyCredentials::kMinCost);
        ASSERT_EQ(Login(alice), 1);
        ASSERT_EQ(Login(bob), 1);
        auto game = new CMetaserverGame(1, 0, 0, "war", "alice", true, "", {});
        CMetaserverAnnounceGame announce(game, "alice", "", true);
        Send(alice, announce);
        delete game;
        application->FindGame("alice")->players.Add("bob");
        CMetaserverLaunch launch(1, std::make_unique<CByteBuffer>(), "alice", "");
        Send(alice, launch);
        m_saveText = launch.data->EncodeBase64();
        ASSERT_EQ(outbox.Of<CMetaserverGameLaunched>().size(), 1u);
    }

    void Finish(CTestClient& client, const char* winner)
    {
        CMetaserverUpdateGameStatus update;
        update.identity = 1;
        update.status = kGameStatusFinished;
        update.winner = winner;
        Send(client, update);
    }

    CString Tables()
    {
        CString all;
        for (const char* sql : {"SELECT * FROM created_vellary_games ORDER BY id", "SELECT * FROM vellary_stored_games",
                                "SELECT * FROM vellary_ladder ORDER BY user", "SELECT * FROM users ORDER BY id",
                                "SELECT * FROM users_in_vellarygames ORDER BY user"})
            all = all + Cells(sql) + "|";
        return all;
    }

    CTestClient alice{"alice", "pw", 1, 10};
    CTestClient bob{"bob", "pw", 2, 20};
    CString m_saveText;
};

TEST_P(LobbyGamesDatabaseTest, ALaunchStoresTheSaveAndOpensBothLadderRows)
{
    EXPECT_EQ(Cells("SELECT status FROM created_vellary_games WHERE id = 1"), "RUNNING_LOBBY");
    EXPECT_EQ(Cells("SELECT count(*) FROM users_in_vellarygames WHERE game = 1"), "2");
    EXPECT_EQ(Cells("SELECT started FROM vellary_ladder ORDER BY user"), "1,1");
    CMetaserverRequestStartOwn fetch;
    fetch.game.identity = 1;
    Send(alice, fetch);
    const auto answers = outbox.Of<CMetaserverStartOwn>();
    ASSERT_EQ(answers.size(), 1u);
    ASSERT_NE(answers[0]->game.save, nullptr);
    EXPECT_EQ(answers[0]->game.save->EncodeBase64(), m_saveText);
}

TEST_P(LobbyGamesDatabaseTest, RequestsOnAnotherUsersGameChangeNoRow)
{
    const CString before = Tables();
    Finish(bob, "bob");
    Finish(alice, "carol");
    CMetaserverLaunch launch(1, std::make_unique<CByteBuffer>(), "bob", "");
    Send(bob, launch);
    CMetaserverRequestGame fetch;
    fetch.game.identity = 1;
    Send(bob, fetch);
    CMetaserverBanUser ban;
    ban.user = "alice";
    ban.type = true;
    Send(bob, ban);
    CMetaserverChangeOwner owner;
    owner.newOwner = "bob";
    owner.game = 1;
    Send(bob, owner);
    EXPECT_EQ(Tables(), before);
    EXPECT_TRUE(outbox.Of<CMetaserverSendGame>().empty());
    EXPECT_NE(application->FindUser("alice"), nullptr);
}

TEST_P(LobbyGamesDatabaseTest, AFinishCountsOnceAndTheLadderMovesATenthOfTheLosersScore)
{
    Finish(alice, "alice");
    const CString finished = Tables();
    Finish(alice, "bob");
    EXPECT_EQ(Tables(), finished);
    EXPECT_EQ(Cells("SELECT won, lost, finnished FROM vellary_ladder ORDER BY user"), "1,0,1,0,1,1");
    DoLobbyPeriodicWork(*application);
    EXPECT_EQ(Cells("SELECT score FROM vellary_ladder ORDER BY user"), "1100,900");
    DoLobbyPeriodicWork(*application);
    EXPECT_EQ(Cells("SELECT score FROM vellary_ladder ORDER BY user"), "1100,900");
}

INSTANTIATE_TEST_SUITE_P(Databases, LobbyGamesDatabaseTest, testing::Values("sqlite", "postgres"));

} // namespace
