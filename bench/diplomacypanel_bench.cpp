#include <benchmark/benchmark.h>

#include "bench/loadedsampleworld.h"
#include "morvanelib/input/inputeventlist.h"
#include "source/country/countrytag.h"
#include "source/views/diplomacy/diplomacyview.h"
#include "tests/source/views/viewscreen.h"

namespace
{

// A refill whose actions match the rows: the per-relation-change path.
void BM_DiplomacyActionListKept(benchmark::State& state)
{
    const CLoadedSampleWorld world;
    CViewScreen screen;
    CDiplomacyView view(screen.owner);
    view.Show();
    const CCountryTag poland = LookupCountryTag("POL");
    view.SelectCountry(poland);
    for (auto _ : state) {
        view.FillActionList(poland);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DiplomacyActionListKept)->Unit(benchmark::kMicrosecond);

// The figures and the wrapped status list of a country with many links.
void BM_DiplomacySelectedCountryPanel(benchmark::State& state)
{
    const CLoadedSampleWorld world;
    CViewScreen screen;
    CDiplomacyView view(screen.owner);
    view.Show();
    view.SelectCountry(LookupCountryTag("ENG"));
    CInputEventList events;
    for (auto _ : state) {
        view.RefreshSelectedCountryPanel();
        benchmark::ClobberMemory();
        state.PauseTiming();
        // The GUI frees the released rows of the old list.
        screen.gui->HandleInput(nullptr, nullptr, events);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DiplomacySelectedCountryPanel)->Unit(benchmark::kMicrosecond);

} // namespace
