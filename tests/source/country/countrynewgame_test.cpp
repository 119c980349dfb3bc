/*
 * Checks what PrepareNewGame works out for a country at the start of a game: war exhaustion,
 * relations, spies, truces, ministers, manpower, election date and influence, with the starting
 * stockpile tested through its own call. Each test changes the inputs first, such as the date, a
 * war's history, a Lua hook or the factories, then calls PrepareNewGame and reads the country
 * back. The call can be repeated: it works the values out anew from the present state, and several
 * tests rely on that to run case after case in one game.
 */
#include <gtest/gtest.h>

#include <lua.hpp>

#include <algorithm>
#include <string>

#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/lua/luainterface.h"
#include "source/country/country.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/diplomacy/war.h"
#include "source/game/gamestate.h"
#include "source/game/headlessgame.h"
#include "source/map/building.h"
#include "source/map/province.h"
#include "source/modifiers/modifiertype.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/source/common/tokentext.h"
#include "tests/source/game/handedovergame.h"
#include "tests/source/game/samplegame.h"

namespace
{

CCountry& Country(const char* tag)
{
    return *LookupCountryTag(tag).GetCountry();
}

// The value is read from the first country's side, the one whose PrepareNewGame sets it. Both tags
// have to be in the game and the relation has to exist, as nothing here is checked for null.
CFixedPoint Relation(const char* from, const char* to)
{
    return Country(from).GetRelation(LookupCountryTag(to))->GetValue();
}

class CountryNewGameTest : public CSampleGameTest
{
protected:
    void SetUp() override
    {
        CSampleGameTest::SetUp();
        StartHandedOverGame(m_game);
    }

    static CCurrentGameState& State() { return GetCurrentGameState(); }

    // A war between France and Switzerland that ended on 1934.5.10.
    static void AddPreviousWar()
    {
        // Allocated with new because the game state's list keeps the pointer after this method has
        // returned.
        auto* war = new CWar();
        war->SetLinksStatus(false);
        State().GetPreviousWars().AddTail(war);
        // The dates come from the history entries; the exhaustion test counts its months of peace
        // from the later one.
        ReadFromText(*war, "name = \"Old War\" attacker = \"FRA\" defender = \"SWI\" history = { "
                           "1934.4.2 = { add_attacker = \"FRA\" } 1934.5.10 = { add_defender = \"SWI\" } }");
    }

    // Running the text replaces the global Lua function of that name, so the last definition is
    // the one the next PrepareNewGame calls. A failed assertion leaves only this helper, not the
    // calling test.
    static void DefineHook(const char* body)
    {
        ASSERT_EQ(luaL_dostring(GetLuaState(0)->m_state,
                                (std::string("function AI_GenerateNonHistoricalRelation(country, tag) ") + body +
                                 " end")
                                    .c_str()),
                  LUA_OK);
    }

