#pragma once

#include "morvanelib/core/string.h"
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

    // Key predicates. They look at the number and the message only, so a
    // character of the same number also passes those without a message
    // condition; callers that mean keys check the message first. Shift and
    // Control are read live, not from the stroke.
    static bool IsCharMessage(const CKeyStroke& stroke);
    static bool IsChar(const CKeyStroke& stroke);
    static bool IsTabKey(const CKeyStroke& stroke);
    static bool IsEscapeKey(const CKeyStroke& stroke);
    static bool IsPageUpKey(const CKeyStroke& stroke);
    static bool IsPageDownKey(const CKeyStroke& stroke);
    static bool IsFunctionKey(const CKeyStroke& stroke);
    static bool IsShiftKey(const CKeyStroke& stroke);
    static bool IsControlKey(const CKeyStroke& stroke);
    static bool IsPauseKey(const CKeyStroke& stroke);
    static bool IsEndKey(const CKeyStroke& stroke);
    static bool IsHomeKey(const CKeyStroke& stroke);
    static bool IsUpKey(const CKeyStroke& stroke);
    static bool IsDownKey(const CKeyStroke& stroke);
    static bool IsSpaceChar(const CKeyStroke& stroke);
    static bool IsPlainLeftKey(const CKeyStroke& stroke);
    static bool IsPlainRightKey(const CKeyStroke& stroke);
    static bool IsCtrlLeftKey(const CKeyStroke& stroke);
    static bool IsCtrlRightKey(const CKeyStroke& stroke);
    static bool IsShiftLeftKey(const CKeyStroke& stroke);
    static bool IsShiftRightKey(const CKeyStroke& stroke);
    static bool IsCtrlInsertKey(const CKeyStroke& stroke);
    static bool IsShiftInsertKey(const CKeyStroke& stroke);
    static bool IsPlainDeleteKey(const CKeyStroke& stroke);
    // The typed character of a character stroke; empty for anything else.
    static CString GetCharText(const CKeyStroke& stroke);
};
