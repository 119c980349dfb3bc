/*
 * Sends ban messages through the lobby server's application and reads the users table back, on
 * SQLite and on PostgreSQL. The base fixture opens the database and makes its tables; this one
 * adds three users and logs olga in to do the banning. Comparing the whole table shows both who
 * was banned and who was not.
 */
#include "morvanelib/lobby/usermessages.h"
#include "tests/lobbyserver/lobbydatabaseservertest.h"

namespace {

// Olga, staff, bans by name over a real database, where a value spliced
// into the statement would be read as SQL.
class LobbyBanDatabaseTest : public CLobbyDatabaseServerTest
{
protected:
    void SetUp() override
    {
        CLobbyDatabaseServerTest::SetUp();
        // The skip in the base SetUp returns from that function alone, and m_database is null
        // then.
        if (IsSkipped())
            return;
        for (const char* name : {"olga", "ann", "bob"})
            AddLobbyUser(*m_database, name, "pw", CLobbyCredentials::kMinCost);
        m_database->Execute(CLobbyStatement("UPDATE users SET type = ? WHERE username = ?;").Text("ostrelle").Text("olga"));
        ASSERT_EQ(Login(olga), 1);
    }

    void Ban(const char* name)
    {
        CMetaserverBanUser ban;
        ban.user = name;
        ban.type = true;
        Send(olga, ban);
    }

    CTestClient olga{"olga", "pw", 3, 30};
};

TEST_P(LobbyBanDatabaseTest, AQuotedNameBansNobodyAndANameBansOnlyItsUser)
{
    // Spliced between double quotes, the last name would be read as the column itself and match
    // every row.
    for (const char* quoted : {"x\" OR \"1\"=\"1", "x' OR '1'='1", "username"}) {
        Ban(quoted);
        EXPECT_EQ(Cells("SELECT username, status FROM users ORDER BY id"), "olga,normal,ann,normal,bob,normal")
            << quoted;
    }
    Ban("ann");
    EXPECT_EQ(Cells("SELECT username, status FROM users ORDER BY id"), "olga,normal,ann,ban,bob,normal");
}

INSTANTIATE_TEST_SUITE_P(Databases, LobbyBanDatabaseTest, testing::Values("sqlite", "postgres"));

} // namespace
