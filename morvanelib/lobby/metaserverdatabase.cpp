/*
 * Sends lobby statements to one installed database and groups them by scope. A depth counter lets
 * only the outermost scope hold the database pointer, so it alone begins and ends the transaction,
 * while inner scopes just count.
 */
#include "morvanelib/lobby/metaserverdatabase.h"

#include <exception>

#include "morvanelib/core/exception.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"

namespace {

CMetaserverDatabase* g_database = nullptr;
int g_transactionDepth = 0;

} // namespace

CMetaserverDatabase* GetMetaserverDatabase()
{
    return g_database;
}

// Swap it only between transactions: an open scope ends on the database it began on, while new
// statements go to the new one.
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

CLobbyTransaction::CLobbyTransaction(ELobbyCommit commit)
    : m_database(g_transactionDepth == 0 ? g_database : nullptr), m_exceptions(std::uncaught_exceptions())
{
    ++g_transactionDepth;
    if (m_database == nullptr)
        return;
    try {
        m_database->BeginTransaction(commit);
    } catch (const CDatabaseException& exception) {
        // The statements then commit one by one, as they would without it.
        CLogStream(__FILE__, __LINE__, LOG_METASERVER) << "No transaction: " << exception.GetText() << "\n";
        // The depth stays raised, so inner scopes do not try to begin one either.
        m_database = nullptr;
    }
}

// A failure to end the transaction cannot leave a destructor: it is logged.
CLobbyTransaction::~CLobbyTransaction()
{
    --g_transactionDepth;
    if (m_database == nullptr)
        return;
    try {
        // Comparing with the count at entry lets a scope opened during unwinding still commit: 1
        // then and 1 now is no new failure.
        if (std::uncaught_exceptions() > m_exceptions)
            m_database->RollbackTransaction();
        else
            m_database->CommitTransaction();
    } catch (const CDatabaseException& exception) {
        CLogStream(__FILE__, __LINE__, LOG_METASERVER) << "The transaction failed: " << exception.GetText() << "\n";
    }
}
