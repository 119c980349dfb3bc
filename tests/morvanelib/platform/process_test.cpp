/*
 * Checks how a command line is cut into arguments and how a child process is started, watched and
 * ended, using small system programs. Programs that finish by themselves are polled through a
 * bounded wait, while after Terminate the process must count as ended as soon as the call returns.
 */
#include "morvanelib/platform/process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "tests/morvanelib/io/tempdirectory.h"

namespace {

std::vector<std::string> Strings(const std::vector<CString>& arguments)
{
    std::vector<std::string> strings;
    for (const CString& argument : arguments)
        strings.push_back(argument.GetString());
    return strings;
}

// Bounded: a program that should end quickly gets five seconds.
bool Ends(TProcess& process)
{
    for (int i = 0; i < 500 && process.IsRunning(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return !process.IsRunning();
}

} // namespace

TEST(Process, SplitsTheCommandLine)
{
    struct Case
    {
        const char* commandLine;
        std::vector<std::string> arguments;
    };
    // Quotes group characters without ending an argument, so x"y z" becomes xy z. An empty pair of
    // quotes still gives an empty argument, and a semicolon is a word like any other.
    const Case cases[] = {
        {"", {}},
        {"  prog  a\tb ", {"prog", "a", "b"}},
        {"prog \"two words\" x\"y z\"", {"prog", "two words", "xy z"}},
        {"prog \"\"", {"prog", ""}},
        {"prog ; rm -rf x", {"prog", ";", "rm", "-rf", "x"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Strings(SplitCommandLine(c.commandLine)), c.arguments) << c.commandLine;
}

TEST(Process, RunsTheProgramWithItsArgumentsAndNoShell)
{
    const CTempDirectory folder;
    // A shell would cut this name at the space and the semicolon and create a file called "with",
    // which the last check rules out.
    const std::string target = folder / "with space;x";

    CProcess process({"touch", target.c_str()});
    EXPECT_TRUE(Ends(process));
    EXPECT_TRUE(std::filesystem::exists(target));
    EXPECT_FALSE(std::filesystem::exists(folder / "with"));
}

TEST(Process, EndedProgramIsNotRunning)
{
    CProcess process({"/bin/true"});
    EXPECT_TRUE(Ends(process));
    process.Terminate();
    EXPECT_FALSE(process.IsRunning());
}

TEST(Process, ProgramThatCannotStartLeavesAnInertObject)
{
    // The second list is empty, so there is not even a program name to start.
    for (const std::vector<CString>& arguments :
         {std::vector<CString>{"/nonexistent/program"}, std::vector<CString>{}})
    {
        CProcess process(arguments);
        EXPECT_FALSE(process.IsRunning());
        process.Terminate();
    }
}

TEST(Process, TerminateEndsARunningProgram)
{
    // The sleep far outlasts the test, so the process can stop running this early only through
    // Terminate.
    CProcess process({"/bin/sleep", "30"});
    EXPECT_TRUE(process.IsRunning());
    process.Terminate();
    EXPECT_FALSE(process.IsRunning());
}
