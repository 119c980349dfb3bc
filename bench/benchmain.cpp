// The benchmark program's entry. Unless it only lists them, it runs the
// benchmarks chosen (all, or those its filter matches) family by family, each
// family in a process of its own, with the other options given: many
// benchmarks build a world in the game's global state, which a later one
// loading another world would pull from under them, and a benchmark that
// crashes then fails the run instead of ending it. A choice within one family
// runs in the program itself.

#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

namespace
{

constexpr char kFilterOption[] = "--benchmark_filter=";

bool IsListing(int argc, char** argv)
{
    for (int arg = 1; arg < argc; ++arg) {
        if (std::string(argv[arg]).rfind("--benchmark_list_tests", 0) == 0)
            return true;
    }
    return false;
}

bool IsFilter(const std::string& argument)
{
    return argument.rfind(kFilterOption, 0) == 0;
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

// A family: the benchmarks of one name, whatever their arguments.
struct CFamily
{
    std::string name;
    std::vector<std::string> benchmarks;
};

// The families of the benchmarks the options choose, in their order.
std::vector<CFamily> ListFamilies(const std::string& program, int argc, char** argv)
{
    std::vector<std::string> arguments{program, "--benchmark_list_tests=true"};
    for (int arg = 1; arg < argc; ++arg) {
        if (IsFilter(argv[arg]))
            arguments.push_back(argv[arg]);
    }
    std::string listing;
    std::vector<CFamily> families;
    if (RunProgram(arguments, &listing) != 0)
        return families;
    size_t start = 0;
    while (start < listing.size()) {
        size_t end = listing.find('\n', start);
        if (end == std::string::npos)
            end = listing.size();
        const std::string benchmark = listing.substr(start, end - start);
        const std::string name = benchmark.substr(0, benchmark.find('/'));
        start = end + 1;
        if (name.empty())
            continue;
        auto family = std::find_if(families.begin(), families.end(), [&](const CFamily& f) { return f.name == name; });
        if (family == families.end())
            family = families.insert(families.end(), CFamily{name, {}});
        family->benchmarks.push_back(benchmark);
    }
    return families;
}

// A filter that matches the family's chosen benchmarks and no other.
std::string FilterOf(const CFamily& family)
{
    std::string pattern = std::string(kFilterOption) + "^(";
    for (const std::string& benchmark : family.benchmarks) {
        if (&benchmark != &family.benchmarks.front())
            pattern += '|';
        for (const char letter : benchmark) {
            if (std::string("\\^$.|?*+()[]{}").find(letter) != std::string::npos)
                pattern += '\\';
            pattern += letter;
        }
    }
    return pattern + ")$";
}

int RunEachInItsOwnProcess(const std::string& program, const std::vector<CFamily>& families, int argc, char** argv)
{
    std::vector<std::string> failed;
    for (const CFamily& family : families) {
        std::vector<std::string> arguments{program, FilterOf(family)};
        std::copy_if(argv + 1, argv + argc, std::back_inserter(arguments),
                     [](const char* argument) { return !IsFilter(argument); });
        if (RunProgram(arguments) != 0)
            failed.push_back(family.name);
    }
    for (const std::string& family : failed)
        std::fprintf(stderr, "Benchmark failed: %s\n", family.c_str());
    std::printf("%zu benchmarks run, %zu failed\n", families.size(), failed.size());
    return failed.empty() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (!IsListing(argc, argv)) {
        const std::string program = ProgramPath();
        const std::vector<CFamily> families = ListFamilies(program, argc, argv);
        if (families.size() > 1)
            return RunEachInItsOwnProcess(program, families, argc, argv);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
