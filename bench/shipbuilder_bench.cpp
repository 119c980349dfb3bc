#include <benchmark/benchmark.h>

#include "bench/loadedsampleworld.h"
#include "source/country/country.h"
#include "source/country/countrytag.h"
#include "source/units/subunitdatabase.h"
#include "source/views/shipbuilder.h"
#include "tests/source/views/viewscreen.h"

namespace
{

constexpr int kIndustry = 90;

// A chosen model: the ship made again at its levels, its label, statistics
// row and model rows rebuilt, and the order costed.
void BM_ShipPanelRebuild(benchmark::State& state)
{
    const CLoadedSampleWorld world;
    CViewScreen screen;
    LookupCountryTag("GER").GetCountry()->SetIndustry(kIndustry, kIndustry);
    CShipBuilder builder(screen.owner);
    builder.SelectType(*GetSubUnitDataBase().GetSubUnit("destroyer"));
    builder.Refresh();
    for (auto _ : state) {
        builder.ChooseModel(0, 0);
        builder.Refresh();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ShipPanelRebuild)->Unit(benchmark::kMicrosecond);

// A frame of the open builder with nothing changed.
void BM_ShipBuilderRefresh(benchmark::State& state)
{
    const CLoadedSampleWorld world;
    CViewScreen screen;
    CShipBuilder builder(screen.owner);
    builder.SelectType(*GetSubUnitDataBase().GetSubUnit("destroyer"));
    builder.Refresh();
    for (auto _ : state) {
        builder.Refresh();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ShipBuilderRefresh)->Unit(benchmark::kMicrosecond);

} // namespace
