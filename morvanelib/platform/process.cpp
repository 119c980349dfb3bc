/*
 * Starts a program with posix_spawnp, follows it by process id, and splits command lines into the
 * arguments the constructor takes. A nonzero m_pid means a child not yet collected. IsRunning is
 * more than a query: it collects an ended child, and both Terminate and the destructor depend on
 * that.
 */
#include "morvanelib/platform/process.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string>

extern char** environ;

namespace {

constexpr int FIRST_NON_STANDARD_DESCRIPTOR = 3;

} // namespace

CProcess::CProcess(const std::vector<CString>& arguments)
{
    if (arguments.empty())
        return;
    std::vector<char*> argv;
    for (const CString& argument : arguments)
        argv.push_back(const_cast<char*>(argument.GetCharPtr()));
    // The spawn call finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclosefrom_np(&actions, FIRST_NON_STANDARD_DESCRIPTOR);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // The child would otherwise inherit the calling thread's signal mask and could start with
    // signals blocked.
    sigset_t noSignals;
    sigemptyset(&noSignals);
    posix_spawnattr_setsigmask(&attributes, &noSignals);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);

    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ) == 0)
        m_pid = pid;
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
}

CProcess::~CProcess()
{
    // Collect an ended program so that it leaves no zombie behind; one that
    // still runs is left running, as the caller may expect.
    IsRunning();
}

void CProcess::Terminate()
{
    if (!IsRunning())
        return;
    kill(m_pid, SIGKILL);
    waitpid(m_pid, nullptr, 0);
    m_pid = 0;
}

bool CProcess::IsRunning()
{
    if (m_pid == 0)
        return false;
    // A result of 0 means still running. Otherwise m_pid is cleared, so that a later Terminate
    // cannot signal a process id the system has reused.
    if (waitpid(m_pid, nullptr, WNOHANG) == 0)
        return true;
    m_pid = 0;
    return false;
}

std::vector<CString> SplitCommandLine(const CString& commandLine)
{
    std::vector<CString> arguments;
    std::string word;
    bool inWord = false;
    bool quoted = false;
    for (const char* c = commandLine.GetCharPtr(); *c != '\0'; ++c) {
        if (*c == '"') {
            quoted = !quoted;
            // A quote alone begins a word, so "" yields an empty argument, and a "b c"d yields a
            // and b cd.
            inWord = true;
        } else if (!quoted && (*c == ' ' || *c == '\t')) {
            if (inWord)
                arguments.emplace_back(word.c_str(), static_cast<int>(word.size()));
            word.clear();
            inWord = false;
        } else {
            word += *c;
            inWord = true;
        }
    }
    if (inWord)
        arguments.emplace_back(word.c_str(), static_cast<int>(word.size()));
    return arguments;
}
