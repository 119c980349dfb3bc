/*
 * Checks what scripts learn about the game state and its countries, by comparing the answers of
 * Lua chunks with values read straight from the C++ objects. Most tests run in the sample world
 * with Germany as "ger"; one builds its own Lua state to see how the game instance behaves before
 * a game exists. Expected values are mostly computed from the world at run time, so the tests do
 * not depend on the sample's exact figures. Lookups with unknown tags or indexes must end as Lua
 * errors at the script's line, and walks must survive calls that touch the same lists.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <lua.hpp>

#include <luabind/luabind.hpp>

#include <string>
#include <vector>

#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/lua/luainterface.h"
#include "source/ai/luaapi.h"
#include "source/country/country.h"
#include "source/country/countrydatabase.h"
#include "source/country/countrytag.h"
#include "source/diplomacy/diplomacy.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/diplomacy/traderoute.h"
#include "source/economy/alignment.h"
#include "source/economy/law.h"
#include "source/game/gamestate.h"
#include "source/map/province.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/source/ai/luachunk.h"
#include "tests/source/ai/luasamplegame.h"

namespace
{

using ::testing::HasSubstr;
using ::testing::StartsWith;

// Builds the same text that Run gives for a boolean, so a C++ answer can serve as an expected
// result.
std::string Boolean(bool value)
{
    return std::string("boolean ") + (value ? "true" : "false");
}

TEST(LuaGameStateTest, GetInstanceIsNilBeforeAGameAndTheStaticsMakeOne)
{
    // The game state is one shared instance, so any left by an earlier test must go before its
    // absence can be checked.
    CCurrentGameState::DestroyInstance();
    lua_State* state = CLuaState().m_state;
    RegisterLuaAPI(state);
    EXPECT_EQ(RunLuaChunk(state, "return CCurrentGameState.GetInstance()"), "nil nil");
    // Asking from Lua must not have made an instance as a side effect; GetCurrentDate below is
    // what brings one about.
    EXPECT_EQ(CCurrentGameState::GetInstance(), nullptr);
    EXPECT_EQ(RunLuaChunk(state, "return CCurrentGameState.GetCurrentDate() ~= nil"), "boolean true");
    EXPECT_EQ(RunLuaChunk(state, "return CCurrentGameState.GetInstance() ~= nil"), "boolean true");
    // The state is closed before the instance goes, so that no Lua value outlives the game it may
    // refer to, and the next test starts without an instance.
    lua_close(state);
    CCurrentGameState::DestroyInstance();
}

// The sample world with Germany as the global "ger".
class LuaCountryTest : public CLuaSampleGameTest
{
protected:
    void SetUp() override
    {
        CLuaSampleGameTest::SetUp();
        m_germany = CCountryDataBase::GetTag("GER").GetCountry();
        ASSERT_NE(m_germany, nullptr);
        // Here "ger" is the country itself and not its tag, so scripts call members such as
        // ger:GetRelation on it directly.
        luabind::globals(m_state)["ger"] = m_germany;
    }

    // The code's Lua error, reported with the script line.
    void ExpectError(const std::string& code, const std::string& message)
    {
        // Records only what this one run logs, so that exactly one error can be demanded.
        CLogRecorder log;
        EXPECT_EQ(Run("local x = 0\n" + code), "error") << code;
        // Has to be fatal, because the checks after it read the first line and there would be none
        // to read.
        ASSERT_EQ(log.GetLines(LOG_ERROR).size(), 1u) << code;
        EXPECT_THAT(log.GetLines(LOG_ERROR)[0], StartsWith("LUA Error: test.lua:2: ")) << code;
        EXPECT_THAT(log.GetLines(LOG_ERROR)[0], HasSubstr(message)) << code;
    }

    CCountry* m_germany = nullptr;
};

TEST_F(LuaCountryTest, GetCountriesVisitsEveryCountryWithOrWithoutProvinces)
{
    const CCurrentGameState& game = GetCurrentGameState();
    std::string tags;
    int withoutProvinces = 0;
    // The walk starts at index 1, as does the script's: the tags are compared as one string, so an
    // extra country, a missing one or a different order would each break the match.
    for (int index = 1; index < game.GetNumCountries(); ++index) {
        const CCountry* country = game.GetCountryByIndex(index);
        tags += std::string(country->GetCountryTag().GetLetters()) + ";";
        withoutProvinces += country->Exists() ? 0 : 1;
    }
    // Without this the count below could be 0 on both sides and would say nothing about countries
    // that hold no provinces.
    ASSERT_GT(withoutProvinces, 0);
    EXPECT_EQ(Run("local s = '' for c in CCurrentGameState.GetCountries() do"
                  " s = s .. c:GetCountryTag():GetTag() .. ';' end return s"),
              "string " + tags);
    EXPECT_EQ(Run("local n = 0 for c in CCurrentGameState.GetCountries() do"
                  " if not c:Exists() then n = n + 1 end end return n"),
              "number " + std::to_string(withoutProvinces));
    // Returns the tag of the first country on which the two members disagree, so a failure names
    // it.
    EXPECT_EQ(Run("for c in CCurrentGameState.GetCountries() do"
                  " if c:isPuppet() ~= c:IsSubject() then return c:GetCountryTag() end end return 'same'"),
              "string same");
    EXPECT_EQ(m_log.GetLines(LOG_ERROR), std::vector<std::string>());
}

// Every country's partners as the walk over all countries and their
// relations' routes finds them, before and after a new agreement.
TEST_F(LuaCountryTest, GetTradePartnersAreTheCountriesTradedWithInCountryOrder)
{
    // Walked finds partners the long way, leaving a relation's routes after the first one so that
    // a country with several routes counts once; Bound uses GetTradePartners. Each partner adds
    // four characters, three letters and a semicolon, so #Bound(c) / 4 counts them: "FRA;ITA;"
    // gives 2. The chunk returns the total, or the tag of the first country where the two lists
    // differ.
    const std::string compare =
        "local function Walked(country) local s = ''"
        " for c in CCurrentGameState.GetCountries() do"
        "  for _ in country:GetRelation(c:GetCountryTag()):GetTradeRoutes() do"
        "   s = s .. c:GetCountryTag():GetTag() .. ';' break end end return s end\n"
        "local function Bound(country) local s = ''"
        " for c in country:GetTradePartners() do s = s .. c:GetCountryTag():GetTag() .. ';' end return s end\n"
        "local n = 0\n"
        "for c in CCurrentGameState.GetCountries() do"
        " if Walked(c) ~= Bound(c) then return c:GetCountryTag():GetTag() end"
        " n = n + #Bound(c) / 4 end return n";
    const std::string before = Run(compare);
    // A number means that the lists agreed for each country, since a mismatch returns a string. A
    // total of 0 would make that agreement empty, hence the second check.
    ASSERT_THAT(before, StartsWith("number "));
    EXPECT_NE(before, "number 0");

    const CCurrentGameState& game = GetCurrentGameState();
    CCountry* partner = nullptr;
    for (int index = 1; index < game.GetNumCountries() && partner == nullptr; ++index) {
        CCountry* country = game.GetCountryByIndex(index);
        // The partner must have no route with Germany yet, or a new one would not add a partner
        // and the count below would not rise.
        if (country != m_germany && country->Exists() &&
            m_germany->GetRelation(country->GetCountryTag())->GetTradeRoutes().IsEmpty())
            partner = country;
    }
    ASSERT_NE(partner, nullptr);
    // The route gets its two ends and date from Init before the diplomacy takes it in and Register
    // is called. The test does not delete it afterwards.
    auto* route = new CTradeRoute();
    route->Init(m_germany->GetCountryTag(), partner->GetCountryTag(), CKovDate(1936, 1, 1));
    GetCurrentGameState().GetDiplomacy().AddRelation(route);
    route->Register();
    EXPECT_THAT(Run("local s = '' for c in ger:GetTradePartners() do s = s .. c:GetCountryTag():GetTag() .. ';' end"
                    " return s"),
                HasSubstr(std::string(partner->GetCountryTag().GetLetters()) + ";"));
    // One route makes each country a partner of the other, so the total rises by 2. The text
    // before the number has seven characters, so "number 12" gives 12 and the expected result is
    // "number 14".
    EXPECT_EQ(Run(compare), "number " + std::to_string(std::stoi(before.substr(7)) + 2));
    EXPECT_EQ(m_log.GetLines(LOG_ERROR), std::vector<std::string>());
}

TEST_F(LuaCountryTest, MembersAnswerAsTheGameSeesGermany)
{
    const CAlignmentPoint& cord = m_germany->GetAlignmentCord();
    // These values go to Lua as numbers and are compared there, so no rounding in a printed form
    // can hide or cause a difference.
    luabind::globals(m_state)["cord_x"] = cord.x;
    luabind::globals(m_state)["cord_y"] = cord.y;
    luabind::globals(m_state)["dissent"] = m_germany->GetDissent().Get();
    const CProvince* capital = m_germany->GetCapitalLocation();
    ASSERT_NE(capital, nullptr);
    std::string bases;
    // Builds the ids in list order, each followed by a semicolon, just as the script's loop does;
    // with no naval bases both give an empty string.
    for (const auto* node = m_germany->GetNavalBases().GetHead(); node; node = node->next)
        bases += std::to_string(node->value) + ";";
    struct Case
    {
        std::string code;
        std::string result;
    };
    // A few answers are worth knowing: the tag REB counts as an enemy, GetAlignmentCord returns
    // two values, and GetFaction gives an object even for a name no faction has. GetCapital is a
    // province id, whereas GetCapitalLocation is the province. For GetAIRand only the type is
    // checked, since its value is random.
    const Case cases[] = {
        {"return ger:GetCountryTag()", "userdata GER"},
        {"return ger:IsEnemy(ger:GetCountryTag())", "boolean false"},
        {"return ger:IsEnemy(CCountryDataBase.GetTag('REB'))", "boolean true"},
        {"return ger:isPuppet() == ger:IsSubject()", "boolean true"},
        {"local x, y = ger:GetAlignmentCord() return x == cord_x and y == cord_y", "boolean true"},
        {"return ger:GetDissent():Get() == dissent", "boolean true"},
        {"return ger:GetDissent() == CFixedPoint(dissent)", "boolean true"},
        {"return ger:GetDissent() + 1 > ger:GetDissent()", "boolean true"},
        {"return tostring(ger:GetDissent()) == tostring(CFixedPoint(dissent))", "boolean true"},
        {"return ger:GetNumberOfOwnedProvinces()", "number " + std::to_string(m_germany->GetNumberOfOwnedProvinces())},
        {"return ger:GetCapitalLocation():GetProvinceID()", "number " + std::to_string(capital->GetId())},
        {"return CCurrentGameState.GetProvince(ger:GetCapital()):GetOwner()", "userdata GER"},
        {"return ger:GetRelation(CCountryDataBase.GetTag('FRA')) ~= nil", "boolean true"},
        {"return ger:GetSpyPresence(CCountryDataBase.GetTag('FRA')) ~= nil", "boolean true"},
        {"return ger:GetLawFromIndex(0) ~= nil", "boolean true"},
        {"return ger:GetNumberOfCurrentResearch()",
         "number " + std::to_string(m_germany->GetResearchQueue().GetSize())},
        {"local s = '' for p in ger:GetNavalBases() do s = s .. p:GetProvinceID() .. ';' end return s",
         "string " + bases},
        {"return ger:IsMajor()", Boolean(m_germany->IsMajor())},
        {"return CCurrentGameState.GetFaction('no_such_faction') ~= nil", "boolean true"},
        {"return type(CCurrentGameState.GetAIRand())", "string number"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Run(c.code), c.result) << c.code;
    EXPECT_EQ(m_log.GetLines(LOG_ERROR), std::vector<std::string>());
}

TEST_F(LuaCountryTest, BadTagsIndexesAndProvinceIdsRaiseLuaErrors)
{
    // The index 100000 lies far beyond the countries of the world, and the error must quote it,
    // which shows that the check is on the index and not on the letters.
    luabind::globals(m_state)["unknown"] = CCountryTag("ZZZ", 100000);
    // Valid indexes run from 0 to the count less one, so the count itself is the first one out of
    // range. Together with -1 it tests both edges, for law groups and for provinces.
    const std::string groups = std::to_string(GetLawDataBase().GetNumberOfLawGroups());
    const std::string provinces = std::to_string(GetCurrentGameState().GetNumProvinces());
    struct Case
    {
        std::string code;
        std::string message;
    };
    const Case cases[] = {
        {"return ger:GetRelation(unknown)", "no country has the tag index 100000"},
        {"return ger:GetSpyPresence(unknown)", "no country has the tag index 100000"},
        {"return ger:IsNeighbour(unknown)", "no country has the tag index 100000"},
        {"return ger:HasDiplomatEnroute(unknown)", "no country has the tag index 100000"},
        {"return ger:GetMaxNeutralityForWarWith(unknown)", "no country has the tag index 100000"},
        {"return ger:GetLawFromIndex(-1)", "no law group has the index -1"},
        {"return ger:GetLawFromIndex(" + groups + ")", "no law group has the index " + groups},
        {"return ger:GetProductionDistributionAt(99)", "no slider has the index 99"},
        {"return ger:GetLeadershipDistributionAt(-1)", "no slider has the index -1"},
        {"return CCurrentGameState.GetProvince(-1)", "no province has the id -1"},
        {"return CCurrentGameState.GetProvince(" + provinces + ")", "no province has the id " + provinces},
    };
    for (const Case& c : cases)
        ExpectError(c.code, c.message);
}

TEST_F(LuaCountryTest, APuppetCallCutsALiberationWalkCleanly)
{
    // A country without provinces whose capital and core Germany holds is a
    // puppet candidate.
    const CCurrentGameState& game = GetCurrentGameState();
    // Takes the first country that does not exist on the map. The loop stops there because
    // candidate is part of its condition.
    CCountry* candidate = nullptr;
    for (int index = 1; index < game.GetNumCountries() && candidate == nullptr; ++index) {
        CCountry* country = game.GetCountryByIndex(index);
        if (!country->Exists())
            candidate = country;
    }
    ASSERT_NE(candidate, nullptr);
    // Looks for a province that Germany owns other than its own capital, which must not double as
    // the candidate's.
    const auto* owned = m_germany->GetOwnedProvinces().GetHead();
    while (owned && owned->value == m_germany->GetCapital())
        owned = owned->next;
    ASSERT_NE(owned, nullptr);
    // The core and the capital are set on the same province, which completes the conditions named
    // above.
    game.GetProvince(owned->value)->AddCore(candidate->GetCountryTag(), false);
    candidate->SetCapital(owned->value);
    const std::string candidateTag = candidate->GetCountryTag().GetLetters();

    // The whole string is compared, so the candidate has to be the only possible puppet in the
    // sample world.
    EXPECT_EQ(Run("local s = '' for t in ger:GetPossiblePuppets() do s = s .. t:GetTag() end return s"),
              "string " + candidateTag);
    EXPECT_EQ(Run("return ger:CanCreatePuppet()"), "boolean true");
    // The call inside the loop concerns the same candidates that are being walked. There is one
    // candidate, so what counts is the step after the call: it has to end the loop quietly and not
    // log an error.
    EXPECT_EQ(Run("local n = 0 for t in ger:GetPossiblePuppets() do"
                  " n = n + 1 ger:MayLiberateCountries() end return n"),
              "number 1");
    // The puppet walk is known to find its one candidate, so a total of 1 also says that the walk
    // over liberations before it finds nothing.
    EXPECT_EQ(Run("local n = 0 for t in ger:GetPossibleLiberations() do n = n + 1 end"
                  " for t in ger:GetPossiblePuppets() do n = n + 1 ger:CanCreatePuppet() end return n"),
              "number 1");
    EXPECT_EQ(m_log.GetLines(LOG_ERROR), std::vector<std::string>());
}

} // namespace
