/*
 * Checks how CSystemSettings reads and writes settings.txt, and how Load reports the machine to
 * the log while the processor speed is still being measured. The fixture makes a fresh temporary
 * directory the current one, and the tests either write bytes, load and compare fields, or save
 * and compare bytes. The report tests hand Load a measure whose end they control, then compare the
 * order of the recorded lines. The full report is read only once the measure has ended, after
 * WaitForCpuSpeedReport or after the log manager has been replaced.
 */
#include "morvanelib/settings/systemsettings.h"

#include "morvanelib/graphics/hardwareprobe.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logmanager.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/platform/machineinfo.h"
#include "morvanelib/platform/system.h"
#include "morvanelib/settings/cpuspeedreport.h"
#include "tests/morvanelib/io/tempdirectory.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/morvanelib/settings/instantcpuspeed.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

namespace
{
// Works in a fresh directory, where "settings.txt" is, on the Linux platform.
class SystemSettings : public ::testing::Test
{
protected:
    SystemSettings() : m_previousDirectory(std::filesystem::current_path())
    {
        // The current directory belongs to the whole process, so m_previousDirectory has to be
        // taken before this, in the initializer list.
        std::filesystem::current_path(m_directory / "");
        SetSystemInterface(new CSystem());
    }
    ~SystemSettings() override
    {
        ReleaseSystemInterface();
        // Members are destroyed after this body, so the process has left the temporary directory
        // by the time m_directory goes.
        std::filesystem::current_path(m_previousDirectory);
    }

    static void ExpectValues(const CSystemSettings& settings, const float (&values)[8])
    {
        // The expected values follow this order, which is not that of the saved file: there the
        // master and ambient volumes come last.
        const float actual[] = {settings.m_masterVolume, settings.m_soundFxVolume,     settings.m_musicVolume,
                                settings.m_ambientVolume, settings.m_scrollSpeed,     settings.m_cameraRotationSpeed,
                                settings.m_zoomSpeed,     settings.m_mouseSpeed};
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(actual[i], values[i]) << i;
    }

