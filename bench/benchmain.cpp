// The benchmark program's entry. Run whole (no filter, no listing), it runs
// each benchmark in a process of its own, with the other options given:
// many benchmarks build a world in the game's global state, which a later
// one loading another world would pull from under them, and a benchmark
// that crashes then fails the run instead of ending it.

#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace
{

bool ChoosesBenchmarks(int argc, char** argv)
{
    for (int arg = 1; arg < argc; ++arg) {
        const std::string text = argv[arg];
        if (text.rfind("--benchmark_filter", 0) == 0 || text.rfind("--benchmark_list_tests", 0) == 0)
            return true;
    }
    return false;
}

std::string ProgramPath()
{
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
    return length > 0 ? std::string(path, static_cast<size_t>(length)) : std::string();
}

// The program run with the arguments; its exit status, or -1 when it did not
// end normally. Its output is kept when asked for, else it goes to ours.
int RunProgram(const std::vector<std::string>& arguments, std::string* output = nullptr)
{
    int pipeEnds[2] = {-1, -1};
    if (output != nullptr && pipe(pipeEnds) != 0)
        return -1;
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        if (output != nullptr) {
            dup2(pipeEnds[1], STDOUT_FILENO);
            close(pipeEnds[0]);
            close(pipeEnds[1]);
        }
        std::vector<char*> argv;
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    if (output != nullptr) {
        close(pipeEnds[1]);
        char buffer[4096];
        ssize_t read = 0;
        while ((read = ::read(pipeEnds[0], buffer, sizeof(buffer))) > 0)
            output->append(buffer, static_cast<size_t>(read));
        close(pipeEnds[0]);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// The benchmarks' names without their arguments, each once, in their order.
std::vector<std::string> ListFamilies(const std::string& program)
{
    std::string listing;
    std::vector<std::string> families;
    if (RunProgram({program, "--benchmark_list_tests=true"}, &listing) != 0)
        return families;
    std::set<std::string> seen;
    size_t start = 0;
    while (start < listing.size()) {
        size_t end = listing.find('\n', start);
        if (end == std::string::npos)
            end = listing.size();
        const std::string name = listing.substr(start, std::min(listing.find('/', start), end) - start);
        if (!name.empty() && seen.insert(name).second)
            families.push_back(name);
        start = end + 1;
    }
    return families;
}

// A filter that matches the family's benchmarks and no other.
std::string FilterOf(const std::string& family)
{
    std::string pattern = "--benchmark_filter=^";
    for (const char letter : family) {
        if (std::string("\\^$.|?*+()[]{}").find(letter) != std::string::npos)
            pattern += '\\';
        pattern += letter;
    }
    return pattern + "(/|$)";
}

int RunEachInItsOwnProcess(int argc, char** argv)
{
    const std::string program = ProgramPath();
    const std::vector<std::string> families = ListFamilies(program);
    if (families.empty()) {
        std::fprintf(stderr, "No benchmarks could be listed\n");
        return 1;
    }
    std::vector<std::string> failed;
    for (const std::string& family : families) {
        std::vector<std::string> arguments{program, FilterOf(family)};
        arguments.insert(arguments.end(), argv + 1, argv + argc);
        if (RunProgram(arguments) != 0)
            failed.push_back(family);
    }
    for (const std::string& family : failed)
        std::fprintf(stderr, "Benchmark failed: %s\n", family.c_str());
    std::printf("%zu benchmarks run, %zu failed\n", families.size(), failed.size());
    return failed.empty() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (!ChoosesBenchmarks(argc, argv))
        return RunEachInItsOwnProcess(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
