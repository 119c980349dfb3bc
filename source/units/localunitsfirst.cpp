/*
 * Reorders a list of units in place, so that repeated calls bring each local unit to the front in
 * turn.
 */
#include "source/units/localunitsfirst.h"

#include "source/units/unit.h"

void TurnLocalUnitsFirst(CList<CUnit*>& units, const CCountryTag& local)
{
    if (units.IsEmpty())
        return;
    units.AddTail(units.GetHeadData());
    units.RemoveHead();
    // The loop walks a copy, because it moves entries of the list itself. With L local, L1 F L2
    // turns to F L2 L1 and ends as L2 L1 F.
    const CList<CUnit*> order = units;
    for (const auto* node = order.GetHead(); node; node = node->next) {
        if (!(node->value->GetOwner() == local)) {
            units.Remove(node->value);
            units.AddTail(node->value);
        }
    }
}
