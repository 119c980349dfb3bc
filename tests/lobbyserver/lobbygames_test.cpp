/*
 * Follows a lobby game through the server: announcing, joining, launching, saving and finishing,
 * with the ladder counts that result. The database here is a scripted one: a test gives rows for
 * an exact SELECT text, sends a message as alice or bob, and then looks for exact statements among
 * those recorded. Messages to clients are read from the outbox, refusals from the log. The
 * application's list of announced games is separate from the table rows, so a test that needs both
 * prepares both.
 */
#include <memory>

#include "morvanelib/lobby/gamemessages.h"
#include "morvanelib/lobby/laddercalculator.h"
#include "morvanelib/lobby/metaservergame.h"
#include "tests/lobbyserver/lobbyservertesting.h"

namespace {

// Alice (7) and bob (8) logged in; alice created game 5.
class LobbyGamesTest : public CLobbyServerTest
{
protected:
    // The user rows have to be there before the logins. The answer about game 5 makes alice its
    // creator, which later requests are checked against; clearing afterwards leaves only a test's
    // own statements and messages.
    LobbyGamesTest()
    {
        AddUserRow(alice, "7");
        AddUserRow(bob, "8");
        Login(alice);
        Login(bob);
        database.Answer("SELECT creator FROM created_vellary_games WHERE id = 5;", {{"alice"}});
        database.statements.clear();
        outbox.posted.clear();
    }

    // Puts the game straight into the application, so it leaves no statement or message behind
    // that a test would have to discount.
    void AnnounceAlicesGame()
    {
        auto game = std::make_unique<CMetaserverGame>();
        game->identity = 5;
        game->creator = "alice";
        game->players.Add("alice");
        game->players.Add("bob");
        application->AddGame(std::move(game));
    }

    // An empty winner means that nobody won. Drawers may repeat a name, and the repetition is sent
    // as it is.
    void Finish(CTestClient& client, int status, const char* winner, std::vector<const char*> drawers = {})
    {
        CMetaserverUpdateGameStatus update;
        update.identity = 5;
        update.status = static_cast<char>(status);
        update.winner = winner;
        for (const char* name : drawers)
            update.drawers.Add(name);
        Send(client, update);
    }

    // Compares the whole text, so spacing and spelling count, as in "id =5" and "FINNISHED".
    bool Ran(const char* statement) const
    {
        for (const CString& text : database.statements) {
            if (text == statement)
                return true;
        }
        return false;
    }

    // Has to match the server's query character for character, both to have rows answered and to
    // show that the query did not run.
    static constexpr const char* kPlayers =
        "SELECT id,username FROM users, users_in_vellarygames WHERE users_in_vellarygames.user = users.id AND "
        "users_in_vellarygames.game = 5;";

