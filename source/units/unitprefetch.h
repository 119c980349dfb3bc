#pragma once

#include <cstddef>
#include <vector>

#include "morvanelib/core/prefetch.h"
#include "source/units/unit.h"

// How far ahead of the visited unit a walk asks for one: far enough that it
// has come by its visit, near enough that it is still in the cache.
constexpr std::size_t kUnitsAhead = 8;

// The lines of a unit that the hourly walks over a country's units read
// first: its kind, its sub-unit list and its path. Reads nothing.
inline void PrefetchUnitLines(const CUnit* unit)
{
    Prefetch(unit);
    Prefetch(&unit->GetSubUnitList());
    Prefetch(&unit->GetPath());
}

// Visits every unit of the array, calling ask with the one kUnitsAhead
// further on first, to ask for the lines its visit reads: the units lie all
// over memory.
template <typename TAsk, typename TVisit>
void ForEachUnitAsking(const std::vector<CUnit*>& units, TAsk ask, TVisit visit)
{
    for (std::size_t index = 0; index < units.size(); ++index) {
        if (index + kUnitsAhead < units.size())
            ask(units[index + kUnitsAhead]);
        visit(*units[index]);
    }
}

// The walk of ForEachUnitAsking for visits that read the first lines.
template <typename TVisit>
void ForEachUnitPrefetched(const std::vector<CUnit*>& units, TVisit visit)
{
    ForEachUnitAsking(units, [](const CUnit* unit) { PrefetchUnitLines(unit); }, visit);
}
