/*
 * Follows log lines to their final text, on disc and on stderr. CLogFileOutput is first written to
 * directly, then placed behind a CLogRouter, with CCategoryLogOutput as the default for channels
 * without a route. The last test installs the file output as the manager itself and makes its
 * writes fail. The log manager and default output are process-wide, so the fixture resets both
 * after a test.
 */
#include "morvanelib/log/logfileoutput.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "morvanelib/io/discfile.h"
#include "morvanelib/log/categorylogoutput.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logrouter.h"
#include "morvanelib/log/logstream.h"
#include "tests/morvanelib/io/tempdirectory.h"

namespace {

class LogFileOutputTest : public testing::Test
{
protected:
    ~LogFileOutputTest() override
    {
        // This body runs before m_directory is destroyed, so the installed manager is replaced
        // while the directory still exists.
        SetLogManager(nullptr);
        SetDefaultLogOutput(nullptr);
    }

    std::string LogPath() const { return m_directory / "logs/system.log"; }

    CTempDirectory m_directory;
};

TEST_F(LogFileOutputTest, LinesNameChannelBaseNameAndLine)
{
    {
        // The inner block ends the output's life before the file is read back.
        CLogFileOutput output(new CDiscFile(LogPath().c_str(), true));
        struct Case
        {
            unsigned int channel;
            const char* file;
            int line;
            const char* text;
        };
        // An empty text still writes its prefix, without a line end, so the next prefix follows on
        // the same line. The exact text "CALL_STACK" writes nothing, but with a newline it is an
        // ordinary line. Both slash styles are cut: "a\\b/c.cpp" becomes "c.cpp".
        const Case cases[] = {
            {LOG_MORVANE_ERROR, ".\\application.cpp", 307, "x\n"},
            {LOG_KERNEL_RELEASE, "morvanelib/io/discfile.cpp", 5, ""},
            {LOG_SETUP, "plain.cpp", 9, "CALL_STACK"},
            {LOG_SETUP, "plain.cpp", 10, "CALL_STACK\n"},
            {7, "a\\b/c.cpp", 1, "odd channel\n"},
        };
        for (const Case& c : cases)
            output.Write(c.channel, c.file, c.line, c.text);
    }
    EXPECT_EQ(ReadFileBytes(LogPath()),
        "Morvane Error[application.cpp:307]: x\r\n"
        "Kernel Release[discfile.cpp:5]: "
        "Setup[plain.cpp:10]: CALL_STACK\r\n"
        "UNKNOWN CATEGORY: 7  [c.cpp:1]: odd channel\r\n");
}

TEST_F(LogFileOutputTest, RoutedChannelsReachTheirFileAndTheRestTheDebugOutput)
{
    // The test keeps ownership of this output and deletes it at the end, once the router that uses
    // it has been replaced.
    CLogFileOutput* file = new CLogFileOutput(new CDiscFile(LogPath().c_str(), true));
    SetDefaultLogOutput(new CCategoryLogOutput);
    RegisterLogOutput(LOG_KERNEL_RELEASE, file);
    SetLogManager(new CLogRouter);
    testing::internal::CaptureStderr();
    CLogStream(__FILE__, __LINE__, LOG_KERNEL_RELEASE) << "started\n";
    CLogStream("source/map/map.cpp", 40, LOG_ERROR) << "bad province 12\n";
    CLogStream("source/map/map.cpp", 41, 7) << "who\n";
    // The debug output adds a newline after the text's own, hence the blank line after each
    // message.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
        "Error[map.cpp:40]: bad province 12\n\n"
        "UNKNOWN CATEGORY: 7  [map.cpp:41]: who\n\n");
    const std::string line = ReadFileBytes(LogPath());
    // __FILE__ and __LINE__ vary with the build and with edits, so only the channel and base name
    // are compared.
    EXPECT_EQ(line.substr(0, line.find('[')), "Kernel Release");
    EXPECT_NE(line.find("[logfileoutput_test.cpp:"), std::string::npos) << line;
    SetLogManager(nullptr);
    delete file;
}

TEST_F(LogFileOutputTest, AFailedWriteDoesNotEndTheProgram)
{
    // Writes to this Linux device fail as if the disc were full; systems without it skip the test.
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    SetLogManager(new CLogFileOutput(new CDiscFile("/dev/full", 0, true)));
    testing::internal::CaptureStderr();
    // A text this long exceeds common stream buffers, so the failure can surface during the write
    // and not only at closing.
    CLogStream("a.cpp", 1, LOG_SETUP) << std::string(100000, 'x') << "\n";
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Description: Error while writing string: "),
        std::string::npos);
}

} // namespace