    CTestClient alice{"alice", "pw", 1, 10};
    CTestClient bob{"bob", "pw", 2, 20};
};

TEST_F(LobbyGamesTest, AFinishWithoutWinnerCountsALossForEveryPlayer)
{
    // Only alice is listed as a player. Her ladder row shows one started game and zeros, so the
    // finish raises finnished and lost from 0 to 1.
    database.Answer(kPlayers, {{"7", "alice"}});
    database.Answer("SELECT * FROM vellary_ladder WHERE user = 7;", {{"7", "1", "0", "0", "0", "0", "1000"}});
    Finish(alice, kGameStatusFinished, "");
    EXPECT_TRUE(Ran("UPDATE created_vellary_games set status=\"FINNISHED\" where id =5;"));
    EXPECT_TRUE(Ran("UPDATE vellary_ladder SET finnished = 1, won = 0, draw = 0, lost = 1 WHERE user = 7;"));
    EXPECT_TRUE(Logged("Calculator: Creating calculator. Winner is -1"));
    // Asserted, not just expected, because the head of the queue is dereferenced next.
    ASSERT_FALSE(application->GetLadderQueue().IsEmpty());
    const CLadderCalculator* calculator = application->GetLadderQueue().GetHeadData();
    EXPECT_EQ(calculator->GetLosers().GetSize(), 1);
    EXPECT_EQ(calculator->GetDrawers().GetSize(), 0);
}

TEST_F(LobbyGamesTest, AWinnerNamedAmongTheDrawsCountsAWinAndADraw)
{
    database.Answer(kPlayers, {{"7", "alice"}, {"8", "bob"}});
    // Each mention counts: alice wins once and draws once, bob draws twice, which makes three
    // drawers in the calculator. Whoever is named as winner or drawer is no loser, so that list
    // stays empty. No ladder rows are given, and the counts start from zero.
    Finish(alice, kGameStatusFinished, "alice", {"alice", "bob", "bob"});
    EXPECT_TRUE(Ran("UPDATE vellary_ladder SET finnished = 1, won = 1, draw = 1, lost = 0 WHERE user = 7;"));
    EXPECT_TRUE(Ran("UPDATE vellary_ladder SET finnished = 1, won = 0, draw = 2, lost = 0 WHERE user = 8;"));
    const CLadderCalculator* calculator = application->GetLadderQueue().GetHeadData();
    EXPECT_EQ(calculator->GetWinner(), 7);
    EXPECT_EQ(calculator->GetDrawers().GetSize(), 3);
    EXPECT_EQ(calculator->GetLosers().GetSize(), 0);
}

TEST_F(LobbyGamesTest, RefusedStatusChangesWriteNothing)
{
    database.Answer(kPlayers, {{"7", "alice"}, {"8", "bob"}});
    struct CCase
    {
        const char* what;
        bool fromBob;
        int status;
        const char* winner;
        const char* drawer;
        const char* log;
    };
    // Each case breaks one rule: a status that cannot be stored, a sender who is not the creator,
    // and a winner or a drawer who is not among the players. A null drawer stands for an empty
    // list.
    const CCase cases[] = {
        {"no status", false, 6, "", nullptr, "Failed to store game. Gamewithout proper status. ID: 5"},
        {"not the creator", true, 2, "bob", nullptr, "not its creator"},
        {"an outside winner", false, 2, "carol", nullptr, "it names who did not play"},
        {"an outside drawer", false, 2, "alice", "carol", "it names who did not play"},
    };
    for (const CCase& test : cases) {
        SCOPED_TRACE(test.what);
        // Clears what the previous case left, so that its log line cannot satisfy this one.
        database.statements.clear();
        log.clear();
        Finish(test.fromBob ? bob : alice, test.status, test.winner,
               test.drawer ? std::vector<const char*>{test.drawer} : std::vector<const char*>{});
        EXPECT_TRUE(Logged(test.log));
        // The server may read before it refuses, so only UPDATE is ruled out; Find gives -1 when
        // the text is absent.
        for (const CString& statement : database.statements)
            EXPECT_EQ(statement.Find(CString("UPDATE"), 0), -1) << statement;
        EXPECT_TRUE(application->GetLadderQueue().IsEmpty());
    }
}

TEST_F(LobbyGamesTest, AGameFinishesOnce)
{
    // The stored status says the game is over already, so this finish must not count a second
    // time.
    database.Answer("SELECT status FROM created_vellary_games WHERE id = 5;", {{"FINNISHED"}});
    Finish(alice, kGameStatusFinished, "");
    EXPECT_TRUE(Logged("it has finished"));
    EXPECT_FALSE(Ran("UPDATE created_vellary_games set status=\"FINNISHED\" where id =5;"));
}

TEST_F(LobbyGamesTest, ASavedStatusFollowsIntoTheAnnouncedGameWithoutLadderWork)
{
    AnnounceAlicesGame();
    Finish(alice, kGameStatusSaved, "");
    EXPECT_TRUE(Ran("UPDATE created_vellary_games set status=\"SAVED\" where id =5;"));
    // Without the query for the players there is nothing to count on the ladder.
    EXPECT_FALSE(Ran(kPlayers));
    EXPECT_EQ(application->FindGame("alice")->status, kGameStatusSaved);
}

TEST_F(LobbyGamesTest, AFirstLadderLaunchStoresTheSaveCountsAndOpensLadderRows)
{
    AnnounceAlicesGame();
    // Bob has a ladder row with 2 started games and alice has none. So bob's row is updated to 3,
    // while alice gets a new one with 1 started game and 1000 points.
    database.Answer("SELECT * FROM vellary_ladder WHERE user = 8;", {{"8", "2", "1", "1", "0", "0", "1100"}});
    // Alice has started 3 games, which becomes 4. As creator she counts as starting the game,
    // while bob counts as joining it and goes from no answer to 1.
    database.Answer("SELECT started_games FROM vellary_users WHERE id = 7;", {{"3"}});
    CMetaserverLaunch launch(5, std::make_unique<CByteBuffer>(), "alice", "");
    Send(alice, launch);
    // Built from the message's own buffer, so the statement must carry the same save, encoded as
    // Base64.
    const CString stored = "INSERT INTO vellary_stored_games values (5,\"" + launch.data->EncodeBase64() + "\");";
    EXPECT_TRUE(Ran(stored.GetCharPtr()));
    EXPECT_TRUE(Ran("UPDATE created_vellary_games set status=\"RUNNING_LOBBY\" where id =5;"));
    EXPECT_TRUE(Ran("UPDATE vellary_users SET started_games=4 WHERE id = 7;"));
    EXPECT_TRUE(Ran("UPDATE vellary_users SET joined_games=1 WHERE id = 8;"));
    EXPECT_TRUE(Ran("INSERT INTO users_in_vellarygames values (7,5);"));
    EXPECT_TRUE(Ran("INSERT INTO vellary_ladder VALUES (7,1,0,0,0,0,1000);"));
    EXPECT_TRUE(Ran("UPDATE vellary_ladder SET started = 3 WHERE user = 8;"));
    EXPECT_EQ(outbox.Of<CMetaserverGameLaunched>().size(), 1u);
}

TEST_F(LobbyGamesTest, AnotherUsersLaunchAndSaveFetchAreRefused)
{
    AnnounceAlicesGame();
    // Bob plays in the game but did not create it, which is not enough to store or fetch its save.
    CMetaserverLaunch launch(5, std::make_unique<CByteBuffer>(), "bob", "");
    Send(bob, launch);
    CMetaserverRequestGame fetch;
    fetch.game.identity = 5;
    Send(bob, fetch);
    EXPECT_TRUE(outbox.posted.empty());
    // Storing and fetching both name this table, so one search covers the two requests.
    for (const CString& statement : database.statements)
        EXPECT_EQ(statement.Find(CString("vellary_stored_games"), 0), -1) << statement;
}

TEST_F(LobbyGamesTest, TheCreatorFetchesItsSave)
{
    // Four Base64 characters without padding stand for three bytes, hence the size of 3 below.
    database.Answer("SELECT * FROM vellary_stored_games WHERE id = 5;", {{"5", "QUJD"}});
    CMetaserverRequestStartOwn fetch;
    fetch.game.identity = 5;
    Send(alice, fetch);
    const auto answers = outbox.Of<CMetaserverStartOwn>();
    ASSERT_EQ(answers.size(), 1u);
    ASSERT_NE(answers[0]->game.save, nullptr);
    EXPECT_EQ(answers[0]->game.save->GetSize(), 3);
}

TEST_F(LobbyGamesTest, AnAnnounceTakesItsCreatorFromTheSenderAndItsIdFromTheLastRow)
{
    // Two rows come back for alice, and the last one is the newest, so the game gets id 9 and not
    // 3.
    database.Answer("SELECT id FROM created_vellary_games WHERE creator = \"alice\";", {{"3"}, {"9"}});
    // The game names bob as its creator, but alice sends it. The server must enter alice and her
    // address 1, and find no game of bob's.
    auto game = new CMetaserverGame(1, 0, 4000, "war", "bob", true, "", {});
    CMetaserverAnnounceGame announce(game, "alice", "", true);
    Send(alice, announce);
    delete game;
    ASSERT_GE(database.statements.size(), 1u);
    // A result of 0 means that the statement starts with this text. The comparison stops before
    // the time of creation, which differs from run to run.
    EXPECT_EQ(database.statements[0].Find(CString("INSERT INTO created_vellary_games values (0,\"war\",\"alice\","
                                                  "\"created\",1,\"\",\""),
                                          0),
              0)
        << database.statements[0];
    const CMetaserverGame* announced = application->FindGame("alice");
    ASSERT_NE(announced, nullptr);
    EXPECT_EQ(announced->identity, 9);
    EXPECT_EQ(announced->port, 1638);
    EXPECT_EQ(announced->address, 1u);
    EXPECT_EQ(application->FindGame("bob"), nullptr);
    EXPECT_EQ(outbox.Of<CMetaserverAnnounceDone>().size(), 1u);
    EXPECT_TRUE(Logged("alice creates game war with id 9"));
}

TEST_F(LobbyGamesTest, AnAnnouncedGameTakesTheServersGamePort)
{
    GetMetaserverSettings().SetGamePort(4100);
    auto game = new CMetaserverGame(1, 0, 4000, "war", "alice", true, "", {});
    CMetaserverAnnounceGame announce(game, "alice", "", true);
    Send(alice, announce);
    delete game;
    // The settings are shared by all tests in the process. The port goes back before the first
    // assertion, because a failing ASSERT leaves the test at once and would hand 4100 to the tests
    // after it.
    GetMetaserverSettings().SetGamePort(1638);
    ASSERT_NE(application->FindGame("alice"), nullptr);
    EXPECT_EQ(application->FindGame("alice")->port, 4100);
}

TEST_F(LobbyGamesTest, AUsersGameListIsForThatUserAlone)
{
    database.Answer("SELECT * FROM created_vellary_games WHERE creator = \"alice\";",
                    {{"1", "a", "alice", "SAVED", "1", "", "2010-01-01 00:00", "VELLARY_NORMAL"},
                     {"2", "b", "alice", "created", "0", "", "2010-01-01 00:00", "VELLARY_TOURNY"}});
    CMetaserverRequestUsersGames request;
    request.user = "alice";
    // The request names alice but comes from bob, so it gets no answer; the same request from
    // alice is answered.
    Send(bob, request);
    EXPECT_TRUE(outbox.posted.empty());
    Send(alice, request);
    const auto lists = outbox.Of<CMetaserverGameList>();
    ASSERT_EQ(lists.size(), 1u);
    ASSERT_EQ(lists[0]->GetGames().size(), 2u);
    // The list runs newest first: the rows come as 1 and 2, the games as 2 and 1.
    EXPECT_EQ(lists[0]->GetGames()[0]->identity, 2);
    EXPECT_EQ(lists[0]->GetGames()[0]->type, kGameKindTournament);
    EXPECT_EQ(lists[0]->GetGames()[1]->status, kGameStatusSaved);
}

TEST_F(LobbyGamesTest, OnlyTheServerChecksAGamePasswordAndTellsTheAddressToWhoPassed)
{
    auto game = new CMetaserverGame(1, 0, 4000, "war", "alice", true, "sesame", {});
    CMetaserverAnnounceGame announce(game, "alice", "", true);
    Send(alice, announce);
    delete game;
    // The password must not reach the database, and the announced game shows "*" in its place.
    for (const CString& statement : database.statements)
        EXPECT_EQ(statement.Find(CString("sesame"), 0), -1) << statement;
    EXPECT_EQ(outbox.Of<CMetaserverAnnounceDone>()[0]->GetGame()->password, "*");
    outbox.posted.clear();
    // The wrong password comes first, so the first answer is an empty list and the second holds
    // the game with its address.
    for (const char* password : {"wrong", "sesame"}) {
        CMetaserverJoinGame join("alice", "bob", true, password, "");
        Send(bob, join);
    }
    const auto answers = outbox.Of<CMetaserverGameList>();
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0]->type, CMetaserverGameList::kJoinedGame);
    EXPECT_TRUE(answers[0]->GetGames().empty());
    ASSERT_EQ(answers[1]->GetGames().size(), 1u);
    EXPECT_EQ(answers[1]->GetGames()[0]->address, 1u);
    EXPECT_EQ(answers[1]->GetGames()[0]->password, "*");
    // Alice and bob: the refused attempt added nobody.
    EXPECT_EQ(application->FindGame("alice")->players.GetSize(), 2);
}

} // namespace
