#include <benchmark/benchmark.h>

#include <string>

#include "bench/diplomacyworld.h"
#include "bench/loadedsampleworld.h"
#include "morvanelib/input/inputeventlist.h"
#include "source/events/decisiondatabase.h"
#include "source/game/gamestate.h"
#include "source/views/diplomacy/diplomacyview.h"
#include "source/views/diplomacy/driftitem.h"
#include "tests/morvanelib/io/tempdirectory.h"
#include "tests/source/views/viewscreen.h"

namespace
{

// The drift list's per-frame test when nothing changed: the links of a
// country among 150, counted.
void BM_DriftLinksUnchanged(benchmark::State& state)
{
    const CDiplomacyWorld world(0);
    const CCountryTag country = CCountryTag::GetTagOfIndex(1);
    for (auto _ : state)
        benchmark::DoNotOptimize(CountDriftLinks(country));
}
BENCHMARK(BM_DriftLinksUnchanged)->Unit(benchmark::kMicrosecond);

// The decisions list filled with 50 of Germany's decisions, half allowed.
void BM_FillDecisionsList(benchmark::State& state)
{
    const CLoadedSampleWorld world;
    CViewScreen screen;
    std::string decisions = "diplomatic_decisions = {\n";
    for (int index = 0; index < 50; ++index)
        decisions += " bench_" + std::to_string(index) + " = { potential = { tag = GER } allow = { month = " +
                     std::to_string(index % 2 == 0 ? 0 : 11) + " } effect = { set_country_flag = bench } }\n";
    decisions += "}\n";
    WriteFileBytes("decisions/bench.txt", decisions);
    DestroyDecisionDataBase();
    GetDecisionDataBase().LoadFile("decisions/bench.txt");
    CDiplomacyView view(screen.owner);
    CInputEventList events;
    for (auto _ : state) {
        view.FillDecisionsList();
        benchmark::ClobberMemory();
        state.PauseTiming();
        // The GUI frees the rows of the list before, as the next frame does.
        screen.gui->HandleInput(nullptr, nullptr, events);
        state.ResumeTiming();
    }
    DestroyDecisionDataBase();
}
BENCHMARK(BM_FillDecisionsList)->Unit(benchmark::kMicrosecond);

} // namespace
