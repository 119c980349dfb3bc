#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "source/country/country.h"
#include "source/country/countrytag.h"
#include "source/game/gamestate.h"
#include "source/game/headlessgame.h"
#include "source/game/savegamefile.h"
#include "source/map/building.h"
#include "source/map/province.h"
#include "source/modifiers/modifiertype.h"
#include "tests/source/game/samplegame.h"

namespace
{

// What a national modifier holds: its raw value of every type, and its
// sources in order.
struct CNationalModifier
{
    std::vector<int> values;
    std::vector<const CModifier*> sources;

    bool operator==(const CNationalModifier&) const = default;
};

CNationalModifier Rebuilt(CCountry& country)
{
    country.UpdateGlobalModifier();
    CNationalModifier modifier;
    for (int type = 0; type < GetModifierTypeCount(); ++type)
        modifier.values.push_back(country.GetGlobalModifier().GetValue(type).GetRaw());
    const CArray<const CModifier*>& sources = country.GetGlobalModifier().GetSources();
    modifier.sources.assign(sources.begin(), sources.end());
    return modifier;
}

// The national modifier the country rebuilds from its kept sum of the
// provinces' totals equals the one a walk over the provinces gives.
::testing::AssertionResult SameAsWalked(CCountry& country)
{
    const CNationalModifier kept = Rebuilt(country);
    country.MarkControlledTotalsStale();
    const CNationalModifier walked = Rebuilt(country);
    if (kept == walked)
        return ::testing::AssertionSuccess();
    ::testing::AssertionResult failure = ::testing::AssertionFailure();
    failure << country.GetCountryTag().GetString().GetCharPtr() << ": sources " << kept.sources.size() << " kept, "
            << walked.sources.size() << " walked";
    for (int type = 0; type < static_cast<int>(kept.values.size()); ++type) {
        if (kept.values[type] != walked.values[type])
            failure << "; type " << type << " " << kept.values[type] << " kept, " << walked.values[type] << " walked";
    }
    return failure;
}

::testing::AssertionResult EveryCountrySameAsWalked()
{
    CCurrentGameState& state = GetCurrentGameState();
    for (int index = 0; index < state.GetNumCountries(); ++index) {
        if (CCountry* country = state.GetCountryByIndex(index)) {
            ::testing::AssertionResult same = SameAsWalked(*country);
            if (!same)
                return same;
        }
    }
    return ::testing::AssertionSuccess();
}

CCountry& Country(const char* tag)
{
    return *LookupCountryTag(tag).GetCountry();
}

// Each test first lets every country keep its sum, then changes the world
// one way and compares.
class ControlledTotalsTest : public CSampleGameTest
{
protected:
    void SetUp() override
    {
        CSampleGameTest::SetUp();
        m_game.StartNewGame();
        m_game.SetUp(1936);
        ASSERT_TRUE(m_game.RunUntil(CKovDate(1936, 1, 2, 1)));
        for (int index = 0; index < State().GetNumCountries(); ++index) {
            if (CCountry* country = State().GetCountryByIndex(index))
                country->UpdateGlobalModifier();
        }
    }

    CCurrentGameState& State() { return GetCurrentGameState(); }

    CProvince& FirstControlled(const char* tag)
    {
        return *State().GetProvince(Country(tag).GetControlledProvinces().GetHeadData());
    }

    CHeadlessGame m_game;
};

TEST_F(ControlledTotalsTest, AnUnchangedWorldKeepsTheSum)
{
    EXPECT_TRUE(EveryCountrySameAsWalked());
}

TEST_F(ControlledTotalsTest, AProvinceChangingControllerLeavesOneSumAndJoinsTheOther)
{
    CProvince& province = FirstControlled("SWI");
    province.SetController(LookupCountryTag("GER"), State().GetDate(), false, false);
    EXPECT_TRUE(SameAsWalked(Country("SWI")));
    EXPECT_TRUE(SameAsWalked(Country("GER")));
    State().RefreshStaleModifierTotals();
    EXPECT_TRUE(EveryCountrySameAsWalked());
}

TEST_F(ControlledTotalsTest, ABuildingFinishedCountsInTheSum)
{
    CProvince& province = FirstControlled("GER");
    const CBuilding* industry = GetBuildingDataBase().GetBuildingByName("industry");
    ASSERT_NE(industry, nullptr);
    province.SetBuildingLevel(industry, CFixedPoint(10), true);
    EXPECT_TRUE(SameAsWalked(Country("GER")));
    State().RefreshStaleModifierTotals();
    EXPECT_TRUE(EveryCountrySameAsWalked());
}

// The event's modifier carries a national value, so the sum moves with it
// both ways: when it is put on the province and when it runs out.
TEST_F(ControlledTotalsTest, AnEventsModifierAddedAndExpiredMovesTheSum)
{
    CProvince& province = FirstControlled("GER");
    const CFixedPoint before = Country("GER").GetGlobalModifier().GetValue(kModifierGlobalIc);
    province.AddTimedModifier("rearmament_programme", 2);
    EXPECT_TRUE(SameAsWalked(Country("GER")));
    EXPECT_EQ(Country("GER").GetGlobalModifier().GetValue(kModifierGlobalIc), before + CFixedPoint(0.05f));
    ASSERT_TRUE(m_game.RunUntil(CKovDate(1936, 1, 6, 1)));
    EXPECT_EQ(Country("GER").GetGlobalModifier().GetValue(kModifierGlobalIc), before);
    EXPECT_TRUE(EveryCountrySameAsWalked());
}

// The load resets the provinces and the countries' lists and reads them
// again, and the sums made before it must not survive it.
TEST_F(ControlledTotalsTest, ALoadedGameSumsWhatItRead)
{
    WriteSaveGame(State(), "save games/sums.brel");
    FirstControlled("SWI").SetController(LookupCountryTag("GER"), State().GetDate(), false, false);
    FirstControlled("FRA").AddTimedModifier("rearmament_programme", 30);
    for (const char* tag : {"SWI", "GER", "FRA"})
        Country(tag).UpdateGlobalModifier();
    ASSERT_TRUE(State().LoadSaveFile("save games/sums.brel"));
    m_game.Launch();
    EXPECT_TRUE(EveryCountrySameAsWalked());
}

} // namespace
