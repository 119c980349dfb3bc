// The map-mode, fog and tree work of world creation on the generated world of
// 10,000 provinces, and the sample's rivers. Goals: FillFogOfWar under 10 ms,
// FillColorTextures under 0.5 ms, trees placed under 150 ms, river culling
// and draws under 0.2 ms of CPU a frame.

#include <benchmark/benchmark.h>

#include "bench/benchworld.h"
#include "bench/mapframeworld.h"
#include "source/game/gamestate.h"
#include "source/render/provincemanager.h"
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
