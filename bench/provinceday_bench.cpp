// The cost of a province-day on generated worlds from 400 to 60,000
// provinces (bench/benchworld.h), shared by three countries without armies:
// the game state's 24 hourly ticks, the day's steps among them. Every size
// plays the same first days of 1936, whose weather, and with it the cost,
// moves with the season. Its rows make the table of processor seconds per
// province-day ("province_day") and their ratio to the smallest world of the
// run ("to_smallest"), which stays within 1.5 while no step grows faster
// than the world; and of the first naval distance asked about a node, which
// searches from it.
//
// Microseconds per province-day on one core, before and after the weather
// stopped unmarking every province each hour and the daily pass read its
// provinces and their neighbours ahead; each pair of rows ran side by side,
// at a load average of 22 and of 20 on 15 cores (the smallest worlds, about a
// millisecond a day, move by a fifth from run to run):
//   provinces       400  1,000  4,000  10,000  30,000  60,000
//   before         2.53   3.50   3.73    3.26    4.35    5.14  (2.03x)
//   after          3.07   3.13   2.60    3.08    3.49    3.63  (1.18x)
//   before         3.16   2.49   3.72    3.89    5.16    5.47  (1.73x)
//   after          2.77   2.96   3.10    2.77    3.84    4.09  (1.48x)

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "bench/generatedgameworld.h"
#include "bench/processorclock.h"
#include "source/game/gamestate.h"
#include "source/map/map.h"
#include "source/map/provincetemplate.h"

namespace {

const int kWorldSizes[] = {400, 1000, 4000, 10000, 30000, 60000};

void AddWorldSizes(benchmark::internal::Benchmark* benchmark)
{
    for (int provinces : kWorldSizes)
        benchmark->Arg(provinces);
}

constexpr int kMeasuredDays = 30;

// The cost per province-day of the first size measured in this run: the
// sizes run from the smallest up.
double g_smallestProvinceDay = 0.0;

void BM_ProvinceDay(benchmark::State& state)
{
    const CGeneratedGameWorld world(static_cast<int>(state.range(0)));
    CCurrentGameState& game = GetCurrentGameState();
    game.SetDate(CKovDate(1936, 1, 1));
    game.StartProvinceTime();
    const double start = ProcessorSeconds();
    for (auto _ : state) {
        for (int hour = 0; hour < 24; ++hour)
            game.HourlyTick(game.GetClock().GetSyncSeed(), game.GetClock().GetSyncCount());
    }
    const double provinceDays = static_cast<double>(game.GetNumProvinces()) * static_cast<double>(state.iterations());
    const double provinceDay = (ProcessorSeconds() - start) / provinceDays;
    if (g_smallestProvinceDay <= 0.0)
        g_smallestProvinceDay = provinceDay;
    state.counters["provinces"] = game.GetNumProvinces();
    state.counters["province_day"] = provinceDay;
    state.counters["to_smallest"] = provinceDay / g_smallestProvinceDay;
}
BENCHMARK(BM_ProvinceDay)
    ->Apply(AddWorldSizes)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kMeasuredDays);

// From the ports and seas of the highest ids down, each asked about the
// lowest one that the highest reaches: every ask searches from a node not
// asked about before, through the sea that the two share.
void BM_FirstNavalDistance(benchmark::State& state)
{
    const CGeneratedGameWorld world(static_cast<int>(state.range(0)));
    const CMap& map = *GetMap();
    std::vector<int> nodes;
    for (int id = map.GetProvinceTemplateCount() - 1; id > 0; --id) {
        if (map.GetProvinceTemplate(id)->GetNavalIndex() >= 0)
            nodes.push_back(id);
    }
    const auto target = std::find_if(nodes.rbegin(), nodes.rend(), [&](int id) {
        return map.GetNavalDistance(nodes.front(), id).GetRaw() > 0;
    });
    std::size_t next = 1;
    long long total = 0;
    for (auto _ : state) {
        if (target == nodes.rend() || next >= nodes.size()) {
            state.SkipWithError("no node left to ask about");
            break;
        }
        total += map.GetNavalDistance(nodes[next++], *target).GetTruncated();
    }
    benchmark::DoNotOptimize(total);
    state.counters["naval_nodes"] = map.GetNavalNodeCount();
}
BENCHMARK(BM_FirstNavalDistance)->Apply(AddWorldSizes)->Unit(benchmark::kMicrosecond)->Iterations(50);

}  // namespace
