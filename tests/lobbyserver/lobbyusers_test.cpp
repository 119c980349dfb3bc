/*
 * Sends find, ban and list messages from two logged-in clients and checks the replies, the SQL and
 * the users still logged in. A test first scripts rows under the exact text of a statement, then
 * sends a message through a fixture helper, and last picks the posted replies by type from the
 * outbox. The scripting has to come first, because the reply is already there when the helper
 * returns. Fixture members such as the database, the outbox and the application are shared by
 * these steps.
 */
#include <string>

#include "morvanelib/lobby/channelmessages.h"
#include "morvanelib/lobby/gamemessages.h"
#include "morvanelib/lobby/metaservergame.h"
#include "morvanelib/lobby/usermessages.h"
#include "tests/lobbyserver/lobbyservertesting.h"

namespace {

// Alice (7), an ordinary user, and olga (9), whose row says "ostrelle".
class LobbyUsersTest : public CLobbyServerTest
{
protected:
    LobbyUsersTest()
    {
        AddUserRow(alice, "7");
        AddUserRow(olga, "9");
        // Scripted before Login, because the login reads the type. It makes olga staff, whereas
        // alice's type statement has no scripted row.
        database.Answer("SELECT type FROM users WHERE id = 9;", {{"ostrelle"}});
        Login(alice);
        Login(olga);
        // The logins leave statements and replies behind. Without clearing both, checks such as
        // statements[0] or an empty outbox would see the logins instead of the message under test.
        database.statements.clear();
        outbox.posted.clear();
    }

    void Find(const char* name, int kind)
    {
        CMetaserverFindUser find;
        find.user = name;
        find.type = static_cast<char>(kind);
        Send(alice, find);
    }

    void Ban(CTestClient& client, const char* name)
    {
        CMetaserverBanUser ban;
        ban.user = name;
        ban.type = true;
        Send(client, ban);
    }

    void List(int type)
    {
        // The name in the request and the sending client are both alice, so lists of own games are
        // looked up for her.
        CMetaserverListRequest request(type, "alice", "");
        Send(alice, request);
    }

    // The front part of the ranked query; a test appends the name, the closing quote and the
    // semicolon. The inner SELECT counts strictly better scores, so the best player gets 0 here.
    static constexpr const char* kRanked =
        "SELECT *, (SELECT COUNT(score) AS position from vellary_ladder WHERE score > x.score ) as rank from users, "
        "vellary_ladder x WHERE x.user = users.id AND users.username = \"";

    // Members are built before the constructor body runs, so both clients exist by the time they
    // log in.
    CTestClient alice{"alice", "pw", 1, 10};
    CTestClient olga{"olga", "pw", 3, 30};
};

TEST_F(LobbyUsersTest, AFoundUsersRankFollowsTheBetterScoresAndItsNameIsTrimmed)
{
    // The first six cells are the users row, the rest the ladder row and the count. The last cell,
    // 2, means two better scores and so rank 3; cell 7 gives the 4 started games and cell 12 the
    // score 1200, counting from 0.
    database.Answer(std::string(kRanked) + "bob\";",
                    {{"8", "bob", "", "1", "", "normal", "8", "4", "3", "2", "1", "0", "1200", "2"}});
    // The scripted statement holds the bare name, so an untrimmed space or tab would miss the
    // answer.
    Find(" bob\t", 1);
    const auto answers = outbox.Of<CMetaserverFindUserResponse>();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0]->user.name, "bob");
    EXPECT_EQ(answers[0]->user.rank, 3);
    EXPECT_EQ(answers[0]->user.score, 1200);
    EXPECT_EQ(answers[0]->user.started, 4);
    // Bob never logs in within this test, so the flag has to come from the scripted row and not
    // from the application's users.
    EXPECT_TRUE(answers[0]->user.loggedIn);
    EXPECT_EQ(answers[0]->type, 1);
}

