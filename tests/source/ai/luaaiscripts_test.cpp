/*
 * Plays the sample game headless from 1936 under its AI scripts and checks what the scripts have
 * done to the countries some days later. The fixture starts a new game before each test; a test
 * may then change a country, lets the days run with RunUntil, and reads sliders, queues, laws and
 * strategies back from the country database. Script errors come out as error lines in the recorded
 * log, so an empty list there is part of the result. The last two tests run no days: they load the
 * leanings script into a Lua state of their own and check its answers.
 */
#include <gtest/gtest.h>

#include <lua.hpp>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/lua/reload.h"
#include "morvanelib/net/command.h"
#include "morvanelib/net/session.h"
#include "source/ai/aistrategy.h"
#include "source/ai/kovai.h"
#include "source/ai/luaai.h"
#include "source/country/country.h"
#include "source/country/countrydatabase.h"
#include "source/diplomacy/declarewaraction.h"
#include "source/economy/construction.h"
#include "source/economy/distributionsetting.h"
#include "source/economy/goodspool.h"
#include "source/economy/law.h"
#include "source/economy/technology.h"
#include "source/economy/technologystatus.h"
#include "source/game/gamestate.h"
#include "source/game/headlessgame.h"
#include "source/game/kovdate.h"
#include "source/map/province.h"
#include "source/units/unit.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/source/ai/luascript.h"
#include "tests/source/game/samplegame.h"

namespace
{

// The sample game run by the sample AI scripts.
class LuaAIScriptsTest : public CSampleGameTest
{
protected:
    void SetUp() override
    {
        // The base fixture's set-up comes first; m_game already exists by then, being a member,
        // but starts its game only afterwards.
        CSampleGameTest::SetUp();
        m_game.StartNewGame();
        m_game.SetUp(1936);
    }

    // Gives the game's own country, not a copy, so a test can change it through this. The pointer
    // is dereferenced unchecked: the tag must be one that has a country.
    static CCountry& Country(const char* tag) { return *CCountryDataBase::GetTag(tag).GetCountry(); }

