#pragma once

#include "source/game/gamestate.h"
#include "source/map/province.h"
#include "source/map/provincetemplate.h"

// Calls visit with the game state's province of each adjacency entry of the
// province, in entry order; entries of provinces the game does not hold are
// passed over.
template <typename TVisit>
void ForEachNeighbour(const CProvince& province, bool skipImpassable, TVisit visit)
{
    const CProvinceTemplate* shape = province.GetTemplate();
    if (!shape)
        return;
    const CGameState& state = GetCurrentGameState();
    for (const CAdjacency& adjacency : shape->GetAdjacencies()) {
        if (skipImpassable && adjacency.kind == kAdjacencyImpassable)
            continue;
        if (CProvince* neighbour = state.GetProvince(adjacency.province))
            visit(*neighbour);
    }
}

// The land provinces among the passable neighbours, in entry order.
template <typename TVisit>
void ForEachLandNeighbour(const CProvince& province, TVisit visit)
{
    ForEachNeighbour(province, true, [&](CProvince& neighbour) {
        if (neighbour.IsLand())
            visit(neighbour);
    });
}

// Whether the other is one of the province's land provinces of
// ForEachLandNeighbour, found by its adjacency entry (one a province)
// rather than by a visit to every neighbour.
inline bool IsLandNeighbour(const CProvince& province, const CProvince& other)
{
    const CProvinceTemplate* shape = province.GetTemplate();
    const int index = shape ? shape->GetAdjacencyIndex(other.GetId()) : -1;
    return index >= 0 && shape->GetAdjacency(index).kind != kAdjacencyImpassable && other.IsLand() &&
           GetCurrentGameState().GetProvince(other.GetId()) == &other;
}
