#pragma once

#include "morvanelib/lobby/lobbystatement.h"
#include "morvanelib/lobby/queryresult.h"

// What a transaction's commit waits for. A deferred commit returns before
// the engine's log reaches the disk: a crash of the database may lose the
// latest ones, but never leaves a half-done one.
enum class ELobbyCommit
{
    Durable,
    Deferred
};

// The lobby server's database, as the request handlers see it. The engine
// behind it belongs to the hosting program.
class CMetaserverDatabase
{
public:
    virtual ~CMetaserverDatabase() = default;

    // Runs one statement; one that gives no rows gives an empty result.
    // Every failure throws CDatabaseException.
    virtual CQueryResult Execute(const CLobbyStatement& statement) = 0;
    // Statements between these share one commit; an engine that commits
    // each statement cheaply may leave them empty.
    virtual void BeginTransaction(ELobbyCommit) {}
    virtual void CommitTransaction() {}
    virtual void RollbackTransaction() {}
};

// The statements run while it lives go into the process's database as one
// transaction: committed at the end of the scope, rolled back when an
// exception leaves it. An inner scope joins the outer one.
class CLobbyTransaction
{
public:
    explicit CLobbyTransaction(ELobbyCommit commit = ELobbyCommit::Durable);
    ~CLobbyTransaction();
    CLobbyTransaction(const CLobbyTransaction&) = delete;
    CLobbyTransaction& operator=(const CLobbyTransaction&) = delete;

private:
    CMetaserverDatabase* m_database;
    int m_exceptions;
};

// The process's database, installed by the hosting program; not owned.
CMetaserverDatabase* GetMetaserverDatabase();
void SetMetaserverDatabase(CMetaserverDatabase* database);
// Runs the statement on the process's database; throws CDatabaseException
// when none is installed.
CQueryResult ExecuteLobbyStatement(const CLobbyStatement& statement);
