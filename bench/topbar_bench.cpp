#include <benchmark/benchmark.h>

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

} // namespace
