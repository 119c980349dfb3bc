/*
 * Checks the conditions on flags, variables and missions, both their truth and the lines that
 * describe them. Flags and variables are placed directly in the country or game state, and a short
 * script is then evaluated in a chosen scope. The mission conditions compare a scope with the
 * mission run by its THIS country, so their scopes carry Germany as origin. That part loads a
 * mission database of its own and has to destroy it at the end.
 */
#include <gtest/gtest.h>

#include <string>

#include "source/common/colourmark.h"
#include "source/config/flags.h"
#include "source/config/variables.h"
#include "source/country/country.h"
#include "source/economy/activemission.h"
#include "source/events/missiondatabase.h"
#include "tests/source/script/scriptworld.h"

namespace
{

class FlagTriggersTest : public CLoggedScriptTest
{
protected:
    // A scope with a province but no country, for showing that the country conditions do not fall
    // back to the province.
    static CEventScope NoCountry()
    {
        CEventScope scope(0);
        scope.SetProvince(kWestmark);
        return scope;
    }

    // The raw value counts thousandths: 1500 stands for 1.5 and -2000 for -2.
    static void SetVariable(int country, const char* name, int raw)
    {
        CFixedPoint value;
        value.SetRaw(raw);
        Country(country).GetVariables().SetVariable(name, value);
    }
};

TEST_F(FlagTriggersTest, FlagsAreTestedOnTheScopesCountryOrTheGame)
{
    Country(kGer).GetFlags().SetFlag("Rhineland");
    Country(kGer).GetFlags().SetFlag("cleared");
    // A cleared flag stays known to the store, yet the condition has to treat it like one that was
    // never set.
    Country(kGer).GetFlags().ClrFlag("cleared");
    GetCurrentGameState().GetFlags().SetFlag("axis");
    struct
    {
        const char* text;
        int country;
        bool expected;
    } const cases[] = {
        {"has_country_flag = rhineland", kGer, true},
        {"has_country_flag = RHINELAND", kGer, true},
        {"has_country_flag = rhineland", kFra, false},
        {"has_country_flag = cleared", kGer, false},
        {"has_country_flag = never_set", kGer, false},
        {"has_global_flag = AXIS", kFra, true},
        {"has_global_flag = allies", kFra, false},
        {"not = { has_global_flag = allies }", kGer, true},
    };
    for (const auto& row : cases)
        EXPECT_EQ(IsTrueIn(row.text, CountryScope(row.country)), row.expected) << row.text;
    EXPECT_FALSE(IsTrueIn("has_country_flag = rhineland", NoCountry()));
    // Global flags need no country, so the same scope that fails the country condition passes this
    // one.
    EXPECT_TRUE(IsTrueIn("has_global_flag = axis", NoCountry()));
    EXPECT_TRUE(Errors().empty());
}

TEST_F(FlagTriggersTest, CheckVariableIsAtLeastTheValue)
{
    SetVariable(kGer, "Tension", 1500);
    SetVariable(kGer, "debt", -2000);
    // Equality passes, so 1.5 meets 1.5 but not 1.501. An unset variable counts as 0, as does a
    // value left out. When a key is repeated the last one wins: the row ending in debt compares -2
    // with 1 and fails, and the row with 99 and then 1 compares 1.5 with 1 and passes. The key
    // money has no effect.
    struct
    {
        const char* text;
        bool expected;
    } const cases[] = {
        {"check_variable = { which = tension value = 1.5 }", true},
        {"check_variable = { which = tension value = 1.501 }", false},
        {"check_variable = { which = TENSION value = -3 }", true},
        {"check_variable = { which = debt value = -2 }", true},
        {"check_variable = { which = debt value = 0 }", false},
        {"check_variable = { which = unset value = 0 }", true},
        {"check_variable = { which = unset value = 0.001 }", false},
        {"check_variable = { which = unset }", true},
        {"check_variable = { which = tension value = 1 which = debt }", false},
        {"check_variable = { which = tension value = 99 value = 1 }", true},
        {"check_variable = { which = tension value = 1 money = 5 }", true},
    };
    for (const auto& row : cases)
        EXPECT_EQ(IsTrueIn(row.text, CountryScope(kGer)), row.expected) << row.text;
    EXPECT_FALSE(IsTrueIn("check_variable = { which = unset value = 0 }", NoCountry()));
    // Without a country the result is false whatever the threshold. Were the variable merely taken
    // as 0, it would pass against -5.
    EXPECT_FALSE(IsTrueIn("check_variable = { which = unset value = -5 }", NoCountry()));
    EXPECT_TRUE(Errors().empty());
}

TEST_F(FlagTriggersTest, LinesQuoteTheNameOrShowTheThresholdWithTwoDecimals)
{
    // Flag names are quoted as the script writes them, though matching ignores their case. A
    // negated condition uses a text of its own instead of a prefix, and thresholds are padded to
    // two decimals, so 1.5 reads 1.50.
    const std::string yellow = kColourNeutral;
    const std::string white = kColourEnd;
    EXPECT_EQ(DescribeFirst("has_country_flag = Rhineland", false),
              LocalText("HAVE_COUNTRY_FLAG") + "'" + yellow + "Rhineland" + white + "'\n");
    EXPECT_EQ(DescribeFirst("has_global_flag = axis", true),
              LocalText("HAVE_NOT_GLOBAL_FLAG") + "'" + yellow + "axis" + white + "'\n");
    EXPECT_EQ(DescribeFirst("check_variable = { which = tension value = 1.5 }", false),
              LocalText("VARIABLE") + "tension" + LocalText("IS_GREATER_THAN") + yellow + "1.50" + white + "\n");
    EXPECT_EQ(DescribeFirst("check_variable = { which = tension value = -0.25 }", true),
              LocalText("VARIABLE") + "tension" + LocalText("IS_EQUAL_OR_LESS_THAN") + yellow + "-0.25" + white + "\n");
}

TEST_F(FlagTriggersTest, LastMissionComparesTheKeyExactly)
{
    ReadFromText(Country(kGer), "last_mission = take_the_rhine");
    EXPECT_TRUE(IsTrueIn("last_mission = take_the_rhine", CountryScope(kGer)));
    // Unlike flag names, mission keys are compared with their case.
    EXPECT_FALSE(IsTrueIn("last_mission = Take_the_Rhine", CountryScope(kGer)));
    EXPECT_FALSE(IsTrueIn("last_mission = take_the_rhine", CountryScope(kFra)));
    EXPECT_FALSE(IsTrueIn("last_mission = \"\"", NoCountry()));
    EXPECT_EQ(DescribeFirst("last_mission = take_the_rhine", true),
              LocalText("PREVIOUS_MISSION_WASNT") + "'" + kColourNeutral + "take_the_rhine" + kColourEnd + "'\n");
}

// Germany runs "hold" on Riverbend; THIS of a scope on France or Riverbend
// is Germany.
TEST_F(FlagTriggersTest, MissionConditionsAskTheRunningMissionAndItsTarget)
{
    // Only the first mission can be chosen by Germany; the second is allowed to France alone. The
    // allow block narrows the target to province 8, which is Riverbend.
    WriteGameFile("missions/test.txt", "hold = { type = neighbor_provinces allow = { province_id = 8 } }\n"
                                       "other = { allow = { tag = FRA } }\n");
    GetMissionDataBase().Load();
    Country(kGer).GetActiveMission().ChooseNew(Tag(kGer), CString());
    // Stops the test here if another target was picked, since the expectations below rest on
    // Riverbend.
    ASSERT_EQ(Country(kGer).GetActiveMission().GetScopeProvince(), kRiverbend);
    CEventScope germany = CountryScope(kGer);
    // Builds a scope whose THIS is Germany, with 0 for no country or no province. The scopes refer
    // to the local germany, which therefore has to outlive them.
    auto from = [&germany](int country, int province) {
        CEventScope scope(0);
        scope.SetCountry(country ? Tag(country) : CCountryTag());
        scope.SetProvince(province);
        scope.SetOrigin(germany);
        return scope;
    };
    // A name of no mission matches a country without a running mission, so "unknown" holds for
    // France and fails for Germany. The mission country is Germany itself, not the holder of
    // Riverbend. A plain French scope has France as THIS, which runs no mission, so even "yes"
    // fails there.
    struct
    {
        const char* text;
        CEventScope scope;
        bool expected;
    } cases[] = {
        {"active_mission = hold", CountryScope(kGer), true},
        {"active_mission = other", CountryScope(kGer), false},
        {"active_mission = unknown", CountryScope(kGer), false},
        {"active_mission = unknown", CountryScope(kFra), true},
        {"active_mission = hold", NoCountry(), false},
        {"is_mission_country = yes", from(kGer, 0), true},
        {"is_mission_country = yes", from(kFra, 0), false},
        {"is_mission_country = no", from(kFra, 0), true},
        {"is_mission_country = yes", CountryScope(kFra), false},
        {"is_mission_province = yes", from(0, kRiverbend), true},
        {"is_mission_province = yes", from(0, kMidfield), false},
        {"is_mission_province = no", from(0, kMidfield), true},
    };
    for (auto& c : cases)
        EXPECT_EQ(IsTrueIn(c.text, c.scope), c.expected) << c.text;
    const std::string target = LocalText("IS_MISSION_TARGET");
    const std::string notTarget = LocalText("IS_NOT_MISSION_TARGET");
    CEventScope scope = from(kFra, 0);
    auto describe = [&scope](const char* text, bool negated) {
        // The text is copied into a string within this expression, because the temporary condition
        // and description end with it.
        return std::string(ReadCondition(text)->GetHead()->value->GetDescription(scope, negated, 0).GetCharPtr());
    };
    const std::string france = Tag(kFra).GetName().GetCharPtr();
    const std::string germanyName = Tag(kGer).GetName().GetCharPtr();
    // The word no and the negation cancel out, so the line says that France is the target.
    EXPECT_EQ(describe("is_mission_country = no", true), std::string(kColourNeutral) + france + kColourEnd + " " +
                                                             target + " " + kColourNeutral + germanyName +
                                                             kColourEnd + "\n");
    EXPECT_NE(describe("is_mission_country = yes", true).find(notTarget), std::string::npos);
    EXPECT_NE(describe("active_mission = unknown", false).find("unknown"), std::string::npos)
        << "a name of no mission is shown as written";
    // The database is shared by the whole program, so missions loaded here would otherwise still
    // be there for later tests.
    DestroyMissionDataBase();
}

} // namespace
