#include <gtest/gtest.h>

#include <lua.hpp>

#include <string>

#include "tests/source/ai/luascript.h"
#include "tests/support/fixturepath.h"

namespace {

// The sample's scoring functions over stand-ins of the countries that give
// what the scripts read of the game: HUN is asked by GER to join its war
// against CZE. Each case sets the stand-ins' fields before the call.
const char* const kWorld = R"(
    function Relation(value, threat)
        return { value = value, threat = threat, war = false, together = false, limited = nil,
                 GetValue = function(self) return CFixedPoint(self.value) end,
                 GetThreat = function(self) return CFixedPoint(self.threat) end,
                 HasWar = function(self) return self.war end,
                 IsFightingWarTogether = function(self) return self.together end,
                 GetWar = function(self)
                     if self.limited == nil then return nil end
                     local limited = self.limited
                     return { IsLimited = function() return limited end }
                 end }
    end
    function Country(faction, group)
        return { relations = {}, faction = faction, group = group,
                 GetRelation = function(self, tag) return self.relations[tag.name] end,
                 GetFaction = function(self) return self.faction end,
                 GetRulingIdeology = function(self)
                     local group = self.group
                     return { GetGroup = function() return group end }
                 end }
    end
    local valid = function() return true end
    local invalid = function() return false end
    axis = { IsValid = valid }
    allies = { IsValid = valid }
    none = { IsValid = invalid }
    fascism, democracy = {}, {}
    hun = Country(none, democracy)
    ger = Country(none, fascism)
    hun.relations.GER = Relation(0, 0)
    hun.relations.CZE = Relation(0, 0)
    function Tag(name, country)
        return { name = name, GetCountry = function() return country end }
    end
    call = { GetVersus = function() return Tag('CZE') end }
    function Score()
        return DiploScore_CallAlly(nil, Tag('GER', ger), Tag('HUN', hun), Tag('HUN', hun), call)
    end
)";

class DiploScoreSampleTest : public testing::Test
{
protected:
    void SetUp() override
    {
        const std::string file = std::string(FixturesDir()) + "/../../game/script/diploscore.lua";
        // A missing or broken script stops the test here with a fatal failure, before any case can
        // report a misleading score.
        ASSERT_EQ(luaL_dofile(m_script.Get(), file.c_str()), LUA_OK);
        ASSERT_EQ(luaL_dostring(m_script.Get(), kWorld), LUA_OK);
    }

    CScriptState m_script;
};

TEST_F(DiploScoreSampleTest, ACallToArmsScoresFromRelationsThreatCampsAndWars)
{
    struct Case
    {
        const char* what;
        // Lua statements run in the same chunk just before Score(); an empty string scores the
        // world as kWorld left it.
        const char* setup;
        // The result as text, its Lua type before its value, so a nil or a string returned by the
        // script would not pass for a number.
        const char* score;
    };
    // Most rows move the neutral 50 by one term: 100 of relations add 10, a caller's threat of 50
    // takes 10, a shared faction adds 25 and a rival one takes 25. Two rows set relations to 200
    // to show they are overruled: war with the caller still gives 0, and a country without
    // GetRelation still gives 50. The capped row needs 200 as well, since with 100 the terms would
    // reach only 50 + 10 + 25 + 10 = 95.
    const Case cases[] = {
        {"neutral", "", "number 50"},
        {"good relations", "hun.relations.GER.value = 100", "number 60"},
        {"a threatening caller", "hun.relations.GER.threat = 50", "number 40"},
        {"already fighting together", "hun.relations.GER.together = true", "number 65"},
        {"at war with the caller", "hun.relations.GER.war = true hun.relations.GER.value = 200", "number 0"},
        {"one faction", "hun.faction = axis ger.faction = axis", "number 75"},
        {"rival factions", "hun.faction = allies ger.faction = axis", "number 25"},
        {"one ideology group", "hun.group = fascism", "number 60"},
        {"a disliked enemy", "hun.relations.CZE.value = -100", "number 60"},
        {"a threatening enemy", "hun.relations.CZE.threat = 25", "number 55"},
        {"a limited war", "hun.relations.CZE.limited = true", "number 40"},
        {"at most 100", "hun.relations.GER.value = 200 hun.faction = axis ger.faction = axis hun.group = fascism",
         "number 100"},
        {"countries closed to scripts", "hun.GetRelation = nil hun.relations.GER.value = 200", "number 50"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(luaL_dostring(m_script.Get(), kWorld), LUA_OK);
        EXPECT_EQ(m_script.Run(std::string(c.setup) + " return Score()"), c.score) << c.what;
    }
}

// CZE is offered peace by HUN, which holds some of CZE's four provinces.
const char* const kPeace = R"(
    cze = { name = 'CZE' }
    hun = { name = 'HUN' }
    controllers = { cze, cze, cze, hun }
    atWar = true
    CCurrentGameState = {
        GetProvince = function(id) return { GetController = function() return controllers[id] end } end }
    local relation = { HasWar = function() return atWar end }
    country = { GetRelation = function() return relation end,
                GetOwnedProvinces = function()
                    local id = 0
                    return function() id = id + 1 if id <= #controllers then return id end end
                end }
    cze.GetCountry = function() return country end
    function Score() return DiploScore_PeaceAction(nil, hun, cze, cze) end
)";

// The score is 10 plus the percentage of provinces that HUN controls: one of four gives 35, none
// gives 10, and two of two would give 110 but is held at 100. At peace it is 0, although a quarter
// is still occupied.
TEST_F(DiploScoreSampleTest, APeaceScoresByTheShareOccupied)
{
    const struct
    {
        const char* what;
        const char* setup;
        const char* score;
    } cases[] = {
        {"a quarter occupied", "", "number 35"},
        {"nothing occupied", "controllers[4] = cze", "number 10"},
        {"at most 100", "controllers = { hun, hun }", "number 100"},
        {"at peace", "atWar = false", "number 0"},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(luaL_dostring(m_script.Get(), kPeace), LUA_OK);
        EXPECT_EQ(m_script.Run(std::string(c.setup) + " return Score()"), c.score) << c.what;
    }
}

} // namespace
