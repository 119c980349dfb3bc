#include <benchmark/benchmark.h>

#include <memory>

#include <SDL2/SDL.h>

#include "morvanelib/graphics/frameimage.h"
#include "morvanelib/graphics/graphics.h"
#include "morvanelib/graphics/graphicsdevice.h"
#include "morvanelib/graphics/nullgraphicsdevice.h"
#include "morvanelib/settings/graphicssettings.h"

namespace
{
// A windowed 1280 x 720 OpenGL device without vsync, for runs under
// xvfb-run with LIBGL_ALWAYS_SOFTWARE=1; skipped without a display.
class COpenGLFrame
{
public:
    explicit COpenGLFrame(benchmark::State& state)
    {
        if (SDL_Init(SDL_INIT_VIDEO) != 0)
        {
            state.SkipWithError("no display");
            return;
        }
        m_window = SDL_CreateWindow("bench", 0, 0, 1280, 720, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!m_window)
        {
            state.SkipWithError("no OpenGL window");
            return;
        }
        m_settings.SetFullScreen(false);
        m_settings.SetWindowResolution(1280, 720);
        m_settings.m_vsync = false;
        m_graphics = std::make_unique<CGraphics>(m_window, m_settings);
    }
    ~COpenGLFrame()
    {
        m_graphics.reset();
        if (m_window)
            SDL_DestroyWindow(m_window);
        SDL_Quit();
    }

    CGraphics* Get() const { return m_graphics.get(); }

private:
    SDL_Window* m_window = nullptr;
    CGraphicsSettings m_settings;
    std::unique_ptr<CGraphics> m_graphics;
};

void DrawEmptyFrame(CGraphics& graphics)
{
    if (graphics.TestDevice())
    {
        graphics.BeginScene(true);
        graphics.EndScene();
        graphics.Present();
    }
}

// Goal: under 2 ms on llvmpipe.
void BM_OpenGLEmptyFrame(benchmark::State& state)
{
    COpenGLFrame frame(state);
    if (!frame.Get())
        return;
    for (auto _ : state)
        DrawEmptyFrame(*frame.Get());
}
BENCHMARK(BM_OpenGLEmptyFrame)->Unit(benchmark::kMillisecond);

// Goal: under 2 ms on llvmpipe.
void BM_OpenGLFrameReadBack(benchmark::State& state)
{
    COpenGLFrame frame(state);
    if (!frame.Get())
        return;
    DrawEmptyFrame(*frame.Get());
    CFrameImage image;
    for (auto _ : state)
    {
        frame.Get()->GetDevice()->ReadFrame(image);
        benchmark::DoNotOptimize(image.pixels.data());
    }
}
BENCHMARK(BM_OpenGLFrameReadBack)->Unit(benchmark::kMillisecond);

// Goal: under 5 microseconds.
void BM_NullDeviceFrame(benchmark::State& state)
{
    CGraphicsSettings settings;
    settings.SetFullScreen(false);
    CGraphics graphics(std::make_unique<CNullGraphicsSystem>(), settings);
    for (auto _ : state)
        DrawEmptyFrame(graphics);
}
BENCHMARK(BM_NullDeviceFrame)->Unit(benchmark::kMicrosecond);
} // namespace
