/*
 * Runs the program entry from start to exit code inside a temporary game folder and checks what it
 * leaves behind: the log files, the message boxes, the settings file and the calls made on the
 * application. A recording host stands in for the machine. The fixture owns that host, and the
 * application the host creates writes into the host's own call list, so one vector shows the order
 * of creation, Init, Run and deletion. A test sets the host's fields and game files first, then
 * calls Run, then reads the results. The last tests check command line parsing alone, without
 * folder or host.
 */
#include "source/app/programentry.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <sstream>
#include <string>
#include <vector>

#include "morvanelib/core/exception.h"
#include "morvanelib/graphics/hardwareprobe.h"
#include "morvanelib/platform/system.h"
#include "source/app/programhost.h"
#include "source/config/settings.h"
#include "tests/morvanelib/io/tempdirectory.h"

// The program entry on a host that records what it is asked: the Linux
// file system, a graphics card of set abilities, boxes that are only
// recorded and an application that records its calls.
namespace {

struct CBox
{
    std::string caption;
    std::string text;
    EMessageBoxIcon icon;

    // Lets whole vectors of boxes be compared, so a test fails on an extra or missing box as well
    // as on a wrong one.
    bool operator==(const CBox& other) const
    {
        return caption == other.caption && text == other.text && icon == other.icon;
    }
};

// GoogleTest picks this up to print a readable box when a comparison fails.
std::ostream& operator<<(std::ostream& stream, const CBox& box)
{
    return stream << box.caption << " [" << box.icon << "]: " << box.text;
}

class CRecordingApplication : public CProgramApplication
{
public:
    // Keeps a reference to the caller's vector, which must outlive this object because the
    // destructor still writes to it.
    CRecordingApplication(std::vector<std::string>& calls, bool failInit) : m_calls(calls), m_failInit(failInit) {}
    // Recording the deletion lets a test see that the application is destroyed before the program
    // returns, also after a failed Init.
    ~CRecordingApplication() override { m_calls.push_back("deleted"); }

    void Init() override
    {
        // Recorded before the throw, so a failing Init still appears in the calls.
        m_calls.push_back("Init");
        if (m_failInit)
            throw CException(7, "kovapplication", "No map");
    }
    void Run() override { m_calls.push_back("Run"); }

private:
    std::vector<std::string>& m_calls;
    bool m_failInit;
};

class CRecordingHost : public CProgramHost
{
public:
    CSystemInterface* CreateSystem() override { return new CSystem(); }
    std::shared_ptr<THardwareProbe> CreateHardwareProbe() override
    {
        // The probe takes the host's values at the time of this call, so a test must set them
        // before Run.
        auto probe = std::make_shared<CFixedHardwareProbe>();
        probe->m_report.videoMemoryBytes = videoMemoryBytes;
        probe->m_report.capabilities.pixelShaderVersion = pixelShaderVersion;
        return probe;
    }
    TCpuSpeedMeasure GetCpuSpeedMeasure() override
    {
        // A fixed result, so no run spends time on measuring or depends on the machine.
        return [] { return 2000; };
    }
    void ShowMessageBox(const CString& caption, const CString& text, EMessageBoxIcon icon) override
    {
        // Copies both texts into strings of its own, so the record stays valid after the caller's
        // strings are gone.
        boxes.push_back({caption.GetCharPtr(), text.GetCharPtr(), icon});
    }
    std::unique_ptr<CProgramApplication> CreateApplication(CSystemInterface*, CSettings*) override
    {
        // Noted before anything is built: an empty call list therefore proves that the run ended
        // before it asked for an application.
        calls.push_back("created");
        return std::make_unique<CRecordingApplication>(calls, failInit);
    }

