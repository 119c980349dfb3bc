/*
 * Checks ToRomanNumeral against a table in which L is the largest letter, so 90 is LXL (50 + 40)
 * and 100 is LL, while zero and negative numbers give an empty string.
 */
#include "source/config/romannumeral.h"

#include <gtest/gtest.h>

namespace {

TEST(RomanNumeral, UsesOnlyIVXAndL)
{
    const struct {
        int number;
        const char* text;
    } cases[] = {{1, "I"},     {2, "II"},   {3, "III"},     {4, "IV"},  {5, "V"},   {6, "VI"},
                 {7, "VII"},   {8, "VIII"}, {9, "IX"},      {10, "X"},  {14, "XIV"}, {49, "XLIX"},
                 {50, "L"},    {90, "LXL"}, {99, "LXLIX"},  {100, "LL"}, {150, "LLL"}, {0, ""},
                 {-3, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(ToRomanNumeral(c.number), CString(c.text)) << c.number;
}

} // namespace
