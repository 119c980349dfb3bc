/*
 * Checks how generated unit names get their ordinal suffix and their number. The search renders a
 * name for one number after another and stops at the first that is not taken, or when two numbers
 * in a row give the same name. Callbacks stand in for the pattern and for the names in use, and a
 * counter shows how often a name was rendered.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "source/units/unitname.h"

namespace {

// The exception holds for the numbers 11, 12 and 13 themselves, not for their last two digits: 111
// gives ST, while 11 gives TH.
TEST(UnitNameTest, OrdinalSuffixesExceptOnlyElevenToThirteen)
{
    const struct
    {
        int number;
        const char* suffix;
    } cases[] = {{1, "ST"},   {2, "ND"},   {3, "RD"},   {4, "TH"},   {10, "TH"},  {11, "TH"},  {12, "TH"},
                 {13, "TH"},  {21, "ST"},  {22, "ND"},  {23, "RD"},  {101, "ST"}, {111, "ST"}, {112, "ND"},
                 {113, "RD"}, {114, "TH"}, {1000, "TH"}};
    for (const auto& entry : cases)
        EXPECT_STREQ(GetOrdinalSuffixKey(entry.number), entry.suffix) << entry.number;
}

TEST(UnitNameTest, TakenNamesRaiseTheNumber)
{
    const std::set<std::string> taken = {"1", "2", "4"};
    const CString name = FindGeneratedName([](int number) { return CString::FromInt(number); },
                                           [&](const CString& text) { return taken.count(text.GetString()) > 0; });
    EXPECT_EQ(name, CString("3"));
}

TEST(UnitNameTest, APatternThatIgnoresTheNumberEndsTheSearch)
{
    int rendered = 0;
    const CString name = FindGeneratedName(
        [&](int) {
            ++rendered;
            return CString("DIVISION_NAME");
        },
        [](const CString&) { return true; });
    // The name comes back although it is taken, because numbers 1 and 2 render alike and no higher
    // number could help.
    EXPECT_EQ(name, CString("DIVISION_NAME"));
    EXPECT_EQ(rendered, 2);
}

// The search from a later number finds what the search from 1 finds, where
// the numbers passed are in use, and tells how far the names in use reach.
TEST(UnitNameTest, ASearchFromALaterNumberFindsTheSameName)
{
    const std::set<std::string> inUse = {"1", "2", "3", "5"};
    const std::set<std::string> alsoTaken = {"4"};
    const auto isInUse = [&](const CString& text) { return inUse.count(text.GetString()) > 0; };
    const auto isTaken = [&](const CString& text) { return isInUse(text) || alsoTaken.count(text.GetString()) > 0; };
    int rendered = 0;
    const auto render = [&](int number) {
        ++rendered;
        return CString::FromInt(number);
    };
    const CGeneratedName fromFirst = FindGeneratedNameFrom(render, isTaken, isInUse, 1);
    EXPECT_EQ(fromFirst.name, CString("6"));
    // Numbers 1 to 3 are in use, so a later search may skip them. 4 is only taken and might become
    // free, so the start stays there even though 5 is in use.
    EXPECT_EQ(fromFirst.nextStart, 4) << "a name taken but not in use stops the start";
    rendered = 0;
    const CGeneratedName fromLater = FindGeneratedNameFrom(render, isTaken, isInUse, fromFirst.nextStart);
    EXPECT_EQ(fromLater.name, CString("6"));
    EXPECT_EQ(fromLater.nextStart, 4);
    EXPECT_EQ(rendered, 4) << "the number before the start, then 4 to 6";
}

TEST(UnitNameTest, APatternThatIgnoresTheNumberEndsASearchFromALaterNumber)
{
    const auto render = [](int) { return CString("DIVISION_NAME"); };
    const auto always = [](const CString&) { return true; };
    const CGeneratedName found = FindGeneratedNameFrom(render, always, always, 1);
    EXPECT_EQ(found.nextStart, 2) << "the repeated name is not passed";
    // Starting at 2, the search also renders number 1 for comparison, and so notices the repeated
    // name at once.
    EXPECT_EQ(FindGeneratedNameFrom(render, always, always, found.nextStart).name, CString("DIVISION_NAME"));
}

} // namespace
