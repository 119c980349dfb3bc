/*
 * Counts the units below a unit by recursion over the child lists: a child adds one plus its own
 * count, so a collapsed unit still counts for its expanded parent.
 */
#include "source/views/diplomacy/unitdescendants.h"

#include "source/units/unit.h"

int CountDescendants(const CUnit& unit)
{
    int count = 0;
    for (const auto* child = unit.GetChildren().GetHead(); child; child = child->next)
        count += 1 + CountDescendants(*child->value);
    return count;
}

int CountVisibleDescendants(const CUnit& unit)
{
    if (!unit.IsOutlinerExpanded())
        return 0;
    int count = 0;
    for (const auto* child = unit.GetChildren().GetHead(); child; child = child->next)
        count += 1 + CountVisibleDescendants(*child->value);
    return count;
}
