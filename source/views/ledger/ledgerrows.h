#pragma once

#include <utility>
#include <vector>

#include "morvanelib/gui/ledgertable.h"
#include "source/country/country.h"
#include "source/units/unit.h"
#include "source/views/ledger/graphicaltableledger.h"
#include "source/views/ledger/statisticsledger.h"
#include "source/views/playercountry.h"

// A table row of the cells as they stand, one item per cell.
CLedgerTable::CRow MakeLedgerRow(const std::vector<CLedgerCell>& cells);

// Headings from 0 to 30 between the left and right edges of each column.
std::vector<CLedgerRect> MakeLedgerColumns(const std::vector<std::pair<int, int>>& edges);

// Adds count headings of the width, the first at left, each step further.
void AppendLedgerColumns(std::vector<CLedgerRect>& columns, int count, int left, int width, int step);

// Each unit of the player's country that passes the filter (every unit
// without one), in list order.
template <typename TVisit>
void ForEachPlayerUnit(bool (CUnit::*filter)() const, TVisit&& visit)
{
    const CCountry* country = GetPlayerCountryRecord();
    if (country == nullptr)
        return;
    for (const auto* node = country->GetUnits().GetHead(); node != nullptr; node = node->next) {
        if (filter == nullptr || (node->value->*filter)())
            visit(*node->value);
    }
}
