// Cold and warm loads of generated worlds of 10,000 provinces on 4096 x 2048
// pixels and of 60,000 on 10048 x 5024, with the size of the caches. The
// worlds are generated once into the system's temporary folder and kept
// there for later runs.
//
// On one core of a busy machine: 10,000 provinces cold 0.5 s, warm 0.12 s,
// 2.3 MB of caches; 60,000 provinces (20,591 naval nodes) cold 4.2 s, warm
// 1.5 s, 14 MB, where a table of every pair of naval nodes made the cold
// load 50.6 s and its cache 425 MB. At 60,000 a third of the warm load and a
// sixth of the cold one go to the province names' lookups in the text
// database, which holds no names here, so that the first load adds each;
// the scans of the province pixels take most of the rest of the cold load.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "bench/benchworld.h"
#include "morvanelib/platform/system.h"
#include "morvanelib/tokens/tokenreader.h"
#include "source/common/datafile.h"
#include "source/config/directorysettings.h"
#include "source/map/building.h"
#include "source/map/map.h"
#include "source/modifiers/modifiertype.h"

namespace {

namespace fs = std::filesystem;

// A line of the process status in megabytes: "VmRSS:" now, "VmHWM:" the
// peak since the last reset.
double GetStatusMegabytes(const std::string& key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(key, 0) == 0)
            return std::stod(line.substr(key.size())) / 1024.0;
    }
    return 0.0;
}

// Starts a new peak at the present resident memory, which it returns, once
// the memory freed before is given back.
double ResetPeakMemory()
{
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
    return GetStatusMegabytes("VmRSS:");
}

double GetFolderMegabytes(const fs::path& folder)
{
    std::uintmax_t bytes = 0;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file())
            bytes += entry.file_size();
    }
    return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

// Runs the load in the world's folder, which becomes the working folder.
class CWorldLoad
{
public:
    explicit CWorldLoad(int provinces) : m_previous(fs::current_path())
    {
        fs::current_path(GetWorldFolder(provinces));
        SetSystemInterface(new CSystem());
        CreateDirectorySettings();
        RegisterModifierTypes();
        GetBuildingDataBase().Load(OpenDataFile("common/buildings.txt"));
    }
    ~CWorldLoad()
    {
        DestroyBuildingDataBase();
        DestroyModifierTypes();
        DestroyDirectorySettings();
        ReleaseSystemInterface();
        fs::current_path(m_previous);
    }

    void Load(benchmark::State& state, bool cold)
    {
        double peak = 0.0;
        for (auto _ : state) {
            state.PauseTiming();
            if (cold)
                fs::remove_all("map/cache");
            const double before = ResetPeakMemory();
            state.ResumeTiming();
            CreateMap(nullptr);
            state.PauseTiming();
            peak = std::max(peak, GetStatusMegabytes("VmHWM:") - before);
            DestroyMap();
            state.ResumeTiming();
        }
        // The memory the load took at its peak, above what was in use.
        state.counters["peak_MB"] = peak;
        state.counters["cache_MB"] = GetFolderMegabytes("map/cache");
    }

private:
    fs::path m_previous;
};

void BM_MapLoadCold(benchmark::State& state)
{
    CWorldLoad(static_cast<int>(state.range(0))).Load(state, true);
}
BENCHMARK(BM_MapLoadCold)->Arg(10000)->Arg(60000)->Unit(benchmark::kSecond)->Iterations(2);

// The warm load reads the caches the cold load left.
void BM_MapLoadWarm(benchmark::State& state)
{
    CWorldLoad load(static_cast<int>(state.range(0)));
    if (!fs::exists("map/cache/time")) {
        CreateMap(nullptr);
        DestroyMap();
    }
    load.Load(state, false);
}
BENCHMARK(BM_MapLoadWarm)->Arg(10000)->Arg(60000)->Unit(benchmark::kSecond)->Iterations(3);

}  // namespace
