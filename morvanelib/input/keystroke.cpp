/*
 * Decides which strokes count as special keys and turns key names into strokes. The special test
 * depends on the key table of keystate.cpp for Shift and Control, so a key press must be recorded
 * there before its stroke is judged.
 */
#include "morvanelib/input/keystroke.h"

#include <cstring>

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

struct CKeyName
{
    const char* name;
    int key;
    int message;
};

// SPACE and ENTER are listed as characters, so they match a WM_CHAR stroke and not the key-down of
// the same key. Names compare with exact case.
constexpr CKeyName kKeyNames[] = {
    {"RIGHT", 39, WM_KEYDOWN},     {"LEFT", 37, WM_KEYDOWN},      {"UP", 38, WM_KEYDOWN},
    {"DOWN", 40, WM_KEYDOWN},      {"ESCAPE", 27, WM_KEYDOWN},    {"SPACE", 32, WM_CHAR},
    {"ENTER", 13, WM_CHAR},        {"PAGE_UP", 33, WM_KEYDOWN},   {"PAGE_DOWN", 34, WM_KEYDOWN},
    {"F1", 112, WM_KEYDOWN},       {"F2", 113, WM_KEYDOWN},       {"F3", 114, WM_KEYDOWN},
    {"F4", 115, WM_KEYDOWN},       {"F5", 116, WM_KEYDOWN},       {"F6", 117, WM_KEYDOWN},
    {"F7", 118, WM_KEYDOWN},       {"F8", 119, WM_KEYDOWN},
};

bool IsSpecialKeyDown(int key)
{
    switch (key) {
    case VK_TAB:
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_PAUSE:
    case VK_ESCAPE:
        return true;
    // Delete counts only without Shift and Insert only with Shift or Control.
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

CKeyStroke ParseKeyName(const char* name)
{
    for (const CKeyName& entry : kKeyNames) {
        if (std::strcmp(name, entry.name) == 0)
            return CKeyStroke(entry.key, entry.message);
    }
    // A byte above 127 becomes negative: 0xE4 gives -28. A stroke compared with this one must
    // carry its character the same way.
    if (name[0] != '\0' && name[1] == '\0')
        return CKeyStroke(static_cast<signed char>(name[0]), WM_CHAR);
    return CKeyStroke();
}
