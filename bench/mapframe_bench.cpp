// One frame of the world map on the null device: the visibility update and
// the render, with the camera panning and standing still, on the sample
// world and on the generated world of 10,000 provinces. Goals: panning
// under 1 ms on the sample world and 2.5 ms on the generated one, a still
// camera under 0.3 ms.

#include <benchmark/benchmark.h>

#include "bench/benchworld.h"
#include "bench/mapframeworld.h"

namespace
{
void BM_MapFrameSamplePanning(benchmark::State& state)
{
    CMapFrameWorld(GetSampleFolder()).Run(state, 3.0f);
}
BENCHMARK(BM_MapFrameSamplePanning)->Unit(benchmark::kMicrosecond);

void BM_MapFrameSampleStill(benchmark::State& state)
{
    CMapFrameWorld(GetSampleFolder()).Run(state, 0.0f);
}
BENCHMARK(BM_MapFrameSampleStill)->Unit(benchmark::kMicrosecond);

void BM_MapFrameGeneratedPanning(benchmark::State& state)
{
    CMapFrameWorld(GetWorldFolder()).Run(state, 3.0f);
}
BENCHMARK(BM_MapFrameGeneratedPanning)->Unit(benchmark::kMicrosecond);

void BM_MapFrameGeneratedStill(benchmark::State& state)
{
    CMapFrameWorld(GetWorldFolder()).Run(state, 0.0f);
}
BENCHMARK(BM_MapFrameGeneratedStill)->Unit(benchmark::kMicrosecond);
} // namespace