TEST_F(LobbyUsersTest, AFindWithoutLadderRowFallsBackAndAnUnknownNameAnswersEmpty)
{
    // The ranked query is left without an answer, which sends the handler on to this plain one.
    // The row has no ladder cells, hence kNoLadder as the score, and its "ban" becomes status 1.
    database.Answer("SELECT * FROM users WHERE username = \"bob\";", {{"8", "bob", "", "0", "", "ban"}});
    Find("bob", 1);
    Find("nobody", 0);
    const auto answers = outbox.Of<CMetaserverFindUserResponse>();
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0]->user.status, 1);
    EXPECT_EQ(answers[0]->user.score, CMetaserverUserInfo::kNoLadder);
    // An unknown name still gets a reply, recognisable by its empty user name.
    EXPECT_EQ(answers[1]->user.name, "");
}

// The two paths number the same text differently: "admin" is 2 in a login reply but 0 in a list,
// while "administrator" is 0 at login and 2 in a list. Sharing one mapping between them would
// change what clients receive.
TEST_F(LobbyUsersTest, UserTypesOfTheLoginAndOfTheListsDiffer)
{
    CTestClient admin("admin1", "pw", 4, 40);
    CTestClient administrator("admin2", "pw", 5, 50);
    AddUserRow(admin, "11");
    AddUserRow(administrator, "12");
    database.Answer("SELECT type FROM users WHERE id = 11;", {{"admin"}});
    database.Answer("SELECT type FROM users WHERE id = 12;", {{"administrator"}});
    Login(admin);
    Login(administrator);
    const auto logins = outbox.Of<CMetaserverLoginResponse>();
    ASSERT_EQ(logins.size(), 2u);
    EXPECT_EQ(logins[0]->type, 2);
    EXPECT_EQ(logins[1]->type, 0);
    database.Answer("SELECT * FROM users;",
                    {{"11", "admin1", "", "1", "admin", "normal"}, {"12", "admin2", "", "1", "administrator", ""}});
    List(3);
    const auto lists = outbox.Of<CMetaserverAllUserList>();
    ASSERT_EQ(lists.size(), 1u);
    ASSERT_EQ(lists[0]->users.size(), 2u);
    EXPECT_EQ(lists[0]->users[0].type, 0);
    EXPECT_EQ(lists[0]->users[1].type, 2);
}

TEST_F(LobbyUsersTest, OnlyStaffBansAndTheBannedUserIsLoggedOut)
{
    // The right to ban is checked before the database is touched, so a refusal leaves a log line
    // and no statement.
    Ban(alice, "olga");
    EXPECT_TRUE(database.statements.empty());
    EXPECT_TRUE(Logged("no right to ban"));
    // After the update the user is looked up again, and this row supplies the status 1 of the
    // reply.
    database.Answer("SELECT * FROM users WHERE username = \"alice\";", {{"7", "alice", "", "1", "", "ban"}});
    Ban(olga, "alice");
    ASSERT_FALSE(database.statements.empty());
    // Just the first statement is compared, since logging the user out runs more of them after the
    // update.
    EXPECT_EQ(database.statements[0], "UPDATE users SET status = \"ban\" WHERE username = \"alice\";");
    EXPECT_EQ(application->FindUser("alice"), nullptr);
    const auto answers = outbox.Of<CMetaserverFindUserResponse>();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0]->user.status, 1);
}

TEST_F(LobbyUsersTest, ABanNameIsNotTrimmed)
{
    // Unlike a find, a ban takes the name as sent. The update names " alice", which matches no
    // logged-in user, so alice stays and nothing is posted.
    Ban(olga, " alice");
    ASSERT_FALSE(database.statements.empty());
    EXPECT_EQ(database.statements[0], "UPDATE users SET status = \"ban\" WHERE username = \" alice\";");
    EXPECT_NE(application->FindUser("alice"), nullptr);
    EXPECT_TRUE(outbox.posted.empty());
}

