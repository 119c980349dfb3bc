#pragma once

#include "morvanelib/gui/button.h"
#include "morvanelib/gui/fixedwindow.h"
#include "source/map/building.h"

// The capital building types that have a button of their name in the
// window, in database order; a type without one is skipped.
template <class TVisit>
void ForEachCapitalButton(const CFixedWindow& window, TVisit visit)
{
    const CBuildingDataBase& buildings = GetBuildingDataBase();
    for (int index = 0; index < buildings.GetBuildingCount(); ++index) {
        const CBuilding* building = buildings.GetBuilding(index);
        if (building == nullptr || !building->IsCapital())
            continue;
        if (TButton* button = window.GetButton(building->GetKey()))
            visit(*building, *button);
    }
}
