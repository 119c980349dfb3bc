#pragma once

#include "morvanelib/lobby/lobbystatement.h"
#include "morvanelib/lobby/queryresult.h"

// The lobby server's database, as the request handlers see it. The engine
// behind it belongs to the hosting program.
class CMetaserverDatabase
{
public:
    virtual ~CMetaserverDatabase() = default;

    // Runs one statement; one that gives no rows gives an empty result.
    // Every failure throws CDatabaseException.
    virtual CQueryResult Execute(const CLobbyStatement& statement) = 0;
};

// The process's database, installed by the hosting program; not owned.
CMetaserverDatabase* GetMetaserverDatabase();
void SetMetaserverDatabase(CMetaserverDatabase* database);
// Runs the statement on the process's database; throws CDatabaseException
// when none is installed.
CQueryResult ExecuteLobbyStatement(const CLobbyStatement& statement);
