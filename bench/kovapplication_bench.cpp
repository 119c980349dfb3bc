// The application's start-up on the sample world, on the platform without
// a display: the whole Init (goal: under 1 s once the map caches are
// warm) and the checksum of the game files (goal: under 30 ms).

#include <benchmark/benchmark.h>

#include <memory>

#include "bench/startupfolder.h"
#include "source/app/kovapplication.h"

namespace
{

void BM_InitSampleWorld(benchmark::State& state)
{
    CStartUpFolder folder;
    // The first start-up writes the map caches.
    folder.MakeApplication()->Init();
    for (auto _ : state) {
        std::unique_ptr<CKovApplication> application = folder.MakeApplication();
        application->Init();
        state.PauseTiming();
        application.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InitSampleWorld)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ComputeChecksum(benchmark::State& state)
{
    CStartUpFolder folder;
    std::unique_ptr<CKovApplication> application = folder.MakeApplication();
    for (auto _ : state)
        application->ComputeChecksum();
}
BENCHMARK(BM_ComputeChecksum)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
