#pragma once

#include <string>
#include <vector>

#include "morvanelib/lobby/metaserverdatabase.h"

struct pg_conn;

// A statement as PostgreSQL takes it: "$n" parameters, the database's
// DEFAULT for a new id, and the reserved word user quoted as a column name.
struct CPostgresStatement
{
    std::string text;
    std::vector<std::string> parameters;
};

CPostgresStatement BuildPostgresStatement(const CLobbyStatement& statement);

// The lobby database on a PostgreSQL server, for a lobby that outgrows one
// machine; every value goes apart from the statement (PQexecParams).
class CPostgresDatabase : public CMetaserverDatabase
{
public:
    // Throws CDatabaseException when the connection fails.
    explicit CPostgresDatabase(const CString& connectionInfo);
    ~CPostgresDatabase() override;
    CPostgresDatabase(const CPostgresDatabase&) = delete;
    CPostgresDatabase& operator=(const CPostgresDatabase&) = delete;

    CQueryResult Execute(const CLobbyStatement& statement) override;
    // A failed statement ends the transaction's work: PostgreSQL refuses
    // the later ones until the end, and the commit rolls it back.
    void BeginTransaction(ELobbyCommit commit) override;
    void CommitTransaction() override;
    void RollbackTransaction() override;

private:
    void Run(const char* text);
    pg_conn* m_connection = nullptr;
};
