/*
 * Runs CSettings against a real settings.txt in a test game folder: text is written, loaded into a
 * fresh object, checked, and often saved and loaded again. The cases fix the defaults, the order
 * and spelling of the keys, what is left out of the file, and how bad values are corrected or
 * refused. The path of the store library is kept outside the settings object, so the tests that
 * touch it reset it by hand.
 */
#include "source/config/settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "morvanelib/log/logchanneltable.h"
#include "source/store/storelibrary.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/morvanelib/settings/instantcpuspeed.h"
#include "tests/source/game/gamefolder.h"

namespace {

// Copies the nodes into a vector, so that a list can be compared and printed by the test macros.
std::vector<int> Values(const CList<int>& list)
{
    std::vector<int> values;
    for (const auto* node = list.GetHead(); node; node = node->next)
        values.push_back(node->value);
    return values;
}

std::vector<int> Values(const CArray<int>& array)
{
    return std::vector<int>(array.begin(), array.end());
}

// The keys of the top level of a written file, in file order.
std::vector<std::string> TopLevelKeys(const std::string& text)
{
    std::vector<std::string> keys;
    // Counts the braces still open; a line belongs to the top level while this is 0.
    int depth = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // A last line without a line break ends at the end of the text.
        end = end == std::string::npos ? text.size() : end;
        const std::string line = text.substr(start, end - start);
        const size_t equals = line.find('=');
        // The key is taken before the braces of its own line are counted. A line "gui={" is thus
        // seen at depth 0 and yields "gui", while the lines inside the block are seen at depth 1
        // and yield nothing.
        if (depth == 0 && equals != std::string::npos)
            keys.push_back(line.substr(0, equals));
        // Every brace counts, even one inside a quoted string, so the texts under test must not
        // hold unbalanced ones.
        for (char c : line)
            depth += c == '{' ? 1 : c == '}' ? -1 : 0;
        // After the last line this lies beyond the size, which ends the loop.
        start = end + 1;
    }
    return keys;
}

class SettingsTest : public CGameFolderTest
{
protected:
    // Reads the text as "settings.txt" into fresh settings.
    CSettings& Load(const std::string& text)
    {
        WriteGameFile("settings.txt", text);
        // A new object makes sure that what is checked comes from the file or the defaults and not
        // from an earlier load. It also frees the previous one, so a reference returned by an
        // earlier Load dangles from here on.
        settings = std::make_unique<CSettings>();
        settings->Load(MeasureCpuSpeedAtOnce);
        return *settings;
    }

    // Keeps its lines for the whole test, across several loads, which is why some cases compare
    // counts from before and after.
    CLogRecorder log;
    std::unique_ptr<CSettings> settings = std::make_unique<CSettings>();
};

TEST_F(SettingsTest, WithoutAFileTheDefaultsStay)
{
    settings->Load(MeasureCpuSpeedAtOnce);
    EXPECT_EQ(settings->GetAutosaveInterval(), 3);
    // The default order is not sorted, so the comparison covers the sequence as well as the
    // content.
    EXPECT_EQ(Values(settings->GetOutlinerSettings()), (std::vector<int>{9, 6, 7, 8}));
    EXPECT_EQ(Values(settings->GetCategories()), std::vector<int>(6, 0));
    EXPECT_TRUE(settings->GetSimple());
    EXPECT_EQ(settings->GetServerAddress(), "lobby.morvane.example");
    EXPECT_TRUE(settings->GetLastPlayer().IsEmpty());
    EXPECT_EQ(settings->GetMapRenderingOptions().GetActiveLayers(), 0xffff);
    EXPECT_TRUE(log.GetLines(LOG_MORVANE_ERROR).empty());
}

TEST_F(SettingsTest, OneKeyChangesOneMemberAndTheFileIsWrittenWholeInItsOrder)
{
    Load("autosave = MONTHLY\n");
    EXPECT_EQ(settings->GetAutosaveInterval(), 1);
    EXPECT_EQ(settings->GetServerAddress(), "lobby.morvane.example");
    settings->Save();

    // The file that was read held one key, yet saving writes the full set. The order is fixed
    // here, and so is the spelling "serveradress", which existing files rely on to be read.
    EXPECT_EQ(TopLevelKeys(ReadGameFile("settings.txt")),
              (std::vector<std::string>{"gui", "graphics", "sound_fx_volume", "music_volume",
                                        "scroll_speed", "camera_rotation_speed", "zoom_speed",
                                        "mouse_speed", "master_volume", "ambient_volume",
                                        "mapRenderingOptions", "lastplayer", "lasthost",
                                        "serveradress", "autosave", "simple", "categories",
                                        "outliner"}));
    const std::string text = ReadGameFile("settings.txt");
    // The interval is saved as its quoted name, although the bare word was read above.
    EXPECT_NE(text.find("autosave=\"MONTHLY\""), std::string::npos) << text;
    EXPECT_NE(text.find("music_volume=100.000000"), std::string::npos) << text;
}