    // Declared before the game, so it is made first and destroyed last, and the game never runs
    // without it.
    CLogRecorder m_log;
    CHeadlessGame m_game;
};

TEST_F(LuaAIScriptsTest, TheMinistersFollowTheirCountrysLeaningByCommand)
{
    ASSERT_TRUE(m_game.RunUntil(CKovDate(1936, 1, 25)));
    EXPECT_EQ(m_log.GetLines(LOG_ERROR), std::vector<std::string>()) << "no Lua errors";

    const CCountry& germany = Country("GER");
    // Sliders hold percentages. As the tests below use them, production slider 0 is consumer
    // goods, 1 production and 2 supplies.
    EXPECT_EQ(germany.GetProductionSlider(1), CFixedPoint(45));
    EXPECT_EQ(germany.GetLeadershipSlider(3), CFixedPoint(50));
    const CLawGroup* conscription = GetLawDataBase().GetLawGroupByName(CString("conscription_law"));
    ASSERT_NE(conscription, nullptr);
    EXPECT_EQ(germany.GetLaw(*conscription)->GetKey(), CString("two_year_draft"));

    // Poland's queue was empty: its production minister ordered a unit.
    const CList<CConstruction*>& queue = Country("POL").GetProductionQueue();
    ASSERT_FALSE(queue.IsEmpty());
    // The queue holds pointers to the base class, so the cast is what tells a unit from another
    // kind of construction.
    EXPECT_NE(dynamic_cast<const CMilitaryConstruction*>(queue.GetHeadData()), nullptr);

    const CCountryTag czechoslovakia = CCountryDataBase::GetTag("CZE");
    EXPECT_TRUE(Country("HUN").GetStrategy().IsPreparingWarWith(czechoslovakia));

    // Germany's leaning holds Saarbrucken: a unit stands there or is on its way.
    constexpr int kGarrison = 110;
    bool held = !GetCurrentGameState().GetProvince(kGarrison)->GetUnits().IsEmpty();
    // The path is read only for a unit that is moving, and its last province is the one that
    // counts: a unit merely passing through does not hold it. The loop ends at the first match.
    for (const auto* node = germany.GetUnits().GetHead(); node && !held; node = node->next)
        held = node->value->IsMoving() && node->value->GetPath().GetTailData() == kGarrison;
    EXPECT_TRUE(held);
}

// A country with dissent gives consumer goods more than its people need
// until the dissent is gone; one with its own leaning keeps the rest of it.
TEST_F(LuaAIScriptsTest, TheMinistersRaiseConsumerGoodsWhileTheCountryHasDissent)
{
    for (const char* tag : {"ENG", "GER"})
        Country(tag).SetDissent(CFixedPoint(20));
    ASSERT_TRUE(m_game.RunUntil(CKovDate(1936, 1, 10)));
    EXPECT_EQ(m_log.GetLines(LOG_ERROR), std::vector<std::string>()) << "no Lua errors";
    for (const char* tag : {"ENG", "GER"}) {
        const CCountry& country = Country(tag);
        // Turns the need into a slider percentage: a need of 30 out of a total of 120 gives 25, so
        // the slider must then stand at 33 or more.
        const CFixedPoint needed(country.GetProductionDistributionAt(0)->GetNeeded() * CFixedPoint(100) /
                                 CFixedPoint(country.GetTotalIC()));
        // The margin of 8 lies well above the 2 that the next test allows a country without
        // dissent, so the two behaviours cannot be mistaken for each other.
        EXPECT_GE(country.GetProductionSlider(0), needed + CFixedPoint(8)) << tag;
        EXPECT_LT(country.GetDissent(), CFixedPoint(20)) << tag;
    }
    EXPECT_GT(Country("GER").GetProductionSlider(1), Country("GER").GetProductionSlider(2));
}

// Without dissent, a country whose AI has no investment leaning gives
// consumer goods about what its people need and the rest to its industry.
TEST_F(LuaAIScriptsTest, ACountryWithoutDissentGivesConsumerGoodsAboutItsNeed)
{
    ASSERT_TRUE(m_game.RunUntil(CKovDate(1936, 1, 10)));
    for (const char* tag : {"ENG", "FRA", "SOV", "SWE"}) {
        const CCountry& country = Country(tag);
        // The total is the divisor below, so a country without any must end the test here.
        ASSERT_GT(country.GetTotalIC(), 0) << tag;
        // A country that has dissent of its own falls under the raised share of the test above and
        // is passed over.
        if (country.GetDissent() > CFixedPoint())
            continue;
        const CFixedPoint needed(country.GetProductionDistributionAt(0)->GetNeeded() * CFixedPoint(100) /
                                 CFixedPoint(country.GetTotalIC()));
        // Only an upper bound: a share below the need would pass here too.
        EXPECT_LE(country.GetProductionSlider(0), needed + CFixedPoint(2)) << tag;
    }
}

// A country whose supplies last eight years at the day's expense gives
// them no share, production taking it; once they run out, supplies get
// a fourth of what consumer goods leave again.
TEST_F(LuaAIScriptsTest, SuppliesGetNoShareOnceTheirStockLastsEightYears)
{
    CCountry& soviets = Country("SOV");
    // Eight years are about 2920 days, so this stock lasts them as long as the daily expense stays
    // below about 171.
    soviets.GetPool()->Set(kGoodsSupplies, CFixedPoint(500000));
    ASSERT_TRUE(m_game.RunUntil(CKovDate(1936, 1, 10)));
    EXPECT_EQ(soviets.GetProductionSlider(2), CFixedPoint());
    // Copied before the stock is emptied, to show afterwards that the supplies' share was taken
    // from production.
    const CFixedPoint production = soviets.GetProductionSlider(1);
    soviets.GetPool()->Set(kGoodsSupplies, CFixedPoint());
    ASSERT_TRUE(m_game.RunUntil(CKovDate(1936, 1, 20)));
    EXPECT_EQ(m_log.GetLines(LOG_ERROR), std::vector<std::string>()) << "no Lua errors";
    // With consumer goods at 20, for example, 80 are left and supplies should get about 20. The
    // comparison leaves 1.5 points either way.
    const CFixedPoint fourth = (CFixedPoint(100) - soviets.GetProductionSlider(0)) / CFixedPoint(4);
    EXPECT_NEAR(soviets.GetProductionSlider(2).Get(), fourth.Get(), 1.5f);
    EXPECT_LT(soviets.GetProductionSlider(1), production);
}

// Every country with leadership fills the research slots it is allowed, one
// at least; a minor starts with its industry, and a great power's queue
// holds the folders its leaning favours.
TEST_F(LuaAIScriptsTest, TheResearchMinisterFillsTheSlotsByTheCountrysInterests)
{
    ASSERT_TRUE(m_game.RunUntil(CKovDate(1936, 1, 10)));
    EXPECT_EQ(m_log.GetLines(LOG_ERROR), std::vector<std::string>()) << "no Lua errors";
    const CCountryDataBase& countries = GetCountryDataBase();
    int minors = 0;
    // Index 0 belongs to the null tag, so the countries start at 1.
    for (int index = 1; index < countries.GetCount(); ++index) {
        const CCountry& country = *countries.GetCountry(index);
        // Countries without leadership or without land have nothing to research with and are left
        // out.
        if (country.GetTotalLeadership() <= CFixedPoint() || country.GetNumberOfOwnedProvinces() == 0)
            continue;
        const std::string tag = country.GetCountryTag().GetLetters();
        const CList<const CTechnology*>& queue = country.GetResearchQueue();
        // A country allowed no slot still has one technology queued: 0 allowed slots expect 1, and
        // 3 expect 3.
        EXPECT_EQ(queue.GetSize(), std::max(country.GetAllowedResearchSlots(), 1)) << tag;
        // The size check above does not stop the test when it fails, so an empty queue has to be
        // ruled out before its head is read.
        if (country.GetTotalLeadership() < CFixedPoint(10) && !queue.IsEmpty()) {
            ++minors;
            EXPECT_EQ(queue.GetHeadData()->GetFolder()->GetKey(), CString("industry_folder")) << tag;
        }
    }
    // Without this the check on minors could pass by never having met one.
    EXPECT_GT(minors, 10);

    const struct
    {
        const char* tag;
        const char* folder;
    } favoured[] = {{"ENG", "naval_folder"}, {"GER", "armour_folder"}, {"FRA", "infantry_folder"}};
    for (const auto& [tag, folder] : favoured) {
        bool found = false;
        // The folder may be anywhere in the queue, not only at its head.
        for (const auto* node = Country(tag).GetResearchQueue().GetHead(); node && !found; node = node->next)
            found = node->value->GetFolder()->GetKey() == CString(folder);
        EXPECT_TRUE(found) << tag << " researches in " << folder;
    }
}

// Reloading a script must run it again in the living Lua state and leave the AI and its ministers
// in place. The appended line counts its own runs in a global, which is how the test sees the
// reload.
TEST_F(LuaAIScriptsTest, TheAIScriptsAreReadAgainWhileTheAIsGoOn)
{
    {
        // The enclosing block closes the stream, so the new line is on disk before the file is
        // reloaded.
        std::ofstream script("script/ai_country.lua", std::ios::app);
        script << "\nScriptReads = (ScriptReads or 0) + 1\n";
    }
    const CCountryTag germany = CCountryDataBase::GetTag("GER");
    const CKovAI* ai = GetCurrentGameState().FindAI(germany.GetIndex());
    ASSERT_NE(ai, nullptr);
    const int ministers = ai->GetMinisters().GetSize();

    EXPECT_TRUE(ReloadFile("ai_country.lua"));
    lua_State* state = GetAILuaState(germany);
    lua_getglobal(state, "ScriptReads");
    // An unset global would read as 0 here, so 1 means the appended line ran exactly once in this
    // state.
    EXPECT_EQ(lua_tointeger(state, -1), 1);
    lua_pop(state, 1);
    // The same pointer as before: the AI was not replaced, and so its ministers are counted on the
    // same object.
    EXPECT_EQ(GetCurrentGameState().FindAI(germany.GetIndex()), ai);
    EXPECT_EQ(ai->GetMinisters().GetSize(), ministers);
    ASSERT_TRUE(m_game.RunUntil(CKovDate(1936, 1, 5)));
    EXPECT_EQ(m_log.GetLines(LOG_ERROR), std::vector<std::string>()) << "no Lua errors";
}

// Hungary's own script must first have begun the preparation; only then does the declared war show
// that it is dropped.
TEST_F(LuaAIScriptsTest, APreparedWarIsGivenUpOnceItIsFought)
{
    const CCountryTag czechoslovakia = CCountryDataBase::GetTag("CZE");
    CCountry& hungary = Country("HUN");
    ASSERT_TRUE(m_game.RunUntil(CKovDate(1936, 1, 20)));
    ASSERT_TRUE(hungary.GetStrategy().IsPreparingWarWith(czechoslovakia));
    // Made after the first run, since it carries the game's current date.
    CDeclareWarAction declaration(hungary.GetCountryTag(), czechoslovakia, m_game.GetState().GetDate());
    // The session takes the command as a raw pointer, so release gives up the ownership held here.
    m_game.GetGameSession().PostCommand(declaration.CreateCommand().release());
    ASSERT_TRUE(m_game.RunUntil(CKovDate(1936, 2, 20)));
    EXPECT_FALSE(hungary.GetStrategy().IsPreparingWarWith(czechoslovakia));
    EXPECT_EQ(m_log.GetLines(LOG_ERROR), std::vector<std::string>());
}

// A leaning is the country's own entries over the default's, the same each
// time it is asked for, whatever was asked for between.
TEST_F(LuaAIScriptsTest, ALeaningIsTheCountrysOwnOverTheDefaultEachTime)
{
    CScriptState script;
    ASSERT_EQ(luaL_dofile(script.Get(), "script/ai_leanings.lua"), LUA_OK);
    // Sorting is needed because pairs visits keys in no fixed order. A nested table prints as its
    // address, so such an entry matches only if the same table is given again. The function is
    // local to its chunk and so goes before each one.
    const std::string describe = "local function Describe(letters)\n"
                                 "  local entries = {}\n"
                                 "  for key, value in pairs(GetLeaning(CCountryDataBase.GetTag(letters))) do\n"
                                 "    entries[#entries + 1] = key .. '=' .. tostring(value)\n"
                                 "  end\n"
                                 "  table.sort(entries)\n"
                                 "  return table.concat(entries, ' ')\n"
                                 "end\n";
    const std::string germany = script.Run(describe + "return Describe('GER')");
    EXPECT_EQ(script.Run(describe + "Describe('ITA') Describe('SWI') return Describe('GER')"), germany);
    // The values are joined without separators: Germany's FRA and industry, then nil for the
    // Swiss, who have no spyOn, then their industry and the two unit names.
    EXPECT_EQ(script.Run("local germany = GetLeaning(CCountryDataBase.GetTag('GER'))\n"
                         "local swiss = GetLeaning(CCountryDataBase.GetTag('SWI'))\n"
                         "return germany.spyOn .. germany.building .. tostring(swiss.spyOn) .. swiss.building ..\n"
                         "  swiss.units[1][1] .. germany.units[2][1]"),
              "string FRAindustrynilindustryinfantry_brigadearmor_brigade");
}

// A peace cedes only the occupied provinces that carry a core of the other
// side, so a claim that is no core of its claimant would be offered peace for
// and never gained.
TEST_F(LuaAIScriptsTest, EveryProvinceALeaningClaimsIsAnotherCountrysWithTheClaimantsCore)
{
    CScriptState script;
    ASSERT_EQ(luaL_dofile(script.Get(), "script/ai_leanings.lua"), LUA_OK);
    const CCurrentGameState& state = m_game.GetState();
    std::set<std::string> claimants;
    for (int index = 1; index < state.GetNumCountries(); ++index) {
        const CCountry* country = state.GetCountryByIndex(index);
        if (country == nullptr)
            continue;
        const CCountryTag& tag = country->GetCountryTag();
        const std::string letters = tag.GetLetters();
        // The result starts with its type, as in "string ids 110 112", so the second word read
        // must be "ids". A failed script gives the single word "error", which stays in word and
        // fails the check. A country without claims gives an empty list.
        std::istringstream ids(script.Run("return 'ids ' .. table.concat(GetLeaning(CCountryDataBase.GetTag('" +
                                          letters + "')).claims or {}, ' ')"));
        std::string word;
        ids >> word >> word;
        ASSERT_EQ(word, "ids") << letters;
        for (int id = 0; ids >> id;) {
            const CProvince* province = state.GetProvince(id);
            ASSERT_NE(province, nullptr) << letters << " claims " << id;
            EXPECT_TRUE(province->IsCore(tag)) << letters << " claims " << id;
            EXPECT_FALSE(province->GetOwner() == tag) << letters << " claims " << id;
            claimants.insert(letters);
        }
    }
    // At least one claim must have been checked, or the loop would prove nothing.
    EXPECT_FALSE(claimants.empty());
}

} // namespace
