#pragma once

#include <benchmark/benchmark.h>

#include <memory>

#include <SDL2/SDL.h>

#include "morvanelib/graphics/graphics.h"
#include "morvanelib/settings/graphicssettings.h"

// A hidden 1280 x 720 OpenGL window, for runs under xvfb-run with
// LIBGL_ALWAYS_SOFTWARE=1; the run is skipped without a display.
class COpenGLWindow
{
public:
    static constexpr int kWidth = 1280;
    static constexpr int kHeight = 720;

    explicit COpenGLWindow(benchmark::State& state)
    {
        if (SDL_Init(SDL_INIT_VIDEO) != 0)
        {
            state.SkipWithError("no display");
            return;
        }
        m_window = SDL_CreateWindow("bench", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!m_window)
            state.SkipWithError("no OpenGL window");
    }
    ~COpenGLWindow()
    {
        if (m_window)
            SDL_DestroyWindow(m_window);
        SDL_Quit();
    }
    COpenGLWindow(const COpenGLWindow&) = delete;
    COpenGLWindow& operator=(const COpenGLWindow&) = delete;

    SDL_Window* Get() const { return m_window; }

private:
    SDL_Window* m_window = nullptr;
};

// Windowed settings of that window without vsync.
inline CGraphicsSettings MakeOpenGLWindowSettings()
{
    CGraphicsSettings settings;
    settings.SetFullScreen(false);
    settings.SetWindowResolution(COpenGLWindow::kWidth, COpenGLWindow::kHeight);
    settings.m_vsync = false;
    return settings;
}

// The window's device, which goes before its settings and its window.
class COpenGLFrame
{
public:
    explicit COpenGLFrame(benchmark::State& state) : m_window(state), m_settings(MakeOpenGLWindowSettings())
    {
        if (m_window.Get())
            m_graphics = std::make_unique<CGraphics>(m_window.Get(), m_settings);
    }

    CGraphics* Get() const { return m_graphics.get(); }

private:
    COpenGLWindow m_window;
    CGraphicsSettings m_settings;
    std::unique_ptr<CGraphics> m_graphics;
};