TEST_F(SettingsTest, EveryGameValueSurvivesSaveAndLoad)
{
    settings->SetLastPlayer("Ada");
    settings->SetLastHost("10.0.0.7");
    settings->SetAutosaveInterval(4);
    settings->SetSimple(false);
    // The default list has four entries, so it is emptied first. If loading appended to the
    // defaults instead of replacing them, the comparison with {3} further down would fail.
    settings->GetOutlinerSettings().RemoveAll();
    settings->GetOutlinerSettings().AddTail(3);
    // Index 5 is the last of the six categories.
    settings->GetCategories().SetAt(5, 1);
    settings->GetMapRenderingOptions().SetRenderTrees(false);
    settings->GetMapRenderingOptions().SetSimpleWater(true);
    settings->GetMapRenderingOptions().SetAlwaysCounters(true);
    settings->Save();

    CSettings& loaded = Load(ReadGameFile("settings.txt"));
    EXPECT_EQ(loaded.GetLastPlayer(), "Ada");
    EXPECT_EQ(loaded.GetLastHost(), "10.0.0.7");
    EXPECT_EQ(loaded.GetAutosaveInterval(), 4);
    EXPECT_FALSE(loaded.GetSimple());
    EXPECT_EQ(Values(loaded.GetOutlinerSettings()), std::vector<int>{3});
    EXPECT_EQ(Values(loaded.GetCategories()), (std::vector<int>{0, 0, 0, 0, 0, 1}));
    CMapRenderingOptions& options = loaded.GetMapRenderingOptions();
    // Switching the trees off clears the lowest bit: 0xffff becomes 0xfffe.
    EXPECT_EQ(options.GetActiveLayers(), 0xfffe);
    EXPECT_TRUE(options.GetSimpleWater());
    EXPECT_TRUE(options.GetAlwaysCounters());
}

