#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "morvanelib/log/logchanneltable.h"
#include "source/country/country.h"
#include "source/country/countrytag.h"
#include "source/economy/minister.h"
#include "source/game/gamestate.h"
#include "source/game/headlessgame.h"
#include "source/game/savegamefile.h"
#include "source/map/province.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/source/game/continuedgame.h"
#include "tests/source/game/loadedworld.h"
#include "tests/source/game/samplegame.h"
#include "tests/source/game/samplegamecopy.h"

namespace
{

// The error lines that hold the fragment.
std::vector<std::string> LinesWith(const CLogRecorder& log, const std::string& fragment)
{
    std::vector<std::string> found;
    for (const std::string& line : log.GetLines(LOG_ERROR)) {
        if (line.find(fragment) != std::string::npos)
            found.push_back(line);
    }
    return found;
}

class BadDataTest : public CSampleGameTest
{
protected:
    // The text with the value of the first "key=" that begins a word
    // replaced.
    static std::string WithValue(std::string text, const std::string& key, const std::string& value)
    {
        std::size_t start = text.find(key + "=");
        while (start != 0 && text.find_first_of(" \t\n", start - 1) != start - 1)
            start = text.find(key + "=", start + 1);
        start += key.size() + 1;
        const std::size_t end = text.find_first_of(" \t\r\n", start);
        return text.replace(start, end - start, value);
    }

