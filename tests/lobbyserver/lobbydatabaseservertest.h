#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "lobbyserver/lobbyschema.h"
#include "tests/lobbyserver/lobbyservertesting.h"
#include "tests/morvanelib/io/tempdirectory.h"

// A database of the kind named, "sqlite" (a file in the folder) or
// "postgres" (the shared server, the lobby's tables dropped), without the
// lobby's tables; null when no PostgreSQL server could be started, with the
// reason in skipReason.
std::unique_ptr<CMetaserverDatabase> OpenEmptyTestDatabase(const std::string& kind, const CTempDirectory& folder,
                                                           ELobbyIdColumn& idColumn, std::string& skipReason);

// The server's application over a real database, an SQLite file or the
// shared PostgreSQL server as the parameter names it, its tables made
// afresh; the PostgreSQL cases skip where no server could be started.
class CLobbyDatabaseServerTest : public CLobbyServerTest, public testing::WithParamInterface<const char*>
{
protected:
    void SetUp() override;
    void TearDown() override { SetMetaserverDatabase(nullptr); }

    // Every cell of the rows, joined by ",".
    CString Cells(const char* sql);

    CTempDirectory m_folder;
    std::unique_ptr<CMetaserverDatabase> m_database;
};
