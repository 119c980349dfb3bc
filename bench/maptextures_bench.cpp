// The map-mode, fog and tree work of world creation on the generated world of
// 10,000 provinces, and the sample's rivers. Goals: FillFogOfWar under 10 ms,
// FillColorTextures under 0.5 ms, trees placed under 150 ms, the sample's
// rivers traced and built under 20 ms, river culling and draws under 0.2 ms
// of CPU a frame.

#include <benchmark/benchmark.h>

#include "bench/benchworld.h"
#include "bench/mapframeworld.h"
#include "morvanelib/core/random.h"
#include "source/game/gamestate.h"
#include "source/map/kovmapcache.h"
#include "source/render/provincemanager.h"
#include "source/render/rivergeometry.h"
#include "source/render/rivermanager.h"
#include "source/render/viewstexturemanager.h"

namespace
{
void BM_FillFogOfWar(benchmark::State& state)
{
    CMapFrameWorld world(GetWorldFolder());
    // A player other than none, so that every texel samples the provinces.
    GetCurrentGameState().SetPlayerCountry(CCountryTag("BEN", 1));
    CViewsTextureManager& textures = world.GetMap().GetProvinceManager().GetViewsTextureManager();
    for (auto _ : state)
        textures.FillFogOfWar();
    GetCurrentGameState().SetPlayerCountry(CCountryTag());
}
BENCHMARK(BM_FillFogOfWar)->Unit(benchmark::kMillisecond);

void BM_FillColorTextures(benchmark::State& state)
{
    CMapFrameWorld world(GetWorldFolder());
    CViewsTextureManager& textures = world.GetMap().GetProvinceManager().GetViewsTextureManager();
    for (auto _ : state)
        textures.FillColorTextures();
}
BENCHMARK(BM_FillColorTextures)->Unit(benchmark::kMicrosecond);

void BM_PlaceTrees(benchmark::State& state)
{
    CMapFrameWorld world(GetWorldFolder());
    CProvinceManager& manager = world.GetMap().GetProvinceManager();
    for (auto _ : state)
        manager.CreateProvinceTrees();
    state.counters["largest"] = manager.GetLargestTreeCount();
}
BENCHMARK(BM_PlaceTrees)->Unit(benchmark::kMillisecond);

void BM_TraceAndBuildSampleRivers(benchmark::State& state)
{
    CMapFrameWorld world(GetSampleFolder());
    CProvinceManager& manager = world.GetMap().GetProvinceManager();
    const CMap& map = manager.GetMap();
    const CRiverRaster raster = CRiverManager::MakeRaster(map);
    const auto height = [&map](int x, int y) { return map.GetHeightAt(x, y); };
    std::size_t vertices = 0;
    for (auto _ : state)
    {
        CSimpleRandom random;
        random.Seed(CRiverManager::kRandomSeed);
        vertices = 0;
        for (const CTracedRiver& river : TraceRivers(raster, manager.GetMapCache()->GetRiverZeroPixels()))
            vertices += BuildRiverGeometry(river, random, height, 0.1f).strip.size();
    }
    state.counters["vertices"] = static_cast<double>(vertices);
}
BENCHMARK(BM_TraceAndBuildSampleRivers)->Unit(benchmark::kMillisecond);

void BM_DrawSampleRivers(benchmark::State& state)
{
    CMapFrameWorld world(GetSampleFolder());
    CRiverManager& rivers = *world.GetMap().GetProvinceManager().GetRiverManager();
    CMapCamera camera;
    camera.height = 200.0f;
    camera.offsetX = 600.0f;
    camera.offsetY = 250.0f;
    const CCameraView view(CViewport{0, 0, 1024, 768}, 0, false, 0.7853982f, 1024.0f / 768.0f, 1.0f, 3000.0f,
                           glm::vec3(0.0f, 200.0f, 150.0f), glm::vec3(0.0f), glm::vec3(0.0f, 1.0f, 0.0f));
    for (auto _ : state)
        rivers.Draw(camera, view, 1.0f);
    state.counters["rivers"] = static_cast<double>(rivers.GetRectangles().size());
}
BENCHMARK(BM_DrawSampleRivers)->Unit(benchmark::kMicrosecond);
} // namespace
