#include <benchmark/benchmark.h>

#include "bench/loadedsampleworld.h"
#include "morvanelib/input/inputeventlist.h"
#include "source/game/gamestate.h"
#include "source/map/province.h"
#include "source/views/provinceview.h"
#include "tests/source/views/viewscreen.h"

namespace
{

constexpr int kBerlin = 89;

// One frame of the open view over Berlin: ten building rows, the weather.
void BM_ProvinceViewUpdate(benchmark::State& state)
{
    const CLoadedSampleWorld world;
    CViewScreen screen(true);
    CProvinceView view(screen.owner);
    view.SetProvince(GetCurrentGameState().GetProvince(kBerlin));
    view.Show();
    for (auto _ : state) {
        view.Update();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ProvinceViewUpdate)->Unit(benchmark::kMicrosecond);

// Filling the open view for a province: texts, picture and every row anew.
void BM_ProvinceViewSetProvince(benchmark::State& state)
{
    const CLoadedSampleWorld world;
    CViewScreen screen(true);
    CProvinceView view(screen.owner);
    view.Show();
    CProvince* berlin = GetCurrentGameState().GetProvince(kBerlin);
    for (auto _ : state) {
        view.SetProvince(berlin);
        // The GUI deletes the released rows' windows at its input pass.
        state.PauseTiming();
        CInputEventList events;
        screen.gui->HandleInput(nullptr, nullptr, events);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ProvinceViewSetProvince)->Unit(benchmark::kMicrosecond);

} // namespace
