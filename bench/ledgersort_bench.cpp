// A ledger table of 1,000 rows of 8 columns (numbers, decimals and texts
// with many equal values) sorted by each kind of column in turn; goal under
// 2 ms a sort.
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "morvanelib/gui/ledgertable.h"

namespace
{

constexpr int kRows = 1000;
constexpr int kColumns = 8;

CLedgerTable MakeTable()
{
    std::vector<CLedgerCell> headers;
    for (int column = 0; column < kColumns; ++column)
        headers.emplace_back(CString(("COLUMN_" + std::to_string(column)).c_str()));
    CLedgerTable table(headers);
    for (int row = 0; row < kRows; ++row)
    {
        CLedgerTable::CRow items;
        for (int column = 0; column < kColumns; ++column)
        {
            // Columns 0, 3 and 6 hold numbers, 1, 4 and 7 texts, 2 and 5 a text with a value. The
            // remainders set the ties: 97 numbers over 1,000 rows give about ten rows each, 211
            // names about five, 60 countries 16 or 17. Row 1 has 7919 % 97 = 62 in column 0 and
            // "Name 32" in column 1.
            CLedgerCell cell = headers[column];
            if (column % 3 == 0)
                cell.SetNumber((row * 7919 + column) % 97);
            else if (column % 3 == 1)
                cell.SetText(CString(("Name " + std::to_string((row * 31 + column) % 211)).c_str()));
            else
                cell.SetTextAndValue(CString(("Country " + std::to_string(row % 60)).c_str()), row % 60);
            items.push_back(cell.CreateItem());
        }
        table.AddRow(CString(("row" + std::to_string(row)).c_str()), std::move(items), true);
    }
    return table;
}

void BM_LedgerTableSort(benchmark::State& state)
{
    CLedgerTable table = MakeTable();
    int column = 0;
    bool ascending = true;
    for (auto _ : state)
    {
        // Each sort starts from the order the last one left.
        table.Sort(table.GetColumnKey(column), ascending);
        benchmark::DoNotOptimize(table.GetRows().data());
        // The number of columns is even and the direction flips every round, so even columns are
        // always sorted ascending and odd ones descending.
        column = (column + 1) % kColumns;
        ascending = !ascending;
    }
}
BENCHMARK(BM_LedgerTableSort)->Unit(benchmark::kMillisecond);

} // namespace
