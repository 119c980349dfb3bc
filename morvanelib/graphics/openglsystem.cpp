/*
 * Answers questions about display 0 and the window through SDL, and builds the OpenGL device. The
 * queries report failure through empty or default values, while CreateDevice returns null and puts
 * the reason in result, which it sets ahead of each step that can fail.
 */
#include "morvanelib/graphics/openglsystem.h"

#include <SDL2/SDL.h>

#include "morvanelib/graphics/opengldevice.h"

namespace
{
constexpr int kUntoldRefresh = 60;

CScreenMode ToScreenMode(const SDL_DisplayMode& mode)
{
    return {mode.w, mode.h, mode.refresh_rate > 0 ? mode.refresh_rate : kUntoldRefresh};
}
} // namespace

std::vector<CScreenMode> COpenGLSystem::GetScreenModes()
{
    std::vector<CScreenMode> modes;
    // SDL gives a negative count on failure; the loop then does not run and the list stays empty.
    const int count = SDL_GetNumDisplayModes(0);
    for (int index = 0; index < count; ++index)
    {
        SDL_DisplayMode mode;
        if (SDL_GetDisplayMode(0, index, &mode) == 0)
            modes.push_back(ToScreenMode(mode));
    }
    return modes;
}

CScreenMode COpenGLSystem::GetDesktopMode()
{
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0)
        return {};
    return ToScreenMode(mode);
}

std::pair<int, int> COpenGLSystem::GetWindowSize()
{
    // The size is in pixels, which can exceed the window's own units on high-density screens.
    // Without a window it is 0 by 0.
    std::pair<int, int> size{0, 0};
    if (m_window)
        SDL_GL_GetDrawableSize(m_window, &size.first, &size.second);
    return size;
}

// The vertex processing asked for makes no difference to an OpenGL context.
std::unique_ptr<CGraphicsDevice> COpenGLSystem::CreateDevice(int adapter, int, const CPresentParameters& parameters,
                                                             int& result)
{
    result = kDeviceInvalidCall;
    if (adapter != 0 || !m_window)
        return nullptr;
    // SDL reads these attributes while creating the context, so they must be set before it.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GLContext context = SDL_GL_CreateContext(m_window);
    result = kDeviceNotAvailable;
    if (!context)
        return nullptr;
    auto device = std::make_unique<COpenGLDevice>(m_window, context);
    if (!device->HasFixedProgram())
        return nullptr;
    // Reset's own code replaces the earlier one and reaches the caller even when no device does.
    result = device->Reset(parameters);
    if (result != kDeviceOk)
        return nullptr;
    return device;
}
