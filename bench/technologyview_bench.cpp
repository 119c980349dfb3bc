#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "bench/loadedsampleworld.h"
#include "morvanelib/gui/button.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/input/inputeventlist.h"
#include "source/country/country.h"
#include "source/economy/technology.h"
#include "source/game/gamestate.h"
#include "source/views/technologyview.h"
#include "tests/morvanelib/io/tempdirectory.h"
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

// Times the tree made again; between builds the GUI frees the released
// windows of the old tree, untimed.
void TimeTreeBuilds(benchmark::State& state, CTechnologyView& view, CViewScreen& screen)
{
    CInputEventList events;
    for (auto _ : state) {
        view.BuildTree();
        benchmark::ClobberMemory();
        state.PauseTiming();
        screen.gui->HandleInput(nullptr, nullptr, events);
        state.ResumeTiming();
    }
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
    TimeTreeBuilds(state, view, screen);
}
BENCHMARK(BM_TechnologyViewBuildTree)->Unit(benchmark::kMicrosecond);

} // namespace

namespace
{

constexpr int kPlacedTechnologies = 200;
constexpr int kQueuedTechnologies = 20;
constexpr int kEntriesPerRow = 3;
constexpr int kEntryWidth = 202;
constexpr int kEntryHeight = 94;

std::string PlacedKey(int index)
{
    return "bench_technology_" + std::to_string(index);
}

// 200 armour technologies, each with its place in the tree.
void AddPlacedTechnologies(const std::filesystem::path& game)
{
    std::ofstream technologies(game / "technologies/bench.txt");
    std::string positions;
    for (int index = 0; index < kPlacedTechnologies; ++index) {
        technologies << PlacedKey(index)
                     << " = { folder = armour_folder on_completion = armour_practical"
                        " research_bonus_from = { armour_practical = 1.0 } start_year = 1936 difficulty = 3 }\n";
        positions += "\tpositionType = { name = \"" + PlacedKey(index) + "_position\" position = { x = " +
                     std::to_string(8 + index % kEntriesPerRow * kEntryWidth) +
                     " y = " + std::to_string(10 + index / kEntriesPerRow * kEntryHeight) + " } }\n";
    }
    const std::filesystem::path layout = game / "interface/technologyview.gui";
    std::string text = ReadFileBytes(layout.string());
    const std::string anchor = "\tpositionType = { name = \"tank_guns_position\"";
    text.insert(text.find(anchor), positions);
    WriteFileBytes(layout.string(), text);
}

// Germany's queue ends with the first of them.
void QueuePlaced()
{
    CCountry& germany = *GetCurrentGameState().GetPlayerCountry().GetCountry();
    for (int index = 0; index < kQueuedTechnologies; ++index)
        germany.GetResearchQueue().AddTail(GetTechnologyDataBase().GetTechnologyByName(CString(PlacedKey(index).c_str())));
}

void ShowArmour(CTechnologyView& view)
{
    view.Show();
    view.OnFolderButton(dynamic_cast<CButton*>(view.GetMainWindow()->GetButton("techtree_armour_folder")));
}

// One frame of the open screen on a tree of 200 entries and a queue of 20.
void BM_TechnologyViewRefreshOfALargeTree(benchmark::State& state)
{
    const CLoadedSampleWorld world(AddPlacedTechnologies);
    CViewScreen screen;
    QueuePlaced();
    CTechnologyView view(screen.owner);
    ShowArmour(view);
    for (auto _ : state) {
        view.Refresh();
        benchmark::ClobberMemory();
    }
    state.counters["entries"] = static_cast<double>(view.GetTreeEntries().size());
}
BENCHMARK(BM_TechnologyViewRefreshOfALargeTree)->Unit(benchmark::kMicrosecond);

// The tree of 200 entries built again: the entries it holds show the
// folder's technologies anew.
void BM_TechnologyViewBuildALargeTree(benchmark::State& state)
{
    const CLoadedSampleWorld world(AddPlacedTechnologies);
    CViewScreen screen;
    CTechnologyView view(screen.owner);
    ShowArmour(view);
    TimeTreeBuilds(state, view, screen);
    state.counters["entries"] = static_cast<double>(view.GetTreeEntries().size());
}
BENCHMARK(BM_TechnologyViewBuildALargeTree)->Unit(benchmark::kMicrosecond);

// The tree of 200 entries built while the screen holds none (closing it
// drops them): every entry made.
void BM_TechnologyViewBuildALargeTreeAfresh(benchmark::State& state)
{
    const CLoadedSampleWorld world(AddPlacedTechnologies);
    CViewScreen screen;
    CTechnologyView view(screen.owner);
    ShowArmour(view);
    auto* armour = dynamic_cast<CButton*>(view.GetMainWindow()->GetButton("techtree_armour_folder"));
    CInputEventList events;
    for (auto _ : state) {
        state.PauseTiming();
        view.Hide();
        screen.gui->HandleInput(nullptr, nullptr, events);
        state.ResumeTiming();
        view.OnFolderButton(armour);
        benchmark::ClobberMemory();
    }
    state.counters["entries"] = static_cast<double>(view.GetTreeEntries().size());
}
BENCHMARK(BM_TechnologyViewBuildALargeTreeAfresh)->Unit(benchmark::kMicrosecond);

} // namespace
