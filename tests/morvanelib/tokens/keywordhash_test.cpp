/*
 * Checks a hash from words to ids that ignores the case of A to Z and gives -1 for a word it
 * doesn't hold. One table of cases goes through each way of looking up: by terminated text, by
 * length and ready hash, and by the two forms that read from a padded buffer. A second test covers
 * growth and clearing.
 */
#include "morvanelib/tokens/keywordhash.h"

#include <gtest/gtest.h>

#include <string>

// Bytes that only setting bit 0x20 would fold ('@' and '`', '[' and '{',
// '_' and DEL, digits and control bytes) share a hash but never match;
// letters outside A to Z never fold.
TEST(KeywordHashTest, FindsWordsWithoutRegardToTheCaseOfAToZOnly)
{
    CKeywordHash hash;
    hash.Add("Country", 21);
    hash.Add("a@b", 22);
    hash.Add("x[", 23);
    hash.Add("\xC9t\xE9", 24);
    // The lengths 9, 16 and 17 lie on both sides of the 16 bytes that FindShort is given at most.
    hash.Add("Organisation", 25);
    hash.Add("nine_byte", 26);
    hash.Add("sixteen_bytes_16", 27);
    hash.Add("seventeen_bytes17", 28);
    hash.Add("v_0", 29);
    hash.Add("long_name_with_digit_9", 30);
    // The first id of a word stays: "country" is still 21 afterwards. The empty word is not
    // stored, so looking it up gives -1.
    hash.Add("COUNTRY", 99);
    hash.Add("", 98);
    struct Case
    {
        const char* text;
        int id;
    } const cases[] = {
        {"country", 21}, {"COUNTRY", 21}, {"cOuNtRy", 21}, {"countr", -1}, {"countryy", -1},
        {"A@B", 22},     {"a`b", -1},     {"X[", 23},      {"x{", -1},     {"\xC9T\xE9", 24},
        {"\xE9t\xE9", -1}, {"", -1},
        {"ORGANISATION", 25}, {"organisatioN", 25}, {"organisatio", -1}, {"organisation_", -1},
        {"organisatiOM", -1}, {"Nine_Byte", 26}, {"nine_bytf", -1}, {"SIXTEEN_BYTES_16", 27},
        {"sixteen_bytes_1", -1}, {"sixteen_bytes_17", -1}, {"Seventeen_Bytes17", 28},
        {"V_0", 29}, {"v\x7F" "0", -1}, {"v_\x10", -1}, {"LONG_NAME_WITH_DIGIT_9", 30},
        {"long_name_with_digit_\x19", -1}, {"long_name\x7Fwith_digit_9", -1},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(hash.Find(c.text), c.id) << c.text;
        EXPECT_EQ(hash.Find(c.text, static_cast<int>(std::string(c.text).size()),
                            CKeywordHash::HashOf(c.text, static_cast<int>(std::string(c.text).size()))),
                  c.id)
            << c.text;
        // The lexers' lookups read whole chunks past the text's end, which
        // must not count.
        const int length = static_cast<int>(std::string(c.text).size());
        // The padding is made of letters, so a lookup that let bytes past the length count would
        // miss the word.
        const std::string padded = c.text + std::string(16, 'Q');
        EXPECT_EQ(hash.FindPadded(padded.data(), length), c.id) << c.text;
        if (length > 0 && length <= 16)
        {
            EXPECT_EQ(hash.FindShort(padded.data(), length), c.id) << c.text;
        }
    }
}

TEST(KeywordHashTest, KeepsEveryWordAsItGrowsAndForgetsThemOnClear)
{
    CKeywordHash hash;
    for (int id = 0; id < 5000; ++id)
        hash.Add(("word" + std::to_string(id)).c_str(), id);
    for (int id = 0; id < 5000; ++id)
        ASSERT_EQ(hash.Find(("WORD" + std::to_string(id)).c_str()), id);
    EXPECT_EQ(hash.Find("word5000"), -1);
    hash.Clear();
    EXPECT_EQ(hash.Find("word1"), -1);
    // A cleared hash must be usable again, with the new id and no trace of the old one.
    hash.Add("word1", 7);
    EXPECT_EQ(hash.Find("word1"), 7);
}
