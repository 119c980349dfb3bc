/*
 * Runs the flag effects as script text and then looks at the flag stores they changed. Country
 * flags go to the own country of the scope in which the effect runs, global flags to the one store
 * of the game state. HasFlag tells whether a flag is set, while Find also returns one that was set
 * and then cleared.
 */
#include <gtest/gtest.h>

#include <string>

#include "source/config/flags.h"
#include "tests/source/script/scriptworld.h"

namespace
{

class FlagEffectsTest : public CLoggedScriptTest
{
protected:
    static CFlags& GlobalFlags() { return GetCurrentGameState().GetFlags(); }
};

TEST_F(FlagEffectsTest, CountryFlagsAreSetAndClearedOnTheScopesOwnCountry)
{
    // Flags have no line of their own.
    EXPECT_EQ(Run("set_country_flag = rhineland set_country_flag = Anschluss", CountryScope(kGer)), "");
    // Names match without regard to case, both here and when clearing.
    EXPECT_TRUE(Country(kGer).GetFlags().HasFlag("RHINELAND"));
    EXPECT_TRUE(Country(kGer).GetFlags().HasFlag("anschluss"));
    EXPECT_FALSE(Country(kFra).GetFlags().HasFlag("rhineland"));

    // Set, then cleared in one block: clear, but the flag is known.
    Run("set_country_flag = remilitarised clr_country_flag = REMILITARISED", CountryScope(kFra));
    EXPECT_NE(Country(kFra).GetFlags().Find("remilitarised"), nullptr);
    EXPECT_FALSE(Country(kFra).GetFlags().HasFlag("remilitarised"));
    Run("clr_country_flag = rhineland", CountryScope(kGer));
    EXPECT_FALSE(Country(kGer).GetFlags().HasFlag("rhineland"));
    EXPECT_TRUE(Errors().empty());
}

TEST_F(FlagEffectsTest, AScopeWithoutCountryChangesNoCountrysFlags)
{
    CEventScope provinceOnly(0);
    // The effect needs a country set on the scope itself; a province does not stand in for one.
    provinceOnly.SetProvince(kWestmark);
    Run("set_country_flag = orphan", provinceOnly);
    // Starts at index 0, the value of an empty tag, so a flag stored there by mistake would be
    // noticed too.
    for (int country = 0; country <= kReb; ++country)
        EXPECT_EQ(Country(country).GetFlags().Find("orphan"), nullptr);
}

TEST_F(FlagEffectsTest, GlobalFlagsBelongToTheGame)
{
    Run("set_global_flag = spanish_civil_war set_global_flag = axis", CEventScope(0));
    // Cleared under another scope than the one that set it, which works because the store does not
    // depend on the scope.
    Run("clr_global_flag = AXIS", CountryScope(kIta));
    EXPECT_TRUE(GlobalFlags().HasFlag("spanish_civil_war"));
    EXPECT_FALSE(GlobalFlags().HasFlag("axis"));
    EXPECT_NE(GlobalFlags().Find("axis"), nullptr);
    EXPECT_FALSE(Country(kIta).GetFlags().HasFlag("spanish_civil_war"));
}

// Inside an enumeration each target's own country gets the flag.
TEST_F(FlagEffectsTest, AnEnumerationFlagsEveryTarget)
{
    Own(kSandreach, kIta);
    Run("any_country = { set_country_flag = warned }", CountryScope(kGer));
    // The country that runs the enumeration is not among its own targets.
    EXPECT_FALSE(Country(kGer).GetFlags().HasFlag("warned"));
    EXPECT_TRUE(Country(kFra).GetFlags().HasFlag("warned"));
    EXPECT_TRUE(Country(kIta).GetFlags().HasFlag("warned"));
}

} // namespace
