/*
 * Turns a page's cells and column edges into the rows and heading rectangles that the ledger table
 * takes.
 */
#include "source/views/ledger/ledgerrows.h"


namespace
{

constexpr int kHeadingHeight = 30;

} // namespace

CLedgerTable::CRow MakeLedgerRow(const std::vector<CLedgerCell>& cells)
{
    CLedgerTable::CRow row;
    row.reserve(cells.size());
    for (const CLedgerCell& cell : cells)
        row.push_back(cell.CreateItem());
    return row;
}

std::vector<CLedgerRect> MakeLedgerColumns(const std::vector<std::pair<int, int>>& edges)
{
    std::vector<CLedgerRect> columns;
    for (const auto& [left, right] : edges)
        columns.push_back({left, 0, right, kHeadingHeight});
    return columns;
}

void AppendLedgerColumns(std::vector<CLedgerRect>& columns, int count, int left, int width, int step)
{
    // Count 3, left 100, width 50 and step 60 give 100 to 150, 160 to 210 and 220 to 270; a count
    // of 0 adds none.
    for (int column = 0; column < count; ++column)
        columns.push_back({left + column * step, 0, left + column * step + width, kHeadingHeight});
}
