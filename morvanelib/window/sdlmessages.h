#pragma once

#include <vector>

#include "morvanelib/window/windowmessage.h"

union SDL_Event;

// The window messages one SDL event stands for, in order, appended to the
// list. Key presses and releases first update the virtual-key state.
// Typed text becomes character messages in the game's 8-bit code page;
// Enter, Backspace, Escape and Tab, which SDL types no text for, add their
// character after the key-down. While Alt is held, keys arrive as Alt+key
// messages and nothing is typed.
void TranslateEvent(const SDL_Event& event, std::vector<CWindowMessage>& messages);

// The virtual-key code of an SDL key; 0 for a key the game has none for.
int GetVirtualKey(int sdlKey);
