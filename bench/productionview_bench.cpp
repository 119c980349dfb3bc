#include <benchmark/benchmark.h>

#include "bench/loadedsampleworld.h"
#include "source/country/country.h"
#include "source/country/countrytag.h"
#include "source/economy/construction.h"
#include "source/views/productionview.h"
#include "tests/source/views/viewscreen.h"

namespace
{

constexpr int kQueueRows = 50;
constexpr int kIndustry = 90;

// One frame of the open screen with a long production queue: goods,
// sliders, buttons and the lists.
void BM_ProductionViewRefresh(benchmark::State& state)
{
    const CLoadedSampleWorld world;
    CViewScreen screen;
    CCountry& germany = *LookupCountryTag("GER").GetCountry();
    germany.SetIndustry(kIndustry, kIndustry);
    for (int row = 0; row < kQueueRows; ++row) {
        auto* item = new CConvoyConstruction();
        item->SetSize(1);
        germany.AddToProductionQueue(item);
    }
    CProductionView view(screen.owner);
    view.Show();
    view.Refresh();
    for (auto _ : state) {
        view.Refresh();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ProductionViewRefresh)->Unit(benchmark::kMicrosecond);

} // namespace
