/*
 * Keeps the position each child unit had under its parent when a save was written, and rebuilds
 * that order after loading. Places read early wait in one shared map keyed by unit address.
 * RestoreChildOrder runs once the parent links exist: it reorders each parent that has a placed
 * child in the list, then drops that list's entries. Clearing what remains keeps old addresses
 * from matching later units.
 */
#include "source/units/childorder.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "source/units/unit.h"

namespace
{

// Only looked up by unit, never walked: no order comes from an address.
std::unordered_map<const CUnit*, int>& ReadPlaces()
{
    static std::unordered_map<const CUnit*, int> places;
    return places;
}

// Placed children take their places while free; the rest fill the gaps in
// their present order.
std::vector<CUnit*> OrderChildren(const CUnit& parent)
{
    const int count = parent.GetChildren().GetSize();
    // With children A, B, C and a read place of 0 for C alone, C takes slot 0 and A, B fill slots
    // 1 and 2. A place past the end or already taken counts as unplaced.
    std::vector<CUnit*> slots(count, nullptr);
    std::vector<CUnit*> unplaced;
    for (const auto* node = parent.GetChildren().GetHead(); node; node = node->next) {
        const int place = GetReadChildPlace(*node->value);
        if (place >= 0 && place < count && slots[place] == nullptr)
            slots[place] = node->value;
        else
            unplaced.push_back(node->value);
    }
    // Empty slots and unplaced children are equal in number, so the iterator cannot run past the
    // end.
    auto next = unplaced.begin();
    for (CUnit*& slot : slots) {
        if (slot == nullptr)
            slot = *next++;
    }
    return slots;
}

} // namespace

int GetChildPlace(const CUnit& unit)
{
    const CUnit* parent = unit.GetParent();
    if (parent == nullptr)
        return -1;
    int place = 0;
    for (const auto* node = parent->GetChildren().GetHead(); node; node = node->next, ++place) {
        if (node->value == &unit)
            return place;
    }
    return -1;
}

void SetReadChildPlace(const CUnit& unit, int place)
{
    // A negative place is not stored, so an entry in the map means a real place.
    if (place >= 0)
        ReadPlaces()[&unit] = place;
}

int GetReadChildPlace(const CUnit& unit)
{
    const auto found = ReadPlaces().find(&unit);
    return found != ReadPlaces().end() ? found->second : -1;
}

void RestoreChildOrder(const CList<CUnit*>& units)
{
    std::vector<CUnit*> parents;
    for (const auto* node = units.GetHead(); node; node = node->next) {
        CUnit* parent = node->value->GetParent();
        if (parent != nullptr && ReadPlaces().count(node->value) > 0 &&
            std::find(parents.begin(), parents.end(), parent) == parents.end())
            parents.push_back(parent);
    }
    for (CUnit* parent : parents) {
        // The order is a separate vector, so attaching may relink the parent's own list during the
        // walk.
        for (CUnit* child : OrderChildren(*parent))
            child->AttachChild(*parent);
    }
    for (const auto* node = units.GetHead(); node; node = node->next)
        ReadPlaces().erase(node->value);
}

void ForgetReadChildPlaces()
{
    ReadPlaces().clear();
}
