/*
 * Tests CColorCodeTable, which maps integer codes to colours, for lookups, repeated codes and a
 * full table.
 */
#include <gtest/gtest.h>

#include "morvanelib/text/colorcodetable.h"

namespace {

TEST(ColorCodeTableTest, TheFirstEntryOfACodeWins)
{
    CColorCodeTable table;
    EXPECT_EQ(table.Find('R'), nullptr);
    table.Add('R', CColor(1, 0, 0, 1));
    table.Add('G', CColor(0, 1, 0, 1));
    table.Add('R', CColor(0, 0, 1, 1));

    ASSERT_NE(table.Find('R'), nullptr);
    EXPECT_EQ(table.Find('R')->ToARGB(), 0xFFFF0000u);
    EXPECT_EQ(table.Find('G')->ToARGB(), 0xFF00FF00u);
    EXPECT_EQ(table.Find('B'), nullptr);
    // The second 'R' still takes a place, so two codes give three entries, though Find stays with
    // the first.
    EXPECT_EQ(table.GetCount(), 3);
}

TEST(ColorCodeTableTest, AFullTableKeepsItsEntriesAndRefusesMore)
{
    CColorCodeTable table;
    for (int code = 0; code < CColorCodeTable::kCapacity; ++code)
        ASSERT_TRUE(table.Add(code, CColor(0, 0, 0, 1)));

    // A refused Add must leave the count and the existing entries as they were.
    EXPECT_FALSE(table.Add(1000, CColor(1, 1, 1, 1)));
    EXPECT_EQ(table.GetCount(), CColorCodeTable::kCapacity);
    EXPECT_EQ(table.Find(1000), nullptr);
    ASSERT_NE(table.Find(255), nullptr);
    EXPECT_EQ(table.Find(255)->ToARGB(), 0xFF000000u);
}

} // namespace