TEST_F(SettingsTest, ListsReplaceOrPatchTheirDefaults)
{
    // The two lists follow different rules. An outliner block replaces the default list, so an
    // empty block empties it. Categories are a fixed array of six filled by position, so the 7 and
    // the 8 are dropped.
    Load("outliner = { }\ncategories = { 1 2 3 4 5 6 7 8 }\n");
    EXPECT_TRUE(settings->GetOutlinerSettings().IsEmpty());
    EXPECT_EQ(Values(settings->GetCategories()), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    settings->Save();
    // An empty outliner is not written at all. The next load therefore finds no such key and the
    // default entries come back.
    EXPECT_EQ(ReadGameFile("settings.txt").find("outliner"), std::string::npos);
    EXPECT_EQ(Values(Load(ReadGameFile("settings.txt")).GetOutlinerSettings()),
              (std::vector<int>{9, 6, 7, 8}));

    // Three values patch the first three categories and leave the other three at their default 0,
    // while the outliner takes exactly the two entries given.
    Load("categories = { 7 7 7 }\noutliner = { 2 1 }\n");
    EXPECT_EQ(Values(settings->GetCategories()), (std::vector<int>{7, 7, 7, 0, 0, 0}));
    EXPECT_EQ(Values(settings->GetOutlinerSettings()), (std::vector<int>{2, 1}));
}

TEST_F(SettingsTest, TextsWithRulesOfTheirOwn)
{
    struct Case
    {
        const char* file;
        int autosave;
        const char* server;
    };
    // A text that names no interval leaves the default 3. A digit is no name either: "2" does not
    // select the interval with that number. The server text is compared exactly, so "localhost" is
    // refused while "LOCALHOST" is taken as it stands.
    const Case cases[] = {
        {"autosave = \"\"\n", 3, "lobby.morvane.example"},
        {"autosave = NEVER\n", 0, "lobby.morvane.example"},
        {"autosave = FIVE_YEAR\n", 4, "lobby.morvane.example"},
        {"autosave = yearly\n", 3, "lobby.morvane.example"},
        {"autosave = 2\n", 3, "lobby.morvane.example"},
        {"serveradress = \"localhost\"\n", 3, "lobby.morvane.example"},
        {"serveradress = \"LOCALHOST\"\n", 3, "LOCALHOST"},
        {"serveradress = \"lobby.example.org\"\n", 3, "lobby.example.org"},
    };
    for (const Case& c : cases) {
        Load(c.file);
        EXPECT_EQ(settings->GetAutosaveInterval(), c.autosave) << c.file;
        EXPECT_EQ(settings->GetServerAddress(), c.server) << c.file;
    }
}

TEST_F(SettingsTest, TheStoreLibraryIsAnAbsolutePathOrTheDefault)
{
    struct Case
    {
        const char* path;
        bool accepted;
    };
    // Accepted is an absolute path that ends in a file name and has no "." or ".." among its
    // parts. A bare name, a relative path and a path ending in a slash all fail.
    const Case cases[] = {
        {"/opt/store/libvxcoins.so", true},
        {"libvxcoins.so", false},
        {"./libvxcoins.so", false},
        {"/opt/store/../../tmp/libvxcoins.so", false},
        {"/opt/./libvxcoins.so", false},
        {"/opt/store/", false},
        {"/", false},
    };
    for (const Case& c : cases) {
        // Fresh settings do not reset this value, so without the call a path accepted in one case
        // would still be there in the next.
        SetStoreLibraryPath("");
        const std::size_t logged = log.GetLines(LOG_ERROR).size();
        Load("store_library = \"" + std::string(c.path) + "\"\n");
        EXPECT_EQ(GetStoreLibrarySetting(), c.accepted ? c.path : "") << c.path;
        // A refusal logs exactly one error and leaves the setting empty; an accepted path logs
        // none.
        EXPECT_EQ(log.GetLines(LOG_ERROR).size() - logged, c.accepted ? 0u : 1u) << c.path;
    }
    // Calling back() on an empty vector is undefined, so the test stops here if nothing was
    // logged.
    ASSERT_FALSE(log.GetLines(LOG_ERROR).empty());
    EXPECT_NE(log.GetLines(LOG_ERROR).back().find("settings.txt"), std::string::npos);
    SetStoreLibraryPath("/opt/store/libvxcoins.so");
    settings->Save();
    // Cleared between saving and loading, so the value found afterwards can have come only from
    // the file.
    SetStoreLibraryPath("");
    Load(ReadGameFile("settings.txt"));
    EXPECT_EQ(GetStoreLibrarySetting(), "/opt/store/libvxcoins.so");
    EXPECT_EQ(GetStoreLibraryPath(), "/opt/store/libvxcoins.so");
    // The default is beside the program wherever it is, so it is not written.
    SetStoreLibraryPath("");
    settings->Save();
    EXPECT_EQ(ReadGameFile("settings.txt").find("store_library"), std::string::npos);
    // With no path set, the getter still returns a default that contains the library's file name;
    // Find gives -1 when there is no match.
    EXPECT_NE(GetStoreLibraryPath().Find("/libvxcoins.so", 0), -1);
}

TEST_F(SettingsTest, TheLayerFlagsFollowTheSwitchesOfTheFile)
{
    EXPECT_EQ(Load("mapRenderingOptions = { renderTrees = no }\n").GetMapRenderingOptions().GetActiveLayers(),
              0xfffe);
    // The switch onmap owns bit 6: 0xffff without 0x40 is 0xffbf. The unknown nested block beside
    // it leaves the flags alone.
    EXPECT_EQ(Load("mapRenderingOptions = { onmap = no future = { a = 1 } }\n")
                  .GetMapRenderingOptions()
                  .GetActiveLayers(),
              0xffbf);
    CMapRenderingOptions options;
    // Toggling flips each given bit: 0xffff with 0x41 flipped is 0xffbe.
    options.ToggleLayers(0x41);
    EXPECT_EQ(options.GetActiveLayers(), 0xffbe);
    // Keeps just the bits that are both on and in the mask: 0xffbe and 0x3 share 0x2. Flipping 0x1
    // afterwards gives 0x3.
    options.SetLayerMask(0x3);
    EXPECT_EQ(options.GetActiveLayers(), 0x2);
    options.ToggleLayers(0x1);
    EXPECT_EQ(options.GetActiveLayers(), 0x3);
}

TEST_F(SettingsTest, AnUnknownKeyWithABlockValueIsSkippedWhole)
{
    // The unknown block holds keys that also exist at the top level. If the reader skipped just
    // the name and the opening brace, the inner autosave would set the interval to 0 instead of
    // leaving it at 3.
    Load("newer = { music_volume = 10 autosave = NEVER }\nmusic_volume = 20.5\nlastplayer = \"Bo\"\n");
    EXPECT_EQ(settings->m_musicVolume, 20.5f);
    EXPECT_EQ(settings->GetAutosaveInterval(), 3);
    EXPECT_EQ(settings->GetLastPlayer(), "Bo");
}

TEST_F(SettingsTest, TheResolutionAndTheShadowSizeAreKeptToWhatTheDeviceTakes)
{
    Load("graphics = { size = { x = 800 y = 600 } }\n");
    EXPECT_EQ(settings->m_graphics.m_width, 1024);
    EXPECT_EQ(settings->m_graphics.m_height, 768);
    EXPECT_EQ(log.GetLines(LOG_MORVANE_ERROR),
              (std::vector<std::string>{"Resolution width to low. Setting it to 1024.\n",
                                        "Resolution height to low. Setting it to 768.\n"}));
    // Width and height are checked separately, so a height below the minimum does not disturb a
    // good width.
    EXPECT_EQ(Load("graphics = { size = { x = 1920 y = 700 } }\n").m_graphics.m_width, 1920);

    struct Case
    {
        int read;
        int kept;
    };
    // A size that is no power of two goes up to the next one: 3000 becomes 4096 and 300 becomes
    // 512. The upper limit is 4096, so 5000 comes down to it. Zero and negative sizes become 256,
    // while 1 is a power of two and stays.
    const Case cases[] = {{3000, 4096}, {0, 256}, {-5, 256}, {5000, 4096},
                          {300, 512},   {1, 1},   {4096, 4096}, {2048, 2048}};
    for (const Case& c : cases) {
        Load("graphics = { shadowSize = " + std::to_string(c.read) + " }\n");
        EXPECT_EQ(settings->m_graphics.m_shadowSize, c.kept) << c.read;
    }
}

TEST_F(SettingsTest, TheGraphicsBlockRoundTripsAndLeavesOutItsDefaultSwitches)
{
    // Saved from untouched defaults, so these three keys must be absent.
    settings->Save();
    std::string text = ReadGameFile("settings.txt");
    for (const char* absent : {"adapter", "vsync", "debugmonitor"})
        EXPECT_EQ(text.find(absent), std::string::npos) << absent;

    CGraphicsSettings& graphics = settings->m_graphics;
    graphics.m_width = 1600;
    graphics.m_height = 900;
    graphics.m_shadows = true;
    graphics.m_gamma = 62.5f;
    graphics.m_vsync = false;
    graphics.m_debugMonitor = true;
    settings->Save();
    text = ReadGameFile("settings.txt");
    EXPECT_NE(text.find("debugmonitor=yes"), std::string::npos) << text;
    // The second graphics block adds to the first instead of resetting it, so the values saved
    // above must still be there. Its two keys are accepted without an error. The reference points
    // into the current settings and is good until the next Load.
    const CGraphicsSettings& loaded =
        Load(text + "graphics = { firstRun = yes userAnisotropy = 4 }\n").m_graphics;
    EXPECT_EQ(loaded.m_width, 1600);
    EXPECT_EQ(loaded.m_height, 900);
    EXPECT_TRUE(loaded.m_shadows);
    EXPECT_EQ(loaded.m_gamma, 62.5f);
    EXPECT_FALSE(loaded.m_vsync);
    EXPECT_TRUE(loaded.m_debugMonitor);
    EXPECT_TRUE(log.GetLines(LOG_MORVANE_ERROR).empty());

    // The loaded settings still have the debug monitor switched on, but with an adapter other than
    // the default the file gets "adapter" and no "debugmonitor".
    settings->m_graphics.m_adapter = 1;
    settings->Save();
    text = ReadGameFile("settings.txt");
    EXPECT_NE(text.find("adapter=1"), std::string::npos) << text;
    EXPECT_EQ(text.find("debugmonitor"), std::string::npos) << text;
}

TEST_F(SettingsTest, UnknownGraphicsKeysAreReportedButTheRestIsRead)
{
    Load("graphics = { bloom = yes refreshRate = 75 }\n");
    EXPECT_EQ(settings->m_graphics.m_refreshRate, 75);
    // Guards the front() call below, which needs at least one line.
    ASSERT_FALSE(log.GetLines(LOG_MORVANE_ERROR).empty());
    EXPECT_NE(log.GetLines(LOG_MORVANE_ERROR).front().find("Unexpected token: bloom"), std::string::npos);
}

TEST_F(SettingsTest, AutosaveIntervalsHaveTexts)
{
    const char* const texts[] = {"NEVER", "MONTHLY", "HALFYEAR", "YEARLY", "FIVE_YEAR"};
    // The position in the array is the interval, so each text is checked in both directions.
    for (int interval = 0; interval < 5; ++interval) {
        EXPECT_EQ(AutosaveIntervalToText(interval), texts[interval]);
        EXPECT_EQ(AutosaveTextToInterval(texts[interval]), interval);
    }
    // Numbers outside 0 to 4 give an empty text, and a text with the wrong case gives -1.
    EXPECT_EQ(AutosaveIntervalToText(5), "");
    EXPECT_EQ(AutosaveIntervalToText(-1), "");
    EXPECT_EQ(AutosaveTextToInterval("Monthly"), -1);
    // An interval out of range is ignored and the default stays.
    settings->SetAutosaveInterval(7);
    EXPECT_EQ(settings->GetAutosaveInterval(), 3);
}

} // namespace
