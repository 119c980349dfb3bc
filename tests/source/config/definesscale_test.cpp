/*
 * Loads the sample defines.lua into the Lua state that GetLuaState(0) returns and checks its
 * numbers against a table of allowed ranges. LoadSample copies the file into the working
 * directory, runs it and then runs an optional edit; OutOfRange walks kRanges, reads each value
 * through ReadDefine and returns the names that fail. One test expects no names from the unedited
 * sample, the other breaks values and expects exactly the broken names. The Lua global defines is
 * the state they share, so LoadSample has to come before OutOfRange, and TearDown clears it
 * afterwards.
 */
#include <gtest/gtest.h>

#include <lua.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "morvanelib/lua/luainterface.h"
#include "tests/source/game/gamefolder.h"
#include "tests/support/fixturepath.h"

namespace {

// The range each define must lie in for the game to read it on its own
// scale: whole percentages where a draw modulo 100 is compared with it,
// fractions of 1 where a share or a ratio is, whole counts where it is a
// modulus or a number of things, and the sign under which the game adds or
// subtracts it.
struct DefineRange
{
    const char* group;
    const char* key;
    // Both bounds belong to the range: OutOfRange rejects a value only below least or above most,
    // so 0 and 1 both pass in a row of 0 to 1.
    double least;
    double most;
};

// Serves as an open end of a range, negated for an open lower end. It is still a finite bound, so
// a value above 1e9 would be reported.
constexpr double kAny = 1e9;

// OutOfRange reports names in the order of these rows, and the tests compare that order. Only the
// range is checked, not wholeness: 50.5 passes in a row of 1 to 100. A define without a row here
// isn't looked at.
const DefineRange kRanges[] = {
    // Whole percentages.
    {"military", "BASE_CHANCE_TO_AVOID_HIT", 1, 100},
    {"military", "CHANCE_TO_AVOID_HIT_AT_NO_DEF", 1, 100},
    {"military", "COMBAT_PUSHBACK_CHANCE_FOR_DAMAGE", 1, 100},
    {"military", "AIR_COMBAT_CRITICAL_HIT_DAMAGE_CHANCE", 1, 100},
    {"military", "NAVAL_COMBAT_CRITICAL_HIT_DAMAGE_CHANCE", 1, 100},
    {"weather", "MINHUMIDITY", 0, 100},
    {"weather", "MAXHUMIDITY", 1, 100},
    // Fractions.
    {"country", "ELECTION_RANDOMNESS", 0.01, 1},
    {"country", "SPY_DETECTION_CHANCE", 0, 1},
    {"country", "SPY_CONNECTION_DETECTION_CHANCE", 0, 1},
    {"country", "SPY_BASE_CONNECTION_DETECTION_CHANCE", 0, 1},
    {"country", "SPY_UNIT_DETECTION_CHANCE", 0, 1},
    {"country", "SPY_INTEL_MISSION_BONUS", 0, 0.999},
    {"military", "COMBAT_PUSHBACK_DAMAGE", 0, 1},
    {"military", "AGGRESSIVE_ORGANISATION_LIMIT", 0, 1},
    {"military", "DEFENSIVE_ORGANISATION_LIMIT", 0, 1},
    {"military", "PASSIVE_ORGANISATION_LIMIT", 0, 1},
    {"military", "AGGRESSIVE_STRENGTH_LIMIT", 0, 1},
    {"military", "DEFENSIVE_STRENGTH_LIMIT", 0, 1},
    {"military", "PASSIVE_STRENGTH_LIMIT", 0, 1},
    {"weather", "ALLOWEDTOFLYTHRESHOLD", 0, 1},
    {"weather", "MUDDYNESSMOVEMENTMODIFIER", -1, 0},
    // Whole numbers of at least one.
    {"military", "HISTORICAL_MODEL_MAX", 1, kAny},
    {"military", "SUPPLYPOOL_DAYS", 1, kAny},
    {"military", "BRIGADES_IN_DIVISION", 1, kAny},
    {"military", "UNIT_ATTACK_DELAY_MODIFY", 1, kAny},
    {"military", "LAND_COMBAT_ORG_DICE_SIZE", 1, kAny},
    {"military", "LAND_COMBAT_STR_DICE_SIZE", 1, kAny},
    {"military", "AIR_COMBAT_ORG_DICE_SIZE", 1, kAny},
    {"military", "AIR_COMBAT_STR_DICE_SIZE", 1, kAny},
    {"military", "NAVAL_COMBAT_ORG_DICE_SIZE", 1, kAny},
    {"military", "NAVAL_COMBAT_STR_DICE_SIZE", 1, kAny},
    {"military", "AIR_RANK_1", 1, kAny},
    {"military", "AIR_RANK_2", 1, kAny},
    {"military", "AIR_RANK_3", 1, kAny},
    {"military", "AIR_RANK_4", 1, kAny},
    {"military", "NAVAL_RANK_1", 1, kAny},
    {"military", "NAVAL_RANK_2", 1, kAny},
    {"military", "NAVAL_RANK_3", 1, kAny},
    {"military", "NAVAL_RANK_4", 1, kAny},
    {"weather", "MAXFROMEACHPRESSURE", 1, kAny},
    {"weather", "LOWPRESSUREOFFSET", 1, kAny},
    // Only a negative decay acts.
    {"country", "BASE_TECH_DECAY", -1, 0},
    // Penalties that battles subtract.
    {"military", "RIVER_CROSSING_PENALTY", 0, kAny},
    {"military", "MULTIPLE_COMBATS_PENALTY", 0, kAny},
    {"military", "ENVELOPMENT_PENALTY", 0, kAny},
    {"military", "ENCIRCLED_PENALTY", 0, kAny},
    {"military", "COMBAT_SUPPLY_LACK_IMPACT", 0, kAny},
    {"military", "COMBAT_DISSENT_IMPACT", 0, kAny},
    // Penalties that battles add.
    {"military", "BASE_NIGHT_PENALTY", -kAny, 0},
    {"military", "BASE_FORT_PENALTY", -kAny, 0},
    {"military", "BASE_STACKING_PENALTY", -1, 0},
    // Weather penalties that combat, bombing and spotting subtract.
    {"weather", "LANDRAINIMPACTMODIFIER", 0, kAny},
    {"weather", "LANDRAINIMPACTCAP", 0, kAny},
    {"weather", "LANDLOWTEMPERATUREIMPACT", 0, kAny},
    {"weather", "LANDHIGHTEMPERATUREIMPACT", 0, kAny},
    {"weather", "AIRLOWTEMPERATUREIMPACT", 0, kAny},
    {"weather", "AIRHIGHTEMPERATUREIMPACT", 0, kAny},
    {"weather", "AIRWINDSPEEDMODIFIER", 0, kAny},
    {"weather", "AIRCLOUDMODIFIER", 0, kAny},
    {"weather", "AIRRAINMODIFIER", 0, kAny},
    {"weather", "BOMBLOWTEMPERATUREIMPACT", 0, kAny},
    {"weather", "BOMBHIGHTEMPERATUREIMPACT", 0, kAny},
    {"weather", "BOMBWINDSPEEDMODIFIER", 0, kAny},
    {"weather", "BOMBCLOUDMODIFIER", 0, kAny},
    {"weather", "BOMBRAINMODIFIER", 0, kAny},
    {"weather", "NAVALWINDSPEEDMODIFIER", 0, kAny},
    {"weather", "NAVALRAINMODIFIER", 0, kAny},
    {"weather", "SPOTTINGCLOUDMODIFIER", 0, kAny},
    {"weather", "SPOTTINGRAINMODIFIER", 0, kAny},
    // Relation losses that diplomacy subtracts, and changes it adds as written.
    {"diplomacy", "WARDEC_WAR_DIPLOMACY_HIT", 0, kAny},
    {"diplomacy", "ALLIANCE_REJECT_RELATION_CHANGE", 0, kAny},
    {"diplomacy", "LEAVE_NAP_RELATION_CHANGE", 0, kAny},
    {"diplomacy", "REVOKE_GUARANTEE_RELATION_CHANGE", 0, kAny},
    {"diplomacy", "TRADE_CANCEL_RELATION_COST", 0, kAny},
    {"diplomacy", "ALLIANCE_RELATION_CHANGE", 0, kAny},
    {"diplomacy", "NAP_RELATION_CHANGE", 0, kAny},
    {"diplomacy", "MILACC_ACCEPT_RELATION_CHANGE", 0, kAny},
    {"diplomacy", "TRADE_RELATION_CHANGES", 0, kAny},
    {"diplomacy", "NAP_REJECT_RELATION_CHANGE", -kAny, 0},
    {"diplomacy", "MILACC_DECLINE_RELATION_CHANGE", -kAny, 0},
    {"diplomacy", "EMBARGO_RELATION_CHANGE", -kAny, 0},
    // Costs.
    {"diplomacy", "WARDEC_INFLUENCE_COST", 0, kAny},
    {"diplomacy", "JOIN_ALLIANCE_INFLUENCE_COST", 0, kAny},
    {"diplomacy", "LEAVE_ALLIANCE_INFLUENCE_COST", 0, kAny},
    {"diplomacy", "GUARANTEE_INFLUENCE_COST", 0, kAny},
    {"diplomacy", "REVOKE_GUARANTEE_INFLUENCE_COST", 0, kAny},
    {"diplomacy", "CALLALLY_INFLUENCE_COST", 0, kAny},
    {"diplomacy", "NAP_JOIN_INFLUENCE_COST", 0, kAny},
    {"diplomacy", "LEAVE_NAP_INFLUENCE_COST", 0, kAny},
    {"diplomacy", "EMBARGO_INFLUENCE_COST", 0, kAny},
    {"diplomacy", "MILACCESS_INFLUENCE_COST", 0, kAny},
    {"diplomacy", "INFLUENCE_INFLUENCE_COST", 0, kAny},
    {"diplomacy", "ALIGN_INFLUENCE_COST", 0, kAny},
    {"diplomacy", "JOIN_FACTION_INFLUENCE_COST", 0, kAny},
    {"diplomacy", "INVITE_FACTION_INFLUENCE_COST", 0, kAny},
    {"diplomacy", "TRADE_INFLUENCE_COST", 0, kAny},
    {"diplomacy", "TRADE_CANCEL_INFLUENCE_COST", 0, kAny},
    {"diplomacy", "EXPEDITION_INFLUENCE_COST", 0, kAny},
    {"diplomacy", "LICENCE_INFLUENCE_COST", 0, kAny},
    {"diplomacy", "ALLOW_DEBT_INFLUENCE_COST", 0, kAny},
    {"diplomacy", "REVOKE_DEBT_INFLUENCE_COST", 0, kAny},
    {"economy", "CONVOY_BUILD_COST", 0.01, kAny},
    {"economy", "ESCORT_BUILD_COST", 0.01, kAny},
};

// The number under defines[group][key]; nothing when a step is missing or
// not a table, so that a missing group is reported rather than raised.
std::optional<double> ReadDefine(lua_State* state, const char* group, const char* key)
{
    std::optional<double> value;
    // Every push below is matched by a pop, whichever branch is taken, so the stack ends at the
    // height it had on entry. OutOfRange calls this once per row on the same state, and leftover
    // values would pile up there.
    lua_getglobal(state, "defines");
    // lua_getfield on nil raises a Lua error, and this function makes no protected call that could
    // catch one, hence a type test before each step down.
    if (lua_istable(state, -1)) {
        lua_getfield(state, -1, group);
        if (lua_istable(state, -1)) {
            lua_getfield(state, -1, key);
            // Comparing the type is stricter than lua_isnumber, which also accepts strings that
            // convert to numbers. A define written as a quoted "5" therefore counts as missing.
            if (lua_type(state, -1) == LUA_TNUMBER)
                value = lua_tonumber(state, -1);
            lua_pop(state, 1);
        }
        lua_pop(state, 1);
    }
    // Pops defines itself, or the nil pushed in its place when the global isn't set.
    lua_pop(state, 1);
    return value;
}

// The helpers are static because they keep nothing in the fixture: they work on the Lua state and
// on the working directory.
class DefinesScaleTest : public CGameFolderTest
{
protected:
    void TearDown() override
    {
        // Setting the global to nil keeps a test's edited values from staying behind in the Lua
        // state.
        GetLuaState(0)->RunString("defines = nil");
        CGameFolderTest::TearDown();
    }

