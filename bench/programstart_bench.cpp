// The program's start under a display (xvfb-run -a -s "-screen 0
// 1280x1024x24", LIBGL_ALWAYS_SOFTWARE=1): from the exec to the first frame
// presented (goal: under 3 s), in a copy of the sample game whose map caches
// an untimed first start has written. A preloaded probe tells of the first
// buffer swap; without a display the benchmark is skipped.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "tests/morvanelib/io/tempdirectory.h"
#include "tests/source/game/samplegamecopy.h"

extern char** environ;

namespace
{

constexpr int kPresentWaitMilliseconds = 120000;
constexpr auto kEndWait = std::chrono::seconds(120);

// A windowed copy of the sample game with a runtime folder of its own, so
// that the one-instance lock of the user's session is not touched.
class CProgramStart
{
public:
    CProgramStart()
    {
        CopySampleGame(m_folder / "game");
        WriteFileBytes(m_folder / "game/settings.txt", "graphics = {\r\n\tfullScreen = no\r\n}\r\n");
        std::filesystem::create_directories(m_folder / "runtime");
        m_environment = {"LD_PRELOAD=" MORVANE_PRESENT_PROBE, "XDG_RUNTIME_DIR=" + m_folder / "runtime",
                         "MORVANE_MESSAGE_BOXES=off"};
    }

    // Seconds from the exec to the first presented frame, or a negative
    // number when the program ended or took too long before it.
    double Run()
    {
        int probe[2];
        if (pipe(probe) != 0)
            return -1.0;
        fcntl(probe[0], F_SETFD, FD_CLOEXEC);
        std::vector<std::string> settings = m_environment;
        settings.push_back("MORVANE_PRESENT_PROBE_FD=" + std::to_string(probe[1]));
        std::vector<char*> environment = MakeEnvironment(settings);
        const std::string folder = m_folder / "game";
        const auto start = std::chrono::steady_clock::now();
        const pid_t program = fork();
        if (program == 0)
            Exec(folder.c_str(), environment.data());
        close(probe[1]);
        double seconds = -1.0;
        if (program > 0 && WaitForByte(probe[0]))
            seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        close(probe[0]);
        if (program > 0)
            End(program);
        return seconds;
    }

private:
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

    // In the child: only calls that are safe after a fork.
    [[noreturn]] static void Exec(const char* folder, char** environment)
    {
        const int quiet = open("/dev/null", O_WRONLY);
        if (chdir(folder) == 0 && quiet >= 0 && dup2(quiet, STDOUT_FILENO) >= 0 && dup2(quiet, STDERR_FILENO) >= 0) {
            char* const arguments[] = {const_cast<char*>(MORVANE_PROGRAM), nullptr};
            execve(MORVANE_PROGRAM, arguments, environment);
        }
        _exit(127);
    }

    // The probe's byte; end of file means the program ended first.
    static bool WaitForByte(int fd)
    {
        pollfd wait{fd, POLLIN, 0};
        char byte = 0;
        return poll(&wait, 1, kPresentWaitMilliseconds) == 1 && read(fd, &byte, 1) == 1;
    }

    // SIGTERM reaches the program as a quit request, which its main loop
    // takes once Init is done; one that hangs is killed.
    static void End(pid_t program)
    {
        kill(program, SIGTERM);
        const auto deadline = std::chrono::steady_clock::now() + kEndWait;
        int status = 0;
        while (waitpid(program, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                kill(program, SIGKILL);
                waitpid(program, &status, 0);
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    CTempDirectory m_folder;
    std::vector<std::string> m_environment;
};

void BM_ExecToFirstPresentedFrame(benchmark::State& state)
{
    if (std::getenv("DISPLAY") == nullptr) {
        state.SkipWithError("needs a display: run the benchmarks under xvfb-run");
        return;
    }
    CProgramStart start;
    // The first start writes the map caches.
    if (start.Run() < 0.0) {
        state.SkipWithError("the program presented no frame");
        return;
    }
    for (auto _ : state) {
        const double seconds = start.Run();
        if (seconds < 0.0) {
            state.SkipWithError("the program presented no frame");
            break;
        }
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_ExecToFirstPresentedFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
