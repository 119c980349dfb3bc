#include "morvanelib/text/texttable.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{
using Rows = std::vector<std::pair<std::string, std::string>>;

Rows ReadRows(const char* csv, int language)
{
    const CTextTable table(CString(csv), language);
    Rows rows;
    for (int row = 0; row < table.GetRowCount(); ++row)
        rows.emplace_back(table.GetCell(0, row).GetString(), table.GetCell(1, row).GetString());
    return rows;
}

TEST(TextTable, KeepsTheKeyAndTheChosenLanguage)
{
    const char* csv = "A;a1;a2;a3;x\r\nB;b1;b2;b3;\n";
    EXPECT_EQ(ReadRows(csv, 1), (Rows{{"A", "a1"}, {"B", "b1"}}));
    EXPECT_EQ(ReadRows(csv, 3), (Rows{{"A", "a3"}, {"B", "b3"}}));
    // Quotes and spaces are ordinary bytes; only ";" separates.
    EXPECT_EQ(ReadRows("\"K\" ;\"t, u\";\n", 1), (Rows{{"\"K\" ", "\"t, u\""}}));
}

TEST(TextTable, RowsThatDoNotReachTheLanguageKeepTheirPlace)
{
    struct Case
    {
        const char* csv;
        Rows rows;
    };
    const Case cases[] = {
        // The last row gets no text unless a line feed ends it.
        {"A;a;\nB;b;", {{"A", "a"}, {"B", ""}}},
        // A short row has an empty text and does not shift the next rows.
        {"A;\nB;b;\n", {{"A", ""}, {"B", "b"}}},
        {"A;a\nB;b;\n", {{"A", ""}, {"B", "b"}}},
        // Blank lines and lines without ";" yield no row.
        {"A;a;\n\nno separator\r\nB;b;\n", {{"A", "a"}, {"B", "b"}}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadRows(c.csv, 1), c.rows) << c.csv;
}

TEST(TextTable, CellsOutsideTheTableAreEmpty)
{
    const CTextTable table(CString("A;a;\n"), 1);
    EXPECT_EQ(table.GetCell(0, 0), CString("A"));
    EXPECT_EQ(table.GetCell(2, 0), CString());
    EXPECT_EQ(table.GetCell(-1, 0), CString());
    EXPECT_EQ(table.GetCell(1, 1), CString());
    EXPECT_EQ(table.GetCell(0, -1), CString());
    EXPECT_EQ(CTextTable(CString("A;a;\n"), 0).GetCell(1, 0), CString());
}

TEST(TextTable, OnlyATableWithKeysHasColumns)
{
    EXPECT_EQ(CTextTable(CString(), 1).GetColumnCount(), 0);
    EXPECT_EQ(CTextTable(CString("no key here\n\n"), 1).GetColumnCount(), 0);
    EXPECT_EQ(CTextTable(CString("A;a;\n"), 1).GetColumnCount(), 2);
}
} // namespace
