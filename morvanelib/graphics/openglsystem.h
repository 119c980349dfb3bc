#pragma once

#include "morvanelib/graphics/graphicssystem.h"

struct SDL_Window;

// Makes OpenGL 3.3 core devices on an SDL window made for OpenGL, with the
// modes of SDL's first display. There is one adapter, 0.
class COpenGLSystem : public TGraphicsSystem
{
public:
    explicit COpenGLSystem(SDL_Window* window) : m_window(window) {}

    // A screen that does not tell its refresh rate (0 Hz) counts as 60 Hz.
    std::vector<CScreenMode> GetScreenModes() override;
    CScreenMode GetDesktopMode() override;
    std::pair<int, int> GetWindowSize() override;
    std::unique_ptr<CGraphicsDevice> CreateDevice(int adapter, int vertexProcessing,
                                                  const CPresentParameters& parameters, int& result) override;

private:
    SDL_Window* m_window;
};
