#include <gtest/gtest.h>

#include <set>
#include <string>

#include "source/units/unitname.h"

namespace {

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
    EXPECT_EQ(name, CString("DIVISION_NAME"));
    EXPECT_EQ(rendered, 2);
}

} // namespace
