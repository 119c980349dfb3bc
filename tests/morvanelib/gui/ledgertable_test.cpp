/*
 * Checks how a ledger table turns keyed rows into a sorted view, and how a cell turns its last
 * written content into a table item. Tests fill a table through AddRow and then call Sort, because
 * GetRows shows what the last Sort built. Keys reduces that view to row keys, so an expected order
 * is a short list of strings. The cell tests need no table: they set a CLedgerCell, call
 * CreateItem and look at the item.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "morvanelib/core/fixedpoint.h"
#include "morvanelib/gui/ledgertable.h"

namespace
{

CLedgerTable::CRow Row(const char* name, int value)
{
    return {CTableLedgerItem(CString(name), CString(), false, false, CString()),
            CTableLedgerItem(value, CString(), false)};
}

// Takes the key from a row's first item, so a row in the view must have at least one item.
std::vector<std::string> Keys(const CLedgerTable& table)
{
    std::vector<std::string> keys;
    for (const CLedgerTable::CRow& row : table.GetRows())
        keys.push_back(row.front().GetRowKey().GetString());
    return keys;
}

TEST(LedgerTable, HeadingsSortByTitleOrIcon)
{
    CLedgerTable table({CLedgerCell(CString("Name")), CLedgerCell(CString(), CString("coin_icon")),
                        CLedgerCell(CString("coin_icon"))});
    ASSERT_EQ(table.GetColumns().size(), 3u);
    EXPECT_TRUE(table.GetColumns()[1].hasIcon);
    EXPECT_EQ(table.GetColumnKey(1), CString("coin_icon"));
    EXPECT_EQ(table.GetColumnKey(3), CString());
    EXPECT_EQ(table.GetColumnKey(-1), CString());
    table.AddRow(CString("a"), {CTableLedgerItem(CString("x"), CString(), false, false, CString()),
                                CTableLedgerItem(2, CString(), false), CTableLedgerItem(1, CString(), false)},
                 true);
    table.AddRow(CString("b"), {CTableLedgerItem(CString("y"), CString(), false, false, CString()),
                                CTableLedgerItem(1, CString(), false), CTableLedgerItem(2, CString(), false)},
                 true);
    // The icon of column 1 matches before the title of column 2.
    table.Sort(CString("coin_icon"), true);
    // Column 1 holds 2 for a and 1 for b, so ascending gives b, a. Column 2 holds 1 and 2 and
    // would give a, b.
    EXPECT_EQ(Keys(table), (std::vector<std::string>{"b", "a"}));
    // An unknown name sorts by the first column.
    table.Sort(CString("none"), false);
    // Descending on the texts x and y puts y, which is row b, first.
    EXPECT_EQ(Keys(table), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(table.GetSortKey(), CString("none"));
}

TEST(LedgerTable, ARepeatedKeyKeepsTheLastRowAndRowsWaitForTheNextSort)
{
    auto table = CLedgerTable::CLedgerTableFromColumns({CString("Name"), CString("Value")});
    table->AddRow(CString("GER"), Row("Germany", 1), true);
    table->AddRow(CString("GER"), Row("Germany", 9), true);
    table->Sort(CString("Value"), true);
    ASSERT_EQ(table->GetRows().size(), 1u);
    EXPECT_EQ(table->GetRows()[0].get()[1].GetText(), CString("9"));
    table->AddRow(CString("ITA"), Row("Italy", 3), true);
    // ITA is stored, but the view still has the one row of the previous Sort. The next Sort brings
    // it in, with 3 ahead of Germany's 9.
    EXPECT_EQ(table->GetRows().size(), 1u);
    table->Sort(CString("Value"), true);
    EXPECT_EQ(Keys(*table), (std::vector<std::string>{"ITA", "GER"}));
}

TEST(LedgerTable, EqualRowsKeepTheirKeyOrderBothWays)
{
    auto table = CLedgerTable::CLedgerTableFromColumns({CString("Name"), CString("Value")});
    // Keys run from 100 to 139 and the value is index % 2, so a key's parity equals its row's
    // value. With three digits throughout, comparing keys as strings agrees with number order.
    for (int index = 0; index < 40; ++index)
        table->AddRow(CString::FromInt(100 + index), Row("Same", index % 2), true);
    for (bool ascending : {true, false}) {
        // Descending is not the ascending list reversed: it runs 101, 103 and on to 139, then 100,
        // 102, as ties keep rising keys.
        table->Sort(CString("Value"), ascending);
        const std::vector<std::string> keys = Keys(*table);
        ASSERT_EQ(keys.size(), 40u);
        for (std::size_t index = 1; index < keys.size(); ++index) {
            const bool sameGroup = (std::stoi(keys[index]) % 2) == (std::stoi(keys[index - 1]) % 2);
            if (sameGroup) {
                EXPECT_LT(keys[index - 1], keys[index]);
            }
        }
        EXPECT_EQ(std::stoi(keys.front()) % 2, ascending ? 0 : 1);
    }
}

TEST(LedgerTable, CellsTurnIntoItemsOfTheLastSetter)
{
    CLedgerCell cell(CString("Title"));
    cell.SetNumber(0);
    EXPECT_EQ(cell.CreateItem().GetText(), CString("0"));
    cell.SetNumber(-1);
    EXPECT_EQ(cell.CreateItem().GetText(), CString());
    cell.SetNumber(5);
    cell.SetText(CString("text"));
    EXPECT_EQ(cell.CreateItem().GetText(), CString("text"));
    // The value counts only beside a text: with an empty one the 7 is dropped and the item reports
    // -1.
    cell.SetTextAndValue(CString(), 7);
    EXPECT_EQ(cell.CreateItem().GetCountry(), -1);
    cell.SetTextAndValue(CString("Italy"), 7);
    EXPECT_EQ(cell.CreateItem().GetCountry(), 7);
    cell.Reset();
    cell.SetFloatFromFixedPoint(CFixedPoint::FromRawSaturated(12500));
    EXPECT_EQ(cell.CreateItem().GetText(), CString("12.5"));
}

// A cell remembers the texts of the decimals it wrote lately; each value,
// met again or pushed out by twenty others, reads as a fresh item's.
TEST(LedgerTable, ACellWritesEveryDecimalAsAFreshItemDoes)
{
    CLedgerCell cell(CString("Title"));
    std::vector<int> raws;
    for (int round = 0; round < 3; ++round) {
        for (int raw = 0; raw < 20; ++raw)
            raws.push_back(raw * 350);
    }
    raws.push_back(12500);
    raws.push_back(-50);
    for (const int raw : raws) {
        const CFixedPoint value = CFixedPoint::FromRawSaturated(raw);
        cell.SetFloatFromFixedPoint(value);
        const CTableLedgerItem item = cell.CreateItem();
        const CTableLedgerItem fresh(value.Get(), false, false, CString(), true);
        EXPECT_EQ(item.GetText(), fresh.GetText()) << raw;
        // Neither item being less than the other means they tie in a sort, so the number behind a
        // remembered text must match too.
        EXPECT_FALSE(item.Less(fresh) || fresh.Less(item)) << raw;
    }
    // Since raw 0 was last written, in the third round, 19 other values of that round and the two
    // extra ones have passed, 21 in all.
    cell.SetFloatFromFixedPoint(CFixedPoint::FromRawSaturated(0));
    EXPECT_EQ(cell.CreateItem().GetText(), CString("0.0"));
}

TEST(LedgerTable, DumpsTheShownRows)
{
    auto table = CLedgerTable::CLedgerTableFromColumns({CString("Name"), CString("Value")});
    table->SetTitle(CString("Overview_Statistics"));
    table->AddRow(CString("a"), Row("Alpha", 2), true);
    table->AddRow(CString("b"), Row("Beta", 1), true);
    table->Sort(CString("Value"), false);
    // Descending puts Alpha (2) at index 0 and Beta (1) at index 1, so starting at 1 skips Alpha.
    // The 5 may exceed the rows left, and the first line still counts both rows.
    EXPECT_EQ(table->Dump(1, 5), CString("table \"Overview_Statistics\" sort \"Value\" descending rows 2\n"
                                         "  header \"Name\" icon \"\"\n"
                                         "  header \"Value\" icon \"\"\n"
                                         "  row \"b\" \"Beta\" \"1\"\n"));
}

} // namespace
