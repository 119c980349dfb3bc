#pragma once

#include <benchmark/benchmark.h>

#include <memory>

#include <SDL2/SDL.h>

#include "morvanelib/graphics/graphics.h"
#include "morvanelib/settings/graphicssettings.h"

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
