#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "morvanelib/log/logchanneltable.h"
#include "source/country/country.h"
#include "source/country/countrydatabase.h"
#include "source/game/gamestate.h"
#include "source/game/headlessgame.h"
#include "source/game/savegamefile.h"
#include "source/units/leader.h"
#include "source/units/leadercommands.h"
#include "source/units/subunitdatabase.h"
#include "source/units/unit.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/source/game/continuedgame.h"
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

// A leader that a command made is in no history: the save holds it whole, so
// a loaded game has it under its id and goes on as the unbroken one.
TEST_F(CountryUnitsSampleTest, LeadersMadeByCommandComeBackFromTheSaveUnderTheirIds)
{
    m_game.StartNewGame();
    m_game.SetUp(1936);
    ASSERT_TRUE(m_game.RunUntil(CKovDate(1936, 1, 2, 3)));
    const CCountryTag germany = LookupCountryTag("GER");
    const int first = GetNextLeaderId();
    CCreateLeaderCommand(germany, 2, CLeader::kLand).Execute();
    CCreateLeaderCommand(germany, 1, CLeader::kSea).Execute();
    WriteSaveGame(m_game.GetState(), "save games/leaders.brel");
    const auto [unbroken, loaded] = SavesWithoutAndWithStop(m_game, "save games/leaders.brel", CKovDate(1936, 1, 20, 0));
    EXPECT_TRUE(SameSaves(loaded, unbroken));

    ASSERT_TRUE(m_game.GetState().LoadSaveFile("save games/leaders.brel"));
    m_game.Launch();
    EXPECT_EQ(m_log.GetLines(LOG_ERROR), std::vector<std::string>());
    EXPECT_EQ(GetNextLeaderId(), first + 2);
    const std::tuple<int, int> typesAndRanks[] = {{CLeader::kLand, 2}, {CLeader::kSea, 1}};
    for (int offset = 0; offset < 2; ++offset) {
        CLeader* leader = FindLeader(static_cast<unsigned int>(first + offset));
        ASSERT_NE(leader, nullptr) << offset;
        EXPECT_TRUE(Country("GER").GetLeaders().Contains(leader)) << "the country owns it again";
        EXPECT_TRUE(Country("GER").GetActiveLeaders().Contains(leader));
        EXPECT_EQ(leader->GetCountryTag(), germany);
        EXPECT_EQ(leader->GetName(), "Mr Generic");
        EXPECT_EQ(std::make_tuple(leader->GetType(), leader->GetRank()), typesAndRanks[offset]);
        EXPECT_EQ(std::make_tuple(leader->GetSkill(), leader->GetMaxSkill()), std::make_tuple(1, 5));
        EXPECT_EQ(leader->GetLoyalty(), CFixedPoint(1));
    }
}

// A leader made in play belongs to its game: a save from before it was made,
// loaded in the same process, has none, as on a machine that never played
// the game it was made in, and the next one made takes its number again.
TEST_F(CountryUnitsSampleTest, ALeaderMadeInPlayLeavesWithItsGame)
{
    m_game.StartNewGame();
    m_game.SetUp(1936);
    ASSERT_TRUE(m_game.RunUntil(CKovDate(1936, 1, 2, 3)));
    const CCountryTag germany = LookupCountryTag("GER");
    const int leaders = Country("GER").GetLeaders().GetSize();
    const int activeLeaders = Country("GER").GetActiveLeaders().GetSize();
    const int first = GetNextLeaderId();
    WriteSaveGame(m_game.GetState(), "save games/before_leader.brel");
    CCreateLeaderCommand(germany, 2, CLeader::kLand).Execute();
    ASSERT_NE(FindLeader(static_cast<unsigned int>(first)), nullptr);

    ASSERT_TRUE(m_game.GetState().LoadSaveFile("save games/before_leader.brel"));
    m_game.Launch();
    EXPECT_EQ(FindLeader(static_cast<unsigned int>(first)), nullptr);
    EXPECT_EQ(Country("GER").GetLeaders().GetSize(), leaders);
    EXPECT_EQ(Country("GER").GetActiveLeaders().GetSize(), activeLeaders);
    CCreateLeaderCommand(germany, 1, CLeader::kSea).Execute();
    const CLeader* made = FindLeader(static_cast<unsigned int>(first));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetType(), CLeader::kSea);
}

} // namespace
