/*
 * Runs lobby statements on one SQLite connection. Execute fetches the prepared statement for a
 * template from a cache, binds the values, steps through the rows and resets the statement for its
 * next use. Transaction commands bypass the cache through sqlite3_exec. Failures become
 * CDatabaseException, whose text comes from the connection's last error, so it has to be read
 * before another call replaces it.
 */
#include "lobbyserver/sqlitedatabase.h"

#include <sqlite3.h>

#include "lobbyserver/lobbydialect.h"
#include "morvanelib/core/exception.h"

namespace {

// How long SQLite keeps retrying for a lock held by another connection before the call fails as
// busy.
constexpr int kBusyMilliseconds = 5000;

bool IsBlank(const char* text)
{
    for (; *text != '\0'; ++text) {
        if (*text != ' ' && *text != '\n' && *text != '\t' && *text != '\r')
            return false;
    }
    return true;
}

// Parameter indexes start at 1. A new id is bound as NULL, for which SQLite picks the next value
// of an integer primary key. SQLITE_TRANSIENT makes SQLite copy the text, so the binding does not
// depend on the value's lifetime.
void Bind(sqlite3_stmt* prepared, int index, const CLobbyStatement::CValue& value)
{
    switch (value.kind) {
    case CLobbyStatement::EKind::Number:
        sqlite3_bind_int64(prepared, index, GetNumberValue(value.text));
        return;
    case CLobbyStatement::EKind::NewId:
        sqlite3_bind_null(prepared, index);
        return;
    case CLobbyStatement::EKind::Text:
    case CLobbyStatement::EKind::Secret:
        sqlite3_bind_text(prepared, index, value.text.GetCharPtr(), value.text.GetLength(), SQLITE_TRANSIENT);
        return;
    }
}

CQueryResult::CRow ReadRow(sqlite3_stmt* prepared)
{
    CQueryResult::CRow row;
    const int columns = sqlite3_column_count(prepared);
    for (int column = 0; column < columns; ++column) {
        // The text is fetched before its byte count, since fetching may convert the value and
        // change the count. NULL becomes an empty text.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(prepared, column));
        row.Add(text != nullptr ? CString(text, sqlite3_column_bytes(prepared, column)) : CString());
    }
    return row;
}

} // namespace

CSqliteDatabase::CSqliteDatabase(const CString& path)
{
    if (sqlite3_open_v2(path.GetCharPtr(), &m_database, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        // A failed open normally still yields a handle that holds the message and must be closed;
        // it is null only when memory ran out.
        const CString message = m_database != nullptr ? CString(sqlite3_errmsg(m_database)) : CString("no memory");
        sqlite3_close(m_database);
        m_database = nullptr;
        throw CDatabaseException(__LINE__, __FILE__, "Could not open " + path + ": " + message);
    }
    // Otherwise SQLite takes an unknown double-quoted name for a text, and a misspelt column would
    // go unnoticed.
    sqlite3_db_config(m_database, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(m_database, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    sqlite3_busy_timeout(m_database, kBusyMilliseconds);
    for (const char* pragma : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL"}) {
        if (sqlite3_exec(m_database, pragma, nullptr, nullptr, nullptr) != SQLITE_OK) {
            // Copied before the close, which frees the connection's message. The destructor will
            // not run after this throw.
            const CString message = CString(pragma) + ": " + sqlite3_errmsg(m_database);
            sqlite3_close(m_database);
            throw CDatabaseException(__LINE__, __FILE__, message);
        }
    }
}

CSqliteDatabase::~CSqliteDatabase()
{
    // Statements go first: sqlite3_close refuses to close a connection that still has some.
    for (auto& [text, prepared] : m_prepared)
        sqlite3_finalize(prepared);
    sqlite3_close(m_database);
}

// The caller passes its own line, so the exception names the place that failed and not this
// helper.
void CSqliteDatabase::Fail(int line, const CString& what) const
{
    throw CDatabaseException(line, __FILE__, what + ": " + sqlite3_errmsg(m_database));
}

// The cache owns the statement, so callers must not finalize it. Values are no part of the key:
// one template with different values shares one statement.
sqlite3_stmt* CSqliteDatabase::Prepare(const CString& text)
{
    auto cached = m_prepared.find(text.GetString());
    if (cached != m_prepared.end())
        return cached->second;
    sqlite3_stmt* prepared = nullptr;
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(m_database, text.GetCharPtr(), text.GetLength() + 1, &prepared, &tail) != SQLITE_OK)
        Fail(__LINE__, "Could not prepare a statement");
    // Blank text prepares to null, and text left after the first statement means a second one.
    // Neither reaches the cache.
    if (prepared == nullptr || (tail != nullptr && !IsBlank(tail))) {
        sqlite3_finalize(prepared);
        throw CDatabaseException(__LINE__, __FILE__, "A call runs exactly one statement");
    }
    m_prepared.emplace(text.GetString(), prepared);
    return prepared;
}

CQueryResult CSqliteDatabase::Execute(const CLobbyStatement& statement)
{
    sqlite3_stmt* prepared = Prepare(GetOrderedTemplate(statement));
    const auto& values = statement.GetValues();
    // SQLite would treat an unbound parameter as NULL without complaint, so a missing value is
    // caught here.
    if (sqlite3_bind_parameter_count(prepared) != static_cast<int>(values.size()))
        throw CDatabaseException(__LINE__, __FILE__, "The statement's values do not match its template");
    for (size_t index = 0; index < values.size(); ++index)
        Bind(prepared, static_cast<int>(index) + 1, values[index]);
    CQueryResult result;
    int status = SQLITE_ROW;
    while ((status = sqlite3_step(prepared)) == SQLITE_ROW)
        result.AddRow(ReadRow(prepared));
    // Done after a failure too, so the cached statement holds no lock and no old values. The reset
    // keeps the step's error for Fail.
    sqlite3_reset(prepared);
    sqlite3_clear_bindings(prepared);
    if (status != SQLITE_DONE)
        Fail(__LINE__, "A statement failed");
    return result;
}

void CSqliteDatabase::Run(const char* text)
{
    if (sqlite3_exec(m_database, text, nullptr, nullptr, nullptr) != SQLITE_OK)
        Fail(__LINE__, text);
}

// IMMEDIATE takes the write lock at once, so that a transaction that reads
// before it writes cannot fail half-way on another writer. Synchronous
// NORMAL defers every commit's sync to the checkpoint already.
void CSqliteDatabase::BeginTransaction(ELobbyCommit)
{
    Run("BEGIN IMMEDIATE");
}

void CSqliteDatabase::CommitTransaction()
{
    if (sqlite3_exec(m_database, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK)
        return;
    // Saved first, because a rollback replaces the connection's last error.
    const CString message = CString("COMMIT: ") + sqlite3_errmsg(m_database);
    RollbackTransaction();
    throw CDatabaseException(__LINE__, __FILE__, message);
}

void CSqliteDatabase::RollbackTransaction()
{
    // Autocommit is off only inside a transaction. Some errors make SQLite roll back by itself,
    // and a second ROLLBACK would then fail.
    if (sqlite3_get_autocommit(m_database) == 0)
        Run("ROLLBACK");
}
