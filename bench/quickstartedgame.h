#pragma once

#include <memory>

#include <benchmark/benchmark.h>

#include "bench/startupfolder.h"
#include "source/app/ingameidler.h"
#include "source/app/kovapplication.h"
#include "source/frontend/quickstart.h"

// The stepped frame clock's frame.
constexpr float kSteppedFrameSeconds = 1.0f / 60.0f;

// The sample game quick-started as Germany with seed 7: the in-game screen
// made on a stepped frame clock, not yet entered. Null when the game does not
// start.
inline std::unique_ptr<CInGameIdler> MakeQuickStartedScreen(CKovApplication& application)
{
    CQuickStart start;
    start.requested = true;
    start.country = "GER";
    start.seeded = true;
    start.seed = 7;
    if (!PrepareQuickStart(application, start))
        return nullptr;
    auto idler = std::make_unique<CInGameIdler>(application, false);
    idler->SetSteppedFrameClock(kSteppedFrameSeconds);
    return idler;
}

// The sample game's application, started up in a copy of the game folder.
struct CSampleApplication
{
    CSampleApplication() : application(folder.MakeApplication()) { application->Init(); }

    CStartUpFolder folder;
    std::unique_ptr<CKovApplication> application;
};

// The sample game entered for the run, left after it.
template <typename TRun>
void WithEnteredScreen(benchmark::State& state, TRun run)
{
    CSampleApplication sample;
    std::unique_ptr<CInGameIdler> idler = MakeQuickStartedScreen(*sample.application);
    if (!idler) {
        state.SkipWithError("the sample game does not start");
        return;
    }
    idler->Enter();
    run(*idler);
    idler->Leave();
}