    CTempDirectory m_directory;
    std::filesystem::path m_previousDirectory;
};

// A missing file still counts as loaded. Language 1, which is l_english, is the default along with
// the volumes and speeds.
TEST_F(SystemSettings, WithoutTheFileAllDefaultsStay)
{
    CSystemSettings settings;
    settings.Load(MeasureCpuSpeedAtOnce);
    EXPECT_TRUE(settings.m_loaded);
    ExpectValues(settings, {100, 100, 100, 50, 50, 50, 50, 50});
    EXPECT_EQ(settings.m_gui.m_language, CGrammarTags(0, 0, 0, 1));
}

TEST_F(SystemSettings, ReadsTheKeysItHas)
{
    // 20.5 and 0.25 have exact binary forms, so the exact comparison in ExpectValues holds. Keys
    // the file lacks keep their defaults.
    WriteFileBytes(m_directory / "settings.txt", "music_volume = 20.5\r\nmouse_speed=1\r\nmaster_volume = 0.25\r\n");
    CSystemSettings settings;
    settings.Load(MeasureCpuSpeedAtOnce);
    ExpectValues(settings, {0.25f, 100, 20.5f, 50, 50, 50, 50, 1});
}

// Names match in either case. An unknown word, a number or a block in place of a name gives 1; the
// 7 is not taken as an index, which would have meant l_swedish. The language inside the unknown
// colour block must not count, so the last case gives l_czech, 8, and not l_dutch, 10.
TEST_F(SystemSettings, Language)
{
    struct Case
    {
        const char* file;
        int language;
    };
    const Case cases[] = {
        {"gui = { language = l_finnish }", 13},
        {"gui = { language = L_POLISH }", 4},
        {"gui = { language = l_portugese }", 11},
        {"gui = { language = klingon }", 1},
        {"gui = { language = 7 }", 1},
        {"gui = { language = { l_dutch } }", 1},
        {"gui = { colour = { language = l_dutch } language = l_czech }", 8},
    };
    for (const Case& c : cases)
    {
        WriteFileBytes(m_directory / "settings.txt", c.file);
        // A new object for each case, so that a language read in the case before cannot pass for
        // this one's result.
        CSystemSettings settings;
        settings.Load(MeasureCpuSpeedAtOnce);
        EXPECT_EQ(settings.m_gui.m_language, CGrammarTags(0, 0, 0, c.language)) << c.file;
    }
}

TEST_F(SystemSettings, EveryLanguageIsWrittenAndReadBack)
{
    // The position in this table is the language number less one: l_english is 1 and l_finnish is
    // 13.
    const char* const names[] = {"l_english", "l_french",    "l_german",    "l_polish",  "l_spanish",
                                 "l_italian", "l_swedish",   "l_czech",     "l_hungarian", "l_dutch",
                                 "l_portugese", "l_russian", "l_finnish"};
    for (int language = 1; language <= 13; ++language)
    {
        CSystemSettings saved;
        saved.m_gui.m_language.m_language = language;
        saved.Save();
        const std::string expected = std::string("gui={\r\nlanguage=") + names[language - 1] + "\r\n}";
        // rfind with position 0 matches only at the very start, so this is a prefix test; the
        // graphics block and the values that follow are left out of the comparison.
        EXPECT_EQ(ReadFileBytes(m_directory / "settings.txt").rfind(expected, 0), 0u) << language;
        CSystemSettings loaded;
        loaded.Load(MeasureCpuSpeedAtOnce);
        EXPECT_EQ(loaded.m_gui.m_language.m_language, language);
    }
}

// The scroll_speed inside the unknown block must not reach the real setting, which stays at 50.
// Skipping has to count the nested braces: stopping at the first closing one would leave the
// reader out of step before music_volume. The file also uses bare line feeds where other tests use
// carriage returns too.
TEST_F(SystemSettings, UnknownKeyIsSkippedWithItsBlock)
{
    WriteFileBytes(m_directory / "settings.txt",
                   "mapRenderingOptions = { scroll_speed = 5 onmap = { yes } }\nmusic_volume = 20.5\nlastplayer = \"x\"\n"
                   "zoom_speed = 10\n");
    CSystemSettings settings;
    settings.Load(MeasureCpuSpeedAtOnce);
    ExpectValues(settings, {100, 100, 20.5f, 50, 50, 50, 10, 50});
}

// The exact bytes of a save: floats carry six decimals, and only the size block is indented and
// followed by an empty line. The graphics lines are what an object with untouched graphics
// settings writes, as the save test changes none of them.
const char* const kSavedFile = "gui={\r\n"
                               "language=l_finnish\r\n"
                               "}\r\n"
                               "graphics={\r\n"
                               "size={\r\n"
                               "    x=1024\r\n"
                               "    y=768\r\n"
                               "}\r\n"
                               "\r\n"
                               "refreshRate=60\r\n"
                               "fullScreen=yes\r\n"
                               "shadows=no\r\n"
                               "shadowSize=2048\r\n"
                               "multisampling=2\r\n"
                               "anisotropicFiltering=0\r\n"
                               "gamma=50.000000\r\n"
                               "}\r\n"
                               "sound_fx_volume=90.000000\r\n"
                               "music_volume=20.500000\r\n"
                               "scroll_speed=50.000000\r\n"
                               "camera_rotation_speed=12.250000\r\n"
                               "zoom_speed=50.000000\r\n"
                               "mouse_speed=50.000000\r\n"
                               "master_volume=100.000000\r\n"
                               "ambient_volume=0.000000\r\n";

TEST_F(SystemSettings, SaveWritesTheBlocksAndTheValuesInOrder)
{
    CSystemSettings settings;
    settings.m_gui.m_language.m_language = 13;
    settings.m_soundFxVolume = 90;
    settings.m_musicVolume = 20.5f;
    settings.m_cameraRotationSpeed = 12.25f;
    // Zero is written out like other values; leaving it out would bring back the default of 50 at
    // the next load.
    settings.m_ambientVolume = 0;
    settings.Save();
    EXPECT_EQ(ReadFileBytes(m_directory / "settings.txt"), kSavedFile);
}

// The language, the effects, music and ambient volumes and the camera speed in this file differ
// from the defaults, so they come out unchanged only if Load has read them.
TEST_F(SystemSettings, LoadThenSaveGivesTheSameFile)
{
    WriteFileBytes(m_directory / "settings.txt", kSavedFile);
    CSystemSettings settings;
    settings.Load(MeasureCpuSpeedAtOnce);
    settings.Save();
    EXPECT_EQ(ReadFileBytes(m_directory / "settings.txt"), kSavedFile);
}

TEST_F(SystemSettings, SaveReplacesAReadOnlyFile)
{
    const std::string path = m_directory / "settings.txt";
    WriteFileBytes(path, "music_volume = 1\n");
    // With the owner's write permission gone, opening the file for writing would normally be
    // refused, so Save has to deal with the old file first.
    std::filesystem::permissions(path, std::filesystem::perms::owner_read);
    CSystemSettings settings;
    // 14 is one past the last language name, so the gui block is written without a language line.
    settings.m_gui.m_language.m_language = 14;
    settings.Save();
    EXPECT_EQ(ReadFileBytes(path).rfind("gui={\r\n}\r\ngraphics={", 0), 0u);
    const std::filesystem::perms writable = std::filesystem::perms::owner_write;
    EXPECT_EQ(std::filesystem::status(path).permissions() & writable, writable);
}

// The recorder has to exist before Load starts to log. The settings object is a temporary that
// dies at the end of its statement, so the report must not depend on it while the measure runs.
// The CPU type differs between machines, hence only its label is compared.
TEST_F(SystemSettings, ReportsTheMachineAndThenProbesTheGraphicsCard)
{
    CLogRecorder log;
    CSystemSettings().Load(MeasureCpuSpeedAtOnce);
    WaitForCpuSpeedReport();
    const std::vector<std::string> lines = log.GetLines(LOG_KERNEL_RELEASE);
    // Stops the test here if the lines indexed below, 0 to 4, are not there.
    ASSERT_GT(lines.size(), 4u);
    EXPECT_EQ(lines[0], "System memory:   " + std::to_string(GetReportedMemoryMegabytes(GetTotalPhysicalMemory())) +
                            "MB\n");
    EXPECT_EQ(lines[1], "CPU speed:       " + std::to_string(kInstantCpuSpeed) + "MHz\n");
    EXPECT_EQ(lines[2], "Number of processors: " + std::to_string(GetProcessorCount()) + "\n");
    EXPECT_EQ(lines[3].rfind("CPU type: ", 0), 0u);
    EXPECT_EQ(lines[4], "Graphic Adapters: \n");
}

// A card that tells when it was asked, and a measure that answers only once
// the card has been asked: with the two one after the other the measure
// gives up and answers 0.
std::atomic<bool> g_cardAsked{false};

class CTellingProbe : public CFixedHardwareProbe
{
public:
    CHardwareReport Probe() override
    {
        // Set before the answer is built, so a waiting measure is released as soon as the probe is
        // entered.
        g_cardAsked = true;
        return CFixedHardwareProbe::Probe();
    }
};

// The speed once the flag is set; 0 when it is not set within five seconds.
int MeasureOnceSet(const std::atomic<bool>& flag)
{
    // The steady clock is not moved by changes to the system time, so the limit stays five
    // seconds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!flag && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    // Reads the flag again, so one set just as the deadline passes still counts.
    return flag ? kInstantCpuSpeed : 0;
}

// Ties MeasureOnceSet to one flag, in the form without arguments in which the tests hand a measure
// to Load.
int MeasureOnceTheCardWasAsked()
{
    return MeasureOnceSet(g_cardAsked);
}

// If the probe waited for the measure, the flag would stay unset for five seconds and the second
// line would read 0MHz. The adapter heading must still come fifth, although the probe was asked
// before the speed was known.
TEST_F(SystemSettings, TheCardIsProbedWhileTheClockIsMeasuredAndReportedAfterTheMachine)
{
    // The flag is global and stays set after a run, so a repeat in the same process would
    // otherwise release the measure at once.
    g_cardAsked = false;
    CLogRecorder log;
    CSystemSettings settings;
    // Has to come before Load, which asks the probe.
    settings.m_graphics.SetHardwareProbe(std::make_shared<CTellingProbe>());
    settings.Load(MeasureOnceTheCardWasAsked);
    WaitForCpuSpeedReport();
    const std::vector<std::string> lines = log.GetLines(LOG_KERNEL_RELEASE);
    ASSERT_GT(lines.size(), 4u);
    EXPECT_EQ(lines[1], "CPU speed:       " + std::to_string(kInstantCpuSpeed) + "MHz\n");
    EXPECT_EQ(lines[4], "Graphic Adapters: \n");
    EXPECT_EQ(settings.m_graphics.m_videoMemory, 268);
}

// A measure that ends only once the test lets it: had Load waited for it,
// it would give up after five seconds and answer 0.
std::atomic<bool> g_measureLetGo{false};

int MeasureOnceLetGo()
{
    return MeasureOnceSet(g_measureLetGo);
}

// While the measure is held back, the kernel channel shows only the memory line, and the test's
// own text on that channel waits behind the report. The error channel is not held up. Once the
// measure is let go, the remaining report lines arrive first and the test's text comes last.
TEST_F(SystemSettings, LoadGoesOnWhileTheClockIsMeasuredAndTheReportsChannelWaitsBehindItsLine)
{
    g_measureLetGo = false;
    CLogRecorder log;
    CSystemSettings settings;
    settings.Load(MeasureOnceLetGo);
    CLogStream(__FILE__, __LINE__, LOG_KERNEL_RELEASE) << "after the load\n";
    CLogStream(__FILE__, __LINE__, LOG_ERROR) << "on another channel\n";
    // The snapshot has to be taken before the flag is set, or the rest of the report could already
    // be in it.
    const std::vector<std::string> whileMeasuring = log.GetLines(LOG_KERNEL_RELEASE);
    EXPECT_EQ(log.GetLines(LOG_ERROR), std::vector<std::string>{"on another channel\n"});
    g_measureLetGo = true;
    WaitForCpuSpeedReport();
    const std::vector<std::string> lines = log.GetLines(LOG_KERNEL_RELEASE);
    // Six lines at least: the five of the report up to the adapter heading, and the test's own
    // text after them.
    ASSERT_GT(lines.size(), 5u);
    EXPECT_EQ(whileMeasuring, std::vector<std::string>(lines.begin(), lines.begin() + 1));
    EXPECT_EQ(lines[1], "CPU speed:       " + std::to_string(kInstantCpuSpeed) + "MHz\n");
    EXPECT_EQ(lines[2].rfind("Number of processors: ", 0), 0u);
    EXPECT_EQ(lines[4], "Graphic Adapters: \n");
    EXPECT_EQ(lines.back(), "after the load\n");
}

// Keeps the texts it is given where the test can read them after it is gone.
class CCollectingLog : public CLogManager
{
public:
    // Keeps a reference, so the vector has to outlive the log manager; the test declares it first.
    explicit CCollectingLog(std::vector<std::string>& lines) : m_lines(lines) {}
    void Write(unsigned int, const CString&, int, const CString& text) override { m_lines.push_back(text.GetString()); }

private:
    std::vector<std::string>& m_lines;
};

// The pause keeps the measure running while the test replaces the log manager. It ends by itself,
// since the test could not set a flag while the replacement waits for it.
int MeasureAfterATenthOfASecond()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return kInstantCpuSpeed;
}

