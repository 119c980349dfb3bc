#pragma once

#include <string>
#include <unordered_map>

#include "morvanelib/lobby/metaserverdatabase.h"

struct sqlite3;
struct sqlite3_stmt;

// The lobby database in one SQLite file: write-ahead log, synchronous
// NORMAL, double-quoted texts refused as such, values bound to "?", one
// statement a call. Statements are prepared once per template.
class CSqliteDatabase : public CMetaserverDatabase
{
public:
    // Throws CDatabaseException when the file cannot be opened.
    explicit CSqliteDatabase(const CString& path);
    ~CSqliteDatabase() override;
    CSqliteDatabase(const CSqliteDatabase&) = delete;
    CSqliteDatabase& operator=(const CSqliteDatabase&) = delete;

    CQueryResult Execute(const CLobbyStatement& statement) override;
    void BeginTransaction(ELobbyCommit commit) override;
    // A commit that fails rolls back, so that no transaction stays open.
    void CommitTransaction() override;
    void RollbackTransaction() override;

private:
    void Run(const char* text);
    sqlite3_stmt* Prepare(const CString& text);
    [[noreturn]] void Fail(int line, const CString& what) const;

    sqlite3* m_database = nullptr;
    std::unordered_map<std::string, sqlite3_stmt*> m_prepared;
};
