// The in-game screen's frame on the sample world, quick-started as Germany:
// the session, the clock at the fastest speed, the AI's share, the input,
// the tooltip and the drawing. On the null device (goal: under 5 ms, and a
// median under 16 ms; the frame's own steps, without the clock and the AI's
// jobs, under 1 ms), and in
// a 1280 x 720 window of Mesa's software renderer under xvfb-run -a -s
// "-screen 0 1280x1024x24" with LIBGL_ALWAYS_SOFTWARE=1 (goal: 30 frames a
// second at least), skipped without a display.

#include <benchmark/benchmark.h>

#include <memory>

#include <SDL2/SDL.h>

#include "bench/quickstartedgame.h"
#include "bench/startupfolder.h"
#include "source/app/ingameidler.h"
#include "source/app/kovapplication.h"
#include "source/app/kovplatform.h"
#include "source/config/settings.h"
#include "source/game/gamestart.h"
#include "source/game/gamestate.h"
#include "source/game/kovdate.h"

namespace
{

// More presses than there are speeds.
constexpr int kSpeedPresses = 10;

// What a frame at the fastest speed times: the whole of it, or its own
// steps alone, the clock and the AI's jobs left out.
enum class EFrameShare
{
    kWhole,
    kOwnSteps,
};

// Runs the frames the state asks for once the game plays at its fastest.
// For the own steps the screen stands paused while the bench itself runs
// the model's frame (clock, session, AI jobs) untimed before each frame,
// so that the screen still sees an hour pass every frame.
void RunFrames(benchmark::State& state, CKovApplication& application, EFrameShare share)
{
    std::unique_ptr<CInGameIdler> idler = MakeQuickStartedScreen(application);
    if (!idler) {
        state.SkipWithError("the sample game does not start");
        return;
    }
    idler->Enter();
    idler->TogglePause();
    for (int press = 0; press < kSpeedPresses; ++press) {
        idler->OnSpeedUp();
        idler->Update();
    }
    const bool ownSteps = share == EFrameShare::kOwnSteps;
    if (ownSteps)
        idler->TogglePause();
    const auto updateSession = [&application] { application.UpdateSession(); };
    const CKovDate start = GetCurrentGameState().GetDate();
    for (auto _ : state) {
        if (ownSteps) {
            state.PauseTiming();
            RunGameModelFrame(GetCurrentGameState(), kSteppedFrameSeconds, updateSession);
            state.ResumeTiming();
        }
        idler->Update();
    }
    const CKovDate end = GetCurrentGameState().GetDate();
    state.counters["game_days"] = static_cast<double>(end.GetTotalDays() - start.GetTotalDays());
    state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                             benchmark::Counter::kIsRate);
    idler->Leave();
}

void BM_InGameFrameFastest(benchmark::State& state)
{
    CStartUpFolder folder;
    std::unique_ptr<CKovApplication> application = folder.MakeApplication();
    application->Init();
    RunFrames(state, *application, EFrameShare::kWhole);
}
BENCHMARK(BM_InGameFrameFastest)->Unit(benchmark::kMillisecond);

// Goal: under 1 ms.
void BM_InGameFrameOwnSteps(benchmark::State& state)
{
    CStartUpFolder folder;
    std::unique_ptr<CKovApplication> application = folder.MakeApplication();
    application->Init();
    RunFrames(state, *application, EFrameShare::kOwnSteps);
}
BENCHMARK(BM_InGameFrameOwnSteps)->Unit(benchmark::kMicrosecond);

void BM_InGameFrameSoftwareOpenGL(benchmark::State& state)
{
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError("no display");
        return;
    }
    CStartUpFolder folder;
    CGraphicsSettings& graphics = folder.GetSettings().m_graphics;
    graphics.SetFullScreen(false);
    graphics.SetWindowResolution(1280, 720);
    graphics.m_vsync = false;
    auto application = std::make_unique<CKovApplication>(GetSystemInterface(), &folder.GetSettings(),
                                                         std::make_unique<CDesktopPlatform>());
    application->Init();
    if (application->GetWindowHandle() == nullptr || application->GetKovGraphics() == nullptr) {
        state.SkipWithError("no display");
        return;
    }
    RunFrames(state, *application, EFrameShare::kWhole);
}
BENCHMARK(BM_InGameFrameSoftwareOpenGL)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
