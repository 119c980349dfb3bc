/*
 * Checks how a ledger cell turns its value into text, how two cells are ordered and what a copy
 * takes over. The constructor picked decides whether a cell sorts by text, key, integer or float.
 */
#include <gtest/gtest.h>

#include "morvanelib/gui/tableledgeritem.h"

namespace
{

TEST(TableLedgerItem, FormatsFloatsAsPercentWithMarkOrPlain)
{
    struct Case
    {
        float value;
        bool percent;
        bool mark;
        const char* text;
    };
    // Percentages are cut toward zero, not rounded: 45.6 gives 45, and -0.1 gives 0 without a
    // sign. The mark is left out beside a percent. The last literal with a mark is split because
    // "\xA42" would be read as one escape.
    for (const Case& c : {Case{0.456f, true, false, "45%"}, Case{-0.456f, true, false, "-45%"},
                          Case{0.999f, true, true, "99%"}, Case{-0.001f, true, false, "0%"},
                          Case{2.5f, false, true, "\xA4" "2.5"}, Case{12.0f, false, false, "12.0"},
                          Case{17.04f, false, false, "17.0"}}) {
        const CTableLedgerItem item(c.value, c.percent, c.mark, CString(), false);
        EXPECT_EQ(item.GetText(), CString(c.text)) << c.value;
    }
}

TEST(TableLedgerItem, SortsByTheLeftCellsChoice)
{
    const CTableLedgerItem seven(CString(), 7, false);
    const CTableLedgerItem three(CString(), 3, false);
    EXPECT_FALSE(seven.Less(three));
    EXPECT_TRUE(seven.Greater(three));
    EXPECT_TRUE(three.Less(seven));

    // The numbers run the other way, 2 against 1, so only an order by text passes.
    const CTableLedgerItem alpha(CString("Alpha"), 2, false);
    const CTableLedgerItem beta(CString("Beta"), 1, false);
    EXPECT_TRUE(alpha.Less(beta));
    EXPECT_TRUE(beta.Greater(alpha));

    // Both values have the integer part 1, so a comparison cut to integers would call them equal.
    const CTableLedgerItem small(1.5f, false, false, CString(), false);
    const CTableLedgerItem large(1.75f, true, false, CString(), false);
    EXPECT_TRUE(small.Less(large));
    EXPECT_FALSE(small.Greater(large));

    // An empty keyed text sorts by its key.
    const CTableLedgerItem iconA(CString(), CString("a_icon"), false, false, CString());
    const CTableLedgerItem iconB(CString(), CString("b_icon"), false, true, CString());
    EXPECT_TRUE(iconA.Less(iconB));
    EXPECT_TRUE(iconB.Greater(iconA));
    EXPECT_TRUE(iconB.IsButton());
}

TEST(TableLedgerItem, EqualCellsCompareFalseBothWays)
{
    // The differing second text and flag must not count; strict ordering needs equal cells to be
    // false both ways.
    const CTableLedgerItem a(4, CString(), false);
    const CTableLedgerItem b(4, CString("other"), true);
    EXPECT_FALSE(a.Less(b));
    EXPECT_FALSE(a.Greater(b));
    EXPECT_EQ(a.GetText(), CString("4"));
}

TEST(TableLedgerItem, CopyValuesKeepsTheTargetsPercentFlag)
{
    const CTableLedgerItem percent(0.456f, true, false, CString(), true);
    CTableLedgerItem target;
    target.CopyValues(percent);
    // The percent text arrives although the target's own flag stays off.
    EXPECT_EQ(target.GetText(), CString("45%"));
    EXPECT_FALSE(target.IsAsPercent());
    EXPECT_TRUE(target.GetUserFlag());
    EXPECT_EQ(target.GetCountry(), -1);
    // The copied sort: by the float.
    EXPECT_TRUE(target.Less(CTableLedgerItem(0.5f, false, false, CString(), false)));
}

} // namespace
