// The in-game screen's Enter on the null device, quick-started as Germany on
// the sample: of a new game (goal: under 1 s once the map caches are warm)
// and of that game's save loaded again (goal: under 0.3 s). One Enter a run:
// a new game takes the scenario's history over once. The first Enter in a
// game folder builds the map's caches, which every later start reads; it is
// timed apart.

#include <benchmark/benchmark.h>

#include <memory>

#include "bench/quickstartedgame.h"
#include "source/app/ingameidler.h"
#include "source/app/kovapplication.h"
#include "source/frontend/quickstart.h"
#include "source/game/gamestate.h"
#include "source/game/savegamefile.h"

namespace
{

void TimeEnter(benchmark::State& state, CInGameIdler& idler)
{
    for (auto _ : state)
        idler.Enter();
    idler.Leave();
}

void TimeNewGameEnter(benchmark::State& state, CKovApplication& application)
{
    std::unique_ptr<CInGameIdler> idler = MakeQuickStartedScreen(application);
    if (!idler) {
        state.SkipWithError("the sample game does not start");
        return;
    }
    TimeEnter(state, *idler);
}

void BM_EnterNewSampleGame(benchmark::State& state)
{
    CStartUpFolder folder;
    {
        std::unique_ptr<CKovApplication> first = folder.MakeApplication();
        first->Init();
        if (std::unique_ptr<CInGameIdler> idler = MakeQuickStartedScreen(*first)) {
            idler->Enter();
            idler->Leave();
        }
    }
    std::unique_ptr<CKovApplication> application = folder.MakeApplication();
    application->Init();
    TimeNewGameEnter(state, *application);
}
BENCHMARK(BM_EnterNewSampleGame)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_EnterNewSampleGameBuildingTheMapCaches(benchmark::State& state)
{
    CSampleApplication sample;
    TimeNewGameEnter(state, *sample.application);
}
BENCHMARK(BM_EnterNewSampleGameBuildingTheMapCaches)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_EnterLoadedSampleSave(benchmark::State& state)
{
    CSampleApplication sample;
    CKovApplication& application = *sample.application;
    std::unique_ptr<CInGameIdler> started = MakeQuickStartedScreen(application);
    if (!started) {
        state.SkipWithError("the sample game does not start");
        return;
    }
    started->Enter();
    WriteSaveGame(GetCurrentGameState(), GetSaveGamePath(kSaveGameFolder, "entered"));
    // Still the current idler while the save loads.
    started->Leave();
    CQuickStart load;
    load.requested = true;
    load.country = "GER";
    load.load = "entered";
    if (!PrepareQuickStart(application, load)) {
        state.SkipWithError("the save does not load");
        return;
    }
    CInGameIdler idler(application, false);
    idler.SetSteppedFrameClock(1.0f / 60.0f);
    TimeEnter(state, idler);
}
BENCHMARK(BM_EnterLoadedSampleSave)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
