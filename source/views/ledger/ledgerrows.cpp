#include "source/views/ledger/ledgerrows.h"

#include "morvanelib/core/sourcelocation.h"
#include "source/common/localisedtext.h"

namespace
{

constexpr int kHeadingHeight = 30;

} // namespace

CString LedgerText(const char* key)
{
    return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), CString(key));
}

std::vector<CLedgerCell> MakeLedgerHeaders(std::initializer_list<const char*> keys)
{
    std::vector<CLedgerCell> headers;
    for (const char* key : keys)
        headers.emplace_back(LedgerText(key));
    return headers;
}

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
    for (int column = 0; column < count; ++column)
        columns.push_back({left + column * step, 0, left + column * step + width, kHeadingHeight});
}