    CHeadlessGame m_game;
};

// Each bad entry of the scenario gives one error line that names its file
// (and, for a value in it, the line), and the game starts without it.
TEST_F(BadDataTest, BadScenarioDataIsLoggedWithItsFileAndLeftOut)
{
    struct Case
    {
        const char* file;
        const char* added;
        const char* fragment;
        bool namesLine;
    };
    const Case cases[] = {
        {"history/provinces/99999 - Nowhere.txt", "owner = GER\n", "No province 99999 ", false},
        {"history/provinces/-5 - Neg.txt", "owner = GER\n", "No province -5 ", false},
        {"history/countries/HUN - Hungary.txt", "\ncapital = 99999\n", "capital 99999,", true},
        {"history/units/HUN.txt",
         "\ndivision = {\n\tname = \"Lost\"\n\tlocation = 352\n"
         "\tregiment = { type = infantry_brigade historical_model = 0 }\n}\n",
         "land unit Lost in sea province 352", true},
        {"history/units/HUN.txt",
         "\ndivision = {\n\tname = \"Swollen\"\n\tlocation = 230\n"
         "\tregiment = { type = infantry_brigade strength = 500 }\n}\n",
         "a strength above the maximum of sub-unit", true},
    };
    for (const Case& c : cases) {
        const std::string original = ReadGameFile(c.file);
        WriteGameFile(c.file, original + c.added);
        CLogRecorder log;
        m_game.StartNewGame();
        m_game.SetUp(77);
        const std::vector<std::string> lines = LinesWith(log, c.fragment);
        ASSERT_EQ(lines.size(), 1u) << c.file;
        EXPECT_NE(lines[0].find(c.file), std::string::npos) << lines[0];
        EXPECT_EQ(lines[0].find("near line ") != std::string::npos, c.namesLine) << lines[0];
        WriteGameFile(c.file, original);
    }
    EXPECT_TRUE(m_game.GetState().GetProvince(352)->GetUnits().IsEmpty());
}

// A save that holds what no game makes gives one line that names the save
// and the line, and is refused, or loaded with the value held to its
// range; no raw control byte reaches the log.
TEST_F(BadDataTest, ASaveHoldingWhatNoGameMakesIsReportedWithItsLine)
{
    m_game.StartNewGame();
    m_game.SetUp(77);
    WriteSaveGame(m_game.GetState(), "save games/good.brel");
    const std::string good = ReadGameFile("save games/good.brel");
    struct Case
    {
        const char* key;
        const char* value;
        const char* fragment;
        bool refused;
    };
    const Case cases[] = {
        {"date", "\"banana\"", "the date \"banana\", which is no date", true},
        {"date", "\"1936.13.1.0\"", "which is no date", true},
        {"date", "\"19\x01\x02\"", "the date \"19??\", which is no date", true},
        {"strength", "-5.000", "a negative strength of sub-unit", true},
        {"organisation", "-0.001", "a negative organisation of sub-unit", true},
        {"strength", "5000.000", "a strength above the maximum of sub-unit", false},
    };
    for (const Case& c : cases) {
        WriteGameFile("save games/bad.brel", WithValue(good, c.key, c.value));
        CLogRecorder log;
        EXPECT_EQ(m_game.GetState().LoadSaveFile("save games/bad.brel"), !c.refused) << c.value;
        const std::vector<std::string> lines = LinesWith(log, c.fragment);
        ASSERT_EQ(lines.size(), 1u) << c.value;
        EXPECT_NE(lines[0].find("save games/bad.brel near line "), std::string::npos) << lines[0];
        for (const std::string& line : log.GetLines(LOG_ERROR))
            EXPECT_EQ(std::count_if(line.begin(), line.end(), [](char byte) { return byte > 0 && byte < '\t'; }), 0)
                << line;
        if (!c.refused) {
            WriteSaveGame(m_game.GetState(), "save games/again.brel");
            EXPECT_EQ(ReadGameFile("save games/again.brel").find(std::string("=") + c.value), std::string::npos);
        }
    }
}

// A save whose fault lies behind every province, country and unit, which
// the load has read by then, is refused, and the running game, two months
// before it, stays as it was.
TEST_F(BadDataTest, ASaveFaultyInItsLastBlocksLeavesTheRunningGameAsItWas)
{
    m_game.StartNewGame();
    m_game.SetUp(77);
    WriteSaveGame(m_game.GetState(), "save games/start.brel");
    ASSERT_TRUE(m_game.RunUntil(CKovDate(1936, 3, 1)));
    WriteSaveGame(m_game.GetState(), "save games/good.brel");
    const std::string good = ReadGameFile("save games/good.brel");
    ASSERT_TRUE(m_game.GetState().LoadSaveFile("save games/start.brel"));
    WriteSaveGame(m_game.GetState(), "save games/running.brel");
    const std::string running = ReadGameFile("save games/running.brel");
    const auto replacedLast = [&good](const std::string& from, const std::string& to) {
        std::string text = good;
        const std::size_t at = text.rfind(from);
        return at == std::string::npos ? std::string() : text.replace(at, from.size(), to);
    };
    const std::size_t strength = good.rfind("strength=");
    struct Case
    {
        const char* name;
        std::string content;
        const char* fragment;
    };
    const Case cases[] = {
        {"the last sub-unit's strength negative",
         good.substr(0, strength) + "strength=-5.000" + good.substr(good.find_first_of("\r\n", strength)),
         "a negative strength of sub-unit"},
        {"the inflation statistics a single value", replacedLast("inflation_statistics={\r\n}", "inflation_statistics=5"),
         "a single value where a block belongs"},
        {"a country after the game state", good + "GER={ capital=1 }\r\n", "before the end of the file"},
        {"the events' firings no numbers", replacedLast("event={", "event={\r\n\tseed={ x }"), "Failed to load save file"},
    };
    for (const Case& c : cases) {
        ASSERT_FALSE(c.content.empty()) << c.name;
        WriteGameFile("save games/bad.brel", c.content);
        CLogRecorder log;
        EXPECT_FALSE(m_game.GetState().LoadSaveFile("save games/bad.brel")) << c.name;
        EXPECT_EQ(LinesWith(log, c.fragment).size(), 1u) << c.name;
        WriteSaveGame(m_game.GetState(), "save games/after.brel");
        EXPECT_TRUE(SameSaves(ReadGameFile("save games/after.brel"), running)) << c.name;
    }
    EXPECT_TRUE(m_game.GetState().LoadSaveFile("save games/good.brel"));
}

using BadWorldDataTest = CGameFolderTest;

// A country file cut short inside a block gives one line that names it and
// the line, and the country keeps the ministers the file held whole: cut
// inside a minister, or inside a second "ministers" block, a list of ids.
TEST_F(BadWorldDataTest, ACountryFileCutInsideABlockKeepsWhatCameBefore)
{
    CopySampleGame(".");
    const std::string file = "common/countries/England.txt";
    const std::string whole = ReadGameFile(file);
    const std::string cut = "\t\tname = \"Walter Hollis\"\n";
    ASSERT_NE(whole.find(cut), std::string::npos);
    for (const std::string& text : {whole.substr(0, whole.find(cut) + cut.size()), whole + "\nministers = {\n\t101 102\n"}) {
        WriteGameFile(file, text);
        CLogRecorder log;
        const CLoadedWorld world;
        const std::vector<std::string> lines = LinesWith(log, "The file ends inside a block");
        ASSERT_EQ(lines.size(), 1u) << log.GetLines(LOG_ERROR).size();
        EXPECT_NE(lines[0].find(file + " near line "), std::string::npos) << lines[0];
        const CCountry& england = *LookupCountryTag("ENG").GetCountry();
        for (const unsigned int id : {101u, 102u, 103u, 104u})
            EXPECT_TRUE(england.DefinesMinister(FindMinister(id))) << id;
    }
}

} // namespace
