/*
 * Checks what a country's daily step does and when the game state's tick runs it, in a small world
 * with the countries GER and REB. The tests read raw values into a country as text, run
 * DailyUpdate and look at what it left. Values out of range can be read in, and it is the daily
 * step that brings them back into bounds.
 */
#include <gtest/gtest.h>

#include <string>

#include "morvanelib/tokens/keywordregistry.h"
#include "source/game/gamestate.h"
#include "tests/source/common/tokentext.h"
#include "tests/source/game/testworld.h"

namespace
{

class CountryDailyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitKeywordTree();
        m_world.Install(m_state);
        m_state.SetDate(CKovDate(1936, 3, 2));
    }

    CCountry& Country(int index) { return m_world.GetCountry(index); }

    // Index 1 is GER and 2 is REB; index 0 is the null country, which the tick has to serve as
    // well.
    CTestWorld m_world{{"GER", "REB"}};
    CCurrentGameState m_state;
};

TEST_F(CountryDailyTest, NeutralityAndNationalUnityAreClampedIntoTheirRanges)
{
    // Neutrality runs from 0 to 100 but national unity from 1 to 100, so one input can give two
    // results: 0.5 stays as neutrality and becomes 1 as unity.
    const struct
    {
        const char* value;
        CFixedPoint neutrality;
        CFixedPoint unity;
    } cases[] = {{"120", CFixedPoint(100), CFixedPoint(100)},
                 {"-5", CFixedPoint(0), CFixedPoint(1)},
                 {"0.5", CFixedPoint(0.5), CFixedPoint(1)},
                 {"42.5", CFixedPoint(42.5), CFixedPoint(42.5)}};
    for (const auto& c : cases) {
        ReadFromText(Country(1), std::string("neutrality = ") + c.value + " national_unity = " + c.value);
        Country(1).DailyUpdate(m_state);
        EXPECT_EQ(Country(1).GetNeutrality(), c.neutrality) << c.value;
        EXPECT_EQ(Country(1).GetNationalUnity(), c.unity) << c.value;
    }
}

TEST_F(CountryDailyTest, OnlyTheRebelsLoseTheirDissent)
{
    for (int index : {1, 2})
        ReadFromText(Country(index), "dissent = 7");
    for (int index : {1, 2})
        Country(index).DailyUpdate(m_state);
    EXPECT_EQ(Country(1).GetDissent(), CFixedPoint(7));
    EXPECT_EQ(Country(2).GetDissent(), CFixedPoint(0));
}

TEST_F(CountryDailyTest, TheAITakesOverEveryConvoyAutomation)
{
    const std::string off = "auto_supply_convoy = no auto_resource_convoy = no auto_maintain_convoy = no "
                            "auto_assign_leaders = no";
    // Germany is given to the local player and keeps its switches off. The other country has no
    // such controller, so the daily step turns its convoy automation on.
    m_state.SetController(Country(1).GetCountryTag(), CGameState::kLocalController);
    for (int index : {1, 2}) {
        ReadFromText(Country(index), off);
        Country(index).DailyUpdate(m_state);
    }
    EXPECT_FALSE(Country(1).IsConvoyAutomationOn());
    EXPECT_TRUE(Country(2).IsConvoyAutomationOn());
}

TEST_F(CountryDailyTest, TheDaysSupplyBalanceBecomesBothBounds)
{
    Country(1).Reset();
    Country(1).DailyUpdate(m_state);
    EXPECT_EQ(Country(1).GetSupplyBalanceMin(), CFixedPoint(0));
    EXPECT_EQ(Country(1).GetSupplyBalanceMax(), CFixedPoint(0));
    EXPECT_EQ(Country(1).GetSupplyBalanceAverage(), CFixedPoint(0));
}

// The game state's tick runs the countries' daily steps, the null country
// included, only when the hour starts a new day.
TEST_F(CountryDailyTest, TheTickRunsEveryCountrysDailyStepOnANewDay)
{
    // Two hours before the new year: the first tick leads to 23 o'clock and leaves the 120 alone,
    // the second to 1 January 1937, where the daily step cuts it to 100.
    m_state.SetDate(CKovDate(1936, 12, 31, 22));
    m_state.RecordSyncWords();
    for (int index : {0, 1})
        ReadFromText(Country(index), "neutrality = 120");
    // The seed and count are the clock's own and are read again for the second tick, as the first
    // may have moved them on.
    m_state.HourlyTick(m_state.GetClock().GetSyncSeed(), m_state.GetClock().GetSyncCount());
    EXPECT_EQ(Country(1).GetNeutrality(), CFixedPoint(120));
    m_state.HourlyTick(m_state.GetClock().GetSyncSeed(), m_state.GetClock().GetSyncCount());
    EXPECT_EQ(m_state.GetDate(), CKovDate(1937, 1, 1));
    for (int index : {0, 1})
        EXPECT_EQ(Country(index).GetNeutrality(), CFixedPoint(100)) << index;
}

} // namespace
