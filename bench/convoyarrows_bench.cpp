#include <benchmark/benchmark.h>

#include <vector>

#include "source/app/convoyarrows.h"

namespace
{

constexpr int kConvoys = 50;
constexpr int kSteps = 20;
constexpr int kMapWidth = 4096;

// Goal: the arrows of 50 convoys of 20 steps each, some over the map's
// edge, under 1 ms.
void BM_ConvoyArrowPieces(benchmark::State& state)
{
    std::vector<std::vector<CConvoyStop>> routes(kConvoys);
    for (int convoy = 0; convoy < kConvoys; ++convoy) {
        for (int step = 1; step <= kSteps; ++step)
            routes[convoy].push_back({step, {(convoy * 80 + step * 60) % kMapWidth, 500 + step * 7}, {0, 0}, false});
    }
    const CConvoyStop start{0, {0, 500}, {0, 0}, true};
    for (auto _ : state) {
        for (int convoy = 0; convoy < kConvoys; ++convoy)
            benchmark::DoNotOptimize(BuildConvoyPieces(start, routes[convoy], convoy % 2 == 0, kMapWidth));
    }
}
BENCHMARK(BM_ConvoyArrowPieces)->Unit(benchmark::kMicrosecond);

} // namespace
