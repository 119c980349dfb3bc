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

// Visits every unit of the array, asking for the lines of the one
// kUnitsAhead further on first: the units lie all over memory.
template <typename TVisit>
void ForEachUnitPrefetched(const std::vector<CUnit*>& units, TVisit visit)
{
    for (std::size_t index = 0; index < units.size(); ++index) {
        if (index + kUnitsAhead < units.size())
            PrefetchUnitLines(units[index + kUnitsAhead]);
        visit(*units[index]);
    }
}
