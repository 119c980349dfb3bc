/*
 * Opens the database that a test parameter names and puts it under the lobby server's test
 * application. SetUp opens it, registers it and only then makes the tables; when PostgreSQL cannot
 * be started, it skips with the reason handed back.
 */
#include "tests/lobbyserver/lobbydatabaseservertest.h"

#include "lobbyserver/postgresdatabase.h"
#include "lobbyserver/sqlitedatabase.h"
#include "tests/lobbyserver/postgresserver.h"

std::unique_ptr<CMetaserverDatabase> OpenEmptyTestDatabase(const std::string& kind, const CTempDirectory& folder,
                                                           ELobbyIdColumn& idColumn, std::string& skipReason)
{
    if (kind == "sqlite") {
        idColumn = ELobbyIdColumn::IntegerPrimaryKey;
        return std::make_unique<CSqliteDatabase>((folder / "lobby.db").c_str());
    }
    CPostgresServer& server = GetSharedPostgresServer();
    if (!server.IsRunning()) {
        skipReason = "No PostgreSQL server could be started here: " + server.GetFailure();
        return nullptr;
    }
    idColumn = ELobbyIdColumn::Identity;
    auto database = std::make_unique<CPostgresDatabase>(server.GetConnectionInfo().c_str());
    // The server outlives a single test, so tables of an earlier case may still be there. SQLite
    // gets by without this through a file in the test's own folder.
    DropLobbyTables(*database);
    return database;
}

void CLobbyDatabaseServerTest::SetUp()
{
    ELobbyIdColumn idColumn = ELobbyIdColumn::IntegerPrimaryKey;
    std::string skipReason;
    m_database = OpenEmptyTestDatabase(GetParam(), m_folder, idColumn, skipReason);
    if (!m_database)
        GTEST_SKIP() << skipReason;
    SetMetaserverDatabase(m_database.get());
    CreateLobbyTables(*m_database, idColumn);
}

CString CLobbyDatabaseServerTest::Cells(const char* sql)
{
    const CQueryResult rows = m_database->Execute(CLobbyStatement(sql));
    CString all;
    for (int row = 0; row < rows.GetRowCount(); ++row) {
        // Rows are joined like cells: olga,normal and ann,ban give "olga,normal,ann,ban".
        for (const CString& cell : rows.GetRow(row))
            all = all.IsEmpty() ? cell : all + "," + cell;
    }
    return all;
}
