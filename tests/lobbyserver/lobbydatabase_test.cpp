/*
 * Checks the lobby's SQL layer: table creation, bound values, new ids, login marks, transactions
 * and the rewriting of statements for PostgreSQL. Most cases run once per database kind through a
 * fixture that opens an empty database and makes the tables, then execute CLobbyStatement objects
 * and compare cells by position. The transaction cases first register the connection with
 * SetMetaserverDatabase, because ExecuteLobbyStatement takes no connection of its own, and they
 * unregister it before the fixture destroys it. The last two tests stand outside the fixture: one
 * looks at SQLite's settings, the other at statement text without a server.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "lobbyserver/lobbyschema.h"
#include "lobbyserver/postgresdatabase.h"
#include "lobbyserver/sqlitedatabase.h"
#include "morvanelib/core/exception.h"
#include "morvanelib/lobby/lobbycredentials.h"
#include "morvanelib/lobby/lobbylogin.h"
#include "morvanelib/lobby/metaserverapplication.h"
#include "morvanelib/settings/metaserversettings.h"
#include "morvanelib/tokens/id.h"
#include "tests/lobbyserver/lobbydatabaseservertest.h"
#include "tests/lobbyserver/lobbyservertesting.h"
#include "tests/lobbyserver/postgresserver.h"
#include "tests/morvanelib/io/tempdirectory.h"

namespace {

// The same cases on an SQLite file and on a PostgreSQL server; the tables
// are made afresh for each case.
class LobbyDatabaseTest : public testing::TestWithParam<const char*>
{
protected:
    void SetUp() override
    {
        GetMetaserverSettings().SetGame("vellary");
        std::string skipReason;
        m_database = OpenEmptyTestDatabase(GetParam(), m_folder, m_idColumn, skipReason);
        // Leaves SetUp at once, so no table is made on a null database, and the test body does not
        // run.
        if (!m_database)
            GTEST_SKIP() << skipReason;
        CreateLobbyTables(*m_database, m_idColumn);
    }

    // As the connection given sees them, by default the test's own.
    std::vector<CString> Statuses(CMetaserverDatabase* seenBy = nullptr)
    {
        CMetaserverDatabase& database = seenBy != nullptr ? *seenBy : *m_database;
        // Ordering by id puts the statuses in the order in which the users were added, which the
        // expected lists rely on.
        const CQueryResult result = database.Execute(CLobbyStatement("SELECT status FROM users ORDER BY id"));
        std::vector<CString> statuses;
        for (int row = 0; row < result.GetRowCount(); ++row)
            statuses.push_back(result.GetCell(row, 0));
        return statuses;
    }

    // Declared before the database, so that the connection is closed before the folder that holds
    // its file is destroyed.
    CTempDirectory m_folder;
    std::unique_ptr<CMetaserverDatabase> m_database;
    ELobbyIdColumn m_idColumn = ELobbyIdColumn::IntegerPrimaryKey;
};

TEST_P(LobbyDatabaseTest, TheTablesKeepTheirColumnOrderAndMakingThemAgainChangesNothing)
{
    // SetUp has made the tables already; this second call must neither throw nor disturb them.
    CreateLobbyTables(*m_database, m_idColumn);
    AddLobbyUser(*m_database, "bob", "pw", CLobbyCredentials::kMinCost);
    const CQueryResult users =
        m_database->Execute(CLobbyStatement("SELECT * FROM users WHERE username = ?").Text("bob"));
    // SELECT * with cells read by number pins the column order: 1 is the name, 2 the stored
    // verifier, and 3 starts at 0.
    ASSERT_EQ(users.GetRowCount(), 1);
    EXPECT_EQ(users.GetRow(0).GetSize(), 6);
    EXPECT_EQ(users.GetCell(0, 1), "bob");
    EXPECT_EQ(users.GetCell(0, 3), "0");
    CLobbyCredentials::CValue verifier;
    EXPECT_TRUE(CLobbyCredentials::FromStoredVerifier(users.GetCell(0, 2), verifier));
    const CQueryResult counters =
        m_database->Execute(CLobbyStatement("SELECT * FROM vellary_users WHERE username = ?;").Text("bob"));
    ASSERT_EQ(counters.GetRowCount(), 1);
    // AddLobbyUser fills both tables, and the two rows must share one id.
    EXPECT_EQ(counters.GetCell(0, 0), users.GetCell(0, 0));
    EXPECT_EQ(counters.GetCell(0, 5), "bob");
    // A second user of the same name is refused even with another password.
    EXPECT_THROW(AddLobbyUser(*m_database, "bob", "other", CLobbyCredentials::kMinCost), CDatabaseException);
}

TEST_P(LobbyDatabaseTest, AQuotedNameChangesNoOtherRow)
{
    AddLobbyUser(*m_database, "bob", "pw", CLobbyCredentials::kMinCost);
    AddLobbyUser(*m_database, "ann", "pw", CLobbyCredentials::kMinCost);
    // Bound as a value, the quoted text is just a name nobody has, so no row changes. Spliced
    // between double quotes, its OR part would be true for every row and ban both users.
    m_database->Execute(CLobbyStatement("UPDATE users SET status = ? WHERE username = ?;")
                            .Text("ban")
                            .Text("x\" OR \"1\"=\"1"));
    EXPECT_EQ(Statuses(), (std::vector<CString>{"normal", "normal"}));
    m_database->Execute(CLobbyStatement("UPDATE users SET status = ? WHERE username = ?;").Text("ban").Text("ann"));
    // Bob was added first, so ann's ban is the second entry.
    EXPECT_EQ(Statuses(), (std::vector<CString>{"normal", "ban"}));
}

TEST_P(LobbyDatabaseTest, TheDatabaseMakesNewIdsAndTheLastRowIsTheNewest)
{
    for (const char* name : {"first", "second"}) {
        // NewId takes the place of the first of eight values and leaves the choice of the id to
        // the database.
        m_database->Execute(CLobbyStatement("INSERT INTO created_vellary_games values (?,?,?,?,?,?,?,?);")
                                .NewId()
                                .Text(name)
                                .Text("bob")
                                .Text("created")
                                .Number(1)
                                .Text("")
                                .Text("2026-1-1-0-0")
                                .Text("VELLARY_NORMAL"));
    }
    // Without an order a database may return rows in any sequence; ordered by id, the newest row
    // is the last, here "second" at index 1.
    const CQueryResult ids = m_database->Execute(
        CLobbyStatement("SELECT id, name FROM created_vellary_games WHERE creator = ?;").Text("bob").OrderedById());
    ASSERT_EQ(ids.GetRowCount(), 2);
    EXPECT_NE(ids.GetCell(0, 0), ids.GetCell(1, 0));
    EXPECT_EQ(ids.GetCell(1, 1), "second");
}

TEST_P(LobbyDatabaseTest, TheUserColumnOfTheLadderIsUsable)
{
    // USER is a reserved word in PostgreSQL, where a bare user means the current database user,
    // not the column. The row holds seven values, so cell 6 is the closing 1000.
    m_database->Execute(CLobbyStatement("INSERT INTO vellary_ladder VALUES (?,1,0,0,0,0,1000);").Number(7));
    const CQueryResult row =
        m_database->Execute(CLobbyStatement("SELECT * FROM vellary_ladder WHERE user = ?;").Number(7));
    ASSERT_EQ(row.GetRowCount(), 1);
    EXPECT_EQ(row.GetCell(0, 6), "1000");
}

TEST_P(LobbyDatabaseTest, AFailingStatementThrows)
{
    EXPECT_THROW(m_database->Execute(CLobbyStatement("SELECT * FROM nowhere")), CDatabaseException);
    // Two statements in one text must fail as a whole, not run the first and drop the second.
    EXPECT_THROW(m_database->Execute(CLobbyStatement("SELECT 1; SELECT 2")), CDatabaseException);
}

TEST_P(LobbyDatabaseTest, ALoginMarksTheRowAndAnOlderRowTakesTheVerifier)
{
    InitIDSystem(0, 1);
    SetMetaserverDatabase(m_database.get());
    // Stores the bare password, as an older row has it, instead of going through AddLobbyUser,
    // which stores a verifier.
    m_database->Execute(
        CLobbyStatement("INSERT INTO users (id, username, password) VALUES (?, ?, ?)").NewId().Text("bob").Text(
            "secret"));
    {
        // The inner block ends the application's life before the database and the ID system are
        // taken away.
        CMetaserverApplication application;
        CCountingChallenges challenges;
        application.SetPasswordCost(CLobbyCredentials::kMinCost);
        application.SetChallengeSource(&challenges);
        CTestClient bob("bob", "secret", 1, 10);
        int userId = 0;
        // Peek shows the challenge for address 1 and port 10, from which the client computes its
        // login password; the check gets the same address and port. The user id comes back through
        // userId, which starts at 0 so that a change can be seen.
        EXPECT_EQ(CheckLobbyLogin("bob", bob.credentials.GetLoginPassword(challenges.Peek(1, 10)), userId, 1, 10),
                  kLobbyLoginAccepted);
        EXPECT_NE(userId, 0);
        const CQueryResult row =
            m_database->Execute(CLobbyStatement("SELECT * FROM users WHERE username = ?").Text("bob"));
        EXPECT_EQ(row.GetCell(0, 3), "1");
        CLobbyCredentials::CValue verifier;
        EXPECT_TRUE(CLobbyCredentials::FromStoredVerifier(row.GetCell(0, 2), verifier));
        // The login has replaced "secret" in column 2 by the verifier that the client computes for
        // itself.
        EXPECT_EQ(verifier, bob.credentials.GetVerifier());
    }
    SetMetaserverDatabase(nullptr);
    ShutdownIDSystem();
}

TEST_P(LobbyDatabaseTest, AStartClearsEveryLoginMark)
{
    AddLobbyUser(*m_database, "bob", "pw", CLobbyCredentials::kMinCost);
    // Sets the marks first, so that the 0 found later can only come from the clearing. A table
    // name cannot be a bound value, hence the joined text.
    for (const char* table : {"users", "vellary_users"})
        m_database->Execute(CLobbyStatement(CString("UPDATE ") + table + " SET idletime = 1"));
    ClearLobbyLoginMarks(*m_database);
    for (const char* table : {"users", "vellary_users"}) {
        const CQueryResult marks = m_database->Execute(CLobbyStatement(CString("SELECT idletime FROM ") + table));
        ASSERT_EQ(marks.GetRowCount(), 1) << table;
        EXPECT_EQ(marks.GetCell(0, 0), "0") << table;
    }
}

// Another connection sees a transaction's statements only at its end; an
// inner scope joins the outer one, and an exception rolls everything back.
TEST_P(LobbyDatabaseTest, ATransactionCommitsAtItsEndAndAnExceptionRollsItBack)
{
    AddLobbyUser(*m_database, "bob", "pw", CLobbyCredentials::kMinCost);
    AddLobbyUser(*m_database, "ann", "pw", CLobbyCredentials::kMinCost);
    // A second connection to the same database, the same file for SQLite and the same server for
    // PostgreSQL. The test's own connection would see its uncommitted changes and prove nothing.
    const std::unique_ptr<CMetaserverDatabase> other =
        std::string(GetParam()) == "sqlite"
            ? std::unique_ptr<CMetaserverDatabase>(std::make_unique<CSqliteDatabase>((m_folder / "lobby.db").c_str()))
            : std::make_unique<CPostgresDatabase>(GetSharedPostgresServer().GetConnectionInfo().c_str());
    const auto ban = [](const char* name) {
        ExecuteLobbyStatement(CLobbyStatement("UPDATE users SET status = ? WHERE username = ?;").Text("ban").Text(name));
    };
    // Must come before the first transaction, since neither CLobbyTransaction nor the ban lambda
    // is given a connection.
    SetMetaserverDatabase(m_database.get());
    {
        const CLobbyTransaction transaction;
        {
            const CLobbyTransaction inner;
            ban("ann");
        }
        // The inner scope has ended but the outer one has not, so ann's ban must still be
        // invisible from outside.
        EXPECT_EQ(Statuses(other.get()), (std::vector<CString>{"normal", "normal"}));
    }
    EXPECT_EQ(Statuses(other.get()), (std::vector<CString>{"normal", "ban"}));
    // The throw leaves the block before its normal end, so the transaction is destroyed during
    // unwinding and bob's ban is undone. Ann's ban was committed earlier and stays, which gives
    // "normal", "ban" again.
    try {
        const CLobbyTransaction transaction;
        ban("bob");
        throw CDatabaseException(__LINE__, __FILE__, "failed half-way");
    } catch (const CDatabaseException&) {
    }
    SetMetaserverDatabase(nullptr);
    EXPECT_EQ(Statuses(other.get()), (std::vector<CString>{"normal", "ban"}));
}

// A deferred commit is still a commit; on PostgreSQL it defers only its own
// transaction's wait, not the connection's later ones.
TEST_P(LobbyDatabaseTest, ADeferredTransactionCommitsAndLeavesLaterCommitsDurable)
{
    AddLobbyUser(*m_database, "bob", "pw", CLobbyCredentials::kMinCost);
    const bool postgres = std::string(GetParam()) == "postgres";
    // SQLite has no SHOW statement, so this is called only in the PostgreSQL case. The setting
    // belongs to a connection, so it is asked on the one that runs the transaction.
    const auto synchronousCommit = [&] {
        return m_database->Execute(CLobbyStatement("SHOW synchronous_commit")).GetCell(0, 0);
    };
    SetMetaserverDatabase(m_database.get());
    {
        const CLobbyTransaction transaction(ELobbyCommit::Deferred);
        ExecuteLobbyStatement(CLobbyStatement("UPDATE users SET status = ? WHERE username = ?;").Text("ban").Text("bob"));
        if (postgres) {
            EXPECT_EQ(synchronousCommit(), "off");
        }
    }
    SetMetaserverDatabase(nullptr);
    if (postgres) {
        // Back to "on" once the transaction is over: the change was local to it.
        EXPECT_EQ(synchronousCommit(), "on");
    }
    EXPECT_EQ(Statuses(), (std::vector<CString>{"ban"}));
}

INSTANTIATE_TEST_SUITE_P(Databases, LobbyDatabaseTest, testing::Values("sqlite", "postgres"));

// Readers go on while the server writes, a commit waits for the log but not
// for every page, and a double-quoted word is a name, never a string.
TEST(SqliteDatabaseTest, TheFileIsWrittenAheadAndQuotedWordsAreNamesOnly)
{
    CTempDirectory folder;
    CSqliteDatabase database((folder / "lobby.db").c_str());
    EXPECT_EQ(database.Execute(CLobbyStatement("PRAGMA journal_mode")).GetCell(0, 0), "wal");
    // SQLite reports the level as a number, and 1 stands for NORMAL.
    EXPECT_EQ(database.Execute(CLobbyStatement("PRAGMA synchronous")).GetCell(0, 0), "1");
    database.Execute(CLobbyStatement("CREATE TABLE t (username TEXT)"));
    // By default SQLite takes a double-quoted word that names no column as a string, and this
    // query would then run without error.
    EXPECT_THROW(database.Execute(CLobbyStatement("SELECT * FROM t WHERE username = \"bob\"")), CDatabaseException);
}

TEST(PostgresStatementTest, ValuesBecomeParametersAndUserIsQuoted)
{
    // The number lies above the largest signed 32-bit value, 2147483647, so it would turn negative
    // if it were handled as an int. The question mark and the word user inside the single-quoted
    // text must stay as they are, and so must the table name that merely begins with "user".
    const CPostgresStatement built = BuildPostgresStatement(
        CLobbyStatement("SELECT * FROM users_in_vellarygames WHERE game = ? AND user = ? AND note = 'a?user';")
            .Unsigned(4000000000u)
            .Text("bob"));
    EXPECT_EQ(built.text, "SELECT * FROM users_in_vellarygames WHERE game = $1 AND \"user\" = $2 AND note = 'a?user';");
    EXPECT_EQ(built.parameters, (std::vector<std::string>{"4000000000", "bob"}));

    // A new id becomes DEFAULT and uses up no parameter number, so the text after it is $1, not
    // $2.
    const CPostgresStatement inserted =
        BuildPostgresStatement(CLobbyStatement("INSERT INTO t values (?,?);").NewId().Text("x\" OR \"1\"=\"1"));
    EXPECT_EQ(inserted.text, "INSERT INTO t values (DEFAULT,$1);");
    EXPECT_EQ(inserted.parameters, (std::vector<std::string>{"x\" OR \"1\"=\"1"}));

    // The order clause has to go in front of the closing semicolon.
    EXPECT_EQ(BuildPostgresStatement(CLobbyStatement("SELECT id FROM g WHERE c = ?;").Text("b").OrderedById()).text,
              "SELECT id FROM g WHERE c = $1 ORDER BY id;");
}

} // namespace
