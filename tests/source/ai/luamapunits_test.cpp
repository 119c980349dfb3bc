/*
 * Compares what scripts read from provinces, units, buildings, unit types and technologies with
 * what the same C++ objects answer. The tests put objects of the sample game into Lua globals, run
 * short chunks against them and compare the result as text, a Lua type name followed by the
 * printed value. Most expected texts are computed from the game state when the test runs, so they
 * follow the sample data, while a few name fixed keys and years that the data has to contain.
 * Lookups by an unknown key must give nil, but a building index out of range must raise an error
 * at the script's line.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <lua.hpp>

#include <luabind/luabind.hpp>

#include <string>
#include <vector>

#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/lua/luainterface.h"
#include "source/country/country.h"
#include "source/country/countrytag.h"
#include "source/economy/technology.h"
#include "source/economy/technologystatus.h"
#include "source/game/gamestate.h"
#include "source/map/building.h"
#include "source/map/continent.h"
#include "source/map/province.h"
#include "source/units/subunitdatabase.h"
#include "source/units/unit.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/source/ai/luasamplegame.h"

namespace
{

using ::testing::HasSubstr;
using ::testing::StartsWith;

// The sample world on its first day, with the API in the game's Lua state
// and a Lua function find_technology(key).
class LuaMapUnitsTest : public CLuaSampleGameTest
{
protected:
    void SetUp() override
    {
        CLuaSampleGameTest::SetUp();
        // The function is a global so that later chunks can call it. The key goes through tostring
        // because Lua's == is false between a userdata and a string. An unknown key runs off the
        // end of the loop and gives nil, so a misspelt key shows up as an error in the calling
        // chunk.
        Run("function find_technology(key)\n"
            "  for technology in CTechnologyDataBase.GetTechnologies() do\n"
            "    if tostring(technology:GetKey()) == key then return technology end\n"
            "  end\n"
            "end");
    }

    template <class T>
    void SetGlobal(const char* name, const T& value)
    {
        // Locals end with their chunk, so a value that a later Run needs has to be a global. Its
        // C++ type must already be registered with luabind for scripts to call its methods.
        luabind::globals(m_state)[name] = value;
    }

    // Puts a semicolon after each name, the last one included, just as the Lua loop in the walk
    // test does, so the two strings can be compared directly. An empty list gives an empty string.
    static std::string Names(const CList<CUnit*>& units)
    {
        std::string names;
        for (const auto* node = units.GetHead(); node; node = node->next)
            names += std::string(node->value->GetName().GetCharPtr()) + ";";
        return names;
    }

    // The first province that holds units, and its first unit with children.
    static CProvince* FindProvinceWithUnits()
    {
        const CCurrentGameState& state = GetCurrentGameState();
        // The search starts at id 1 and leaves out id 0.
        for (int id = 1; id < state.GetNumProvinces(); ++id) {
            CProvince* province = state.GetProvince(id);
            // An id may have no province, hence the null check. At least two units are asked for,
            // because a list of one could not show whether a walk keeps the order.
            if (province && province->GetUnits().GetSize() > 1)
                return province;
        }
        return nullptr;
    }

    // Returns the first unit in list order whose own child list is not empty, or nullptr if there
    // is none, so callers have to check the result before they use it.
    static const CUnit* FindUnitWithChildren(const CList<CUnit*>& units)
    {
        for (const auto* node = units.GetHead(); node; node = node->next) {
            if (node->value->GetChildren().GetSize() > 0)
                return node->value;
            if (const CUnit* found = FindUnitWithChildren(node->value->GetChildren()))
                return found;
        }
        return nullptr;
    }

};

TEST_F(LuaMapUnitsTest, ProvincesAnswerAsTheGameSeesThem)
{
    CProvince* province = FindProvinceWithUnits();
    // An assertion that ends the test here, because the lines below dereference the province.
    ASSERT_NE(province, nullptr);
    SetGlobal("province", province);
    // Infrastructure is handed over as a value and compared inside Lua, so these cases also cover
    // the == operator that scripts use on fixed-point numbers.
    SetGlobal("infrastructure", province->GetInfrastructure());
    // The base is a raw number, so it is turned into a CFixedPoint first. Without that the script
    // would compare two different types.
    SetGlobal("max_infrastructure", CFixedPoint::FromRawSaturated(province->GetInfrastructureBase()));
    // Used by the last case, where an unknown country must read as intel level 0 and must not
    // raise an error.
    SetGlobal("unknown_country", CCountryTag("ZZZ", 100000));
    const CBuilding* port = GetBuildingDataBase().GetBuildingByName("naval_base");
    const std::string owner = province->GetOwner().GetLetters();
    // Builds the text that Run gives for a Lua boolean, for example "boolean true".
    const auto boolean = [](bool value) { return std::string("boolean ") + (value ? "true" : "false"); };
    struct Case
    {
        std::string code;
        std::string result;
    };
    // Tags and names reach Lua as objects, so their results begin with userdata, while plain
    // integers begin with number. The continent is fetched twice and compared, because two lookups
    // of one object have to be equal in Lua.
    const Case cases[] = {
        {"return province:GetProvinceID()", "number " + std::to_string(province->GetId())},
        {"return province:GetOwner()", "userdata " + owner},
        {"return province:GetController()", std::string("userdata ") + province->GetController().GetLetters()},
        {"return province:GetInfrastructure() == infrastructure", "boolean true"},
        {"return province:GetMaxInfrastructure() == max_infrastructure", "boolean true"},
        {"return province:GetContinent():GetTag()",
         std::string("userdata ") + province->GetContinent()->GetName().GetCharPtr()},
        {"return province:GetContinent():GetName()",
         std::string("userdata ") + province->GetContinent()->GetLocalisedName().GetCharPtr()},
        {"return province:GetContinent() == province:GetContinent()", "boolean true"},
        {"return province:HasBuilding(CBuildingDataBase.GetBuilding('naval_base'))",
         boolean(province->HasBuilding(port))},
        {"return province:IsFrontProvince(false)", boolean(province->IsFrontProvince(false))},
        {"return province:IsFrontProvince(true)", boolean(province->IsFrontProvince(true))},
        {"return province:HasAdjacentEnemyOrCB(province:GetOwner())",
         boolean(province->HasAdjacentEnemyOrCB(province->GetOwner()))},
        {"return province:GetIntelLevel(province:GetOwner())",
         "number " + std::to_string(province->GetIntelLevel(province->GetOwner()))},
        {"return province:GetIntelLevel(unknown_country)", "number 0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Run(c.code), c.result) << c.code;
    // A chunk could give the right text and still have logged something, so the log has to be
    // empty after all the cases.
    EXPECT_EQ(m_log.GetLines(LOG_ERROR), std::vector<std::string>());
}

TEST_F(LuaMapUnitsTest, UnitsAreWalkedInTheirListOrder)
{
    CProvince* province = FindProvinceWithUnits();
    ASSERT_NE(province, nullptr);
    const CUnit* parent = FindUnitWithChildren(province->GetUnits());
    SetGlobal("province", province);
    // Wraps an iterator expression in a loop that joins the unit names, each followed by a
    // semicolon, to match Names. With two units called a and b both sides would give "a;b;".
    const auto names = [](const std::string& walk) {
        return "local s = '' for unit in " + walk + " do s = s .. tostring(unit:GetName()) .. ';' end return s";
    };
    EXPECT_EQ(Run(names("province:GetUnits()")), "string " + Names(province->GetUnits()));
    // The loop returns in its first round, so only the first unit is asked, and it has to be the
    // head of the C++ list. The head exists because the province was chosen for having more than
    // one unit.
    EXPECT_EQ(Run("for unit in province:GetUnits() do return unit:IsMoving() end"),
              std::string("boolean ") + (province->GetUnits().GetHeadData()->IsMoving() ? "true" : "false"));
    // Checked only now, so that the walk over the province is still tested when no unit has
    // children.
    ASSERT_NE(parent, nullptr);
    SetGlobal("parent", parent);
    EXPECT_EQ(Run(names("parent:GetChildren()")), "string " + Names(parent->GetChildren()));
}

TEST_F(LuaMapUnitsTest, SubUnitTypesAndBuildingsAreFoundByKeyOrNil)
{
    const CSubUnitDataBase& types = GetSubUnitDataBase();
    const CBuildingDataBase& buildings = GetBuildingDataBase();
    const int portIndex = buildings.GetBuildingByName("naval_base")->GetIndex();
    struct Case
    {
        std::string code;
        std::string result;
    };
    // A key that is not found gives "nil nil", the type followed by the printed value. The case
    // that walks the list joins the count and a flag into one text, so 3 types with none of second
    // rank would give "3false". The construction entry is read back through its two fields, as the
    // key destroyer followed by the priority 7.
    const Case cases[] = {
        {"return CSubUnitDataBase.GetSubUnit('infantry_brigade'):GetKey()", "userdata infantry_brigade"},
        {"return CSubUnitDataBase.GetSubUnit('infantry_brigade'):GetIndex()",
         "number " + std::to_string(types.GetSubUnit("infantry_brigade")->GetIndex())},
        {"return CSubUnitDataBase.GetSubUnit('no_such_type')", "nil nil"},
        {"return CSubUnitDataBase.GetSubUnit('carrier'):IsCarrier()", "boolean true"},
        {"return CSubUnitDataBase.GetSubUnit('infantry_brigade'):IsRegiment()", "boolean true"},
        {"return CSubUnitDataBase.GetSubUnit('infantry_brigade'):GetName()",
         std::string("userdata ") + types.GetSubUnit("infantry_brigade")->GetName().GetCharPtr()},
        {"local n, second = 0, false for t in CSubUnitDataBase.GetSubUnitList() do"
         " n = n + 1 second = second or t:IsSecondRank() end return tostring(n) .. tostring(second)",
         "string " + std::to_string(types.GetCount()) + "false"},
        {"local entry = CSubUnitConstructionEntry(CSubUnitDataBase.GetSubUnit('destroyer'), 7)"
         " return tostring(entry.pUnit:GetKey()) .. entry.nPrio",
         "string destroyer7"},
        {"return CBuildingDataBase.GetBuilding('no_such_building')", "nil nil"},
        {"return CBuildingDataBase.GetBuilding('naval_base'):GetIndex()", "number " + std::to_string(portIndex)},
        {"return CBuildingDataBase.GetBuildingFromIndex(" + std::to_string(portIndex) + "):GetIndex()",
         "number " + std::to_string(portIndex)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Run(c.code), c.result) << c.code;

    // Valid indexes run from 0 to the count less one, so -1 and the count itself are the nearest
    // values outside on either side.
    for (const std::string& index : {std::string("-1"), std::to_string(buildings.GetBuildingCount())}) {
        // A new recorder for each index keeps the errors apart, so exactly one line is expected
        // each time.
        CLogRecorder log;
        // The index is set on the first line and used on the second, which lets the test check
        // that the error names the line of the call.
        EXPECT_EQ(Run("local index = " + index + "\nreturn CBuildingDataBase.GetBuildingFromIndex(index)"), "error");
        // Ends the test if the number of lines is wrong, because the checks below read the first
        // one.
        ASSERT_EQ(log.GetLines(LOG_ERROR).size(), 1u) << index;
        EXPECT_THAT(log.GetLines(LOG_ERROR)[0], StartsWith("LUA Error: test.lua:2: ")) << index;
        EXPECT_THAT(log.GetLines(LOG_ERROR)[0], HasSubstr("no building type has the index " + index));
    }
}

TEST_F(LuaMapUnitsTest, TechnologiesAndTheResearchStateAnswerAsTheGameSeesThem)
{
    const CTechnologyDataBase& technologies = GetTechnologyDataBase();
    const CTechnology& engines = *technologies.GetTechnologyByName("interceptor_engines");
    // A reference to Germany's own status in the sample game, not a copy, since the levels set
    // below have to be seen by the scripts.
    CTechnologyStatus& status = LookupCountryTag("GER").GetCountry()->GetTechnologyStatus();
    // Passing the address lets one global serve the whole test: each SetLevel below is visible to
    // the next chunk.
    SetGlobal("status", &status);
    SetGlobal("germany", LookupCountryTag("GER"));
    struct Case
    {
        int level;
        int year;
    };
    // First year, second year, second year plus two steps.
    for (const Case& c : {Case{1, 1934}, Case{2, 1936}, Case{4, 1940}}) {
        // The last round leaves the level at 4, and the text cases below run against that status.
        status.SetLevel(engines, c.level);
        EXPECT_EQ(Run("return status:GetEffectiveYear(find_technology('interceptor_engines'))"),
                  "number " + std::to_string(c.year))
            << c.level;
        EXPECT_EQ(Run("return status:GetLevel(find_technology('interceptor_engines'))"),
                  "number " + std::to_string(c.level));
    }
    struct TextCase
    {
        std::string code;
        std::string result;
    };
    // Some cases call the iterator by hand. The first technology it gives is not valid, and the
    // second category has index 1. In "a == a and a:GetIndex()" the index comes back only if the
    // comparison holds; otherwise the result would be a boolean and the case would fail. The bonus
    // loop leaves a space after each entry, so the expected text ends in one.
    const TextCase cases[] = {
        {"local s = '' for bonus in find_technology('interceptor_engines'):GetResearchBonus() do"
         " s = s .. tostring(bonus._pCategory:GetKey()) .. '=' .. tostring(bonus._vWeight) .. ' ' end return s",
         "string aircraft_practical=0.7 air_doctrine=0.3 "},
        {"local n = 0 for t in CTechnologyDataBase.GetTechnologies() do n = n + 1 end return n",
         "number " + std::to_string(technologies.GetNumberOfTechnologies())},
        {"return CTechnologyDataBase.GetTechnologies()():IsValid()", "boolean false"},
        {"local n = 0 for c in CTechnologyDataBase.GetCategories() do n = n + 1 end return n",
         "number " + std::to_string(technologies.GetNumberOfCategories())},
        {"local c = CTechnologyDataBase.GetCategories() c() local a = c() return a == a and a:GetIndex()",
         "number 1"},
        {"return find_technology('interceptor_engines'):GetFolder():GetKey()", "userdata aircraft_folder"},
        {"return find_technology('interceptor_engines'):GetFolder():IsValid()", "boolean true"},
        {"return find_technology('interceptor_engines') == find_technology('interceptor_engines')", "boolean true"},
        {"return find_technology('interceptor_engines') == find_technology('carrier_aviation')", "boolean false"},
        {"return find_technology('carrier_aviation'):GetEnableUnit():GetKey()", "userdata cag"},
        {"return find_technology('carrier_aviation'):IsOneLevelOnly()", "boolean true"},
        {"return find_technology('interceptor_engines'):GetDifficulty()", "number 4"},
        {"return status:CanResearch(find_technology('interceptor_engines'))", "boolean true"},
        {"return status:GetYear(find_technology('interceptor_engines'), 3)", "number 1938"},
        {"return status:GetCost(find_technology('interceptor_engines'), 1) >= CFixedPoint(1)", "boolean true"},
        {"return status:IsUnitAvailable(CSubUnitDataBase.GetSubUnit('cag'))",
         std::string("boolean ")
             + (status.IsUnitAvailable(*GetSubUnitDataBase().GetSubUnit("cag")) ? "true" : "false")},
        {"return find_technology('carrier_aviation'):CanResearch(germany)",
         std::string("boolean ")
             + (technologies.GetTechnologyByName("carrier_aviation")->CanResearch(LookupCountryTag("GER"))
                    ? "true"
                    : "false")},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(Run(c.code), c.result) << c.code;
}

} // namespace
