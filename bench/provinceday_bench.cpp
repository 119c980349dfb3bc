// The cost of a province-day on generated worlds from 400 to 60,000
// provinces (bench/benchworld.h), shared by three countries without armies:
// the game state's 24 hourly ticks, the day's steps among them. Its rows
// make a table of seconds per province-day ("province_day"), which stays
// flat while no step grows faster than the world (on one core of a busy
// machine 4.5 us at 400 provinces, 5.1 us at 4,000, 7.3 us at 10,000); and
// of the first naval distance asked about a node, which searches from it.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "bench/generatedgameworld.h"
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

void BM_ProvinceDay(benchmark::State& state)
{
    const CGeneratedGameWorld world(static_cast<int>(state.range(0)));
    CCurrentGameState& game = GetCurrentGameState();
    game.SetDate(CKovDate(1936, 1, 1));
    game.StartProvinceTime();
    for (auto _ : state) {
        for (int hour = 0; hour < 24; ++hour)
            game.HourlyTick(game.GetClock().GetSyncSeed(), game.GetClock().GetSyncCount());
    }
    state.counters["provinces"] = game.GetNumProvinces();
    state.counters["province_day"] =
        benchmark::Counter(game.GetNumProvinces(), benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}
BENCHMARK(BM_ProvinceDay)->Apply(AddWorldSizes)->Unit(benchmark::kMillisecond);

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
