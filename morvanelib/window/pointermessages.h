#pragma once

// What a pointer's window message is to the GUI: the kind of input event and
// the button it queues.
struct CPointerMessage
{
    unsigned int message;
    int kind;
    int button;
};

// The entry of the button or wheel message; null for any other message
// (motion only moves the pointer).
const CPointerMessage* FindPointerMessage(unsigned int message);
