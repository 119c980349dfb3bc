/*
 * Builds SDL events by hand for the window tests, so that these need no window or real input. Each
 * event starts zeroed, and its type is set both in the union and in the member struct.
 */
#pragma once

#include <SDL2/SDL.h>

#include <cstring>

// SDL events as the video system would deliver them.
inline SDL_Event MakeKeyEvent(Uint32 type, SDL_Keycode key, Uint16 modifiers)
{
    SDL_Event event{};
    event.type = type;
    event.key.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    event.key.keysym.mod = modifiers;
    return event;
}

inline SDL_Event MakeTextEvent(const char* text)
{
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    event.text.type = SDL_TEXTINPUT;
    // Copies at most one byte less than the field holds; the zeroed last byte then ends the text,
    // and longer text is cut.
    std::strncpy(event.text.text, text, sizeof event.text.text - 1);
    return event;
}

inline SDL_Event MakeButtonEvent(Uint32 type, Uint8 button, Uint8 clicks)
{
    SDL_Event event{};
    event.type = type;
    event.button.type = type;
    event.button.button = button;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = clicks;
    // Fixed position; sdlmessages_test.cpp expects it packed as (20 << 16) | 10.
    event.button.x = 10;
    event.button.y = 20;
    return event;
}
