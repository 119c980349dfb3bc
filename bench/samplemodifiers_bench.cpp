// The day's modifier totals on the sample game at its start: every national
// modifier, every province's totals with the scaled copies of revolt risk,
// manpower and nationalism, then the national modifiers again.

#include <benchmark/benchmark.h>

#include <memory>

#include "bench/loadedsampleworld.h"
#include "source/game/gamestate.h"
#include "source/game/headlessgame.h"

namespace
{

void BM_SampleDailyModifierTotals(benchmark::State& state)
{
    const CLoadedSampleWorld world;
    const auto game = std::make_unique<CHeadlessGame>();
    game->StartNewGame();
    game->SetUp(1936);
    for (auto _ : state)
        game->GetState().RefreshModifierTotals();
}
BENCHMARK(BM_SampleDailyModifierTotals)->Unit(benchmark::kMillisecond);

} // namespace
