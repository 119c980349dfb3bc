#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "morvanelib/log/logchanneltable.h"
#include "source/country/country.h"
#include "source/country/countrydatabase.h"
#include "source/game/gamestate.h"
#include "source/game/headlessgame.h"
#include "source/game/savegamefile.h"
#include "source/units/leader.h"
#include "source/units/subunitdatabase.h"
#include "source/units/unit.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/source/game/samplegame.h"

namespace
{

class CountryUnitsSampleTest : public CSampleGameTest
{
protected:
    static const CCountry& Country(const char* tag) { return *LookupCountryTag(tag).GetCountry(); }

    CLogRecorder m_log;
    CHeadlessGame m_game;
};

TEST_F(CountryUnitsSampleTest, TheGameStartsWithEveryOrderOfBattleNamedAndLed)
{
    m_game.StartNewGame();
    m_game.SetUp(1936);
    EXPECT_EQ(m_log.GetLines(LOG_ERROR), std::vector<std::string>()) << "the consistency check among them";
    for (const char* tag : {"GER", "ENG", "FRA", "ITA", "SOV", "POL", "SPA", "CZE"}) {
        const CCountry& country = Country(tag);
        EXPECT_FALSE(country.GetUnits().IsEmpty()) << tag;
        std::set<std::string> names;
        for (const auto* node = country.GetUnits().GetHead(); node; node = node->next) {
            const std::string name = node->value->GetName().GetString();
            EXPECT_FALSE(name.empty()) << tag;
            EXPECT_TRUE(names.insert(name).second) << tag << " has two units named " << name;
            EXPECT_NE(node->value->GetLocation(), 0) << name;
        }
    }
    EXPECT_TRUE(Country("SWE").GetUnits().IsEmpty()) << "a country without a file";
    const CCountry& germany = Country("GER");
    // Eight leaders, one of them without a rank and so not in service.
    EXPECT_EQ(germany.GetActiveLeaders().GetSize(), 7);
    int led = 0;
    for (const auto* node = germany.GetUnits().GetHead(); node; node = node->next)
        led += node->value->HasLeader() ? 1 : 0;
    // Three by the history, three more by the automatic assignment.
    EXPECT_EQ(led, 6);
    EXPECT_TRUE(germany.IsNameUsed("1st German Infantry")) << "an unnamed division takes the list's first";
}

// The position in a unit-name list is saved: a loaded country passes over
// the names the saved one had passed, even once they are free again.
TEST_F(CountryUnitsSampleTest, ALoadedCountryGoesOnWithItsNameListWhereTheSavedOneStood)
{
    m_game.StartNewGame();
    m_game.SetUp(1936);
    CCountry& ireland = *LookupCountryTag("IRE").GetCountry();
    const CSubUnitDefinition* infantry = GetSubUnitDataBase().FindByKey("infantry_brigade");
    const CString third("3rd Irish Infantry");
    for (const char* name : {"1st Irish Infantry", "2nd Irish Infantry"})
        ireland.AddUsedName(name);
    ASSERT_EQ(ireland.GetUnitNameByType(infantry, 4, nullptr), third);
    for (const char* name : {"1st Irish Infantry", "2nd Irish Infantry"})
        ireland.RemoveUsedName(name);
    ASSERT_EQ(ireland.GetUnitNameByType(infantry, 4, nullptr), third) << "the list goes on from there";
    WriteSaveGame(m_game.GetState(), "save games/names.brel");

    ASSERT_TRUE(m_game.GetState().LoadSaveFile("save games/names.brel"));
    m_game.Launch();
    EXPECT_EQ(ireland.GetUnitNameByType(infantry, 4, nullptr), third);
}

// Countries short of officers lead with fewer than one officer per officer
// their sub-units need, in the game as in its save loaded again. The sample
// starts without officers: a month trains some.
TEST_F(CountryUnitsSampleTest, OfficerRatiosBelowOneHoldInTheGameAndInItsLoadedSave)
{
    m_game.StartNewGame();
    m_game.SetUp(1936);
    CCurrentGameState& state = m_game.GetState();
    ASSERT_TRUE(m_game.RunUntil(CKovDate(1936, 2, 1)));
    std::vector<int> ratios;
    for (int index = 1; index < state.GetNumCountries(); ++index)
        ratios.push_back(state.GetCountryByIndex(index)->GetOfficerRatio().GetRaw());
    EXPECT_TRUE(std::any_of(ratios.begin(), ratios.end(), [](int ratio) { return ratio > 0 && ratio < 1000; }));
    WriteSaveGame(state, "save games/officers.brel");

    ASSERT_TRUE(state.LoadSaveFile("save games/officers.brel"));
    m_game.Launch();
    for (int index = 1; index < state.GetNumCountries(); ++index)
        EXPECT_EQ(state.GetCountryByIndex(index)->GetOfficerRatio().GetRaw(), ratios[index - 1])
            << state.GetCountryByIndex(index)->GetCountryTag().GetLetters();
}

} // namespace
