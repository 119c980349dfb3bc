/*
 * Classifies key strokes by number and message so that callers need not know the codes. Three
 * kinds of test are mixed: some look at the number alone, some refuse characters through
 * IsKeyMessage, and some add the Shift and Control state SDL reports at the time of the call. The
 * answer of that last kind can therefore change between two calls with the same stroke.
 */
#include "morvanelib/input/inputevent.h"

#include "morvanelib/input/keystate.h"

namespace {

// Virtual keys and characters share numbers: 35 is the End key but also the character '#', and 40
// is Down but also '('. Refusing WM_CHAR keeps typed text from acting as navigation.
bool IsKeyMessage(const CKeyStroke& stroke, int key)
{
    return stroke.m_key == key && stroke.m_message != WM_CHAR;
}

} // namespace

bool CInputEvent::IsCharMessage(const CKeyStroke& stroke) { return stroke.m_message == WM_CHAR; }
bool CInputEvent::IsChar(const CKeyStroke& stroke) { return IsCharMessage(stroke); }
bool CInputEvent::IsTabKey(const CKeyStroke& stroke) { return stroke.m_key == 9; }
bool CInputEvent::IsEscapeKey(const CKeyStroke& stroke) { return stroke.m_key == 27; }
bool CInputEvent::IsPageUpKey(const CKeyStroke& stroke) { return stroke.m_key == 33; }
bool CInputEvent::IsPageDownKey(const CKeyStroke& stroke) { return stroke.m_key == 34; }
bool CInputEvent::IsFunctionKey(const CKeyStroke& stroke) { return stroke.m_key >= 112 && stroke.m_key <= 135; }
bool CInputEvent::IsShiftKey(const CKeyStroke& stroke) { return IsKeyMessage(stroke, VK_SHIFT); }
bool CInputEvent::IsControlKey(const CKeyStroke& stroke) { return IsKeyMessage(stroke, VK_CONTROL); }
bool CInputEvent::IsPauseKey(const CKeyStroke& stroke) { return IsKeyMessage(stroke, 19); }
bool CInputEvent::IsEndKey(const CKeyStroke& stroke) { return IsKeyMessage(stroke, 35); }
bool CInputEvent::IsHomeKey(const CKeyStroke& stroke) { return IsKeyMessage(stroke, 36); }
bool CInputEvent::IsUpKey(const CKeyStroke& stroke) { return IsKeyMessage(stroke, 38); }
bool CInputEvent::IsDownKey(const CKeyStroke& stroke) { return IsKeyMessage(stroke, 40); }
bool CInputEvent::IsSpaceChar(const CKeyStroke& stroke) { return stroke.m_key == 32 && IsCharMessage(stroke); }

bool CInputEvent::IsPlainLeftKey(const CKeyStroke& stroke)
{
    return stroke.m_key == 37 && !IsControlHeld() && !IsShiftHeld();
}

bool CInputEvent::IsPlainRightKey(const CKeyStroke& stroke)
{
    return stroke.m_key == 39 && !IsControlHeld() && !IsShiftHeld();
}

// Shift is not looked at, so a Left key with both modifiers held passes this test and
// IsShiftLeftKey; the order in which a caller asks decides.
bool CInputEvent::IsCtrlLeftKey(const CKeyStroke& stroke) { return stroke.m_key == 37 && IsControlHeld(); }
bool CInputEvent::IsCtrlRightKey(const CKeyStroke& stroke) { return stroke.m_key == 39 && IsControlHeld(); }
bool CInputEvent::IsShiftLeftKey(const CKeyStroke& stroke) { return IsKeyMessage(stroke, 37) && IsShiftHeld(); }
bool CInputEvent::IsShiftRightKey(const CKeyStroke& stroke) { return IsKeyMessage(stroke, 39) && IsShiftHeld(); }
bool CInputEvent::IsCtrlInsertKey(const CKeyStroke& stroke) { return stroke.m_key == 45 && IsControlHeld(); }
bool CInputEvent::IsShiftInsertKey(const CKeyStroke& stroke) { return stroke.m_key == 45 && IsShiftHeld(); }
// Control is not looked at; only Shift takes Delete out of this test.
bool CInputEvent::IsPlainDeleteKey(const CKeyStroke& stroke) { return stroke.m_key == 46 && !IsShiftHeld(); }

CString CInputEvent::GetCharText(const CKeyStroke& stroke)
{
    if (!IsCharMessage(stroke))
        return CString();
    // The mask brings a negative character code back to its byte: -28, as ParseKeyName gives for
    // byte 0xE4, becomes 228 again.
    const char text[2] = {static_cast<char>(stroke.m_key & 0xFF), '\0'};
    return CString(text);
}
