/*
 * Checks that a country tag keeps at most three letters of its text, and that two tags compare by
 * their index.
 */
#include <gtest/gtest.h>

#include "source/countrytag.h"

namespace {

TEST(CountryTagTest, KeepsTheFirstThreeLettersAndTheIndex)
{
    struct Case
    {
        const char* text;
        const char* letters;
    };
    const Case cases[] = {{"GER", "GER"}, {"FRANCE", "FRA"}, {"UK", "UK"}, {"", ""}};
    for (const Case& c : cases) {
        const CCountryTag tag(c.text, 7);
        EXPECT_STREQ(tag.GetLetters(), c.letters) << c.text;
        EXPECT_EQ(tag.GetIndex(), 7) << c.text;
    }
}

TEST(CountryTagTest, TagsAreEqualWhenTheirIndexesAre)
{
    EXPECT_EQ(kNullCountryTag, CCountryTag("---", 0));
    EXPECT_STREQ(kNullCountryTag.GetLetters(), "---");
    // The letters differ in case, yet both tags carry index 3, and that makes them equal.
    EXPECT_EQ(CCountryTag("GER", 3), CCountryTag("ger", 3));
    EXPECT_NE(CCountryTag("GER", 3), CCountryTag("GER", 4));
}

} // namespace
