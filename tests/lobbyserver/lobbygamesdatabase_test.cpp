#include <memory>

#include "lobbyserver/lobbyperiodicwork.h"
#include "lobbyserver/lobbyschema.h"
#include "lobbyserver/sqlitedatabase.h"
#include "morvanelib/lobby/gamemessages.h"
#include "morvanelib/lobby/metaservergame.h"
#include "morvanelib/lobby/usermessages.h"
#include "tests/lobbyserver/lobbyservertesting.h"
#include "tests/morvanelib/io/tempdirectory.h"

namespace {

// Alice (who created game 1 and launched it with bob) and bob, logged in
// to a lobby over an SQLite file.
class LobbyGamesDatabaseTest : public CLobbyServerTest
{
protected:
    LobbyGamesDatabaseTest() : m_sqlite((m_folder / "lobby.db").c_str())
    {
        SetMetaserverDatabase(&m_sqlite);
        CreateLobbyTables(m_sqlite, ELobbyIdColumn::IntegerPrimaryKey);
        AddLobbyUser(m_sqlite, "alice", "pw", CLobbyCredentials::kMinCost);
        AddLobbyUser(m_sqlite, "bob", "pw", CLobbyCredentials::kMinCost);
        EXPECT_EQ(Login(alice), 1);
        EXPECT_EQ(Login(bob), 1);
        auto game = new CMetaserverGame(1, 0, 0, "war", "alice", true, "", {});
        CMetaserverAnnounceGame announce(game, "alice", "", true);
        Send(alice, announce);
        delete game;
        application->FindGame("alice")->players.Add("bob");
        CMetaserverLaunch launch(1, std::make_unique<CByteBuffer>(), "alice", "");
        launch.data->Append("save", 4);
        Send(alice, launch);
        m_saveText = launch.data->EncodeBase64();
        EXPECT_EQ(outbox.Of<CMetaserverGameLaunched>().size(), 1u);
    }
    ~LobbyGamesDatabaseTest() override { SetMetaserverDatabase(nullptr); }

    void Finish(CTestClient& client, const char* winner)
    {
        CMetaserverUpdateGameStatus update;
        update.identity = 1;
        update.status = kGameStatusFinished;
        update.winner = winner;
        Send(client, update);
    }

    CString Cell(const char* sql)
    {
        return m_sqlite.Execute(CLobbyStatement(sql)).GetCell(0, 0);
    }

    CString Tables()
    {
        CString all;
        for (const char* sql :
             {"SELECT group_concat(status) FROM created_vellary_games", "SELECT group_concat(games) FROM vellary_stored_games",
              "SELECT group_concat(user || won || lost || finnished || score) FROM vellary_ladder",
              "SELECT group_concat(status) FROM users", "SELECT group_concat(creator) FROM created_vellary_games"})
            all = all + Cell(sql) + "|";
        return all;
    }

    CTempDirectory m_folder;
    CSqliteDatabase m_sqlite;
    CTestClient alice{"alice", "pw", 1, 10};
    CTestClient bob{"bob", "pw", 2, 20};
    CString m_saveText;
};

TEST_F(LobbyGamesDatabaseTest, ALaunchStoresTheSaveAndOpensBothLadderRows)
{
    EXPECT_EQ(Cell("SELECT status FROM created_vellary_games WHERE id = 1"), "RUNNING_LOBBY");
    EXPECT_EQ(Cell("SELECT count(*) FROM users_in_vellarygames WHERE game = 1"), "2");
    EXPECT_EQ(Cell("SELECT group_concat(started) FROM vellary_ladder"), "1,1");
    CMetaserverRequestStartOwn fetch;
    fetch.game.identity = 1;
    Send(alice, fetch);
    const auto answers = outbox.Of<CMetaserverStartOwn>();
    ASSERT_EQ(answers.size(), 1u);
    ASSERT_NE(answers[0]->game.save, nullptr);
    EXPECT_EQ(answers[0]->game.save->EncodeBase64(), m_saveText);
}

TEST_F(LobbyGamesDatabaseTest, RequestsOnAnotherUsersGameChangeNoRow)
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

TEST_F(LobbyGamesDatabaseTest, AFinishCountsOnceAndTheLadderMovesATenthOfTheLosersScore)
{
    Finish(alice, "alice");
    const CString finished = Tables();
    Finish(alice, "bob");
    EXPECT_EQ(Tables(), finished);
    EXPECT_EQ(Cell("SELECT group_concat(x) FROM (SELECT won || lost || finnished AS x FROM vellary_ladder ORDER BY user)"), "101,011");
    DoLobbyPeriodicWork(*application);
    EXPECT_EQ(Cell("SELECT group_concat(score) FROM (SELECT score FROM vellary_ladder ORDER BY user)"), "1100,900");
    DoLobbyPeriodicWork(*application);
    EXPECT_EQ(Cell("SELECT group_concat(score) FROM (SELECT score FROM vellary_ladder ORDER BY user)"), "1100,900");
}

} // namespace
