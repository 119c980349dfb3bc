// One game hour of weather on the generated world of 10,000 provinces: the
// fronts and pressure zones, then every province's hourly step; and the 240
// rounds that warm a new game's weather up.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "bench/benchworld.h"
#include "morvanelib/core/random.h"
#include "morvanelib/platform/system.h"
#include "source/common/datafile.h"
#include "source/config/defines.h"
#include "source/config/directorysettings.h"
#include "source/game/gamestate.h"
#include "source/map/building.h"
#include "source/map/climateclock.h"
#include "source/map/map.h"
#include "source/map/province.h"
#include "source/map/weatherconstants.h"
#include "source/map/weathermanager.h"
#include "source/modifiers/modifiertype.h"
#include "tests/source/common/tokentext.h"
#include "tests/source/config/definestext.h"

namespace {

namespace fs = std::filesystem;

// The sample game's weather constants, on their scales.
const std::vector<std::pair<int, const char*>> kWeatherDefines = {
    {kPressureMin, "940"},          {kPressureMax, "1060"},          {kPressureDefault, "1013"},
    {kPressureStep, "2"},           {kPressureReduction, "3"},     {kPressurePropagation, "1"},
    {kPressureThreshold, "30"},     {kMaxHumidity, "100"},           {kMinHumidity, "10"},
    {kMaxFromEachPressure, "3"},    {kCloudCoverageTemperatureDrop, "3"}, {kHourlyFrozenIncrease, "0.01"},
    {kHourlyThaw, "0.02"},          {kTemperatureChangeSpeed, "0.1"}, {kWeatherMovementDelay, "6"},
    {kLowPressureBase, "10"},       {kLowPressureOffset, "15"},      {kGfxRainLimit, "0.3"},
    {kGfxSnowLimit, "0.3"},         {kGfxStormLimit, "0.7"},         {kGfxSnowStormLimit, "0.7"},
    {kGfxPartialCloudLimit, "0.3"}, {kGfxCloudLimit, "0.6"},
};

// The generated world in the game state, whose provinces start their time
// at the first of January 1936.
class CWeatherWorld
{
public:
    CWeatherWorld() : m_previous(fs::current_path())
    {
        fs::current_path(GetWorldFolder());
        SetSystemInterface(new CSystem());
        CreateDirectorySettings();
        RegisterModifierTypes();
        GetBuildingDataBase().Load(OpenDataFile("common/buildings.txt"));
        ReadFromText(*GetDefines(), DefinesGroupText("weather", CDefines::kWeatherCount, kWeatherDefines) + "}");
        CMap* map = CreateMap(nullptr);
        std::vector<CProvince*> provinces;
        for (int id = 0; id < map->GetNumProvinces(); ++id)
            provinces.push_back(map->GetProvince(id));
        GetCurrentGameState().SetProvinces(provinces);
        GetCurrentGameState().SetDate(CKovDate(1936, 1, 1));
        GetCurrentGameState().StartProvinceTime();
        SetGlobalRandomSeed(1936);
    }
    ~CWeatherWorld()
    {
        CCurrentGameState::DestroyInstance();
        DestroyMap();
        DestroyDefines();
        DestroyBuildingDataBase();
        DestroyModifierTypes();
        DestroyDirectorySettings();
        ReleaseSystemInterface();
        fs::current_path(m_previous);
    }
    CWeatherWorld(const CWeatherWorld&) = delete;
    CWeatherWorld& operator=(const CWeatherWorld&) = delete;

private:
    fs::path m_previous;
};

// The mud reading the province's kept infrastructure rather than three of its
// totals: medians of three runs, two rounds in turn at a load average of 9
// to 11, 0.89 and 1.25 ms before, 0.82 and 1.04 ms after; the warm-up below
// 157 and 185 ms before, 129 and 151 ms after.
// The weather constants read inline, the billboard limits' defines found
// once a province and the billboard kinds told apart by address: medians of
// three runs, three rounds in turn at a load average of 10 to 11, 1.31, 1.20
// and 1.19 ms before, 1.03, 0.87 and 0.88 ms after; the warm-up 203, 191
// and 143 ms before, 141, 156 and 117 ms after.
void BM_WeatherHour(benchmark::State& state)
{
    const CWeatherWorld world;
    CCurrentGameState& game = GetCurrentGameState();
    game.WarmUpWeather();
    std::size_t fronts = 0;
    for (auto _ : state) {
        CKovDate date = game.GetDate();
        date.AddHours(1);
        game.SetDate(date);
        SetClimateClock(date);
        game.GetWeather().HourlyUpdate();
        for (int id = 0; id < game.GetNumProvinces(); ++id) {
            if (CProvince* province = game.GetProvince(id))
                province->HourlyUpdate();
        }
        fronts += game.GetWeather().GetFronts().size();
    }
    state.counters["fronts"] = benchmark::Counter(static_cast<double>(fronts), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_WeatherHour)->Unit(benchmark::kMillisecond);

void BM_WeatherWarmUp(benchmark::State& state)
{
    const CWeatherWorld world;
    for (auto _ : state) {
        GetCurrentGameState().GetWeather().Clear();
        GetCurrentGameState().WarmUpWeather();
    }
}
BENCHMARK(BM_WeatherWarmUp)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
