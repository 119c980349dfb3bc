/*
 * Checks what starting a new game takes from the map, the country database, the colour file and
 * the optional settings file, and what it clears from the game before. The colour tests mostly
 * call the colour loading directly on a new map, the others go through InitNewGame. The map has to
 * be created first in either case, as both work on its regions and continents. Colours are told
 * apart by their red component alone, so a list of small numbers shows which group took which
 * colour.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "morvanelib/core/array.h"
#include "morvanelib/core/exception.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/tokens/id.h"
#include "source/config/settings.h"
#include "source/country/countrydatabase.h"
#include "source/game/gamestate.h"
#include "source/map/region.h"
#include "source/map/regioncolors.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/source/map/mapfixture.h"

namespace
{

// The test world's map: regions northland, southland, isles and waters, all
// with provinces, and continents north, south and lake.
class NewGameTest : public CMapTest
{
protected:
    void SetUp() override
    {
        CMapTest::SetUp();
        InitIDSystem(0, 1);
        WriteGameFile("common/countries.txt", "GER = { color = { 90 90 90 } }\nFRA = { color = { 20 40 200 } }\n");
        GetCountryDataBase().Load(OpenDataFile("common/countries.txt"));
        // Seven colours are just enough for the four regions and three continents.
        WriteGameFile("interface/colors.txt", Colours(7));
    }

    void TearDown() override
    {
        // The state hands out the database's own countries, so it is destroyed before the database
        // is shut down.
        CCurrentGameState::DestroyInstance();
        ShutdownCountryDataBase();
        DestroySettings();
        ShutdownIDSystem();
        CMapTest::TearDown();
    }

    // Colour k of n has the red component 10 k.
    static std::string Colours(int count)
    {
        // With 10 k as the red component, k may go up to 25 before it passes 255.
        std::string text;
        for (int k = 1; k <= count; ++k)
            text += "color = { " + std::to_string(10 * k) + " 0 0 }\n";
        return text;
    }

    // Which colour of the file each region and then each continent took,
    // 0 for those that kept the white they start with.
    static std::vector<int> ColoursTaken(const CMap& map)
    {
        // The regions come first, so with the default map entries 0 to 3 are regions and 4 to 6
        // continents.
        std::vector<int> taken;
        // GetRed gives a fraction of 255: a red of 30 reads as about 0.118, and times 25.5 that is
        // 3 again. Rounding takes up the float error.
        const auto number = [](const CProvinceGroup& group) {
            return group.GetColor().IsWhite() ? 0 : static_cast<int>(std::lround(group.GetColor().GetRed() * 25.5f));
        };
        for (const auto& region : map.GetRegions())
            taken.push_back(number(*region));
        for (const auto& continent : map.GetContinents())
            taken.push_back(number(*continent));
        return taken;
    }

    // gtest builds a new fixture object for each test, so the reference is bound again after the
    // last TearDown destroyed the instance.
    CCurrentGameState& m_state = GetCurrentGameState();
};

TEST_F(NewGameTest, ANewGameTakesTheMapTheCountriesAndAnEmptyWorld)
{
    // Each value set here differs from what a new game must leave, so the checks below fail if
    // InitNewGame forgets to reset one.
    m_state.SetHasInterface(true);
    m_state.SetInPlay(true);
    m_state.SetTutorialChapter(3);
    m_state.GetNationSizeStatistics().TakeYearlySample("GER", 4, 1937);
    const CMap& map = *CreateMap(nullptr);

    m_state.InitNewGame();

    ASSERT_EQ(m_state.GetNumProvinces(), map.GetNumProvinces());
    for (int id = 0; id < map.GetNumProvinces(); ++id)
        EXPECT_EQ(m_state.GetProvince(id), map.GetProvince(id)) << id;
    // The file lists two countries, yet the count is three: the database holds an entry of its own
    // at index 0, which puts FRA, the second one listed, at index 2.
    ASSERT_EQ(m_state.GetNumCountries(), 3);
    for (int index = 0; index < 3; ++index) {
        EXPECT_EQ(m_state.GetCountryByIndex(index), GetCountryDataBase().GetCountry(index));
        EXPECT_EQ(m_state.GetController(index), CGameState::kAIController);
    }
    // Every province knows of every country.
    const CCountryTag france = GetCountryDataBase().GetTagOfIndex(2);
    // The last index is used, so a province prepared for fewer countries than there are would be
    // noticed.
    m_state.GetProvince(5)->SetIntelLevel(france, 6);
    EXPECT_EQ(m_state.GetProvince(5)->GetIntelLevel(france), 6);
    EXPECT_FALSE(m_state.IsLoadedFromSave());
    EXPECT_FALSE(m_state.HasInterface());
    EXPECT_FALSE(m_state.IsInPlay());
    EXPECT_EQ(m_state.GetTutorialChapter(), 0);
    EXPECT_TRUE(m_state.GetNationSizeStatistics().GetItems().IsEmpty());
    EXPECT_EQ(ColoursTaken(map), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
}

TEST_F(NewGameTest, ColoursGoToRegionsWithProvincesThenToContinents)
{
    // The empty region stands second, so this map has five regions and the list of taken colours
    // eight entries instead of seven.
    const std::string withEmptyRegion =
        "northland = { 1 2 3 4 5 6 }\nempty = { }\nsouthland = { 8 9 10 }\nisles = { 7 }\nwaters = { 11 12 }\n";
    struct Case
    {
        const char* name;
        std::string regions;
        std::string colours;
        std::vector<int> taken;
    };
    // In the third case "color = 5" does not use up a turn: the red of 20 after it still goes to
    // the second region. In the last case the empty region stays white and southland takes colour
    // 2 in its stead.
    const Case cases[] = {
        {"fewer colours than regions", "", Colours(2), {1, 2, 0, 0, 0, 0, 0}},
        {"the colours after the regions go to the continents", "", Colours(6), {1, 2, 3, 4, 5, 6, 0}},
        {"other keys and a colour that is no block are passed over", "",
         "size = 4\ncolor = { 10 0 0 }\nborder = { 1 2 }\ncolor = 5\ncolor = { 20 0 0 }\n", {1, 2, 0, 0, 0, 0, 0}},
        {"a region without provinces takes none", withEmptyRegion, Colours(8), {1, 0, 2, 3, 4, 5, 6, 7}},
    };
    for (const Case& c : cases) {
        // An empty string leaves the region file as it is. The case with its own region file comes
        // last, because nothing puts the default file back.
        if (!c.regions.empty())
            WriteGameFile("map/region.txt", c.regions);
        WriteGameFile("interface/colors.txt", c.colours);
        CMap& map = *CreateMap(nullptr);
        CLogRecorder log;
        LoadRegionColors(map);
        EXPECT_EQ(ColoursTaken(map), c.taken) << c.name;
        // The next case needs a map read anew, with its groups white again and the region file of
        // that case.
        DestroyMap();
    }
}

TEST_F(NewGameTest, TheColoursAfterTheContinentsAreTheOwnerAreasList)
{
    // Six colours leave even the last continent without one, so the list is empty. Of nine, seven
    // go to the groups and the 8th and 9th remain.
    for (const auto& [colours, areas] : {std::pair{6, std::vector<int>{}}, std::pair{9, std::vector<int>{8, 9}}}) {
        WriteGameFile("interface/colors.txt", Colours(colours));
        CMap& map = *CreateMap(nullptr);
        LoadRegionColors(map);
        std::vector<int> taken;
        for (const CColor& colour : map.GetAreaColors())
            taken.push_back(static_cast<int>(std::lround(colour.GetRed() * 25.5f)));
        EXPECT_EQ(taken, areas) << colours;
        DestroyMap();
    }
}

TEST_F(NewGameTest, AMalformedColourIsReportedWithItsFile)
{
    // The second block breaks off at x, where a number is expected; the blocks before and after it
    // are well formed.
    WriteGameFile("interface/colors.txt", "color = { 10 0 0 }\ncolor = { 20 x 0 }\ncolor = { 30 0 0 }\n");
    CMap& map = *CreateMap(nullptr);
    CLogRecorder log;
    LoadRegionColors(map);
    const std::vector<std::string> errors = log.GetLines(LOG_MORVANE_ERROR);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("colors.txt"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("line: 2"), std::string::npos) << errors[0];
    // Entry 2 is isles, the third region. It has the third colour, so the malformed block still
    // used up southland's turn, unlike a colour that is no block at all.
    EXPECT_EQ(ColoursTaken(map)[2], 3) << "the reading goes on";
}

TEST_F(NewGameTest, AMissingColourFileIsAFileFailure)
{
    // The map is created without the colour file; it is InitNewGame that reads it and lets the
    // exception through.
    std::filesystem::remove("interface/colors.txt");
    CreateMap(nullptr);
    EXPECT_THROW(m_state.InitNewGame(), CFileException);
}

TEST_F(NewGameTest, TheGamePlaySettingsComeFromTheModOrTheBaseFolder)
{
    const std::string hardest = "gameplaysettings = { setgameplayoptions = { 4 } }\n";
    const std::string easiest = "gameplaysettings = { setgameplayoptions = { 0 } }\n";
    struct Case
    {
        const char* name;
        const char* mod;
        std::string base;
        std::string modFile;
        int difficulty;
    };
    // The third case shows that there is no falling back: with a mod named, the base file's 4 is
    // ignored and the difficulty stays 1. An empty string for a file means that it is not written.
    const Case cases[] = {
        {"the base file", "", hardest, "", 4},
        {"no file keeps the difficulty", "", "", "", 1},
        {"a mod without its own file uses none", "flags", hardest, "", 1},
        {"a mod's own file", "flags", hardest, easiest, 0},
        {"an empty list keeps the difficulty", "", "gameplaysettings = { setgameplayoptions = { } }\n", "", 1},
        {"a difficulty out of range is passed over", "", "gameplaysettings = { setgameplayoptions = { 7 } }\n", "",
         1},
    };
    // One map serves all the cases, as InitNewGame can run repeatedly on the same one.
    CreateMap(nullptr);
    for (const Case& c : cases) {
        // Files left by the previous case would otherwise be read in this one.
        std::filesystem::remove("gameplaysettings.txt");
        std::filesystem::remove_all("mod");
        if (!c.base.empty())
            WriteGameFile("gameplaysettings.txt", c.base);
        if (!c.modFile.empty())
            WriteGameFile(std::string("mod/") + c.mod + "/gameplaysettings.txt", c.modFile);
        GetSettings()->m_modName = c.mod;
        // None of the files gives 1, so a 1 afterwards means that no difficulty was taken over.
        m_state.GetGamePlaySettings().SetDifficulty(1);
        m_state.InitNewGame();
        EXPECT_EQ(m_state.GetGamePlaySettings().GetDifficulty(), c.difficulty) << c.name;
    }
}

// The host's leave for cheats belongs to its game: the next starts without
// it unless its settings file gives it again; the difficulty stays.
TEST_F(NewGameTest, CheatsAllowedInOneGameAreNotAllowedInTheNext)
{
    // The second value in the list is the leave for cheats. A list holding only the difficulty
    // must therefore withhold it just as a missing file does.
    const struct
    {
        const char* name;
        const char* file;
        bool cheats;
    } cases[] = {
        {"no file", "", false},
        {"a file giving only the difficulty", "gameplaysettings = { setgameplayoptions = { 3 } }\n", false},
        {"a file allowing them", "gameplaysettings = { setgameplayoptions = { 3 1 } }\n", true},
    };
    CreateMap(nullptr);
    for (const auto& c : cases) {
        std::filesystem::remove("gameplaysettings.txt");
        if (*c.file != '\0')
            WriteGameFile("gameplaysettings.txt", c.file);
        // Stands for the previous game: difficulty 3 with cheats allowed, so both the clearing of
        // the one and the keeping of the other can be seen.
        CArray<int> options;
        options.Add(3);
        options.Add(1);
        m_state.GetGamePlaySettings().SetOptions(options);
        m_state.InitNewGame();
        EXPECT_EQ(m_state.GetGamePlaySettings().AreCheatsAllowed(), c.cheats) << c.name;
        EXPECT_EQ(m_state.GetGamePlaySettings().GetDifficulty(), 3) << c.name;
    }
}

TEST_F(NewGameTest, TheSettingsFileMayHoldAnyKeyOfASave)
{
    // The keys are a mixture on purpose: a date, a flag and two id counters, of which only the
    // negative one is to be refused.
    WriteGameFile("gameplaysettings.txt", "date = \"1939.9.1\"\nflags = { blitz = yes }\nunit = -4\nrebel = 12\n");
    CreateMap(nullptr);
    // Started after the map is created, so that the single error expected below can only come from
    // the new game.
    CLogRecorder log;
    m_state.InitNewGame();
    EXPECT_EQ(m_state.GetDate(), CKovDate(1939, 9, 1));
    EXPECT_TRUE(m_state.GetFlags().HasFlag(CString("blitz")));
    // The counter holds the next id to give out, so the first rebel id is 12 itself and not 13.
    EXPECT_EQ(GetNextId(kRebelIds), 12);
    const std::vector<std::string> errors = log.GetLines(LOG_ERROR);
    // The refused unit counter is reported once, and the rebel line after it is still read.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("an id counter below 1"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("gameplaysettings.txt"), std::string::npos) << errors[0];
}

} // namespace
