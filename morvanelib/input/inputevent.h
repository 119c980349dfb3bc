#pragma once

#include "morvanelib/input/keystroke.h"

class CCursorDevice;

// One input event queued to the current idler: a keyboard event carries a
// key stroke, a pointer event the device it came from, a kind and a button.
struct CInputEvent
{
    enum EKind
    {
        KIND_NONE = 0,
        KIND_KEYBOARD = 1,
        KIND_PRESSED = 3,
        KIND_RELEASED = 4,
        KIND_DOUBLE_CLICK = 5,
    };
    enum EButton
    {
        BUTTON_NONE = 0,
        BUTTON_LEFT = 1,
        BUTTON_RIGHT = 2,
        BUTTON_MIDDLE = 3,
        BUTTON_WHEEL = 4,
    };

    CKeyStroke m_keyStroke;
    int m_kind = KIND_NONE;
    CCursorDevice* m_device = nullptr;
    int m_button = BUTTON_NONE;
    bool m_handled = false;

    CInputEvent() = default;
    CInputEvent(CCursorDevice* device, int kind, int button)
        : m_kind(kind), m_device(device), m_button(button)
    {
    }

    static CInputEvent CInputEventFromKey(const CKeyStroke& stroke)
    {
        CInputEvent event;
        event.m_keyStroke = stroke;
        event.m_kind = KIND_KEYBOARD;
        return event;
    }

    bool IsHandled() const { return m_handled; }
    void SetHandled() { m_handled = true; }
};
