#include "morvanelib/input/keystroke.h"

#include "morvanelib/input/keystate.h"

namespace {

constexpr int VK_TAB = 9;
constexpr int VK_PAUSE = 19;
constexpr int VK_ESCAPE = 27;
constexpr int VK_PRIOR = 33;
constexpr int VK_DOWN = 40;
constexpr int VK_INSERT = 45;
constexpr int VK_DELETE = 46;
constexpr int VK_F1 = 112;
constexpr int VK_F24 = 135;

bool IsSpecialKeyDown(int key)
{
    switch (key) {
    case VK_TAB:
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_PAUSE:
    case VK_ESCAPE:
        return true;
    case VK_DELETE:
        return !IsVirtualKeyDown(VK_SHIFT);
    case VK_INSERT:
        return IsVirtualKeyDown(VK_CONTROL) || IsVirtualKeyDown(VK_SHIFT);
    default:
        return (key >= VK_PRIOR && key <= VK_DOWN) || (key >= VK_F1 && key <= VK_F24);
    }
}

} // namespace

bool IsSpecialKey(const CKeyStroke& stroke)
{
    if (stroke.m_message == WM_CHAR)
        return stroke.m_key == VK_TAB;
    return IsSpecialKeyDown(stroke.m_key);
}
