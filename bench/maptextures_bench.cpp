// The map-mode, fog and tree work of world creation on the generated world of
// 10,000 provinces, and the sample's rivers. Goals: FillFogOfWar under 10 ms,
// FillColorTextures under 0.5 ms, trees placed under 150 ms, the sample's
// rivers traced and built under 20 ms, river culling and draws under 0.2 ms
// of CPU a frame, the tree pool refilled after a pan under 2 ms.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "bench/benchworld.h"
#include "bench/mapframeworld.h"
#include "morvanelib/core/random.h"
#include "morvanelib/io/bitmap.h"
#include "morvanelib/io/discfile.h"
#include "source/map/terrain.h"
#include "source/render/rivergeometry.h"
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

// Near the ground over the sample's forests, the camera a quad further each
// time: the quads coming into view take the entries of those leaving it.
void BM_RebuildTreesAfterAPan(benchmark::State& state)
{
    CMapFrameWorld world(GetSampleFolder());
    CGraphicalMap& map = world.GetMap();
    CMapCamera camera;
    camera.height = 60.0f;
    camera.offsetY = 330.0f;
    CCameraView view(CViewport{0, 0, 1024, 768}, 0, false, 0.7853982f, 1024.0f / 768.0f, 1.0f, 3000.0f,
                     glm::vec3(0.0f, 60.0f, 40.0f), glm::vec3(0.0f), glm::vec3(0.0f, 1.0f, 0.0f));
    const float width = static_cast<float>(map.GetMapWidth());
    for (auto _ : state)
    {
        camera.offsetX += 50.0f;
        if (camera.offsetX >= width)
            camera.offsetX -= width;
        map.UpdateVisibility(camera, view);
    }
    state.counters["largest"] = map.GetProvinceManager().GetLargestTreeCount();
}
BENCHMARK(BM_RebuildTreesAfterAPan)->Unit(benchmark::kMicrosecond);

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

// The map lets its river and terrain rasters go after world creation: the
// benchmark reads its own copies of the sample's.
std::unique_ptr<CBitmap> LoadSampleBitmap(const char* path)
{
    CDiscFile file(path, 0, false);
    return CBitmap::Load(file);
}

int ReadByte(const CBitmap& bitmap, int x, int y, int outside)
{
    if (x < 0 || y < 0 || x >= bitmap.GetWidth() || y >= bitmap.GetHeight())
        return outside;
    return bitmap.GetRowFromBottom(y)[x * bitmap.GetBytesPerPixel()];
}

void BM_TraceAndBuildSampleRivers(benchmark::State& state)
{
    CMapFrameWorld world(GetSampleFolder());
    const CMap& map = *GetMap();
    const std::unique_ptr<CBitmap> rivers = LoadSampleBitmap("map/rivers.bmp");
    const std::unique_ptr<CBitmap> terrain = LoadSampleBitmap("map/terrain.bmp");
    const CRiverRaster raster{[&](int x, int y) { return ReadByte(*rivers, x, y, 255); },
                              [&](int x, int y) {
                                  const CTerrainGraphical* entry =
                                      map.GetTerrainByColourIndex(ReadByte(*terrain, x, y, -1));
                                  return entry && entry->GetTerrain() && entry->GetTerrain()->IsWater();
                              }};
    std::vector<CPoint<int>> sources;
    for (int y = 0; y < rivers->GetHeight(); ++y)
    {
        for (int x = 0; x < rivers->GetWidth(); ++x)
        {
            if (ReadByte(*rivers, x, y, 255) == 0)
                sources.emplace_back(x, y);
        }
    }
    const int width = map.GetMapWidth();
    const int height = map.GetMapHeight();
    const auto heightAt = [&](int x, int y) {
        return map.GetHeightAt(std::clamp(x, 0, width - 1), std::clamp(y, 0, height - 1));
    };
    std::size_t vertices = 0;
    for (auto _ : state)
    {
        CSimpleRandom random;
        random.Seed(42);
        vertices = 0;
        for (const CTracedRiver& river : TraceRivers(raster, sources))
        {
            if (river.points.size() >= 2)
                vertices += BuildRiverGeometry(river, random, heightAt, 0.125f).strip.size();
        }
    }
    state.counters["sources"] = static_cast<double>(sources.size());
    state.counters["vertices"] = static_cast<double>(vertices);
}
BENCHMARK(BM_TraceAndBuildSampleRivers)->Unit(benchmark::kMillisecond);
} // namespace
