#include <benchmark/benchmark.h>

#include "bench/loadedsampleworld.h"
#include "source/game/gamestate.h"
#include "source/game/headlessgame.h"
#include "source/game/kovdate.h"

namespace
{

// A new game on the sample world run by the AI for a game year, as the
// game driver runs it.
void BM_SampleWorldGameYear(benchmark::State& state)
{
    const CLoadedSampleWorld world;
    for (auto _ : state) {
        CHeadlessGame game;
        game.StartNewGame();
        game.SetUp(1936);
        CKovDate end = game.GetState().GetDate();
        end.AddDays(365);
        benchmark::DoNotOptimize(game.RunUntil(end));
    }
}
BENCHMARK(BM_SampleWorldGameYear)->Unit(benchmark::kMillisecond);

} // namespace
