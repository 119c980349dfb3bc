#include <benchmark/benchmark.h>

#include "morvanelib/net/commandregistry.h"
#include "morvanelib/net/session.h"
#include "morvanelib/tokens/keywordregistry.h"
#include "source/app/kovidler.h"
#include "source/game/commandtable.h"
#include "source/game/gamestate.h"
#include "tests/morvanelib/net/offlinesession.h"
#include "tests/source/game/testworld.h"

namespace
{

// The hourly loop as the game's screen runs it at the fastest speed: the
// clock posts the hour, the offline session executes it, the AI takes its
// share. Reports game hours per second.
void RunHours(benchmark::State& state, int provinceCount)
{
    InitKeywordTree();
    RegisterAllCommands();
    CTestWorld world(provinceCount, kSampleTags);
    CCurrentGameState game;
    world.Install(game);
    CSession session(OfflineSessionParameters("BENCH"));
    CKovIdler idler;
    idler.SetSession(&session);
    SetCurrentIdler(&idler);
    SetRunningGame(&game);
    game.SetDate(CKovDate(1936, 1, 1));
    game.RecordSyncWords();
    game.StartAI();
    game.SetGameSpeed(CGameClock::kFastestSpeed);
    for (auto _ : state) {
        game.AdvanceClock(0.001f);
        session.Update();
        game.RunAIJobs();
    }
    state.counters["game_hours_per_second"] =
        benchmark::Counter(static_cast<double>(game.GetDate().GetHourCount() - CKovDate(1936, 1, 1).GetHourCount()),
                           benchmark::Counter::kIsRate);
    SetRunningGame(nullptr);
    SetCurrentIdler(nullptr);
    DestroyCommandRegistry();
}

// The provinces of the sample map, and of the generated large world.
void BM_HourlyLoopSampleWorld(benchmark::State& state)
{
    RunHours(state, 408);
}
BENCHMARK(BM_HourlyLoopSampleWorld);

void BM_HourlyLoopLargeWorld(benchmark::State& state)
{
    RunHours(state, 10000);
}
BENCHMARK(BM_HourlyLoopLargeWorld);

} // namespace
