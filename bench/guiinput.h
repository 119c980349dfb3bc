#pragma once

#include "morvanelib/input/inputevent.h"
#include "morvanelib/input/inputeventlist.h"
#include "morvanelib/input/keystroke.h"
#include "morvanelib/platform/cursordevice.h"
#include "morvanelib/window/windowmessage.h"

// A pointer resting at one point with no button held.
class CRestingPointer : public CCursorDevice
{
public:
    CRestingPointer(int x, int y) : m_x(x), m_y(y) {}

    void GetPosition(int& x, int& y) const override
    {
        x = m_x;
        y = m_y;
    }

private:
    int m_x;
    int m_y;
};

// One frame's input of the GUI benchmarks: five typed keys and five right
// clicks where the pointer rests.
inline void FillKeysAndClicks(CInputEventList& events, CCursorDevice& pointer)
{
    events.RemoveAll();
    for (int index = 0; index < 5; ++index)
    {
        events.AddTail(CInputEvent::CInputEventFromKey(CKeyStroke('a' + index, WM_CHAR)));
        events.AddTail(CInputEvent(&pointer, CInputEvent::KIND_PRESSED, CInputEvent::BUTTON_RIGHT));
    }
}
