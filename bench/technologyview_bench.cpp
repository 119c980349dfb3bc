#include <benchmark/benchmark.h>

#include "bench/loadedsampleworld.h"
#include "morvanelib/input/inputeventlist.h"
#include "source/country/country.h"
#include "source/economy/technology.h"
#include "source/game/gamestate.h"
#include "source/views/technologyview.h"
#include "tests/source/views/viewscreen.h"

namespace
{

// Every technology of the sample in Germany's research queue.
void QueueEverything()
{
    CCountry& germany = *GetCurrentGameState().GetPlayerCountry().GetCountry();
    const CTechnologyDataBase& database = GetTechnologyDataBase();
    for (int index = 1; index < database.GetNumberOfTechnologies(); ++index)
        germany.GetResearchQueue().AddTail(database.GetTechnology(index));
}

// One frame of the open screen: tabs, skills, labels, sliders, rows, tree.
void BM_TechnologyViewRefresh(benchmark::State& state)
{
    const CLoadedSampleWorld world;
    CViewScreen screen;
    QueueEverything();
    CTechnologyView view(screen.owner);
    view.Show();
    for (auto _ : state) {
        view.Refresh();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_TechnologyViewRefresh)->Unit(benchmark::kMicrosecond);

// A folder change: the category boxes and the folder's tree made again.
void BM_TechnologyViewBuildTree(benchmark::State& state)
{
    const CLoadedSampleWorld world;
    CViewScreen screen;
    CTechnologyView view(screen.owner);
    view.Show();
    CInputEventList events;
    for (auto _ : state) {
        view.BuildTree();
        benchmark::ClobberMemory();
        state.PauseTiming();
        // The GUI frees the released windows of the old tree.
        screen.gui->HandleInput(nullptr, nullptr, events);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TechnologyViewBuildTree)->Unit(benchmark::kMicrosecond);

} // namespace
