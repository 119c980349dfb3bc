#include <gtest/gtest.h>

#include <vector>

#include "morvanelib/core/random.h"
#include "source/config/defines.h"
#include "source/country/country.h"
#include "source/economy/government.h"
#include "source/economy/governmentposition.h"
#include "source/economy/ideology.h"
#include "source/economy/minister.h"
#include "source/game/gamestate.h"
#include "source/game/headlessgame.h"
#include "tests/source/common/tokentext.h"
#include "tests/source/config/definestext.h"
#include "tests/source/game/samplegame.h"

namespace
{

constexpr int kElectionRandomness = 5;

class CountryElectionsTest : public CSampleGameTest
{
protected:
    void SetUp() override
    {
        CSampleGameTest::SetUp();
        m_game.StartNewGame();
        m_game.SetUp(7);
    }

    static CCountry& France() { return *LookupCountryTag("FRA").GetCountry(); }

    static CIdeology& Ideology(int index) { return *GetIdeologyDataBase().GetByIndex(index); }

    static void SetRandomness(const char* value)
    {
        ReadFromText(*GetDefines(),
                     DefinesGroupText("country", CDefines::kCountryCount, {{kElectionRandomness, value}}) + "}");
    }

    // Every party at 0 but the given ones.
    static void SetPopularity(CCountry& country, const std::vector<std::pair<int, int>>& values)
    {
        for (int index = 0; index < GetIdeologyDataBase().GetCount(); ++index)
            country.AccessIdeologyPopularity().SetValue(Ideology(index), CFixedPoint(), 0);
        for (const auto& [index, value] : values) {
            CFixedPoint popularity;
            popularity.SetRaw(value);
            country.AccessIdeologyPopularity().SetValue(Ideology(index), popularity, 0);
        }
    }

    static void Seed(int seed)
    {
        SetGlobalRandomSeed(seed);
        SetGlobalRandomCount(0);
        ResyncGlobalRandom();
    }

    CHeadlessGame m_game;
};

// The party with the largest swung share wins, each party drawing once in
// database order for a factor of 1.00 to 1.24; equal shares elect the lower
// index.
TEST_F(CountryElectionsTest, EachPartyIsSwungByItsOwnDrawInDatabaseOrder)
{
    SetRandomness("0.25");
    CCountry& france = France();
    const int parties = GetIdeologyDataBase().GetCount();
    for (int seed = 1; seed <= 60; ++seed) {
        std::vector<std::pair<int, int>> values;
        for (int index = 1; index < parties; ++index)
            values.emplace_back(index, 10000 + 150 * index);
        SetPopularity(france, values);
        CSimpleRandom reference;
        reference.Seed(seed);
        std::vector<long> votes(parties, 0);
        long sum = 0;
        for (int index = 0; index < parties; ++index) {
            const long factor = 1000 + 10 * (reference.GetInteger() % 25);
            if (index > 0)
                sum += votes[index] = (10000 + 150 * index) * factor / 1000;
        }
        // Shares in thousandths, as the normalised table holds them.
        int expected = 1;
        for (int index = 2; index < parties; ++index) {
            if (votes[index] * 1000 / sum > votes[expected] * 1000 / sum)
                expected = index;
        }
        Seed(seed);
        france.UpdateElections(false);
        EXPECT_EQ(france.GetRulingIdeology(), &Ideology(expected)) << "seed " << seed;
        EXPECT_EQ(GetGlobalRandomCount(), parties);
    }
}

TEST_F(CountryElectionsTest, TheSwingNeverReachesAQuarter)
{
    SetRandomness("0.25");
    CCountry& france = France();
    for (int seed = 1; seed <= 200; ++seed) {
        SetPopularity(france, {{1, 100000}, {2, 124001}});
        Seed(seed);
        france.UpdateElections(false);
        ASSERT_EQ(france.GetRulingIdeology(), &Ideology(2)) << "seed " << seed;
    }
}

// Below 0.01 there is no swing and no draw; a tie elects the lower index,
// and an election without votes keeps the ruling party.
TEST_F(CountryElectionsTest, WithoutSwingOrVotesNothingIsDrawn)
{
    SetRandomness("0.009");
    CCountry& france = France();
    SetPopularity(france, {{3, 20000}, {5, 20000}});
    Seed(7);
    france.UpdateElections(false);
    EXPECT_EQ(france.GetRulingIdeology(), &Ideology(3));
    SetPopularity(france, {});
    france.UpdateElections(false);
    EXPECT_EQ(france.GetRulingIdeology(), &Ideology(3));
    EXPECT_EQ(GetGlobalRandomCount(), 0);
}

// A party that wins again is recorded and refills the cabinet all the same;
// the popularity itself stays.
TEST_F(CountryElectionsTest, TheRulingPartyWinsAgainWithHistoryAndCabinet)
{
    CCountry& france = France();
    CIdeology* ruling = france.GetRulingIdeology();
    SetPopularity(france, {{ruling->GetIndex(), 50000}});
    const CGovernmentPosition& head = *GetGovernmentPositionDataBase().GetByIndex(1);
    france.SetMinister(head, GetNullMinister());
    const int entries = france.GetHistory().GetEntryCount();
    GetCurrentGameState().SetDate(CKovDate(1936, 5, 1));
    france.UpdateElections(true);
    EXPECT_EQ(france.GetRulingIdeology(), ruling);
    EXPECT_EQ(france.GetHistory().GetEntryCount(), entries + 1);
    EXPECT_TRUE(france.GetMinister(head)->IsValid());
    EXPECT_EQ(france.GetLastElectionDate(), CKovDate(1936, 5, 1));
    EXPECT_EQ(france.AccessIdeologyPopularity().GetValue(*ruling), CFixedPoint(50));
}

// France, had it last voted on 1932.5.1, votes for 48 months; a government
// that never voted votes at once, one without elections never.
TEST_F(CountryElectionsTest, AnElectionIsDueWhenTheTermHasRun)
{
    CCountry& france = France();
    ReadFromText(france, "last_election = 1932.5.1");
    EXPECT_FALSE(france.IsElectionDue(CKovDate(1936, 4, 30, 23)));
    EXPECT_TRUE(france.IsElectionDue(CKovDate(1936, 5, 1)));
    ReadFromText(france, "last_election = 1.1.1");
    EXPECT_TRUE(france.IsElectionDue(CKovDate(1936, 1, 1)));
    CCountry& germany = *LookupCountryTag("GER").GetCountry();
    ASSERT_FALSE(germany.GetGovernment()->HasElection());
    EXPECT_FALSE(germany.IsElectionDue(CKovDate(1950, 1, 1)));
}

} // namespace
