#pragma once

#include <string>

class CMetaserverDatabase;

// A PostgreSQL server of the test's own on a free 127.0.0.1 port, in a
// temporary folder, run as the user postgres when the test runs as root.
// Not running when no server could be started here.
class CPostgresServer
{
public:
    CPostgresServer();
    ~CPostgresServer();
    CPostgresServer(const CPostgresServer&) = delete;
    CPostgresServer& operator=(const CPostgresServer&) = delete;

    bool IsRunning() const { return m_running; }
    // The connection text of its database.
    std::string GetConnectionInfo() const;
    // Why it is not running.
    const std::string& GetFailure() const { return m_failure; }

private:
    bool Run(const std::string& command);

    std::string m_binaries;
    std::string m_folder;
    int m_port = 0;
    bool m_running = false;
    std::string m_failure;
};

// One server for every PostgreSQL case of the test run.
CPostgresServer& GetSharedPostgresServer();

// Drops the lobby's tables of the default game, so that a case makes them
// afresh on the shared server.
void DropLobbyTables(CMetaserverDatabase& database);
