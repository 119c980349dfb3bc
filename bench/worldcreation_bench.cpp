// World creation on the null device, on one core: a first start, which
// builds every quad and its texture and writes their caches, and a warm
// start, which reads them. Goals: on the sample world under 6 s first and
// 0.5 s warm; on the generated world of 10,000 provinces under 60 s first
// and 5 s warm. The sample world's starts on the OpenGL device, under
// xvfb-run, stand beside them.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench/benchworld.h"
#include "bench/mapframeworld.h"
#include "bench/openglframe.h"

namespace
{
// What makes the next start a first one: the quad format, which every quad
// cache needs, and the quad textures.
void RemoveQuadCaches()
{
    std::filesystem::remove("map/cache/quad_format.bin");
    std::filesystem::remove_all("map/cache/quad_textures");
}

void RunCreation(benchmark::State& state, const std::filesystem::path& folder, bool first,
                 SDL_Window* window = nullptr)
{
    CMapFrameWorld world(folder, window);
    for (auto _ : state)
    {
        if (first)
        {
            state.PauseTiming();
            RemoveQuadCaches();
            state.ResumeTiming();
        }
        world.RecreateGraphicalMap();
    }
}

void BM_WorldCreationSampleFirst(benchmark::State& state)
{
    RunCreation(state, GetSampleFolder(), true);
}
BENCHMARK(BM_WorldCreationSampleFirst)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_WorldCreationSampleWarm(benchmark::State& state)
{
    RunCreation(state, GetSampleFolder(), false);
}
BENCHMARK(BM_WorldCreationSampleWarm)->Unit(benchmark::kMillisecond)->Iterations(3);

void RunOpenGLCreation(benchmark::State& state, bool first)
{
    COpenGLWindow window(state);
    if (window.Get())
        RunCreation(state, GetSampleFolder(), first, window.Get());
}

void BM_WorldCreationSampleFirstOpenGL(benchmark::State& state)
{
    RunOpenGLCreation(state, true);
}
BENCHMARK(BM_WorldCreationSampleFirstOpenGL)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_WorldCreationSampleWarmOpenGL(benchmark::State& state)
{
    RunOpenGLCreation(state, false);
}
BENCHMARK(BM_WorldCreationSampleWarmOpenGL)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_WorldCreationGeneratedFirst(benchmark::State& state)
{
    RunCreation(state, GetWorldFolder(), true);
}
BENCHMARK(BM_WorldCreationGeneratedFirst)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_WorldCreationGeneratedWarm(benchmark::State& state)
{
    RunCreation(state, GetWorldFolder(), false);
}
BENCHMARK(BM_WorldCreationGeneratedWarm)->Unit(benchmark::kMillisecond)->Iterations(2);
} // namespace