    CHeadlessGame m_game;
    CLogRecorder m_log;
};

// 0.05 a month: up from the earliest war's start, down from 3 after the
// last war's end.
TEST_F(CountryNewGameTest, WarExhaustionFollowsTheMonthsOfWarAndPeace)
{
    AddPreviousWar();
    // From 1934.5 to 1936.1 are 20 months, and 20 * 0.05 = 1, so of the 3 after a war 2 are left.
    State().SetDate(CKovDate(1936, 1, 31));
    Country("FRA").PrepareNewGame();
    EXPECT_EQ(Country("FRA").GetWarExhaustion(), CFixedPoint(2)) << "20 months after the war";
    Country("GER").PrepareNewGame();
    EXPECT_EQ(Country("GER").GetWarExhaustion(), CFixedPoint()) << "never fought";
    ASSERT_TRUE(Country("ITA").IsAtWar());
    CWar* war = WarBetween("ITA", "ALB");
    ASSERT_NE(war, nullptr);
    ASSERT_TRUE(State().GetActiveWars().Contains(war));
    // The added entry moves the war's start back. From 1933.7 to 1936.1 are 30 months, and 30 *
    // 0.05 = 1.5.
    ReadFromText(*war, "history = { 1933.7.20 = { add_attacker = \"ITA\" } }");
    Country("ITA").PrepareNewGame();
    EXPECT_EQ(Country("ITA").GetWarExhaustion(), CFixedPoint(1.5f)) << "30 months at war";
    // Counted by year and month, 1933.7 to 1950.3 is 16 years and 8 months, or 200 months, and 200
    // * 0.05 = 10.
    State().SetDate(CKovDate(1950, 3, 1));
    Country("ITA").PrepareNewGame();
    EXPECT_EQ(Country("ITA").GetWarExhaustion(), CFixedPoint(10)) << "200 months at war";
}

// 90 days of 50 IC at peace, 75 after three months of war, 40 after ten; a
// subject takes at most 1000 of each.
TEST_F(CountryNewGameTest, TheStockpileLastsForDaysOfIndustry)
{
    // Oil and metal are days times IC, energy is twice that and rare materials half: 90 * 50 =
    // 4500, with 9000 and 2250. The subject's limit applies before the doubling and halving, so
    // 1000 becomes 2000 energy and 500 rare materials. From ten months to forty nothing changes:
    // 40 days is the least.
    const struct
    {
        int months;
        bool subject;
        int oil;
        int metal;
        int energy;
        int rare;
    } cases[] = {{0, false, 4500, 4500, 9000, 2250},
                 {0, true, 1000, 1000, 2000, 500},
                 {3, false, 3750, 3750, 7500, 1875},
                 {10, false, 2000, 2000, 4000, 1000},
                 {40, false, 2000, 2000, 4000, 1000}};
    CCountry& sweden = Country("SWE");
    sweden.SetIndustry(50, 50);
    for (const auto& c : cases) {
        // The empty tag frees Sweden again, so the rows after the subject's are not limited.
        sweden.SetOverlord(c.subject ? LookupCountryTag("GER") : CCountryTag());
        CGoodsPool& pool = *sweden.GetPool();
        // Emptied for each row, so that nothing left by the row before can count towards this one.
        for (int goods = 0; goods < 7; ++goods)
            pool.Set(goods, CFixedPoint());
        sweden.FillStartingStockpile(c.months);
        EXPECT_EQ(pool.Get(3), CFixedPoint(c.oil)) << c.months;
        EXPECT_EQ(pool.Get(4), CFixedPoint(c.metal)) << c.months;
        EXPECT_EQ(pool.Get(5), CFixedPoint(c.energy)) << c.months;
        EXPECT_EQ(pool.Get(6), CFixedPoint(c.rare)) << c.months;
    }
}

// The hook's whole number, clamped; 25 for a country without land or when
// the hook fails or gives no number.
TEST_F(CountryNewGameTest, StartingRelationsComeFromTheLuaHook)
{
    CCountry& germany = Country("GER");
    // Counted before the first call, so that only errors raised by the hook are compared.
    const size_t errors = m_log.GetLines(LOG_ERROR).size();
    germany.PrepareNewGame();
    EXPECT_EQ(Relation("GER", "FRA"), CFixedPoint(-60));
    EXPECT_EQ(Relation("GER", "SWI"), CFixedPoint());
    // REB has no land and gets 25 without an error, as the unchanged count below shows. The other
    // two values come from the sample's own hook.
    EXPECT_EQ(Relation("GER", "REB"), CFixedPoint(25));
    EXPECT_EQ(m_log.GetLines(LOG_ERROR).size(), errors);
    // A string is no number, so the relation falls back to 25, and this time an error is logged.
    DefineHook("return 'friends'");
    germany.PrepareNewGame();
    EXPECT_EQ(Relation("GER", "FRA"), CFixedPoint(25));
    EXPECT_GT(m_log.GetLines(LOG_ERROR).size(), errors);
    DefineHook("error('broken')");
    germany.PrepareNewGame();
    EXPECT_EQ(Relation("GER", "SWI"), CFixedPoint(25));
    // The fraction is cut off, not rounded: 12.9 gives 12, where rounding would give 13.
    DefineHook("return 12.9");
    germany.PrepareNewGame();
    EXPECT_EQ(Relation("GER", "SWI"), CFixedPoint(12));
}

// Spying on itself: same continent 1, itself 3, halved below 101 IC; the
// priority 1 more as a major power.
TEST_F(CountryNewGameTest, SpiesGoWhereTheScoreSendsThem)
{
    for (const char* tag : {"GER", "SWI"}) {
        CCountry& country = Country(tag);
        country.PrepareNewGame();
        // The country's presence in itself is used because its score is known: 1 for the same
        // continent and 3 for itself make 4, halved to 2 for a smaller country.
        const CSpyPresence& own = *country.GetSpyPresence(country.GetCountryTag());
        // The industry is read from the game and not assumed, so the expected numbers follow the
        // sample if its factories change.
        const bool major = country.GetMaxIC() > 100;
        EXPECT_EQ(own.GetLevel(), CFixedPoint(major ? 4 : 2)) << tag;
        EXPECT_EQ(own.GetPriority(), major ? 3 : 2) << tag;
    }
}

TEST_F(CountryNewGameTest, TrucesMinistersAndManpowerAreSet)
{
    CCountry& italy = Country("ITA");
    // A stale date from an earlier war, here even in the future, has to be wiped for a country
    // Italy is not fighting, while Albania, its present enemy, gets today's date.
    italy.GetRelation(LookupCountryTag("FRA"))->SetLastWarDate(CKovDate(1940, 1, 1));
    italy.PrepareNewGame();
    EXPECT_EQ(italy.GetRelation(LookupCountryTag("FRA"))->GetLastWarDate(), CKovDate());
    EXPECT_EQ(italy.GetRelation(LookupCountryTag("ALB"))->GetLastWarDate(), State().GetDate());
    CCountry& france = Country("FRA");
    france.PrepareNewGame();
    EXPECT_FALSE(france.GetMinisters().IsEmpty());
    EXPECT_EQ(france.GetManpower(), france.GetMaxManpower());
    EXPECT_EQ(france.GetLastElectionDate(), State().GetDate()) << "the scenario's vote counts from today";
    CCountry& luxemburg = Country("LUX");
    // Even a last election in year one is moved to the start date, just like the later one France
    // brings from its scenario.
    ReadFromText(luxemburg, "last_election = 1.1.1");
    luxemburg.PrepareNewGame();
    EXPECT_EQ(luxemburg.GetLastElectionDate(), State().GetDate());
}

// The sample countries' industries all divide by five, so the factories of
// Czechoslovakia's provinces are rebuilt to the wanted total: each province
// up to the building's highest level, its IC being the level times its own
// IC factor (a core's bonus).
TEST_F(CountryNewGameTest, InfluenceIsAFifthOfTheIndustryRoundedDown)
{
    const CBuilding* industry = GetBuildingDataBase().GetBuildingByName("industry");
    ASSERT_NE(industry, nullptr);
    CCountry& czechs = Country("CZE");
    // As the game's start builds them: the core bonus counts from the first province on.
    State().RefreshModifierTotals();
    // A fifth without the fraction: 123 / 5 = 24.6 gives 24, 125 gives exactly 25, and 4 / 5 = 0.8
    // gives 0.
    const struct
    {
        int ic;
        int influence;
    } cases[] = {{123, 24}, {125, 25}, {4, 0}, {0, 0}};
    for (const auto& c : cases) {
        CFixedPoint left(c.ic);
        // Each province takes as much of the remaining IC as its highest level allows. Once
        // nothing is left the other provinces get level 0, which also clears the factories of the
        // case before.
        for (const auto* node = czechs.GetControlledProvinces().GetHead(); node; node = node->next) {
            CProvince& province = *State().GetProvince(node->value);
            const CFixedPoint factor = CFixedPoint(1) + province.GetModifierTotal(kModifierLocalIc);
            const CFixedPoint level = std::min(left / factor, CFixedPoint(industry->GetMaxLevel()));
            province.SetBuildingLevel(industry, level, true);
            left -= level * factor;
        }
        // Fails if the provinces have no room for the wanted total or if the division left a
        // remainder; the industry checked below would then be off.
        ASSERT_EQ(left, CFixedPoint()) << c.ic;
        czechs.PrepareNewGame();
        EXPECT_EQ(czechs.GetMaxIC(), c.ic);
        EXPECT_EQ(czechs.GetDiplomaticInfluence(), CFixedPoint(c.influence)) << c.ic;
    }
}

TEST_F(CountryNewGameTest, AMinisterWhoDiesTodayIsNotMadeAvailable)
{
    // This is the very day of death, so the test covers the edge: whoever dies today already
    // counts as dead.
    State().SetDate(CKovDate(1970, 1, 1));
    CCountry& france = Country("FRA");
    france.PrepareNewGame();
    EXPECT_TRUE(france.GetMinisters().IsEmpty()) << "all of France's die on 1970.1.1";
}

} // namespace
