/*
 * Filters a selection down to its units by run-time type.
 */
#include "source/app/selectedunits.h"

#include "source/units/unit.h"

CList<CUnit*> SelectedUnits(const CSelection& selection)
{
    CList<CUnit*> units;
    for (CSelectable* object : selection.GetObjects()) {
        // The cast gives null for objects that are not units.
        if (auto* unit = dynamic_cast<CUnit*>(object))
            units.AddTail(unit);
    }
    return units;
}