    // The defaults pass both graphics checks: 256000000 bytes is above the 50000000 at which the
    // warning stops, and 0x300 is above pixel shader 2.0.
    std::int64_t videoMemoryBytes = 256000000;
    int pixelShaderVersion = 0x300;
    bool failInit = false;
    std::vector<CBox> boxes;
    std::vector<std::string> calls;
};

// Logs that a normal run creates but leaves empty.
const char* const kUnboundLogs[] = {"ai", "error", "memory", "message", "text", "random", "system_error"};

// Each case starts the program in a game folder of its own, with texts and
// without a "logs" folder; the settings object starts afresh.
class ProgramEntryTest : public testing::Test
{
protected:
    // The old folder is read in the initialiser, before the body changes it. From then on relative
    // paths, the program's own included, lead into the temporary folder.
    ProgramEntryTest() : m_previousFolder(std::filesystem::current_path())
    {
        std::filesystem::current_path(m_folder / "");
        WriteGameFile("localisation/text.csv", "#CODE;ENGLISH;x\nGER;Germany;x\n");
        DestroySettings();
    }
    // The body runs before the members are destroyed, so the process has already left the
    // temporary folder when m_folder goes.
    ~ProgramEntryTest() override
    {
        DestroySettings();
        std::filesystem::current_path(m_previousFolder);
    }

    void WriteGameFile(const std::string& name, const std::string& bytes) { WriteFileBytes(m_folder / name, bytes); }
    std::string ReadGameFile(const std::string& name) { return ReadFileBytes(m_folder / name); }
    bool GameFileExists(const std::string& name) { return std::filesystem::exists(m_folder / name); }

    int Run(const char* commandLine = "morvane") { return RunProgram(commandLine, m_host); }

    // The texts of a log file's lines, without their channel and source; a
    // line break inside a text starts a line of its own.
    std::vector<std::string> LogTexts(const std::string& name)
    {
        std::vector<std::string> texts;
        std::istringstream bytes(ReadGameFile("logs/" + name + ".log"));
        for (std::string line; std::getline(bytes, line);) {
            if (line.empty())
                continue;
            // The text starts three characters after the first "]: "; a line without that mark is
            // a continuation and is kept from its start. A closing carriage return is cut off, so
            // "a]: b\r" gives "b".
            const std::size_t text = line.find("]: ");
            const std::size_t start = text == std::string::npos ? 0 : text + 3;
            texts.push_back(line.substr(start, line.size() - start - (line.back() == '\r' ? 1 : 0)));
        }
        return texts;
    }

    bool Logged(const std::string& name, const std::string& beginning)
    {
        for (const std::string& text : LogTexts(name)) {
            // Searching backwards from position 0 can only match at the start, which makes this a
            // prefix test.
            if (text.rfind(beginning, 0) == 0)
                return true;
        }
        return false;
    }

    CRecordingHost m_host;

private:
    CTempDirectory m_folder;
    std::filesystem::path m_previousFolder;
};

TEST_F(ProgramEntryTest, ANormalRunWritesItsLogsRunsTheApplicationAndSavesTheSettings)
{
    ASSERT_FALSE(GameFileExists("logs"));

    EXPECT_EQ(Run(), 0);

    EXPECT_EQ(m_host.calls, std::vector<std::string>({"created", "Init", "Run", "deleted"}));
    EXPECT_TRUE(m_host.boxes.empty());
    const std::vector<std::string> system = LogTexts("system");
    // Keeps just the four entry steps, in log order. Other lines may stand between them, but a
    // missing, repeated or swapped step fails the comparison.
    std::vector<std::string> entrySteps;
    for (const std::string& text : system) {
        for (const char* step : {"Brel Version ", "Creating application...", "Init Application...", "Run Application..."}) {
            if (text.rfind(step, 0) == 0)
                entrySteps.push_back(step);
        }
    }
    EXPECT_EQ(entrySteps, std::vector<std::string>({"Brel Version ", "Creating application...",
                                                    "Init Application...", "Run Application..."}));
    EXPECT_TRUE(Logged("system", "Init Text Database"));
    EXPECT_TRUE(Logged("time", "Loading text.csv took "));
    EXPECT_TRUE(Logged("time", "Loading files took "));
    // These texts begin with a line break, which LogTexts would split from the channel and source,
    // so the raw bytes are searched instead.
    EXPECT_NE(ReadGameFile("logs/time.log").find("]: \r\n***>  Total loadtime before app init "), std::string::npos);
    EXPECT_NE(ReadGameFile("logs/time.log").find("]: \r\n***>  Total loadtime after app init "), std::string::npos);
    EXPECT_TRUE(GameFileExists("logs/game.log"));
    EXPECT_TRUE(GameFileExists("logs/setup.log"));
    for (const char* name : kUnboundLogs) {
        EXPECT_TRUE(GameFileExists(std::string("logs/") + name + ".log")) << name;
        EXPECT_EQ(ReadGameFile(std::string("logs/") + name + ".log"), "") << name;
    }
    EXPECT_TRUE(GameFileExists("settings.txt"));
}

TEST_F(ProgramEntryTest, EarlierLogsAreEmptiedAndTheErrorChannelHasNoFile)
{
    // One log that a run leaves empty and one that it writes to: the first must end up empty, the
    // second must merely have lost the old line.
    WriteGameFile("logs/ai.log", "from the run before\n");
    WriteGameFile("logs/system.log", "from the run before\n");
    m_host.failInit = true;
    // Capturing has to start before the run, since the error channel goes to standard error;
    // error.log stays empty even though an error is reported.
    testing::internal::CaptureStderr();

    EXPECT_EQ(Run(), 1);

    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("Error[programentry.cpp:"), std::string::npos) << errors;
    EXPECT_NE(errors.find("]: Exception in: kovapplication, line: 7. Description: No map\n"), std::string::npos)
        << errors;
    EXPECT_EQ(ReadGameFile("logs/ai.log"), "");
    EXPECT_EQ(ReadGameFile("logs/error.log"), "");
    EXPECT_EQ(ReadGameFile("logs/system.log").find("from the run before"), std::string::npos);
    EXPECT_FALSE(Logged("system", "Run Application..."));
    EXPECT_EQ(m_host.calls, std::vector<std::string>({"created", "Init", "deleted"}));
    EXPECT_EQ(m_host.boxes, std::vector<CBox>({{"Error!", "Exception in: kovapplication, line: 7. Description: No map",
                                               kMessageBoxExclamation}}));
    EXPECT_FALSE(GameFileExists("settings.txt"));
}

