#include <benchmark/benchmark.h>

#include <memory>
#include <optional>

#include "bench/loadedsampleworld.h"
#include "morvanelib/input/inputeventlist.h"
#include "morvanelib/platform/keyboard.h"
#include "source/combat/combatkinds.h"
#include "source/views/combatview.h"
#include "tests/source/views/sampleunits.h"
#include "tests/source/views/viewscreen.h"

namespace
{

// Berlin in the sample world.
constexpr int kBerlin = 89;
constexpr int kUnitsPerSide = 40;

// A land battle in Berlin of 40 divisions a side.
std::unique_ptr<CCombat> MakeLandBattle()
{
    auto battle = MakeCombat(kCombatLand);
    battle->CreateCombatants();
    battle->SetProvince(GetCurrentGameState().GetProvince(kBerlin));
    for (int unit = 0; unit < kUnitsPerSide; ++unit) {
        battle->AddAttackerUnit(AddSampleUnit<CArmy>("GER", kBerlin, {"infantry_brigade", "infantry_brigade"}));
        battle->AddDefenderUnit(&AddSampleUnit<CArmy>("REB", kBerlin, {"infantry_brigade", "infantry_brigade"}));
    }
    static_cast<CLandCombatant*>(battle->GetAttacker())->Deploy();
    static_cast<CLandCombatant*>(battle->GetDefender())->Deploy();
    return battle;
}

// A frame of the window whose battle did not change: every row refreshes
// in place.
void BM_CombatViewRefresh(benchmark::State& state)
{
    const CLoadedSampleWorld world;
    CViewScreen screen;
    const std::unique_ptr<CCombat> battle = MakeLandBattle();
    CCombatView view(*battle, screen.owner);
    for (auto _ : state) {
        view.Refresh();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CombatViewRefresh)->Unit(benchmark::kMicrosecond);

// The window and its 80 rows built and closed; the GUI deletes the closed
// window between the builds, as its next input pass does. While another
// window shows the battle its textures stay in use, as when the player
// picks another battle; with none shown each build reads them again.
void BuildAndCloseTheWindow(benchmark::State& state, bool anotherShown)
{
    const CLoadedSampleWorld world;
    CViewScreen screen;
    const std::unique_ptr<CCombat> battle = MakeLandBattle();
    std::optional<CCombatView> shown;
    if (anotherShown)
        shown.emplace(*battle, screen.owner);
    CNullKeyboard keyboard;
    for (auto _ : state) {
        {
            CCombatView view(*battle, screen.owner);
            benchmark::DoNotOptimize(view.GetWindow());
        }
        state.PauseTiming();
        CInputEventList events;
        screen.gui->HandleInput(nullptr, &keyboard, events);
        state.ResumeTiming();
    }
}

void BM_CombatViewRebuild(benchmark::State& state)
{
    BuildAndCloseTheWindow(state, true);
}
BENCHMARK(BM_CombatViewRebuild)->Unit(benchmark::kMicrosecond);

void BM_CombatViewOpen(benchmark::State& state)
{
    BuildAndCloseTheWindow(state, false);
}
BENCHMARK(BM_CombatViewOpen)->Unit(benchmark::kMicrosecond);

} // namespace
