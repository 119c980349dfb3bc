// Thinning a flat grid of 50,176 vertices in two groups. Goal: the
// collapses found under 0.5 s.

#include <benchmark/benchmark.h>

#include <utility>

#include "source/render/meshsimplifier.h"
#include "tests/source/render/simplifygrid.h"

namespace
{
// A gentle swell, so that the edges differ in length.
SimplifyMesh MakeSwellGrid()
{
    return MakeSimplifyGrid(
        224, [](int x, int) { return x < 112 ? 0 : 1; },
        [](int x, int z) { return static_cast<float>((x * 7 + z * 13) % 5) * 0.1f; });
}

void CountCollapses(benchmark::State& state, const SimplifyMesh& grid, std::size_t collapses)
{
    state.counters["vertices"] = static_cast<double>(grid.vertices.size());
    state.counters["collapses"] = static_cast<double>(collapses);
}

void BM_SimplifyGrid(benchmark::State& state)
{
    const SimplifyMesh grid = MakeSwellGrid();
    std::size_t collapses = 0;
    for (auto _ : state)
    {
        CMeshSimplifier simplifier(grid, {});
        collapses = simplifier.GetCollapses().size();
    }
    CountCollapses(state, grid, collapses);
}
BENCHMARK(BM_SimplifyGrid)->Unit(benchmark::kMillisecond);

// The quad builder hands its mesh over: the copy it is given is not timed.
void BM_SimplifyHandedOverGrid(benchmark::State& state)
{
    const SimplifyMesh grid = MakeSwellGrid();
    std::size_t collapses = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        SimplifyMesh handed = grid;
        state.ResumeTiming();
        CMeshSimplifier simplifier(std::move(handed), {});
        collapses = simplifier.GetCollapses().size();
    }
    CountCollapses(state, grid, collapses);
}
BENCHMARK(BM_SimplifyHandedOverGrid)->Unit(benchmark::kMillisecond);
} // namespace
