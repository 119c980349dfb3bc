/*
 * Runs the hardware detection of the graphics settings against a made-up card and checks the
 * corrected settings, the log lines and the messages that end the program. The test and the
 * settings share one probe, so a change to its report takes effect at the next DetectHardware. The
 * settings keep their values between detections, and a second run starts from what the first one
 * left. The table of multisample entries is reached without an object and is refilled by
 * detection.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "morvanelib/graphics/hardwareprobe.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/settings/graphicssettings.h"
#include "tests/morvanelib/log/logrecorder.h"

namespace
{
// Settings probed with a fixed card that each test changes first.
class DetectHardwareTest : public ::testing::Test
{
protected:
    DetectHardwareTest() : m_probe(std::make_shared<CFixedHardwareProbe>()) { m_settings.SetHardwareProbe(m_probe); }

    void SetSampleCounts(std::initializer_list<int> counts)
    {
        std::fill(std::begin(m_probe->m_report.multisampleQualityLevels),
                  std::end(m_probe->m_report.multisampleQualityLevels), 0);
        // The array starts at 2 samples, so a count of 8 sets index 6. Counts must therefore be at
        // least 2.
        for (int samples : counts)
            m_probe->m_report.multisampleQualityLevels[samples - 2] = 3;
    }

    // Compares whole lines, line break included, and searches everything logged since the test
    // began, not just the last detection.
    bool Logged(const std::string& line) const
    {
        const std::vector<std::string> lines = m_log.GetLines(LOG_KERNEL_RELEASE);
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    CLogRecorder m_log;
    std::shared_ptr<CFixedHardwareProbe> m_probe;
    CGraphicsSettings m_settings;
};

TEST_F(DetectHardwareTest, TheFixedCardIsReportedAndStored)
{
    m_settings.DetectHardware();
    EXPECT_EQ(m_settings.m_videoMemory, 268);
    EXPECT_EQ(m_settings.m_vertexProcessing, 0x40);
    EXPECT_TRUE(m_settings.m_hardwareTransformAndLighting);
    // The high byte is the major version and the low byte the minor one, so 0x300 is logged as
    // 3.0.
    EXPECT_EQ(m_settings.m_vertexShaderVersion, 0x300);
    EXPECT_EQ(m_settings.m_pixelShaderVersion, 0x300);
    EXPECT_TRUE(m_settings.m_instancing);
    EXPECT_EQ(m_settings.m_multisampling, 2);
    EXPECT_TRUE(m_probe->m_endMessages.empty());
    for (const char* line : {"Graphic Adapters: \n", "\t0: Fixed graphics adapter\n", "\t4 samples supported.\n",
                             "Using Adapter [0]:\n", "Succeeded to create a device [D3DCREATE_HARDWARE_VERTEXPROCESSING].\n",
                             "Instancing supported.\n", "Video memory amount: 268MB\n", "Support for T&L found.\n",
                             "Support for Anisotropic filtering found.\n", "\tMax Anisotropic filtering: 16\n",
                             "Vertex Shader version: 3.0\n", "Pixel Shader version: 3.0\n"})
        EXPECT_TRUE(Logged(line)) << line;
}

TEST_F(DetectHardwareTest, AnUnsupportedSampleCountFallsToTwoOrToTheHighest)
{
    struct Case
    {
        int setting;
        int kept;
        bool notSupportedLine;
    };
    // The card offers 2 and 8 samples. Settings 4 and 3 are not offered and fall to 2 with a log
    // line, 16 lies above the highest and falls to 8 without that line, and 8 and 0 stay as they
    // are.
    for (const Case& c : {Case{4, 2, true}, Case{16, 8, false}, Case{3, 2, true}, Case{8, 8, false}, Case{0, 0, false}})
    {
        SetSampleCounts({2, 8});
        m_settings.m_multisampling = c.setting;
        m_settings.DetectHardware();
        EXPECT_EQ(m_settings.m_multisampling, c.kept) << c.setting;
        // The line contains the setting's own number, so lines left in the log by earlier cases do
        // not match.
        EXPECT_EQ(Logged("\t" + std::to_string(c.setting) +
                         " samples NOT supported, yet set as option. Changing to 2 samples.\n"),
                  c.notSupportedLine)
            << c.setting;
        EXPECT_TRUE(CGraphicsSettings::GetMultisampleEntry(6).supported);
        // Qualities count from 0, so the 3 levels reported for 8 samples make 2 the highest. Index
        // 2 below stands for 4 samples, which this card lacks.
        EXPECT_EQ(CGraphicsSettings::GetMultisampleEntry(6).highestQuality, 2);
        EXPECT_FALSE(CGraphicsSettings::GetMultisampleEntry(2).supported);
    }
}

TEST_F(DetectHardwareTest, ACardWithoutMultisamplingEndsAtNone)
{
    SetSampleCounts({});
    m_settings.DetectHardware();
    EXPECT_EQ(m_settings.m_multisampling, 0);
    // The 15 entries cover 2 to 16 samples, and none of them may be left over from an earlier
    // detection.
    for (int index = 0; index < 15; ++index)
        EXPECT_FALSE(CGraphicsSettings::GetMultisampleEntry(index).supported) << index;
}

TEST_F(DetectHardwareTest, AnisotropyAndAdapterAreKeptToTheCard)
{
    m_probe->m_report.adapters = {"first", "second"};
    // Two adapters have the indexes 0 and 1, so 3 is out of range and is set back to 0.
    m_settings.m_adapter = 3;
    m_probe->m_report.capabilities.maxAnisotropy = 8;
    m_settings.m_anisotropicFiltering = 16;
    m_settings.DetectHardware();
    EXPECT_EQ(m_settings.m_anisotropicFiltering, 8);
    EXPECT_EQ(m_settings.m_adapter, 0);
    EXPECT_TRUE(Logged("Error in settings.txt. \"adapter\" has an invalid value. Setting it to 0.\n"));

    // The setting is 8 by now, from the first detection. A maximum of 0 means the card has no such
    // filtering and brings it down to 0.
    m_probe->m_report.capabilities.maxAnisotropy = 0;
    m_settings.DetectHardware();
    EXPECT_EQ(m_settings.m_anisotropicFiltering, 0);
    // The two spaces before "not" belong to the logged text and have to match.
    EXPECT_TRUE(Logged("Support for Anisotropic filtering  not found.\n"));
}

TEST_F(DetectHardwareTest, UnknownMemoryCountsAs134MegabytesAndOldShadersNeedTheFormat)
{
    // Zero bytes means that the card did not tell its memory, and 134 is used in its place.
    m_probe->m_report.videoMemoryBytes = 0;
    m_probe->m_report.capabilities.vertexShaderVersion = 0x200;
    m_settings.DetectHardware();
    EXPECT_EQ(m_settings.m_videoMemory, 134);
    EXPECT_FALSE(m_settings.m_instancing);
    // With vertex shader 2.0, instancing depends on this format being reported; the settings test
    // above gets it with version 3.0.
    m_probe->m_report.instancingFormat = true;
    m_settings.DetectHardware();
    EXPECT_TRUE(m_settings.m_instancing);
}

TEST_F(DetectHardwareTest, WithoutAnyDeviceTheProgramEndsWithTheMessageForItsAdapters)
{
    struct Case
    {
        std::vector<CString> adapters;
        bool hardware;
        bool software;
        bool debugMonitor;
        int vertexProcessing;
        std::vector<CString> ends;
    };
    const CString single("Failed to create a graphics device.\nExiting.");
    const CString several("Failed to create a graphics device.\nThis might be because you have more than one "
                          "screen/graphics card.\nYou could try to write adapter=1 in the settings.txt file.");
    // Without a hardware device the software one is used. Without either the program ends, and two
    // adapters lead to the longer message. The last case ends as well although both devices are
    // reported, because the debug monitor is set.
    const Case cases[] = {
        {{"one"}, false, true, false, 0x20, {}},
        {{"one"}, false, false, false, 0, {single}},
        {{"one", "two"}, false, false, false, 0, {several}},
        {{"one"}, true, true, true, 0, {single}},
    };
    for (const Case& c : cases)
    {
        // Each case has new settings and a new probe, so end messages do not pile up from one case
        // to the next.
        CGraphicsSettings settings;
        auto probe = std::make_shared<CFixedHardwareProbe>();
        probe->m_report.adapters = c.adapters;
        probe->m_report.hardwareDevice = c.hardware;
        probe->m_report.softwareDevice = c.software;
        settings.m_debugMonitor = c.debugMonitor;
        settings.SetHardwareProbe(probe);
        // The probe just records the end message, so detection returns and the settings can still
        // be checked.
        settings.DetectHardware();
        EXPECT_EQ(settings.m_vertexProcessing, c.vertexProcessing) << c.adapters.size();
        EXPECT_EQ(probe->m_endMessages, c.ends) << c.adapters.size();
    }
}
} // namespace
