#include <benchmark/benchmark.h>

#include <memory>

#include "bench/loadedsampleworld.h"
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

// The window built anew: its 80 rows made.
void BM_CombatViewRebuild(benchmark::State& state)
{
    const CLoadedSampleWorld world;
    CViewScreen screen;
    const std::unique_ptr<CCombat> battle = MakeLandBattle();
    for (auto _ : state) {
        CCombatView view(*battle, screen.owner);
        benchmark::DoNotOptimize(view.GetWindow());
    }
}
BENCHMARK(BM_CombatViewRebuild)->Unit(benchmark::kMicrosecond);

} // namespace
