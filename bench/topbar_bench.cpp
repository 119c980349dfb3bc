#include <benchmark/benchmark.h>

#include "bench/generatedgameworld.h"
#include "bench/loadedsampleworld.h"
#include "source/views/gotobox.h"
#include "source/views/topbar.h"
#include "tests/source/views/viewscreen.h"

namespace
{

// One frame's refresh of the counters, the flag, the speed and the
// outliner; the date stands still, as it does between hours.
void BM_TopBarUpdate(benchmark::State& state)
{
    const CLoadedSampleWorld world;
    CViewScreen screen;
    CTopBar bar(screen.owner);
    bar.Show();
    for (auto _ : state) {
        bar.Update();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_TopBarUpdate)->Unit(benchmark::kMicrosecond);

// The go-to list of the names that begin with the text.
void BM_GotoList(benchmark::State& state)
{
    const CLoadedSampleWorld world;
    bool full = false;
    for (auto _ : state)
        benchmark::DoNotOptimize(FindGotoProvinces(CString("be"), full));
}
BENCHMARK(BM_GotoList)->Unit(benchmark::kMicrosecond);

// Goal: under 5 ms. Every generated province's name begins with "pr", so
// every one is listed: the longest list two letters can make.
void BM_GotoListOnTheGeneratedWorld(benchmark::State& state)
{
    const CGeneratedGameWorld world;
    bool full = false;
    std::size_t listed = 0;
    for (auto _ : state) {
        const std::vector<int> ids = FindGotoProvinces(CString("pr"), full);
        listed = ids.size();
        benchmark::DoNotOptimize(ids.data());
    }
    state.counters["listed"] = static_cast<double>(listed);
}
BENCHMARK(BM_GotoListOnTheGeneratedWorld)->Unit(benchmark::kMillisecond);

} // namespace
