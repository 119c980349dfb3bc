/*
 * Checks the fixed keyword table itself: its ids, its texts and its answer to a bad index. Index 0
 * holds id 11, and from index 1 on the id is 20 plus the index, so index 511 holds 531. Run-time
 * ids begin right after the last record.
 */
#include "morvanelib/tokens/keywordtable.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <set>
#include <string>

#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/token.h"

TEST(KeywordTableTest, RecordsHoldTheListedIdsAndTexts)
{
    struct Case
    {
        int index;
        int id;
        const char* text;
    };
    const Case cases[] = {
        {0, 11, "id"},
        {1, 21, "idtype"},
        {175, 195, "tickstamp"},
        {511, 531, "country"},
        {1779, 1799, "args"},
        {1780, 1800, "called_to_arms"},
        {107, 127, "dissableSprite"},
        {98, 118, "gregoriandat"},
        {503, 523, "maneuver"},
        {538, 558, "manuever"},
        {152, 172, "3dposition"},
        {377, 397, "additative"},
        {423, 443, "yes"},
    };
    // The last index is the count less one, so its id is kFirstRunTimeKeywordId - 1. This stops
    // the test before it reads records of a table with another size.
    ASSERT_EQ(GetKeywordCount(), kFirstRunTimeKeywordId - 20);
    for (const Case& c : cases)
    {
        EXPECT_EQ(GetKeyword(c.index).type, c.id) << c.text;
        EXPECT_STREQ(GetKeyword(c.index).text, c.text);
    }
}

TEST(KeywordTableTest, IdsRunWithoutGapAndTextsAreDistinctIgnoringCase)
{
    std::set<std::string> folded;
    for (int index = 0; index < GetKeywordCount(); ++index)
    {
        const CToken& keyword = GetKeyword(index);
        EXPECT_EQ(keyword.type, index == 0 ? 11 : 20 + index);
        const size_t length = std::strlen(keyword.text);
        EXPECT_TRUE(length >= 1 && length <= 33) << keyword.text;
        std::string lower(keyword.text);
        for (char& c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // Lookups ignore case, so two texts differing only in case would leave one id unreachable.
        EXPECT_TRUE(folded.insert(lower).second) << "repeated: " << keyword.text;
    }
}

TEST(KeywordTableTest, IndexOutsideTheTableGivesAnEmptyToken)
{
    // The middle value equals the count, the first index past the end.
    for (int index : {-1, kFirstRunTimeKeywordId - 20, 100000})
    {
        EXPECT_EQ(GetKeyword(index).type, 0);
        EXPECT_STREQ(GetKeyword(index).text, "");
    }
}
