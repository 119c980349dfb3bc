// A map mode over the generated world of 10,000 provinces: the colour fill
// and the hand-over to the map-mode textures. Goals: under 5 ms a mode,
// under 10 ms for the owner areas' mode 8.

#include <benchmark/benchmark.h>

#include "bench/benchworld.h"
#include "bench/mapframeworld.h"

namespace
{
void BM_MapMode(benchmark::State& state)
{
    CMapFrameWorld world(GetWorldFolder());
    const int mode = static_cast<int>(state.range(0));
    for (auto _ : state)
    {
        world.GetMap().ShowMapMode(mode);
        world.GetMap().ApplyMapModeColors();
    }
}
BENCHMARK(BM_MapMode)->DenseRange(0, 13)->Unit(benchmark::kMicrosecond);
} // namespace
