#pragma once

// The state of every virtual key (0 to 255) as the window's messages have
// reported it so far: the pump records each key press and release before the
// message is handled, so a query while handling a message sees the state of
// that moment.
constexpr int VK_SHIFT = 16;
constexpr int VK_CONTROL = 17;
constexpr int VK_MENU = 18;

bool IsVirtualKeyDown(int virtualKey);
// Codes outside 0..255 are ignored.
void SetVirtualKeyDown(int virtualKey, bool down);
void ReleaseAllVirtualKeys();

// Shift and Control as SDL holds them at this moment, either side.
bool IsShiftHeld();
bool IsControlHeld();
