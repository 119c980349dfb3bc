#include <benchmark/benchmark.h>

#include <memory>

#include "bench/loadedsampleworld.h"
#include "source/game/gamestate.h"
#include "source/game/headlessgame.h"
#include "source/game/kovdate.h"

namespace
{

constexpr int kYearDays = 365;

// A new game on the sample world run by the AI for a game year, as the
// game driver runs it; the game's start is not timed.
void BM_SampleWorldGameYear(benchmark::State& state)
{
    const CLoadedSampleWorld world;
    for (auto _ : state) {
        state.PauseTiming();
        auto game = std::make_unique<CHeadlessGame>();
        game->StartNewGame();
        game->SetUp(1936);
        CKovDate end = game->GetState().GetDate();
        end.AddDays(kYearDays);
        state.ResumeTiming();
        benchmark::DoNotOptimize(game->RunUntil(end));
        state.PauseTiming();
        game.reset();
        state.ResumeTiming();
    }
    state.counters["game_days_per_s"] =
        benchmark::Counter(static_cast<double>(kYearDays) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SampleWorldGameYear)->Unit(benchmark::kMillisecond);

} // namespace
