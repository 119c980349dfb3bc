// The in-game screen's frame on the sample world, quick-started as Germany,
// on the platform without a display: the session, the clock at the fastest
// speed, the AI's share, the input, the tooltip and the drawing on the null
// device (goal: under 5 ms).

#include <benchmark/benchmark.h>

#include <memory>

#include "bench/startupfolder.h"
#include "source/app/ingameidler.h"
#include "source/app/kovapplication.h"
#include "source/frontend/quickstart.h"

namespace
{

void BM_InGameFrameFastest(benchmark::State& state)
{
    // More presses than there are speeds.
    constexpr int kSpeedPresses = 10;
    CStartUpFolder folder;
    std::unique_ptr<CKovApplication> application = folder.MakeApplication();
    application->Init();
    CQuickStart start;
    start.requested = true;
    start.country = "GER";
    start.seeded = true;
    start.seed = 7;
    if (!PrepareQuickStart(*application, start)) {
        state.SkipWithError("the sample game does not start");
        return;
    }
    auto idler = std::make_unique<CInGameIdler>(*application, false);
    idler->SetSteppedFrameClock(1.0f / 60.0f);
    idler->Enter();
    idler->TogglePause();
    for (int press = 0; press < kSpeedPresses; ++press) {
        idler->OnSpeedUp();
        idler->Update();
    }
    for (auto _ : state)
        idler->Update();
    idler->Leave();
    idler.reset();
}
BENCHMARK(BM_InGameFrameFastest)->Unit(benchmark::kMillisecond);

} // namespace
