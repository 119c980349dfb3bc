#pragma once

#include "morvanelib/window/windowmessage.h"

// A key code with the window message that delivered it: a virtual-key code
// with WM_KEYDOWN, a character code with WM_CHAR. The empty stroke is (0, 0).
struct CKeyStroke
{
    int m_key = 0;
    int m_message = 0;

    CKeyStroke() = default;
    CKeyStroke(int key, int message) : m_key(key), m_message(message) {}

    void ClearPair() { *this = CKeyStroke(); }
    bool IsEmpty() const { return m_key == 0 && m_message == 0; }
    friend bool operator==(const CKeyStroke& a, const CKeyStroke& b)
    {
        return a.m_key == b.m_key && a.m_message == b.m_message;
    }
};

// Whether the stroke reaches an idler as a key-down even without Control:
// the keys that type no character, read with the live state of Shift and
// Control. A character is special only as Tab, which arrives as a key-down.
bool IsSpecialKey(const CKeyStroke& stroke);

// The key stroke of a key name in a layout file: one of the named keys, or
// a single character typed; anything else gives the empty stroke. The
// character's byte counts as signed, as the layout files were written.
CKeyStroke ParseKeyName(const char* name);
