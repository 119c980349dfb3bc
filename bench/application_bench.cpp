#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <memory>

#include "morvanelib/core/exception.h"
#include "morvanelib/input/keystate.h"
#include "morvanelib/platform/system.h"
#include "morvanelib/settings/systemsettings.h"
#include "morvanelib/window/application.h"
#include "morvanelib/window/idler.h"
#include "tests/morvanelib/io/tempdirectory.h"

namespace {

// Ends the loop after the given number of updates.
class CCountingIdler : public CNullIdler
{
public:
    explicit CCountingIdler(int updates) : m_updates(updates) {}
    void Update() override
    {
        if (--m_updates == 0)
            PostQuitMessage();
    }

private:
    int m_updates;
};

// The application on a windowed main window of its own; these benchmarks
// need a display (xvfb-run), and are skipped without one.
class CBenchApplication
{
public:
    CBenchApplication()
    {
        setenv("XDG_RUNTIME_DIR", (m_runtimeFolder / "").c_str(), 1);
        m_settings.m_graphics.m_fullScreen = false;
        SetSystemInterface(new CSystem());
        m_application = std::make_unique<CApplication>(GetSystemInterface(), &m_settings, "Brel", "Brel v1.1b");
        m_application->ShowMainWindow();
    }
    ~CBenchApplication()
    {
        m_application.reset();
        ReleaseSystemInterface();
    }

    CApplication& Get() { return *m_application; }

private:
    CTempDirectory m_runtimeFolder;
    CSystemSettings m_settings;
    std::unique_ptr<CApplication> m_application;
};

// Runs the timed part on a fresh application once per iteration; the
// application's making and unmaking are not timed.
template <typename TTimed>
void RunOnFreshApplications(benchmark::State& state, TTimed timed)
{
    for (auto _ : state) {
        state.PauseTiming();
        try {
            CBenchApplication application;
            state.ResumeTiming();
            timed(application.Get());
            state.PauseTiming();
        } catch (const CException& failure) {
            state.SkipWithError(failure.GetText().GetCharPtr());
            break;
        }
        ReleaseAllVirtualKeys();
        state.ResumeTiming();
    }
}

constexpr int kPasses = 10000;

void BM_IdleMainLoopPass(benchmark::State& state)
{
    RunOnFreshApplications(state, [](CApplication& application) {
        application.SetIdler(new CCountingIdler(kPasses));
        application.Run();
    });
    state.SetItemsProcessed(state.iterations() * kPasses);
}
BENCHMARK(BM_IdleMainLoopPass)->Unit(benchmark::kMillisecond)->Iterations(5);

constexpr int kEvents = 10000;

// Pushes half key-downs of Escape, half typed letters, and pumps them into
// the first idler's queue in one pass.
void BM_PushedInputEventsQueued(benchmark::State& state)
{
    RunOnFreshApplications(state, [](CApplication& application) {
        application.SetIdler(new CCountingIdler(1));
        for (int index = 0; index < kEvents / 2; ++index) {
            SDL_Event key{};
            key.type = SDL_KEYDOWN;
            key.key.keysym.sym = SDLK_ESCAPE;
            SDL_PushEvent(&key);
            SDL_Event text{};
            text.type = SDL_TEXTINPUT;
            text.text.text[0] = 'a';
            SDL_PushEvent(&text);
        }
        application.Run();
    });
    state.SetItemsProcessed(state.iterations() * kEvents);
}
BENCHMARK(BM_PushedInputEventsQueued)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
