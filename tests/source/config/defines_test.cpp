/*
 * Checks how the game's constants get from the Lua table "defines", or from the token text form,
 * into CDefines, and how they are renewed by a reload. Most tests build the table through Load,
 * which runs a Lua chunk and has the shared object read it, then look constants up by their index
 * in a group. The Lua state and the object from GetDefines() outlive a single test, so the fixture
 * clears both. The last test reads the sample game's own scripts into a separate object.
 */
#include "source/config/defines.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/lua/luainterface.h"
#include "morvanelib/lua/reload.h"
#include "morvanelib/tokens/textlexer.h"
#include "morvanelib/tokens/tokenreader.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/morvanelib/tokens/textsource.h"
#include "tests/source/game/gamefolder.h"
#include "tests/support/fixturepath.h"

namespace {

// Load puts these into each table it builds, because a text that is no Lua string makes
// LoadFromLua throw before a test could look at its numbers.
const char* const kTexts =
    "start_date = '1936.1.1', end_date = '1948.12.31', land_combat = 'land', naval_combat = 'naval',"
    " air_combat = 'air', bombing = 'bomb', base_militia = 'militia'";

class DefinesTest : public CGameFolderTest
{
protected:
    void TearDown() override
    {
        // The global table and the defines object are shared by the tests of the process; left in
        // place, their values would leak into the next one.
        Lua("defines = nil");
        DestroyDefines();
        CGameFolderTest::TearDown();
    }

    static void Lua(const std::string& text) { GetLuaState(0)->RunString(text.c_str()); }

    // Builds "defines" with the texts and the given groups, then reads it.
    static CDefines& Load(const std::string& groups)
    {
        // The Lua table is replaced as a whole, but the same CDefines object reads it again. A
        // group or key left out therefore shows what a load does with missing entries, not what
        // the previous table held.
        Lua(std::string("defines = { ") + kTexts + ", " + groups + " }");
        GetDefines()->LoadFromLua();
        return *GetDefines();
    }

