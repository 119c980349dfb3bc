#pragma once

class CCursorDevice;
struct CInputEvent;
struct CWindowMessage;

// What a pointer's window message is to the GUI: the kind of input event and
// the button it queues.
struct CPointerMessage
{
    unsigned int message;
    int kind;
    int button;
};

// The entry of the button or wheel message; null for any other message
// (motion only moves the pointer). The window system's double click is a
// press: the pointer's click timers decide.
const CPointerMessage* FindPointerMessage(unsigned int message);

// Hands a button or wheel message to the pointer and makes the GUI's event
// of it, a double click where the pointer took the press for one; false for
// any other message, which the pointer is not given.
bool ReadPointerMessage(CCursorDevice& pointer, const CWindowMessage& message, CInputEvent& event);
