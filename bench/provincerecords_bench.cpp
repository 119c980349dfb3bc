// The province records' frame update over 2,000 land provinces of the
// generated world of 10,000 provinces, three standing divisions in each with
// their map objects. Goal: under 1.5 ms a frame.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/benchworld.h"
#include "bench/mapframeworld.h"
#include "source/app/unitmapobject.h"
#include "source/map/province.h"
#include "source/render/provincegraphics.h"
#include "source/render/provincemanager.h"
#include "source/units/unit.h"

namespace
{
constexpr std::size_t kVisibleRecords = 2000;
constexpr int kUnitsEach = 3;

void BM_ProvinceRecordsUpdate(benchmark::State& state)
{
    CMapFrameWorld world(GetWorldFolder());
    CGraphicalMap& map = world.GetMap();
    std::vector<CProvinceGraphics*> records;
    // Held by pointer so that an army keeps its address while the vector grows, as its map object
    // is built from a reference to it. objects is declared after armies and so is destroyed before
    // them.
    std::vector<std::unique_ptr<CArmy>> armies;
    std::vector<std::unique_ptr<CUnitMapObject>> objects;
    for (CProvinceGraphics* record : map.GetProvinceManager().GetAllProvinceGraphics())
    {
        // A world with less land ends the outer loop early with fewer records, and the time then
        // covers only those.
        if (records.size() == kVisibleRecords)
            break;
        if (!record || !record->GetProvince() || !record->GetProvince()->IsLand())
            continue;
        records.push_back(record);
        for (int unit = 0; unit < kUnitsEach; ++unit)
        {
            armies.push_back(std::make_unique<CArmy>());
            armies.back()->SetLocation(record->GetProvince());
            objects.push_back(std::make_unique<CUnitMapObject>(*armies.back()));
        }
    }
    for (auto _ : state)
    {
        // One iteration is one frame: with the full count, 2,000 records and the 6,000 map objects
        // placed in their provinces.
        for (CProvinceGraphics* record : records)
            record->Update(map.GetGraphics(), map.GetLayer(0), map, true);
    }
}
BENCHMARK(BM_ProvinceRecordsUpdate)->Unit(benchmark::kMicrosecond);
} // namespace