    // Holds the lines of all loads in a test in the order they were logged, which is why tests
    // pick the first or last line or filter them.
    CLogRecorder log;
};

TEST_F(DefinesTest, NumbersAreRoundedHalfUpToThousandthsInSinglePrecision)
{
    struct Case
    {
        const char* value;
        // The expected thousandths, as from multiplying by 1000, adding 0.5 and rounding down:
        // -0.5 gives -499.5 and so -500, -0.0015 gives -1, 0.0005 gives 1. Values that are not Lua
        // numbers give 0, even the string '5', which Lua itself could convert.
        int raw;
    };
    // 100000.0015 shows the single precision: in double it would give 100000002.
    const Case cases[] = {
        {"0.1", 100},        {"0.0005", 1},          {"0.0004", 0},
        {"-0.5", -500},      {"-0.0015", -1},        {"16777.2165", 16777216},
        {"100000.0015", 100000000},                  {"3", 3000},
        {"'5'", 0},          {"true", 0},            {"nil", 0},
        {"{}", 0},
    };
    for (const Case& c : cases) {
        // The same value goes through two groups, as the first constant of each, to show that they
        // share the conversion.
        const CDefines& defines = Load(std::string("military = { MAX_MANPOWER = ") + c.value +
                                       " }, country = { CORE_LOSE = " + c.value + " }");
        EXPECT_EQ(defines.GetMilitary(0).GetRaw(), c.raw) << c.value;
        EXPECT_EQ(defines.GetCountry(0).GetRaw(), c.raw) << c.value;
    }
}

TEST_F(DefinesTest, KeysAreCaseSensitiveAndOnlyThoseOfTheListAreRead)
{
    const CDefines& defines =
        Load("military = { max_manpower = 0.1, HISTORICAL_MODEL_MAX = 2, [114] = 7, EXTRA = 9 },"
             " weather = { GFX_CLOUD_LIMIT = 0.25 }, goods_cost = { RARE_MATERIALS = 1.5 }");
    // The lower-case max_manpower does not match MAX_MANPOWER, so index 0 reads 0 as if nothing
    // were given. The numeric key and EXTRA are passed over without an error.
    EXPECT_EQ(defines.GetMilitary(0).GetRaw(), 0);
    EXPECT_EQ(defines.GetMilitary(1).GetRaw(), 2000);
    EXPECT_EQ(defines.GetWeather(53).GetRaw(), 250);
    EXPECT_EQ(defines.GetGoodsCost(6).GetRaw(), 1500);
    EXPECT_EQ(defines.GetStartDate().GetYear(), 1936);
    EXPECT_EQ(defines.GetEndDate().GetYear(), 1948);
    EXPECT_EQ(defines.GetLandCombat(), "land");
    EXPECT_EQ(defines.GetBaseMilitia(), "militia");
    // The count is one past the last valid index, and the getter checks its range.
    EXPECT_THROW(defines.GetMilitary(CDefines::kMilitaryCount), std::out_of_range);
}

// The land battles take them as moduli.
TEST_F(DefinesTest, LandDiceSizesBelowOneAreTakenAsOneWithALogLine)
{
    const CDefines& defines =
        Load("military = { LAND_COMBAT_ORG_DICE_SIZE = 0.5, LAND_COMBAT_STR_DICE_SIZE = 2,"
             " LAND_COMBAT_STR_ARMOR_ON_SOFT_DICE_SIZE = -3, LAND_COMBAT_ORG_ARMOR_ON_SOFT_DICE_SIZE = 1 }");
    EXPECT_EQ(defines.GetMilitary(69), CFixedPoint(1));
    EXPECT_EQ(defines.GetMilitary(70), CFixedPoint(2));
    EXPECT_EQ(defines.GetMilitary(71), CFixedPoint(1));
    EXPECT_EQ(defines.GetMilitary(72), CFixedPoint(1));
    std::vector<std::string> dice;
    // Only the military group is given, so the log also has lines about the missing tables; the
    // filter keeps those about dice. The sizes 2 and 1 must not appear, as 1 is still allowed.
    for (const std::string& line : log.GetLines(LOG_ERROR)) {
        if (line.find("DICE") != std::string::npos)
            dice.push_back(line);
    }
    EXPECT_EQ(dice, (std::vector<std::string>{
                        "defines.military.LAND_COMBAT_ORG_DICE_SIZE below 1 is taken as 1.\n",
                        "defines.military.LAND_COMBAT_STR_ARMOR_ON_SOFT_DICE_SIZE below 1 is taken as 1.\n"}));
}

TEST_F(DefinesTest, MapEntriesAreProvinceIdsCutTowardZero)
{
    struct Case
    {
        const char* value;
        int id;
    };
    // Map entries are whole ids, not thousandths: 1234.9 becomes 1234 and -7.5 becomes -7, where
    // rounding down would give -8. A string reads 0 even if it holds digits, and 1e12, too large
    // for an int, comes out as INT32_MIN.
    const Case cases[] = {{"1234.9", 1234}, {"-7.5", -7}, {"'1234'", 0}, {"1e12", INT32_MIN}};
    for (const Case& c : cases)
        EXPECT_EQ(Load(std::string("map = { SUEZ = ") + c.value + " }").GetMap(0), c.id) << c.value;
}

TEST_F(DefinesTest, ATextThatIsNoLuaStringThrowsAndLeavesTheRestAsItWas)
{
    Load("economy = { IC_TO_MONEY = 2 }");
    const int endDate = GetDefines()->GetEndDate().GetHourCount();
    // The number 1937 is not turned into a text. The end_date and IC_TO_MONEY beside it are valid,
    // so finding their old values afterwards shows that the failed load did not take them over.
    Lua("defines = { start_date = 1937, end_date = '1950.1.1', economy = { IC_TO_MONEY = 3 } }");
    try {
        GetDefines()->LoadFromLua();
        FAIL() << "no cast failure";
    } catch (const std::exception& failure) {
        EXPECT_STREQ(failure.what(), "unable to make cast");
    }
    EXPECT_EQ(GetDefines()->GetEndDate().GetHourCount(), endDate);
    EXPECT_EQ(GetDefines()->GetEconomy(3).GetRaw(), 2000);
}

TEST_F(DefinesTest, MissingTablesReadAsEmptyWithALogLine)
{
    // A value that is no table is logged and taken as an empty table; the load then throws because
    // the texts are missing from it.
    Lua("defines = 5");
    EXPECT_THROW(GetDefines()->LoadFromLua(), std::exception);
    // With the texts present, a group that is no table only costs a log line and reads as zeros.
    // The goods_cost line comes last among the groups that are missing here.
    const CDefines& defines = Load("military = 4");
    EXPECT_EQ(defines.GetMilitary(0).GetRaw(), 0);
    EXPECT_EQ(log.GetLines(LOG_ERROR).front(), "The defines have no table defines.\n");
    EXPECT_EQ(log.GetLines(LOG_ERROR).back(), "The defines have no table goods_cost.\n");
}

TEST_F(DefinesTest, AReloadRunsTheFileAgainAndStartsFromAnEmptyObject)
{
    WriteGameFile("common/defines.lua",
                  std::string("defines = { ") + kTexts + ", country = { CORE_GAIN = 2 } }");
    Load("country = { CORE_LOSE = 1, CORE_GAIN = 1 }");
    CDefinesReloader reloader;
    EXPECT_TRUE(reloader.Reload());
    // CORE_LOSE was 1 before the reload and is not in the file, so it must fall to 0 instead of
    // surviving; CORE_GAIN comes from the file.
    EXPECT_EQ(GetDefines()->GetCountry(0).GetRaw(), 0);
    EXPECT_EQ(GetDefines()->GetCountry(1).GetRaw(), 2000);

    WriteGameFile("common/defines.lua", "defines = { start_date = false }");
    // The reloader turns the exception of a failed load into a false result and a log line
    // carrying its message.
    EXPECT_FALSE(reloader.Reload());
    EXPECT_EQ(log.GetLines(LOG_ERROR).back(), "Reloading the defines failed: unable to make cast\n");
}

TEST_F(DefinesTest, ReloadingTheDefinesFileRenewsTheDefines)
{
    WriteGameFile("common/defines.lua",
                  std::string("defines = { ") + kTexts + ", country = { CORE_GAIN = 2 } }");
    Load("country = { CORE_LOSE = 1, CORE_GAIN = 1 }");
    ASSERT_EQ(GetDefines()->GetCountry(1).GetRaw(), 1000);
    // Not called directly: while it exists, ReloadFile finds it by the path of the file.
    CDefinesReloader reloader;

    EXPECT_TRUE(ReloadFile("common/defines.lua"));

    EXPECT_EQ(GetDefines()->GetCountry(1).GetRaw(), 2000);
}

TEST_F(DefinesTest, TheTextFormReplacesTheLeadingElementsOfTheListedGroups)
{
    Load("economy = { LEADERSHIP_TO_DIPLOMACY = 1, IC_TO_MONEY = 3, MAX_DAILY_TRADE = 4 },"
         " map = { SUEZ_BLOCKER = 8, PANAMA = 9 }");
    // The text form gives values by position, without keys. Value i is i.25, so index 6, the
    // seventh, must read 7.25.
    std::string goods = "goods_cost = {";
    for (int i = 1; i <= 20; ++i)
        goods += " " + std::to_string(i) + ".25";
    CTokenReader reader(new CTextLexer(MakeTextSource("start_date = \"1940.5.10\"\n"
                                                      "economy = { 1.5 2 }\n"
                                                      "map = { 12 }\n" + goods + " }\n")),
                        "UNNAMED_SESSION");
    CDefines& defines = *GetDefines();
    defines.Read(reader);

    EXPECT_TRUE(reader.IsOk());
    EXPECT_EQ(defines.GetStartDate().GetYear(), 1940);
    EXPECT_EQ(defines.GetEconomy(0).GetRaw(), 1500);
    EXPECT_EQ(defines.GetEconomy(1).GetRaw(), 2000);
    // Index 3 is IC_TO_MONEY, beyond the two listed values, so it keeps the 3 from the Lua table;
    // the map ids after the first stay in the same way.
    EXPECT_EQ(defines.GetEconomy(3).GetRaw(), 3000);
    EXPECT_EQ(defines.GetEconomy(15).GetRaw(), 4000);
    EXPECT_EQ(defines.GetMap(0), 12);
    EXPECT_EQ(defines.GetMap(1), 8);
    EXPECT_EQ(defines.GetMap(2), 9);
    EXPECT_EQ(defines.GetGoodsCost(0).GetRaw(), 1250);
    EXPECT_EQ(defines.GetGoodsCost(6).GetRaw(), 7250);
}

// Every constant of the sample game is given, so none reads 0 but the map's
// province ids.
TEST(SampleDefinesTest, TheSampleGameGivesEveryConstant)
{
    // The script path is relative to the current directory, which belongs to the whole process, so
    // the old one is kept to go back to.
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(FixturePath("/../../game"));
    GetLuaState(0)->RunFile("script/autoexec.lua", CString());
    CDefines defines;
    defines.LoadFromLua();
    std::filesystem::current_path(previous);
    // Clears the table that the scripts left in the shared Lua state, so that later tests do not
    // find it.
    GetLuaState(0)->RunString("defines = nil");

    EXPECT_EQ(defines.GetStartDate().GetYear(), 1936);
    EXPECT_FALSE(defines.GetBaseMilitia().IsEmpty());
    struct Group
    {
        const char* name;
        int count;
        // A pointer to the group's getter lets one loop walk groups of different sizes.
        CFixedPoint (CDefines::*get)(int) const;
    };
    const Group groups[] = {
        {"country", CDefines::kCountryCount, &CDefines::GetCountry},
        {"economy", CDefines::kEconomyCount, &CDefines::GetEconomy},
        {"military", CDefines::kMilitaryCount, &CDefines::GetMilitary},
        {"diplomacy", CDefines::kDiplomacyCount, &CDefines::GetDiplomacy},
        {"alignment", CDefines::kAlignmentCount, &CDefines::GetAlignment},
        {"weather", CDefines::kWeatherCount, &CDefines::GetWeather},
        {"goods_cost", CDefines::kGoodsCostCount, &CDefines::GetGoodsCost},
    };
    for (const Group& group : groups) {
        for (int index = 0; index < group.count; ++index)
            EXPECT_NE((defines.*group.get)(index).GetRaw(), 0) << group.name << " " << index;
    }
}

} // namespace
