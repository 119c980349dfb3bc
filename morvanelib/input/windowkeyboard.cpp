/*
 * Collects key messages into two tables: keys held and keys pressed since the last Refresh.
 * Messages only ever set marks, and Refresh alone removes them, so even a key tapped and released
 * between two calls is seen once.
 */
#include "morvanelib/input/windowkeyboard.h"

#include "morvanelib/input/keystate.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/window/windowmessage.h"

namespace {

constexpr unsigned int ALT_KEY_MESSAGE = WM_SYSKEYDOWN;

bool IsKeyCode(int code)
{
    return code >= 0 && code < 256;
}

std::size_t Index(int code)
{
    return static_cast<std::size_t>(code);
}

} // namespace

void CWindowKeyboard::OnWindowMessage(unsigned int message, int key, std::intptr_t lParam)
{
    if (message != WM_KEYDOWN && message != WM_CHAR && message != ALT_KEY_MESSAGE)
        return;
    if (!IsKeyCode(key)) {
        CLogStream(__FILE__, __LINE__, LOG_MORVANE_ERROR) << "Key code out of range: " << key << "\n";
        return;
    }
    // The Alt mark comes from the flag in lParam, in addition to the key that was pressed with it.
    if (message == ALT_KEY_MESSAGE && (lParam & KEY_ALT_HELD) != 0)
        Mark(VK_MENU);
    Mark(key);
}

void CWindowKeyboard::Refresh()
{
    m_pressed.fill(false);
    // Clears keys that the shared table reports as up but never sets one. A mark made by a
    // character code goes here too, unless the virtual key of that number is down.
    for (int code = 0; code < 256; ++code) {
        if (!IsVirtualKeyDown(code))
            m_down[Index(code)] = false;
    }
}

bool CWindowKeyboard::IsKeyDown(int code) const
{
    return IsKeyCode(code) && m_down[Index(code)];
}

bool CWindowKeyboard::WasPressed(int code) const
{
    return IsKeyCode(code) && m_pressed[Index(code)];
}

bool CWindowKeyboard::IsShiftDown() const
{
    return m_down[VK_SHIFT];
}

bool CWindowKeyboard::IsAltDown() const
{
    return m_down[VK_MENU];
}

bool CWindowKeyboard::IsControlDown() const
{
    return m_down[VK_CONTROL];
}

// Does no range check; OnWindowMessage has refused codes outside the tables before calling.
void CWindowKeyboard::Mark(int code)
{
    m_down[Index(code)] = true;
    m_pressed[Index(code)] = true;
}
