// The quad builder on the sample world, null device, one core: one land
// quad with a coast and the most provinces, built again (goal: under 2 ms
// for a quad of 12 provinces with a coast), and every quad built again,
// unsimplified (goal: under 0.5 s).

#include <benchmark/benchmark.h>

#include "bench/benchworld.h"
#include "bench/mapframeworld.h"
#include "source/render/provincegraphics.h"
#include "source/render/provincemanager.h"

namespace
{
// Quads whose waves pass what the beach manager takes would log every
// addition: few rounds keep them below.
constexpr int kRounds = 10;

int FindCoastalQuad(CProvinceManager& manager)
{
    int best = -1;
    std::size_t most = 0;
    for (int index = 0; index < static_cast<int>(manager.GetQuads().size()); ++index)
    {
        const CTerrainQuad& quad = manager.GetQuads()[index];
        if (quad.shoreMesh.m_vertexCount > 0 && quad.provinces.size() > most)
        {
            most = quad.provinces.size();
            best = index;
        }
    }
    return best;
}

void BM_BuildCoastalQuad(benchmark::State& state)
{
    CMapFrameWorld world(GetSampleFolder());
    CProvinceManager& manager = world.GetMap().GetProvinceManager();
    const int quad = FindCoastalQuad(manager);
    if (quad < 0)
    {
        state.SkipWithError("no coastal quad");
        return;
    }
    for (auto _ : state)
        manager.BuildQuadMeshes(quad);
    state.counters["provinces"] = static_cast<double>(manager.GetQuads()[quad].provinces.size());
}
BENCHMARK(BM_BuildCoastalQuad)->Unit(benchmark::kMicrosecond)->Iterations(kRounds);

void BM_BuildEverySampleQuad(benchmark::State& state)
{
    CMapFrameWorld world(GetSampleFolder());
    CProvinceManager& manager = world.GetMap().GetProvinceManager();
    for (auto _ : state)
    {
        for (int quad = 0; quad < static_cast<int>(manager.GetQuads().size()); ++quad)
            manager.BuildQuadMeshes(quad);
    }
}
BENCHMARK(BM_BuildEverySampleQuad)->Unit(benchmark::kMillisecond)->Iterations(2);
} // namespace