TEST_F(LobbyUsersTest, TheLadderListHoldsTheBestTwentyRankedInOrder)
{
    std::vector<std::vector<std::string>> cells;
    for (int row = 0; row < 25; ++row) {
        // Rows 0 and 1 both score 2000.7, row 2 scores 1980.7 and row 24 scores 1760.7, which
        // gives one tie at the top and a strict order below it.
        const std::string score = std::to_string(row == 1 ? 2000 : 2000 - row * 10) + ".7";
        cells.push_back({std::to_string(row + 1), "u" + std::to_string(row), "", "0", "", "normal", "1", "1",
                         "1", "0", "0", "0", score});
    }
    // These rows hold pointers into the strings of cells. They are taken after cells is complete,
    // because a growing vector may move its strings and leave earlier pointers dangling.
    std::vector<std::vector<const char*>> rows;
    for (const auto& row : cells) {
        rows.emplace_back();
        for (const auto& cell : row)
            rows.back().push_back(cell.c_str());
    }
    // The statement asks for 20 rows but 25 are scripted, so the expected 20 users do not rest on
    // the size of the scripted answer.
    database.Answer("SELECT * FROM users, vellary_ladder WHERE users.id = vellary_ladder.user ORDER BY "
                    "vellary_ladder.score DESC LIMIT 20;",
                    rows);
    List(6);
    // Kind 7 gets no reply here: the outbox holds one message after both requests.
    List(7);
    const auto lists = outbox.Of<CMetaserverAllUserList>();
    ASSERT_EQ(outbox.posted.size(), 1u);
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0]->type, 1);
    ASSERT_EQ(lists[0]->users.size(), 20u);
    // Ranks follow the row order, so the two tied users get 1 and 2 and do not share a rank.
    for (int rank = 1; rank <= 20; ++rank)
        EXPECT_EQ(lists[0]->users[rank - 1].rank, rank);
    // The fraction is cut, not rounded: 2000.7 arrives as 2000.
    EXPECT_EQ(lists[0]->users[0].score, 2000);
    EXPECT_EQ(lists[0]->users[1].score, 2000);
}

TEST_F(LobbyUsersTest, AnnouncedGamesAreListedWithoutPasswordOrAddress)
{
    auto game = std::make_unique<CMetaserverGame>(1, 0x7f000001, 1638, "war", "olga", true, "secret",
                                                  CMetaserverDateTime{});
    // The player is added before the move, since the local pointer is empty afterwards.
    game->players.Add("olga");
    application->AddGame(std::move(game));
    List(2);
    const auto lists = outbox.Of<CMetaserverGameList>();
    ASSERT_EQ(lists.size(), 1u);
    ASSERT_EQ(lists[0]->GetGames().size(), 1u);
    const CMetaserverGame& listed = *lists[0]->GetGames()[0];
    // The list shows that a password exists without telling it. The last check finds "secret"
    // still in the application's game, so the blanking must happen on a copy.
    EXPECT_EQ(listed.password, "*");
    EXPECT_EQ(listed.address, 0u);
    EXPECT_EQ(listed.players.GetSize(), 1);
    EXPECT_EQ(application->FindGame("olga")->password, "secret");
}

TEST_F(LobbyUsersTest, OwnGamesListTheSendersSavedThenFinishedTournamentGames)
{
    database.Answer("SELECT * FROM created_vellary_games WHERE creator = \"alice\" AND status = \"SAVED\";",
                    {{"1", "a", "alice", "SAVED", "1", "", "2010-01-01 00:00", "VELLARY_NORMAL"}});
    // The spelling FINNISHED is part of the stored status and has to match exactly. Saved games
    // come first in the list, whatever their type, and finished ones follow if they are tournament
    // games.
    database.Answer("SELECT * FROM created_vellary_games WHERE creator = \"alice\" AND status = \"FINNISHED\" AND "
                    "type = \"VELLARY_TOURNY\";",
                    {{"2", "b", "alice", "FINNISHED", "1", "", "2010-01-01 00:00", "VELLARY_TOURNY"}});
    List(4);
    const auto lists = outbox.Of<CMetaserverGameList>();
    ASSERT_EQ(lists.size(), 1u);
    ASSERT_EQ(lists[0]->GetGames().size(), 2u);
    EXPECT_EQ(lists[0]->GetGames()[0]->status, kGameStatusSaved);
    EXPECT_EQ(lists[0]->GetGames()[1]->status, kGameStatusFinished);
    EXPECT_EQ(lists[0]->type, CMetaserverGameList::kOwnGames);
}

} // namespace
