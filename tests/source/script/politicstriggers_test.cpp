/*
 * Evaluates the political triggers against a prepared world and checks their truth, the errors
 * they log and the lines that describe them. Most plain truth cases come from a text file in the
 * fixtures folder, so new ones can be added there without changing code. Cases that depend on the
 * date, on log entries or on wording are written out here.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/text/internationalizedtext.h"
#include "morvanelib/text/textdatabase.h"
#include "source/common/colourmark.h"
#include "source/config/settings.h"
#include "tests/source/script/politicsworld.h"
#include "tests/support/fixturepath.h"

namespace
{

using PoliticsTriggersTest = CPoliticsScriptTest;

// Turns a tag as written in the fixture file into a scope on that country, with seed 0 and no
// province.
CEventScope ScopeOf(const std::string& tag)
{
    CEventScope scope(0);
    scope.SetCountry(LookupCountryTag(tag.c_str()));
    return scope;
}

std::string Rendered(const char* key, std::initializer_list<std::pair<const char*, CString>> variables)
{
    CInternationalizedText text = GetText(CSourceLocation(__FILE__, __LINE__), key);
    for (const auto& [name, value] : variables)
        text.AddString(name, value);
    return text.GetString(GetSettings()->GetGuiBlock()).GetCharPtr();
}

TEST_F(PoliticsTriggersTest, TheFixtureCasesHold)
{
    std::ifstream file(std::string(FixturesDir()) + "/script/politics.txt");
    ASSERT_TRUE(file.is_open());
    std::string line;
    int cases = 0;
    while (std::getline(file, line)) {
        // Blank lines and lines starting with a hash sign are not counted as cases.
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        std::string tag;
        std::string expected;
        // The first two words are the tag and the expected answer, and the rest of the line is the
        // condition. From "GER yes head = 7" come GER, yes and "head = 7", with the blanks before
        // the condition skipped.
        fields >> tag >> expected;
        std::string condition;
        std::getline(fields >> std::ws, condition);
        // Anything other than "yes" means false, so a misspelt answer is taken as no.
        EXPECT_EQ(IsTrueIn(condition, ScopeOf(tag)), expected == "yes") << line;
        ++cases;
    }
    // Without this, a file holding nothing but remarks would pass.
    EXPECT_GT(cases, 0);
}

TEST_F(PoliticsTriggersTest, UnknownLawsAndModifiersAreLoggedWhereTheyStand)
{
    IsTrueIn("draft = nolaw has_country_modifier = nothing_at_all government = monarchy", ScopeOf("GER"));
    const auto errors = ScriptErrors();
    // Three names are used but only two are logged: the unknown government is silent. The count is
    // asserted because both entries are indexed below.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("Unknown law 'nolaw' in trigger."), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("near line"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("Unknown modifier 'nothing_at_all' referred to in has_country_modifier trigger."),
              std::string::npos);
}

TEST_F(PoliticsTriggersTest, MinisterAliveHoldsFromStartToDeathDateInclusive)
{
    // The last argument is the hour. Life begins with the first hour of 1930 and still holds at
    // hour 0 of the day of death, but no longer at hour 1.
    struct
    {
        CKovDate date;
        bool expected;
    } const cases[] = {
        {CKovDate(1929, 12, 31, 23), false},
        {CKovDate(1930, 1, 1), true},
        {CKovDate(1936, 6, 1), true},
        {CKovDate(1936, 6, 1, 1), false},
    };
    for (const auto& row : cases) {
        GetCurrentGameState().SetDate(row.date);
        EXPECT_EQ(IsTrueIn("minister_alive = 7", ScopeOf("GER")), row.expected) << row.date.ToString().GetCharPtr();
    }
    // The date is now past the death, yet the post still counts as held, because this trigger asks
    // who sits in it and not whether he lives.
    EXPECT_TRUE(IsTrueIn("head = 7", ScopeOf("GER")));
}

TEST_F(PoliticsTriggersTest, LinesNameWhatTheTriggersTest)
{
    // An unknown government leaves an empty name between the colour marks, whereas an unknown
    // minister replaces the whole line with a message.
    EXPECT_EQ(DescribeFirst("government = monarchy", false), LocalText("HAVE") + kColourNeutral + kColourEnd + "\n");
    EXPECT_EQ(DescribeFirst("minister_alive = 99", false),
              std::string(kColourBad) + LocalText("COULD_NOT_FIND_MINISTER"));
    EXPECT_EQ(DescribeFirst("ideology_group = nothing", true),
              Rendered("IDEOLOGYG_IS_NOT_TRIGGER",
                       {{"NAME", CString(kColourBad) + LocalText("NO_SUCH_IDEOLOGY").c_str() + kColourEnd}}));
    EXPECT_EQ(DescribeFirst("organisation = 12.5", false),
              Rendered("ORGANISATION_IS_ATLEAST_TRIGGER", {{"IDEOLOGY", Ideology("liberal").GetName()}, {"VALUE", "12.5"}}));
    // The combined line drops the fraction, showing 12 for 12.5, while the single trigger above
    // keeps it.
    EXPECT_EQ(DescribeFirst("liberal = { organisation = 12.5 popularity = -3 }", false),
              Rendered("ALL_ORG_POP_IS_ATLEAST_TRIGGER",
                       {{"IDEOLOGY", Ideology("liberal").GetName()}, {"ORGANISATION", "12"}, {"POPULARITY", "-3"}}));
    EXPECT_EQ(DescribeFirst("northland = 3", true), std::string(kColourNeutral) +
                                                        GetTechnologyDataBase().GetTechnologyByName("northland")->GetName().GetCharPtr() +
                                                        kColourEnd + LocalText("TECHNOLOGY_LOWER_THAN") + kColourNeutral +
                                                        "3" + kColourEnd + "\n");
    // The modifier name is looked up as a text key even when no such modifier exists.
    EXPECT_EQ(DescribeFirst("has_country_modifier = nothing_at_all", false),
              LocalText("HAVE_THE_MODIFIER") + kColourNeutral + LocalText("nothing_at_all") + kColourEnd + "\n");
}

} // namespace
