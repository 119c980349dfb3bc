#pragma once

#include "morvanelib/core/string.h"

struct SDL_Window;

// The program's one top-level window, for OpenGL drawing, hidden until
// shown: full screen at the resolution, or a fixed-size window whose inside
// starts at (30, 30). The system cursor is hidden over it.
class CMainWindow
{
public:
    // Throws a CException when SDL or the window cannot be made.
    CMainWindow(const CString& title, bool fullScreen, int width, int height);
    ~CMainWindow();
    CMainWindow(const CMainWindow&) = delete;
    CMainWindow& operator=(const CMainWindow&) = delete;

    SDL_Window* GetHandle() const { return m_window; }
    void Show();

private:
    SDL_Window* m_window = nullptr;
};
