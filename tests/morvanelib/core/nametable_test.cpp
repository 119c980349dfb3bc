/*
 * Tests a table from names to values that ignores ASCII letter case. A lookup that fails gives 0,
 * so the tests store non-zero values to tell a hit from a miss. Adding a known name replaces its
 * value, and growth must not lose names.
 */
#include "morvanelib/core/nametable.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(NameTableTest, FindIgnoresLetterCaseButNotPrefixesOrExtensions)
{
    CNameTable<int> table;
    table.Add("Country", 7);
    table.Add("count", 3);
    table.Add("\xC9t\xC9", 5);
    struct Case {
        const char* key;
        int expected;
    };
    // Both count and Country are stored, so a match on a mere prefix would return the wrong
    // number. Bytes above ASCII are not folded: \xC9 and \xE9 stay different while t and T match.
    const Case cases[] = {
        {"Country", 7}, {"country", 7},    {"COUNTRY", 7},  {"cOuNtRy", 7},         {"COUNT", 3},
        {"coun", 0},    {"countryx", 0},   {"ountry", 0},   {"", 0},                {"c", 0},
        {"\xC9T\xC9", 5}, {"\xE9t\xE9", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(table.Find(c.key), c.expected);
        EXPECT_EQ(table.Find(CString(c.key)), c.expected);
    }
}

TEST(NameTableTest, AddingANameAgainInAnyCaseReplacesItsValueAndAnEmptyNameIsIgnored)
{
    CNameTable<int> table;
    EXPECT_EQ(table.Find("anything"), 0);
    table.Add("Country", 1);
    table.Add("COUNTRY", 2);
    // The empty name is dropped on adding, so looking it up gives 0 and not 9.
    table.Add("", 9);
    EXPECT_EQ(table.Find("country"), 2);
    EXPECT_EQ(table.Find(""), 0);
    table.Clear();
    EXPECT_EQ(table.Find("country"), 0);
    table.Add("country", 4);
    EXPECT_EQ(table.Find("Country"), 4);
}

// Names past the reserved room move the index: every one stays found, with
// the value given last.
TEST(NameTableTest, ManyNamesStayFoundAsTheTableGrows)
{
    CNameTable<int> table;
    table.Reserve(3);
    constexpr int kNames = 600;
    // The name is a temporary that is gone after each call, so the table cannot rely on the
    // caller's text. Values start at 1 to keep 0 for a miss.
    for (int index = 0; index < kNames; ++index)
        table.Add(CString(("GER_aligner_" + std::to_string(index)).c_str()), index + 1);
    table.Add("ger_aligner_17", 1000);
    for (int index = 0; index < kNames; ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(table.Find(("ger_ALIGNER_" + std::to_string(index)).c_str()), index == 17 ? 1000 : index + 1);
    }
    EXPECT_EQ(table.Find("GER_aligner_600"), 0);
}

} // namespace
