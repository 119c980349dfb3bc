#pragma once

#include <SDL2/SDL.h>

#include <gtest/gtest.h>

#include <vector>

#include "morvanelib/input/inputevent.h"
#include "morvanelib/input/inputeventlist.h"
#include "morvanelib/input/windowcursordevice.h"
#include "morvanelib/window/sdlmessages.h"

// The window messages of the SDL events queued since the last call, as the
// application's loop translates them.
inline std::vector<CWindowMessage> PollWindowMessages()
{
    std::vector<CWindowMessage> messages;
    SDL_Event event;
    while (SDL_PollEvent(&event))
        TranslateEvent(event, messages);
    return messages;
}

// The pointer reads the system's position, so the tests move that.
inline void WarpPointerTo(SDL_Window* window, int x, int y)
{
    int left = 0;
    int top = 0;
    SDL_GetWindowPosition(window, &left, &top);
    SDL_WarpMouseGlobal(left + x, top + y);
}

// A press or release of the SDL button where the pointer is, as the
// window's loop gets it.
inline void PushMouseButton(SDL_Window* window, const CWindowCursorDevice& pointer, Uint8 button, bool down)
{
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = button;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.windowID = SDL_GetWindowID(window);
    pointer.GetPosition(event.button.x, event.button.y);
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

inline void PushLeftButton(SDL_Window* window, const CWindowCursorDevice& pointer, bool down)
{
    PushMouseButton(window, pointer, SDL_BUTTON_LEFT, down);
}

// Hands the pointer its messages and queues the left-button ones for the
// GUI's dispatch.
inline void AddLeftButtonEvents(const std::vector<CWindowMessage>& messages, CWindowCursorDevice& pointer,
                                CInputEventList& events)
{
    for (const CWindowMessage& message : messages)
    {
        pointer.OnWindowMessage(message.message, message.wParam, message.lParam);
        if (message.message == WM_LBUTTONDOWN || message.message == WM_LBUTTONUP)
            events.AddTail(CInputEvent(&pointer,
                                       message.message == WM_LBUTTONDOWN ? CInputEvent::KIND_PRESSED
                                                                         : CInputEvent::KIND_RELEASED,
                                       CInputEvent::BUTTON_LEFT));
    }
}

// The characters of the text-input messages as the window's loop queues them
// for the GUI.
inline std::vector<CInputEvent> TypedCharacters(const std::vector<CWindowMessage>& messages)
{
    std::vector<CInputEvent> events;
    for (const CWindowMessage& message : messages) {
        if (message.message == WM_CHAR)
            events.push_back(CInputEvent::CInputEventFromKey(CKeyStroke(static_cast<int>(message.wParam), WM_CHAR)));
    }
    return events;
}