TEST_F(ProgramEntryTest, WithoutTextsThePlayerIsToldTheFolderIsWrong)
{
    // The relative path works because the fixture has made the game folder current. The empty file
    // put in its place leaves a text file to find, but no texts in it.
    std::filesystem::remove("localisation/text.csv");
    WriteGameFile("localisation/empty.csv", "");

    EXPECT_EQ(Run(), 1);

    EXPECT_EQ(m_host.boxes, std::vector<CBox>({{"Error", "The working directory doesn't seem to be correct.",
                                               kMessageBoxPlain}}));
    EXPECT_TRUE(m_host.calls.empty());
    EXPECT_FALSE(GameFileExists("settings.txt"));
}

TEST_F(ProgramEntryTest, AnUnreadableTextFileEndsTheProgramWithItsException)
{
    // Listed as a file, but no file can be opened on a socket, not even by
    // root.
    const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The relative name keeps the address short enough for sun_path, whatever the length of the
    // temporary folder's path. Binding creates the directory entry.
    std::strcpy(address.sun_path, "localisation/broken.csv");
    ASSERT_EQ(bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    testing::internal::CaptureStderr();

    EXPECT_EQ(Run(), 1);

    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("]: File exception: Exception in: "), std::string::npos) << errors;
    // Stops the test here if the count is wrong, because the lines below index the first box.
    ASSERT_EQ(m_host.boxes.size(), 1u);
    EXPECT_EQ(m_host.boxes[0].caption, "Error!");
    EXPECT_EQ(m_host.boxes[0].text.rfind("File exception: Exception in: ", 0), 0u) << m_host.boxes[0].text;
    EXPECT_NE(m_host.boxes[0].text.find("localisation/broken.csv"), std::string::npos) << m_host.boxes[0].text;
    EXPECT_EQ(m_host.boxes[0].icon, kMessageBoxExclamation);
    EXPECT_TRUE(m_host.calls.empty());
    EXPECT_FALSE(GameFileExists("settings.txt"));
    close(socket);
}

