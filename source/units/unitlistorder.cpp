/*
 * Carries list places across a save and a load in two static maps keyed by unit address. Saving
 * goes RecordUnitListPlaces, GetUnitListPlace for each unit, ForgetUnitListPlaces; loading goes
 * SetReadUnitListPlace for each unit, then RestoreUnitListOrder.
 */
#include "source/units/unitlistorder.h"

#include <algorithm>
#include <climits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace
{

// Only looked up by unit, never walked: no order comes from an address.
std::unordered_map<const CUnit*, int>& Places()
{
    static std::unordered_map<const CUnit*, int> places;
    return places;
}

std::unordered_map<const CUnit*, int>& ReadPlaces()
{
    static std::unordered_map<const CUnit*, int> places;
    return places;
}

} // namespace

void RecordUnitListPlaces(const CList<CUnit*>& units)
{
    int place = 0;
    // Each call counts from 0 and adds to what is recorded; a unit recorded twice keeps the later
    // place.
    for (const auto* node = units.GetHead(); node; node = node->next)
        Places()[node->value] = place++;
}

void ForgetUnitListPlaces()
{
    Places().clear();
}

int GetUnitListPlace(const CUnit& unit)
{
    const auto found = Places().find(&unit);
    return found != Places().end() ? found->second : -1;
}

void SetReadUnitListPlace(const CUnit& unit, int place)
{
    if (place >= 0)
        ReadPlaces()[&unit] = place;
}

void RestoreUnitListOrder(CList<CUnit*>& units)
{
    std::vector<std::pair<int, CUnit*>> ordered;
    for (const auto* node = units.GetHead(); node; node = node->next) {
        const auto found = ReadPlaces().find(node->value);
        // Unplaced units share INT_MAX and the sort is stable: places 2, none, 0 come out as 0, 2,
        // none. Used places are erased, so other lists' entries stay for their own call.
        ordered.emplace_back(found != ReadPlaces().end() ? found->second : INT_MAX, node->value);
        if (found != ReadPlaces().end())
            ReadPlaces().erase(found);
    }
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    units.RemoveAll();
    for (const auto& [place, unit] : ordered)
        units.AddTail(unit);
}
