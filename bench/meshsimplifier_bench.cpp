// Thinning a flat grid of 50,176 vertices in two groups. Goal: the
// collapses found under 0.5 s.

#include <benchmark/benchmark.h>

#include "source/render/meshsimplifier.h"
#include "tests/source/render/simplifygrid.h"

namespace
{
void BM_SimplifyGrid(benchmark::State& state)
{
    // A gentle swell, so that the edges differ in length.
    const SimplifyMesh grid = MakeSimplifyGrid(
        224, [](int x, int) { return x < 112 ? 0 : 1; },
        [](int x, int z) { return static_cast<float>((x * 7 + z * 13) % 5) * 0.1f; });
    std::size_t collapses = 0;
    for (auto _ : state)
    {
        CMeshSimplifier simplifier(grid, {});
        collapses = simplifier.GetCollapses().size();
    }
    state.counters["vertices"] = static_cast<double>(grid.vertices.size());
    state.counters["collapses"] = static_cast<double>(collapses);
}
BENCHMARK(BM_SimplifyGrid)->Unit(benchmark::kMillisecond);
} // namespace