TEST_F(ProgramEntryTest, LittleVideoMemoryOnlyWarns)
{
    const CBox warning{"Warning",
                       "128MB of video memory is required to run this game!\n However the game will start but this "
                       "may cause instability and reduced graphics preformance.",
                       kMessageBoxPlain};
    struct Case
    {
        std::int64_t bytes;
        std::vector<CBox> boxes;
    };
    // The two sides of the limit: 49999999 bytes still warns, 50000000 does not.
    const Case cases[] = {{49999999, {warning}}, {50000000, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        // A fresh host drops the boxes and calls of the case before; it must come before the
        // memory size is set, or the size would be lost.
        m_host = CRecordingHost();
        m_host.videoMemoryBytes = c.bytes;

        EXPECT_EQ(Run(), 0);

        EXPECT_EQ(m_host.boxes, c.boxes);
        // Checks both directions: the line must be there when a box is expected and absent
        // otherwise. The second case cannot see the first one's line, since each run empties the
        // earlier logs.
        EXPECT_EQ(Logged("system", "ERROR, 128MB of video memory is required, you have 49."), !c.boxes.empty());
        EXPECT_EQ(m_host.calls, std::vector<std::string>({"created", "Init", "Run", "deleted"}));
    }
}

TEST_F(ProgramEntryTest, ACardWithoutPixelShaderTwoEndsTheProgramBeforeInit)
{
    // Version 1.4, with the major number in the high byte, so just the major number falls short of
    // 2.0.
    m_host.pixelShaderVersion = 0x104;

    EXPECT_EQ(Run(), 1);

    EXPECT_TRUE(Logged("system", "ERROR, this game require PixelShader 2.0 or higher to run."));
    EXPECT_EQ(m_host.boxes,
              std::vector<CBox>({{"Error", "This game require PixelShader 2.0 or higher to run.", kMessageBoxPlain}}));
    // Created and deleted without Init: the shader check comes after the application is made and
    // before it is initialised.
    EXPECT_EQ(m_host.calls, std::vector<std::string>({"created", "deleted"}));
    EXPECT_FALSE(Logged("system", "Init Application..."));
    EXPECT_FALSE(GameFileExists("settings.txt"));
}

TEST_F(ProgramEntryTest, TheModOfTheCommandLineIsLoadedOrReportedMissing)
{
    WriteGameFile("mod/ww1.mod", "extend = localisation\n");
    WriteGameFile("mod/ww1/localisation/text.csv", "#CODE;ENGLISH;x\nFRA;France;x\n");
    struct Case
    {
        const char* commandLine;
        const char* logged;
        const char* modName;
    };
    // A missing mod is logged and the run still ends with 0. In the last case ww1 exists, but the
    // name is the whole rest of the line, so "ww1 -window" is looked for and not found.
    const Case cases[] = {
        {"morvane -mod ww1", "\tMod: ww1", "ww1"},
        {"morvane -mod x", "\tFailed to load mod: x", ""},
        {"morvane -mod ww1 -window", "\tFailed to load mod: ww1 -window", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.commandLine);
        // Without this the mod name set by the first case could still be there in the next, which
        // expects an empty one.
        DestroySettings();

        EXPECT_EQ(Run(c.commandLine), 0);

        EXPECT_TRUE(Logged("system", c.logged));
        // The settings object outlives the run, so the name the run stored can be read here.
        EXPECT_EQ(GetSettings()->m_modName, c.modName);
    }
}

TEST(ReadModSwitchTest, TheNameIsTheTrimmedRestOfTheLineAfterTheSwitch)
{
    struct Case
    {
        const char* commandLine;
        const char* name;
    };
    // The switch is matched in lower case and must be followed by a blank: a tab or the end of the
    // line gives no name. "-modern" is passed over, and the search goes on to the real switch,
    // giving "a".
    const Case cases[] = {
        {"game -mod   mymod  ", "mymod"},
        {"game -mod mymod -x", "mymod -x"},
        {"game -mod\tmymod", ""},
        {"game -mod", ""},
        {"game -MOD mymod", ""},
        {"game", ""},
        {"game -modern -mod a", "a"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadModSwitch(c.commandLine), c.name) << c.commandLine;
}

TEST(ReadModSwitchTest, TheCommandLineJoinsPathAndArgumentsWithBlanks)
{
    const char* const arguments[] = {"/opt/brel/morvane", "-mod", "ww1"};
    EXPECT_EQ(JoinCommandLine(3, arguments), "/opt/brel/morvane -mod ww1");
    EXPECT_EQ(ReadModSwitch(JoinCommandLine(3, arguments)), "ww1");
    // The count decides how many arguments are joined; with one, the path stands alone without a
    // trailing blank.
    EXPECT_EQ(JoinCommandLine(1, arguments), "/opt/brel/morvane");
}

} // namespace
