/*
 * Checks how the graphics settings sort the screen's modes into usable resolutions, choose a
 * resolution and a refresh rate among them and turn the multisample setting into a level. The
 * fixture offers a standard set of modes, and a test that needs others calls Offer again, which
 * replaces the earlier list. ChooseResolution returns the size but also changes the stored refresh
 * rate, so the tests set that rate before each call.
 */
#include "morvanelib/settings/graphicssettings.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "morvanelib/graphics/nullgraphicsdevice.h"
#include "morvanelib/log/logchanneltable.h"
#include "tests/morvanelib/log/logrecorder.h"

namespace
{
// Settings whose screen offers 1280x1024 at 60 and 75 Hz and 1024x768 at 60 Hz.
class GraphicsSettingsTest : public ::testing::Test
{
protected:
    GraphicsSettingsTest() { Offer({{1280, 1024, 60}, {1280, 1024, 75}, {1024, 768, 60}}); }

    void Offer(std::vector<CScreenMode> modes)
    {
        m_system.m_modes = std::move(modes);
        m_settings.EnumerateDisplayModes(m_system);
    }

    CLogRecorder m_log;
    CNullGraphicsSystem m_system;
    CGraphicsSettings m_settings;
};

TEST_F(GraphicsSettingsTest, ModesKeepTheirRatesInOrderAndSkipWhatIsTooSmallOrTooSlow)
{
    // A recorder of its own, made after the fixture's modes were logged, so it holds just the
    // lines of the Offer below.
    CLogRecorder log;
    // A rate of 49 is too slow while 50 is still accepted, and 1024x700 and 800x600 are too small.
    // The repeated 1280x1024 at 60 joins the first as a second, equal rate.
    Offer({{1280, 1024, 60}, {1024, 768, 49}, {1024, 700, 60}, {1280, 1024, 60}, {800, 600, 60}, {1024, 768, 50}});
    ASSERT_EQ(m_settings.m_displayModes.GetSize(), 2);
    const CDisplayMode& first = m_settings.m_displayModes.GetAt(0);
    EXPECT_EQ(std::make_pair(first.width, first.height), std::make_pair(1280, 1024));
    EXPECT_EQ(std::vector<int>(first.refreshRates.begin(), first.refreshRates.end()), (std::vector<int>{60, 60}));
    const CDisplayMode& second = m_settings.m_displayModes.GetAt(1);
    EXPECT_EQ(std::vector<int>(second.refreshRates.begin(), second.refreshRates.end()), std::vector<int>{50});
    EXPECT_EQ(log.GetLines(LOG_KERNEL_RELEASE),
              (std::vector<std::string>{"Usable res: 1280 1024 60\n", "Usable res: 1280 1024 60\n",
                                        "Usable res: 1024 768 50\n"}));
}

TEST_F(GraphicsSettingsTest, TheChosenResolutionIsTheNearestOfferedOneWithItsNearestRate)
{
    struct Case
    {
        std::pair<int, int> asked;
        int refresh;
        bool lowest;
        std::pair<int, int> chosen;
        int chosenRefresh;
    };
    // A rate of 72 is 3 away from 75 and 12 from 60, so 75 is chosen unless the lowest is asked
    // for. A rate of 0 stays 0. The size 1920x768 goes to 1024x768, which shares its height,
    // although 1280x1024 is closer in width, and then takes that mode's single rate of 60.
    const Case cases[] = {
        {{1280, 1024}, 72, false, {1280, 1024}, 75},
        {{1280, 1024}, 72, true, {1280, 1024}, 60},
        {{1280, 1024}, 0, false, {1280, 1024}, 0},
        {{1366, 768}, 60, false, {1024, 768}, 60},
        {{1280, 960}, 75, false, {1280, 1024}, 75},
        {{1920, 768}, 75, false, {1024, 768}, 60},
    };
    for (const Case& c : cases)
    {
        m_settings.SetRefreshRate(c.refresh);
        EXPECT_EQ(m_settings.ChooseResolution(c.asked.first, c.asked.second, c.lowest), c.chosen) << c.asked.first;
        EXPECT_EQ(m_settings.GetRefreshRate(), c.chosenRefresh) << c.asked.first;
    }
    EXPECT_TRUE(m_log.GetLines(LOG_MORVANE_ERROR).empty());
}

TEST_F(GraphicsSettingsTest, AResolutionWithNothingNearIsKeptWithAMessage)
{
    // The mode 3000x1200 shares the height asked for but is 1080 wider, and so does not count as
    // near. Size and rate then stay as they were.
    Offer({{1024, 768, 60}, {1280, 1024, 60}, {3000, 1200, 60}});
    m_settings.SetRefreshRate(85);
    EXPECT_EQ(m_settings.ChooseResolution(1920, 1200, false), std::make_pair(1920, 1200));
    EXPECT_EQ(m_settings.GetRefreshRate(), 85);
    EXPECT_EQ(m_log.GetLines(LOG_MORVANE_ERROR),
              std::vector<std::string>{"The resolution \"1920x1200\" (or something similar) isn't supported by your "
                                       "screen. Please change resolution in settings.txt.\n"});
}

TEST_F(GraphicsSettingsTest, AnUnsetRefreshRateTakesTheLowestOfTheConfiguredHeight)
{
    struct Case
    {
        int height;
        int refresh;
        int ensured;
    };
    // At height 1024 the lower rate wins although 75 is offered first. Height 768 offers nothing
    // but 1000 Hz and height 900 nothing at all, and both end at 60. A rate that is already set,
    // such as 85, is left alone.
    const Case cases[] = {{1024, 0, 60}, {768, 0, 60}, {900, 0, 60}, {1024, 85, 85}};
    Offer({{1280, 1024, 75}, {1280, 1024, 60}, {1024, 768, 1000}});
    for (const Case& c : cases)
    {
        m_settings.m_height = c.height;
        m_settings.SetRefreshRate(c.refresh);
        m_settings.EnsureRefreshRate();
        EXPECT_EQ(m_settings.GetRefreshRate(), c.ensured) << c.height;
    }
}

TEST_F(GraphicsSettingsTest, TheMultisampleLevelNeedsASupportedEntry)
{
    // An entry's index is its sample count minus 2, so this marks 4 samples, at index 2, as the
    // single supported count.
    for (int index = 0; index < 15; ++index)
        CGraphicsSettings::GetMultisampleEntry(index).supported = index + 2 == 4;
    struct Case
    {
        int setting;
        int level;
    };
    // The counts 1 and 17 lie just outside the table and give level 0, as does 2, which is in the
    // table but not supported.
    for (const Case& c : {Case{0, 0}, Case{1, 0}, Case{2, 0}, Case{4, 4}, Case{17, 0}})
    {
        m_settings.m_multisampling = c.setting;
        EXPECT_EQ(m_settings.GetMultisampleLevel(), c.level) << c.setting;
    }
    // Indexes outside the table are moved to its nearest end: -3 gives the first entry and 40 the
    // last.
    EXPECT_EQ(CGraphicsSettings::GetMultisampleEntry(-3).samples, 2);
    EXPECT_EQ(CGraphicsSettings::GetMultisampleEntry(40).samples, 16);
}
} // namespace
