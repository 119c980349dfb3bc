/*
 * Runs the lobby server as a child process for the length of a test. The constructor writes the
 * settings, loads the database if there is none and starts the program; WaitListening then watches
 * the output file for the line that says the port is open. Process id 0 means nothing is running,
 * and both WaitListening and Stop go by it.
 */
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "morvanelib/net/version.h"
#include "tests/support/childprocess.h"
#include "tests/support/fixturepath.h"

// morvane-lobbyd on 127.0.0.1 over a copy of the fixture database, started
// and stopped by the test, with a settings file that gives the version it
// admits; its output goes to a file of the working folder.
class CLobbyServerProcess
{
public:
    CLobbyServerProcess(const std::filesystem::path& folder, int port, int gamePort, const CVersion& version)
        : m_output(folder / "lobbyd.out")
    {
        const std::filesystem::path settings = folder / "lobbyd.txt";
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before the server starts.
        std::ofstream(settings) << "version = { name = \"" << version.GetName().GetCharPtr()
                                << "\" executable = " << version.GetExecutableChecksum()
                                << " data = " << version.GetDataChecksum() << " }\n";
        const std::filesystem::path database = folder / "lobby.db";
        // A second server in the same folder keeps the database as the first one left it.
        if (!std::filesystem::exists(database)) {
            // Python's own sqlite3 module runs the script. The paths stand in single quotes for
            // the shell, so they must not contain one.
            const std::string load = "python3 -c 'import sqlite3,sys; d=sqlite3.connect(sys.argv[1]); "
                                     "d.executescript(open(sys.argv[2]).read()); d.commit()' '" +
                                     database.string() + "' '" + FixturePath("/lobby/lobby.sql'");
            // A failed load leaves the process id at 0, and WaitListening then gives false at
            // once.
            if (std::system(load.c_str()) != 0)
                return;
        }
        const std::vector<std::string> arguments = {MORVANE_LOBBYD, "--settings",  settings.string(),
                                                    "--db",         "sqlite:" + database.string(),
                                                    "--port",       std::to_string(port),
                                                    "--game-port",  std::to_string(gamePort)};
        m_pid = SpawnWithOutput(arguments, m_output);
    }
    ~CLobbyServerProcess() { Stop(); }
    // A copy would signal and wait for the same process a second time.
    CLobbyServerProcess(const CLobbyServerProcess&) = delete;
    CLobbyServerProcess& operator=(const CLobbyServerProcess&) = delete;

    // Whether it listens, within five seconds.
    bool WaitListening() const
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (m_pid != 0 && std::chrono::steady_clock::now() < end) {
            // The file is opened and read whole on each pass, as the server is still adding to it.
            std::ifstream file(m_output);
            std::stringstream text;
            text << file.rdbuf();
            if (text.str().find("Lobby server listening on port") != std::string::npos)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    void Stop()
    {
        if (m_pid == 0)
            return;
        kill(m_pid, SIGTERM);
        // Waiting collects the child and means it has really ended when Stop returns. Clearing the
        // id makes a later call, such as the destructor's, do nothing.
        waitpid(m_pid, nullptr, 0);
        m_pid = 0;
    }

private:
    std::filesystem::path m_output;
    pid_t m_pid = 0;
};
