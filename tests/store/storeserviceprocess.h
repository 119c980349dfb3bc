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

#include "source/store/storelibrary.h"
#include "tests/support/childprocess.h"

// The stand-in store service on a free port of 127.0.0.1 over a catalogue
// folder, started and stopped by the test; the stand-in library reaches it
// through VXCOINS_PORT and the store loads that library.
class CStoreServiceProcess
{
public:
    CStoreServiceProcess(const std::filesystem::path& folder, const std::vector<std::string>& options = {})
        : m_output(folder / "storeservice.out")
    {
        std::vector<std::string> arguments = {MORVANE_STORESERVICE, folder.string()};
        arguments.insert(arguments.end(), options.begin(), options.end());
        m_pid = SpawnWithOutput(arguments, m_output);
        const int port = WaitPort();
        if (port > 0)
            setenv("VXCOINS_PORT", std::to_string(port).c_str(), 1);
        SetStoreLibraryPath(MORVANE_VXCOINS);
    }
    ~CStoreServiceProcess()
    {
        if (m_pid != 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
        unsetenv("VXCOINS_PORT");
    }
    CStoreServiceProcess(const CStoreServiceProcess&) = delete;
    CStoreServiceProcess& operator=(const CStoreServiceProcess&) = delete;

    bool IsListening() const { return m_listening; }

private:
    int WaitPort()
    {
        const std::string mark = "storeservice listening on port ";
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (m_pid != 0 && std::chrono::steady_clock::now() < end) {
            std::ifstream file(m_output);
            std::stringstream text;
            text << file.rdbuf();
            const std::size_t found = text.str().find(mark);
            if (found != std::string::npos && text.str().find('\n', found) != std::string::npos) {
                m_listening = true;
                return std::atoi(text.str().c_str() + found + mark.size());
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return 0;
    }

    std::filesystem::path m_output;
    pid_t m_pid = 0;
    bool m_listening = false;
};

// The lines of a catalogue for "ann", whose password is "secret", with her
// credits and owned ids, and the items.
inline std::string StoreCatalogue(int credits, const std::string& owned, const std::string& items)
{
    // SHA-256 of "ann:secret".
    return "account\tann\t816f9bf0766e9b74f04ecb467e9977d9b3c0ac5af8b6373246d575de00d2c8ad\t" +
           std::to_string(credits) + "\t" + owned + "\n" + items;
}

// Writes the catalogue and the item files into the folder.
inline void WriteStoreFolder(const std::filesystem::path& folder, const std::string& catalogue,
                             const std::vector<std::pair<std::string, std::string>>& files = {})
{
    std::filesystem::create_directories(folder / "files");
    std::ofstream(folder / "catalogue.txt") << catalogue;
    for (const auto& [name, bytes] : files)
        std::ofstream(folder / "files" / name, std::ios::binary) << bytes;
}
