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

// How far ahead of the visited unit a walk asks for what a unit's lines
// point to: its lines, asked for kUnitsAhead ahead, are in by then.
constexpr std::size_t kReferencesAhead = kUnitsAhead / 2;

// Visits every unit of the array, calling ask with the one kUnitsAhead
// further on first, to ask for the lines its visit reads: the units lie all
// over memory. Then askReferences asks for what the one kReferencesAhead
// further on points to (its province, say).
template <typename TAsk, typename TAskReferences, typename TVisit>
void ForEachUnitAsking(const std::vector<CUnit*>& units, TAsk ask, TAskReferences askReferences, TVisit visit)
{
    for (std::size_t index = 0; index < units.size(); ++index) {
        if (index + kUnitsAhead < units.size())
            ask(units[index + kUnitsAhead]);
        if (index + kReferencesAhead < units.size())
            askReferences(*units[index + kReferencesAhead]);
        visit(*units[index]);
    }
}

// The walk of ForEachUnitAsking for visits that read the first lines and
// what prefetchReferences asks for.
template <typename TVisit, typename TPrefetchReferences>
void ForEachUnitPrefetched(const std::vector<CUnit*>& units, TVisit visit, TPrefetchReferences prefetchReferences)
{
    ForEachUnitAsking(units, [](const CUnit* unit) { PrefetchUnitLines(unit); }, prefetchReferences, visit);
}

template <typename TVisit>
void ForEachUnitPrefetched(const std::vector<CUnit*>& units, TVisit visit)
{
    ForEachUnitPrefetched(units, visit, [](const CUnit&) {});
}