    // Runs the sample defines, then the given Lua text.
    static void LoadSample(const std::string& edit = "")
    {
        // Climbs two levels from the fixtures directory to game/common, so the file checked is the
        // sample game's own and not a copy kept among the fixtures.
        const std::filesystem::path sample =
            std::filesystem::path(FixturesDir()) / ".." / ".." / "game" / "common" / "defines.lua";
        std::filesystem::create_directories("common");
        // LoadSample runs several times within one test, and without overwrite_existing the second
        // copy would fail on the file left by the first. create_directories has no such trouble
        // with a folder that already exists.
        std::filesystem::copy_file(sample, "common/defines.lua",
                                   std::filesystem::copy_options::overwrite_existing);
        // ASSERT_EQ returns from the enclosing function when it fails, so LoadSample has to return
        // void, and the edit isn't run after a file that failed to load.
        ASSERT_EQ(GetLuaState(0)->RunFile("common/defines.lua", CString()), LUA_STATUS_OK);
        // The edit runs last so that it overrides what the file has just set. The default empty
        // text is an empty chunk and changes nothing.
        GetLuaState(0)->RunString(edit.c_str());
    }

    // The defines of the table that are missing or out of their range, as
    // "group.KEY".
    static std::vector<std::string> OutOfRange()
    {
        lua_State* state = GetLuaState(0)->m_state;
        std::vector<std::string> found;
        for (const DefineRange& range : kRanges) {
            const std::optional<double> value = ReadDefine(state, range.group, range.key);
            // The missing case is tested first, so the value is read only when there is one.
            // BASE_CHANCE_TO_AVOID_HIT at 0.9 is below its least of 1 and is reported; at 1 or 100
            // it passes.
            if (!value || *value < range.least || *value > range.most)
                found.push_back(std::string(range.group) + "." + range.key);
        }
        return found;
    }
};

TEST_F(DefinesScaleTest, EverySampleDefineLiesOnTheScaleTheGameReadsItOn)
{
    LoadSample();
    // Comparing the whole list with an empty one, rather than checking its size, makes a failure
    // print the name of each offending define.
    EXPECT_EQ(OutOfRange(), std::vector<std::string>());
}

TEST_F(DefinesScaleTest, AValueOnTheWrongScaleOrWithTheWrongSignIsFound)
{
    struct Case
    {
        const char* edit;
        const char* found;
    };
    // The edits leave a range in different ways: 0.9, 0.25 and 0.4 fall below a least of 1, -0.5
    // and -10 below a least of 0, 30 lies above a most of 1, and nil removes the number
    // altogether. Each touches one define, so exactly one name must come back.
    const Case cases[] = {
        {"defines.military.BASE_CHANCE_TO_AVOID_HIT = 0.9", "military.BASE_CHANCE_TO_AVOID_HIT"},
        {"defines.military.COMBAT_PUSHBACK_CHANCE_FOR_DAMAGE = 0.25",
         "military.COMBAT_PUSHBACK_CHANCE_FOR_DAMAGE"},
        {"defines.weather.LANDRAINIMPACTCAP = -0.5", "weather.LANDRAINIMPACTCAP"},
        {"defines.weather.MAXHUMIDITY = 0.9", "weather.MAXHUMIDITY"},
        {"defines.diplomacy.ALLIANCE_REJECT_RELATION_CHANGE = -10",
         "diplomacy.ALLIANCE_REJECT_RELATION_CHANGE"},
        {"defines.military.NAVAL_RANK_2 = 0.4", "military.NAVAL_RANK_2"},
        {"defines.country.SPY_DETECTION_CHANCE = 30", "country.SPY_DETECTION_CHANCE"},
        {"defines.military.SUPPLYPOOL_DAYS = nil", "military.SUPPLYPOOL_DAYS"},
    };
    for (const Case& c : cases) {
        // The sample is loaded afresh for each case. If the edits added up, the second case would
        // report two names instead of one.
        LoadSample(c.edit);
        EXPECT_EQ(OutOfRange(), std::vector<std::string>{c.found}) << c.edit;
    }
    LoadSample("defines.economy = nil");
    // With the group gone ReadDefine stops at its second type test, so both economy rows are
    // reported. The parentheses around the vector keep the preprocessor from taking the comma
    // inside the braces as the start of another macro argument; the lists of one name above need
    // none.
    EXPECT_EQ(OutOfRange(), (std::vector<std::string>{"economy.CONVOY_BUILD_COST", "economy.ESCORT_BUILD_COST"}))
        << "a missing group";
}

} // namespace