TEST_F(SystemSettings, ALogManagerReplacedWhileTheClockIsMeasuredStillGetsTheWholeReport)
{
    std::vector<std::string> lines;
    SetLogManager(new CCollectingLog(lines));
    CSystemSettings().Load(MeasureAfterATenthOfASecond);
    // There is no WaitForCpuSpeedReport here: by the time this call returns, the old manager must
    // have received the held lines.
    SetLogManager(nullptr);
    ASSERT_GT(lines.size(), 4u);
    EXPECT_EQ(lines[1], "CPU speed:       " + std::to_string(kInstantCpuSpeed) + "MHz\n");
    EXPECT_EQ(lines[4], "Graphic Adapters: \n");
}

#if defined(__x86_64__) || defined(__i386__)
TEST(MachineReport, TheCycleCounterRuns)
{
    const std::uint64_t first = ReadCycleCounter();
    EXPECT_GT(ReadCycleCounter(), first);
}
#endif

// Bytes beyond a whole megabyte are dropped first, then the megabytes are rounded up to a multiple
// of 16. One byte over 1024 MB therefore stays 1024, while 1025 MB becomes 65 * 16 = 1040, and one
// byte under 4 GB counts as 4095 and becomes 4096.
TEST(MachineReport, MemoryIsRoundedUpToSixteenMegabytes)
{
    struct Case
    {
        std::uint64_t bytes;
        int megabytes;
    };
    const Case cases[] = {
        {2047ull << 20, 2048},
        {1024ull << 20, 1024},
        {(4ull << 30) - 1, 4096},
        {(1024ull << 20) + 1, 1024},
        {1025ull << 20, 1040},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetReportedMemoryMegabytes(c.bytes), c.megabytes) << c.bytes;
}
} // namespace
