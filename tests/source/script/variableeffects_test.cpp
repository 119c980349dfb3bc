/*
 * Checks that set_variable and change_variable act on the variables of the scope's country and
 * leave other countries alone. Results are read back as raw integers, which count thousandths, so
 * the value 2.25 is expected as 2250.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "source/config/variables.h"
#include "source/country/country.h"
#include "tests/source/script/scriptworld.h"

namespace
{

class VariableEffectsTest : public CLoggedScriptTest
{
protected:
    static int Raw(int country, const char* name) { return Country(country).GetVariables().GetVariable(name).GetRaw(); }
};

TEST_F(VariableEffectsTest, SetAndChangeActOnTheScopesCountry)
{
    // An unset variable starts from 0, names ignore case (2 + 0.25 gives 2250), and the last of
    // two values wins. Adding 2147483 twice would be 4294966000 raw, so the sum stops at INT_MAX.
    // The stray flag inside a block is ignored.
    struct
    {
        const char* text;
        int expected;
    } const cases[] = {
        {"change_variable = { which = fresh value = -1.5 }", -1500},
        {"set_variable = { which = fresh value = 2 } change_variable = { which = FRESH value = 0.25 }", 2250},
        {"set_variable = { which = fresh value = 7 value = 3 }", 3000},
        {"change_variable = { which = fresh value = 2147483 } change_variable = { which = fresh value = 2147483 }",
         INT_MAX},
        {"set_variable = { which = fresh value = -2147483 } change_variable = { which = fresh value = -2147483 }",
         INT_MIN},
        {"set_variable = { which = fresh value = 4 set_country_flag = stray }", 4000},
    };
    for (const auto& row : cases) {
        // The cases share one variable name, so each has to start from an empty store.
        Country(kGer).GetVariables().RemoveAll();
        EXPECT_EQ(Run(row.text, CountryScope(kGer)), "") << row.text;
        EXPECT_EQ(Raw(kGer, "fresh"), row.expected) << row.text;
        EXPECT_EQ(Raw(kFra, "fresh"), 0) << row.text;
    }
    EXPECT_FALSE(Country(kGer).GetFlags().HasFlag("stray"));
    EXPECT_TRUE(Errors().empty());
}

// The variable store keeps no empty name: such a variable always reads 0.
TEST_F(VariableEffectsTest, ABlockWithoutWhichChangesNothing)
{
    Run("set_variable = { value = 5 } change_variable = { value = 1 }", CountryScope(kIta));
    EXPECT_EQ(Raw(kIta, ""), 0);
    EXPECT_TRUE(IsTrueIn("check_variable = { value = 0 }", CountryScope(kIta)));
    EXPECT_FALSE(IsTrueIn("check_variable = { value = 0.001 }", CountryScope(kIta)));
}

TEST_F(VariableEffectsTest, AScopeWithoutCountryChangesNoVariable)
{
    CEventScope provinceOnly(0);
    provinceOnly.SetProvince(kWestmark);
    Run("set_variable = { which = orphan value = 1 } change_variable = { which = orphan value = 1 }", provinceOnly);
    for (int country = 0; country <= kReb; ++country)
        EXPECT_EQ(Country(country).GetVariables().Find("orphan"), nullptr);
}

TEST_F(VariableEffectsTest, AnOutOfRangeValueIsLoggedAndKeptToTheBound)
{
    Run("set_variable = { which = huge value = 9999999 }", CountryScope(kGer));
    // A value read from text is kept to the largest whole number, 2147483000 raw, and not to
    // INT_MAX as a sum is.
    EXPECT_EQ(Raw(kGer, "huge"), INT_MAX / 1000 * 1000);
    EXPECT_EQ(Errors().size(), 1u);
}

} // namespace
