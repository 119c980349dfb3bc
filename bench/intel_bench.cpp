// Intel levels on the generated world of 10,000 provinces and 150 countries,
// each province controlled by its owner: the daily full pass, the reset of
// every province's levels that starts it, and the hourly refresh of 100
// queued provinces.
// The full pass once found the listening stations for every province, asked
// whether each border raise was the player's side, raised the levels of
// every neighbour of the same controller and read each province's lines as
// it came to them. With the stations found once a pass, the side kept per
// country, such neighbours left to their own control step and the lines
// asked for a few provinces ahead: BM_IntelFullPass 18.6 to 26.4 ms before,
// 11.1 to 13.9 ms after (three runs of each in turn, pinned to one core, at a
// load average of 8 to 16); in perf samples of the generated week the intel
// functions took about 17 % before and about 9 % after.

#include <benchmark/benchmark.h>

#include "bench/countryworld.h"
#include "source/game/gamestate.h"
#include "source/map/map.h"
#include "source/map/province.h"

namespace
{

void ControlEveryOwnedProvince()
{
    const CMap& map = *GetMap();
    for (int id = 1; id < map.GetNumProvinces(); ++id) {
        CProvince* province = map.GetProvince(id);
        if (province && !province->GetOwner().IsNull())
            province->SetController(province->GetOwner(), CKovDate(), false, false);
    }
}

void BM_IntelFullPass(benchmark::State& state)
{
    GetCountryWorld();
    ControlEveryOwnedProvince();
    for (auto _ : state)
        GetCurrentGameState().RecomputeIntel();
}
BENCHMARK(BM_IntelFullPass)->Unit(benchmark::kMillisecond);

void BM_IntelResetOfAllProvinces(benchmark::State& state)
{
    GetCountryWorld();
    const CMap& map = *GetMap();
    for (auto _ : state) {
        for (int id = 1; id < map.GetNumProvinces(); ++id) {
            if (CProvince* province = map.GetProvince(id))
                province->ResetIntelLevels();
        }
    }
}
BENCHMARK(BM_IntelResetOfAllProvinces)->Unit(benchmark::kMicrosecond);

void BM_IntelRefreshOfHundredProvinces(benchmark::State& state)
{
    GetCountryWorld();
    ControlEveryOwnedProvince();
    CCurrentGameState& game = GetCurrentGameState();
    for (auto _ : state) {
        for (int id = 1; id <= 100; ++id)
            game.QueueRefresh(id * 97);
        game.RefreshQueuedIntel();
    }
}
BENCHMARK(BM_IntelRefreshOfHundredProvinces)->Unit(benchmark::kMicrosecond);

} // namespace
