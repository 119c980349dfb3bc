#pragma once

#include "morvanelib/core/prefetch.h"
#include "source/game/gamestate.h"
#include "source/map/province.h"
#include "source/map/provincetemplate.h"

// What a pass reads of each province: the hourly steps' few lines, or the
// daily step's whole province.
enum class EProvinceReads
{
    kHourly,
    kDaily,
};

// The daily step's suppression reads the controller and the units of every
// neighbour: the template's adjacencies are asked for once the template has
// come in, and the neighbours once the adjacencies have.
inline void PrefetchNeighbours(const CGameState& state, int id)
{
    constexpr int kAdjacenciesAhead = 6;
    constexpr int kNeighboursAhead = 3;
    if (const CProvince* province = state.GetProvince(id + kAdjacenciesAhead); province && province->GetTemplate())
        Prefetch(province->GetTemplate()->GetAdjacencies().data());
    const CProvince* province = state.GetProvince(id + kNeighboursAhead);
    if (province == nullptr || province->GetTemplate() == nullptr)
        return;
    for (const CAdjacency& adjacency : province->GetTemplate()->GetAdjacencies()) {
        if (const CProvince* neighbour = state.GetProvince(adjacency.province)) {
            Prefetch(neighbour);
            Prefetch(&neighbour->GetUnits());
        }
    }
}

// A pass over the provinces from the id on, in id order, each visit after
// readAhead(state, id). In a world larger than the caches a pass would wait
// on memory at every province: the read-ahead asks for the lines of
// provinces some ids on, and what they point to nearer, once they have come
// in. Nothing is read ahead that changes a result.
template <typename TReadAhead, typename TVisit>
void ForEachProvinceReadingAhead(const CGameState& state, int firstId, TReadAhead readAhead, TVisit visit)
{
    for (int id = firstId; id < state.GetNumProvinces(); ++id) {
        readAhead(state, id);
        if (CProvince* province = state.GetProvince(id))
            visit(*province);
    }
}

template <EProvinceReads kReads>
void PrefetchForProvinceStep(const CGameState& state, int id)
{
    constexpr int kLinesAhead = 32;
    constexpr int kReferencesAhead = 10;
    constexpr bool kDaily = kReads == EProvinceReads::kDaily;
    if (const CProvince* ahead = state.GetProvince(id + kLinesAhead))
        kDaily ? ahead->PrefetchDailyLines() : ahead->PrefetchHourlyLines();
    if (const CProvince* nearer = state.GetProvince(id + kReferencesAhead))
        kDaily ? nearer->PrefetchDailyReferences() : nearer->PrefetchHourlyReferences();
    if (kDaily)
        PrefetchNeighbours(state, id);
}

// A pass of the provinces' own steps, reading ahead what those steps read.
template <EProvinceReads kReads = EProvinceReads::kHourly, typename TVisit>
void ForEachProvinceFrom(const CGameState& state, int firstId, TVisit visit)
{
    ForEachProvinceReadingAhead(
        state, firstId, [](const CGameState& walked, int id) { PrefetchForProvinceStep<kReads>(walked, id); }, visit);
}
