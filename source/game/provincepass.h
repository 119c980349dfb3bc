#pragma once

#include "source/game/gamestate.h"
#include "source/map/province.h"

// A pass over the provinces from the id on, in id order. In a world larger
// than the caches each province's lines are asked for some provinces before
// its visit, and what they point to nearer, once they have come in: the pass
// waits on memory for few provinces. Nothing is read ahead that changes a
// result.
template <typename TVisit>
void ForEachProvinceFrom(const CGameState& state, int firstId, TVisit visit)
{
    constexpr int kLinesAhead = 32;
    constexpr int kReferencesAhead = 10;
    for (int id = firstId; id < state.GetNumProvinces(); ++id) {
        if (const CProvince* ahead = state.GetProvince(id + kLinesAhead))
            ahead->PrefetchHourlyLines();
        if (const CProvince* nearer = state.GetProvince(id + kReferencesAhead))
            nearer->PrefetchHourlyReferences();
        if (CProvince* province = state.GetProvince(id))
            visit(*province);
    }
}
