/*
 * Holds one table of key states for the whole program, written as messages arrive. The Shift and
 * Control queries bypass it and ask SDL, so they can differ from the table while messages are
 * still waiting.
 */
#include "morvanelib/input/keystate.h"

#include <SDL2/SDL.h>

#include <array>

namespace {

std::array<bool, 256>& GetKeyStates()
{
    static std::array<bool, 256> states{};
    return states;
}

bool IsKeyCode(int virtualKey)
{
    return virtualKey >= 0 && virtualKey < 256;
}

} // namespace

bool IsVirtualKeyDown(int virtualKey)
{
    return IsKeyCode(virtualKey) && GetKeyStates()[static_cast<std::size_t>(virtualKey)];
}

void SetVirtualKeyDown(int virtualKey, bool down)
{
    if (IsKeyCode(virtualKey))
        GetKeyStates()[static_cast<std::size_t>(virtualKey)] = down;
}

void ReleaseAllVirtualKeys()
{
    GetKeyStates().fill(false);
}

bool IsShiftHeld()
{
    return (SDL_GetModState() & KMOD_SHIFT) != 0;
}

bool IsControlHeld()
{
    return (SDL_GetModState() & KMOD_CTRL) != 0;
}
