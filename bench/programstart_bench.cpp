// The program's start under a display (xvfb-run -a -s "-screen 0
// 1280x1024x24", LIBGL_ALWAYS_SOFTWARE=1), in a copy of the sample game
// whose map caches an untimed first start has written: from the exec to the
// first frame presented (goal: under 3 s), and a quick start ("-start GER")
// from the exec to the first in-game frame (goal: under 2 s). A preloaded
// probe tells of the first buffer swap, which with "-start" is a loading
// screen's; the in-game frame is the one whose line the game writes into
// "logs/time.log". Without a display the benchmarks are skipped.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/morvanelib/io/tempdirectory.h"
#include "tests/source/game/samplegamecopy.h"

extern char** environ;

namespace
{

using CClock = std::chrono::steady_clock;

constexpr auto kArrivalWait = std::chrono::seconds(120);
constexpr auto kEndWait = std::chrono::seconds(120);
constexpr auto kLogPollInterval = std::chrono::milliseconds(5);
constexpr const char* kFirstInGameFrameLine = "First in-game frame presented<";

// A windowed copy of the sample game with a runtime folder of its own, so
// that the one-instance lock of the user's session is not touched.
class CProgramStart
{
public:
    explicit CProgramStart(std::vector<std::string> arguments) : m_arguments(std::move(arguments))
    {
        CopySampleGame(m_folder / "game");
        WriteFileBytes(m_folder / "game/settings.txt", "graphics = {\r\n\tfullScreen = no\r\n}\r\n");
        std::filesystem::create_directories(m_folder / "runtime");
        m_environment = {"LD_PRELOAD=" MORVANE_PRESENT_PROBE, "XDG_RUNTIME_DIR=" + m_folder / "runtime",
                         "MORVANE_MESSAGE_BOXES=off"};
    }

    // Seconds from the exec to the first presented frame, or a negative
    // number when the program ended or took too long before it.
    double RunToFirstPresent()
    {
        int probe[2];
        if (pipe(probe) != 0)
            return -1.0;
        fcntl(probe[0], F_SETFD, FD_CLOEXEC);
        const double seconds =
            Run({"MORVANE_PRESENT_PROBE_FD=" + std::to_string(probe[1])}, [&] { close(probe[1]); },
                [&](pid_t) { return WaitForByte(probe[0]); });
        close(probe[0]);
        return seconds;
    }

    // Seconds from the exec to the game's line of its first in-game frame,
    // or a negative number when the program ended or took too long before it.
    double RunToFirstInGameFrame()
    {
        const std::filesystem::path log = m_folder / "game/logs/time.log";
        std::filesystem::remove(log);
        return Run({}, [] {}, [&](pid_t program) { return WaitForLogLine(program, log); });
    }

private:
    double Run(std::vector<std::string> settings, const std::function<void()>& afterFork,
               const std::function<bool(pid_t)>& arrived)
    {
        settings.insert(settings.begin(), m_environment.begin(), m_environment.end());
        std::vector<char*> environment = MakeEnvironment(settings);
        std::vector<char*> arguments = MakeArguments();
        const std::string folder = m_folder / "game";
        const auto start = CClock::now();
        const pid_t program = fork();
        if (program == 0)
            Exec(folder.c_str(), arguments.data(), environment.data());
        afterFork();
        double seconds = -1.0;
        if (program > 0 && arrived(program))
            seconds = std::chrono::duration<double>(CClock::now() - start).count();
        if (program > 0)
            End(program);
        return seconds;
    }

    // The benchmark's own environment with the settings added.
    static std::vector<char*> MakeEnvironment(std::vector<std::string>& settings)
    {
        std::vector<char*> environment;
        for (char** variable = environ; *variable != nullptr; ++variable)
            environment.push_back(*variable);
        for (std::string& setting : settings)
            environment.push_back(setting.data());
        environment.push_back(nullptr);
        return environment;
    }

    std::vector<char*> MakeArguments()
    {
        std::vector<char*> arguments{const_cast<char*>(MORVANE_PROGRAM)};
        for (std::string& argument : m_arguments)
            arguments.push_back(argument.data());
        arguments.push_back(nullptr);
        return arguments;
    }

    // In the child: only calls that are safe after a fork.
    [[noreturn]] static void Exec(const char* folder, char* const* arguments, char** environment)
    {
        const int quiet = open("/dev/null", O_WRONLY);
        if (chdir(folder) == 0 && quiet >= 0 && dup2(quiet, STDOUT_FILENO) >= 0 && dup2(quiet, STDERR_FILENO) >= 0)
            execve(MORVANE_PROGRAM, arguments, environment);
        _exit(127);
    }

    // The probe's byte; end of file means the program ended first.
    static bool WaitForByte(int fd)
    {
        pollfd wait{fd, POLLIN, 0};
        char byte = 0;
        const int milliseconds = static_cast<int>(std::chrono::milliseconds(kArrivalWait).count());
        return poll(&wait, 1, milliseconds) == 1 && read(fd, &byte, 1) == 1;
    }

    // The log is written a line at a time and flushed; the program may end
    // before the line comes.
    static bool WaitForLogLine(pid_t program, const std::filesystem::path& log)
    {
        const auto deadline = CClock::now() + kArrivalWait;
        int status = 0;
        while (CClock::now() < deadline && waitpid(program, &status, WNOHANG) == 0) {
            std::ifstream file(log, std::ios::binary);
            const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
            if (text.find(kFirstInGameFrameLine) != std::string::npos)
                return true;
            std::this_thread::sleep_for(kLogPollInterval);
        }
        return false;
    }

    // SIGTERM reaches the program as a quit request, which its main loop
    // takes once Init is done; one that hangs is killed.
    static void End(pid_t program)
    {
        kill(program, SIGTERM);
        const auto deadline = CClock::now() + kEndWait;
        int status = 0;
        while (waitpid(program, &status, WNOHANG) == 0) {
            if (CClock::now() > deadline) {
                kill(program, SIGKILL);
                waitpid(program, &status, 0);
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    CTempDirectory m_folder;
    std::vector<std::string> m_arguments;
    std::vector<std::string> m_environment;
};

// The first run writes the map caches and is not timed.
void TimeStarts(benchmark::State& state, std::vector<std::string> arguments, double (CProgramStart::*run)())
{
    if (std::getenv("DISPLAY") == nullptr) {
        state.SkipWithError("needs a display: run the benchmarks under xvfb-run");
        return;
    }
    CProgramStart start(std::move(arguments));
    if ((start.*run)() < 0.0) {
        state.SkipWithError("the program did not get there");
        return;
    }
    for (auto _ : state) {
        const double seconds = (start.*run)();
        if (seconds < 0.0) {
            state.SkipWithError("the program did not get there");
            break;
        }
        state.SetIterationTime(seconds);
    }
}

void BM_ExecToFirstPresentedFrame(benchmark::State& state)
{
    TimeStarts(state, {}, &CProgramStart::RunToFirstPresent);
}
BENCHMARK(BM_ExecToFirstPresentedFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_QuickStartToFirstInGameFrame(benchmark::State& state)
{
    TimeStarts(state, {"-start", "GER"}, &CProgramStart::RunToFirstInGameFrame);
}
BENCHMARK(BM_QuickStartToFirstInGameFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
