/*
 * Starts SDL's video system, makes the hidden OpenGL window and undoes both in reverse order. A
 * constructor that returns has both, so the destructor needs no checks.
 */
#include "morvanelib/window/mainwindow.h"

#include <SDL2/SDL.h>

#include "morvanelib/core/exception.h"

namespace {

constexpr int WINDOW_LEFT = 30;
constexpr int WINDOW_TOP = 30;

[[noreturn]] void ThrowSdlFailure(int line, const char* doing)
{
    throw CException(line, __FILE__, CString(doing) + ": " + SDL_GetError());
}

} // namespace

CMainWindow::CMainWindow(const CString& title, bool fullScreen, int width, int height)
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        ThrowSdlFailure(__LINE__, "Could not start the video system");
    // Not resizable: the window keeps the resolution's size.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
    int left = WINDOW_LEFT;
    int top = WINDOW_TOP;
    if (fullScreen) {
        flags |= SDL_WINDOW_FULLSCREEN;
        left = SDL_WINDOWPOS_UNDEFINED;
        top = SDL_WINDOWPOS_UNDEFINED;
    }
    m_window = SDL_CreateWindow(title.GetCharPtr(), left, top, width, height, flags);
    // The destructor does not run after a throw from here, so the video system started above has
    // to be given back first.
    if (m_window == nullptr) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        ThrowSdlFailure(__LINE__, "Could not create the main window");
    }
    // Hidden only once the window exists, so a failed construction leaves the cursor as it was.
    SDL_ShowCursor(SDL_DISABLE);
}

CMainWindow::~CMainWindow()
{
    SDL_DestroyWindow(m_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void CMainWindow::Show()
{
    SDL_ShowWindow(m_window);
}
