// The border cells of the generated world of 10,000 provinces. Goals: the
// cells filled under 1.5 s, read from their cache file under 0.2 s, the
// dynamic table updated after one controller change under 100 ms.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "bench/generatedgameworld.h"
#include "morvanelib/tokens/tokenreader.h"
#include "source/map/province.h"
#include "source/map/provincetemplate.h"
#include "source/render/bordermanager.h"

namespace
{
std::unique_ptr<CBorderRaster> MakeRaster()
{
    // The raster is built on the current map, so a CGeneratedGameWorld has to be constructed
    // before this is called, as each benchmark below does first.
    return std::make_unique<CMapBorderRaster>(*GetMap(), nullptr);
}

std::unique_ptr<CBorderManager> MakeManager(const std::filesystem::path& cache)
{
    // Each manager receives a newly made raster and takes it over through the unique_ptr, so no
    // two managers share one.
    return std::make_unique<CBorderManager>(nullptr, MakeRaster(), CBorderManager::CQuadGrid{50, 50, 1, 1},
                                            CBorderManager::CCacheFile{cache.string().c_str(), false}, false);
}

std::filesystem::path CachePath()
{
    // Both benchmarks that use a cache share this one path, which is why each removes the file
    // before it starts and again when it ends.
    return std::filesystem::temp_directory_path() / "bordermanager_bench.bin";
}

void BM_FillBorderCells(benchmark::State& state)
{
    CGeneratedGameWorld world;
    const auto raster = MakeRaster();
    for (auto _ : state)
        benchmark::DoNotOptimize(FillBorderCells(*raster, true).bytes.data());
}
BENCHMARK(BM_FillBorderCells)->Unit(benchmark::kMillisecond);

void BM_ReadBorderCache(benchmark::State& state)
{
    CGeneratedGameWorld world;
    std::filesystem::remove(CachePath());
    // This manager is dropped at once. It is made for the cache file it leaves behind, which the
    // timed managers then read.
    MakeManager(CachePath());
    // An iteration covers the raster, the manager's construction and its destruction, not the file
    // reading alone.
    for (auto _ : state)
        benchmark::DoNotOptimize(MakeManager(CachePath())->WasCacheRead());
    std::filesystem::remove(CachePath());
}
BENCHMARK(BM_ReadBorderCache)->Unit(benchmark::kMillisecond);

// One province changes hands between two countries, back and forth.
void BM_UpdateDynamicBordersAfterOneChange(benchmark::State& state)
{
    CGeneratedGameWorld world;
    // A file left by an earlier run would otherwise supply the cells in place of the current
    // world.
    std::filesystem::remove(CachePath());
    const auto manager = MakeManager(CachePath());
    manager->BuildDynamicCells(CollectBorderPixelLists(*manager->GetRaster()));
    CProvince& province = *GetMap()->GetProvince(GetMap()->GetNumProvinces() / 2);
    const CCountryTag first = province.GetController();
    bool taken = false;
    for (auto _ : state)
    {
        // The first iteration gives the province to the player, the second gives it back to its
        // first controller, and so on. Each update therefore meets a real change, provided the
        // player did not hold the province at the start.
        taken = !taken;
        province.SetController(taken ? world.GetPlayer() : first, CKovDate(), false, false);
        manager->UpdateDynamicBorders(1, {}, false);
    }
    state.counters["corners"] = static_cast<double>(manager->GetDynamicTable().GetEntries().size());
    std::filesystem::remove(CachePath());
}
BENCHMARK(BM_UpdateDynamicBordersAfterOneChange)->Unit(benchmark::kMillisecond);
} // namespace
