#include "morvanelib/lobby/metaserverdatabase.h"

#include "morvanelib/core/exception.h"

namespace {

CMetaserverDatabase* g_database = nullptr;

} // namespace

CMetaserverDatabase* GetMetaserverDatabase()
{
    return g_database;
}

void SetMetaserverDatabase(CMetaserverDatabase* database)
{
    g_database = database;
}

CQueryResult ExecuteLobbyStatement(const CLobbyStatement& statement)
{
    if (g_database == nullptr)
        throw CDatabaseException(__LINE__, __FILE__, "No lobby database");
    return g_database->Execute(statement);
}
