#pragma once

#include <cstdint>

// The numbers of the window messages that the window procedure handles, as
// the game's key records and input events carry them.
enum EWindowMessage : unsigned int
{
    WM_DESTROY = 0x0002,
    WM_ACTIVATE = 0x0006,
    WM_QUIT = 0x0012,
    WM_ACTIVATEAPP = 0x001C,
    WM_SETCURSOR = 0x0020,
    WM_KEYDOWN = 0x0100,
    WM_KEYUP = 0x0101,
    WM_CHAR = 0x0102,
    WM_SYSKEYDOWN = 0x0104,
    WM_LBUTTONDOWN = 0x0201,
    WM_LBUTTONUP = 0x0202,
    WM_LBUTTONDBLCLK = 0x0203,
    WM_RBUTTONDOWN = 0x0204,
    WM_RBUTTONUP = 0x0205,
    WM_RBUTTONDBLCLK = 0x0206,
    WM_MBUTTONDOWN = 0x0207,
    WM_MBUTTONUP = 0x0208,
    WM_MBUTTONDBLCLK = 0x0209,
    WM_MOUSEWHEEL = 0x020A,
};

// Bit 29 of a key message's third value: Alt was held.
constexpr std::intptr_t KEY_ALT_HELD = 1 << 29;

// One message as the pump hands it to the window procedure.
struct CWindowMessage
{
    unsigned int message = 0;
    std::uintptr_t wParam = 0;
    std::intptr_t lParam = 0;
};
