/*
 * Runs a throwaway PostgreSQL server through shell commands for the database tests. The
 * constructor finds the binaries and a port, makes a folder, then runs initdb and pg_ctl; the
 * first step that fails stores its reason and leaves the server marked as not running. The
 * destructor stops the server before deleting its folder. Tests share one instance and drop the
 * tables between cases.
 */
#include "tests/lobbyserver/postgresserver.h"

#include "morvanelib/lobby/metaserverdatabase.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace {

// The port stays 0 in the address, which lets the system pick a free one, and getsockname then
// reads the choice. A failing call gives 0, which the constructor takes as a failure.
int FindFreePort()
{
    const int socketHandle = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (bind(socketHandle, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(socketHandle, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    close(socketHandle);
    return port;
}

std::string FindBinaries()
{
    std::error_code error;
    // With the error code, a missing folder gives an empty loop instead of an exception, and so an
    // empty result.
    for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/postgresql", error)) {
        if (std::filesystem::exists(entry.path() / "bin" / "pg_ctl"))
            return (entry.path() / "bin").string();
    }
    return std::string();
}

} // namespace

CPostgresServer::CPostgresServer() : m_binaries(FindBinaries()), m_port(FindFreePort())
{
    if (m_binaries.empty() || m_port == 0) {
        m_failure = "no PostgreSQL binaries or no free port";
        return;
    }
    // mkdtemp replaces the X letters in place, so this has to be a writable array.
    char pattern[] = "/tmp/lobbypgXXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        m_failure = "no temporary folder";
        return;
    }
    m_folder = pattern;
    // PostgreSQL refuses to run as root. Root therefore hands the folder to postgres, the user
    // under which Run starts the commands.
    if (getuid() == 0 && std::system(("chown postgres " + m_folder).c_str()) != 0) {
        m_failure = "the folder cannot be given to postgres";
        return;
    }
    const std::string data = m_folder + "/data";
    // The server starts only if initdb succeeded, and -w waits until it is ready, so tests can
    // connect at once. Trust authentication is why the connection text has no password.
    m_running = Run(m_binaries + "/initdb -A trust -U postgres -D " + data + " >" + m_folder + "/initdb.log 2>&1") &&
                Run(m_binaries + "/pg_ctl -w -D " + data + " -l " + m_folder + "/server.log -o \"-p " +
                    std::to_string(m_port) + " -k " + m_folder + " -c listen_addresses=127.0.0.1\" start >/dev/null");
    if (!m_running)
        m_failure = "initdb or pg_ctl failed; see " + m_folder;
}

CPostgresServer::~CPostgresServer()
{
    if (m_running)
        Run(m_binaries + "/pg_ctl -w -m immediate -D " + m_folder + "/data stop >/dev/null");
    // After a failed start the folder stays, because the failure text points to its logs.
    if (!m_folder.empty() && m_running) {
        std::error_code error;
        std::filesystem::remove_all(m_folder, error);
    }
}

bool CPostgresServer::Run(const std::string& command)
{
    // The command is wrapped in single quotes for root, so it must not contain any itself; the
    // callers use double quotes.
    const std::string asUser = getuid() == 0 ? "runuser -u postgres -- sh -c '" + command + "'" : command;
    return std::system(asUser.c_str()) == 0;
}

std::string CPostgresServer::GetConnectionInfo() const
{
    return "host=127.0.0.1 port=" + std::to_string(m_port) + " user=postgres dbname=postgres";
}

CPostgresServer& GetSharedPostgresServer()
{
    // Starts at the first call and is stopped when the program exits.
    static CPostgresServer server;
    return server;
}

void DropLobbyTables(CMetaserverDatabase& database)
{
    for (const char* table : {"users", "vellary_users", "created_vellary_games", "vellary_stored_games",
                              "users_in_vellarygames", "vellary_ladder"})
        database.Execute(CLobbyStatement(CString("DROP TABLE IF EXISTS ") + table));
}
