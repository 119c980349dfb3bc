/*
 * Times the daily checks of a diplomacy world made with 3,000 relations.
 */
#include <benchmark/benchmark.h>

#include "bench/diplomacyworld.h"

namespace
{

constexpr int kRelations = 3000;

void BM_DailyBreakAlliance(benchmark::State& state)
{
    const CDiplomacyWorld world(kRelations);
    for (auto _ : state)
        CDiplomacyWorld::RunDailyChecks();
    benchmark::DoNotOptimize(GetCurrentGameState().GetDiplomacy().GetRelations().GetSize());
    // A pass counts one item for each ordered pair of two different countries.
    state.SetItemsProcessed(state.iterations() * kCountries * (kCountries - 1));
}
BENCHMARK(BM_DailyBreakAlliance)->Unit(benchmark::kMicrosecond);

} // namespace
