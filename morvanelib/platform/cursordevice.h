#pragma once

#include <cstdint>

// The mouse and cursor device. Until the input devices come, the platform
// makes only the null one, and every operation the window and its loop call
// does nothing.
class CCursorDevice
{
public:
    virtual ~CCursorDevice() = default;

    // Records position, buttons and wheel from a pointer message.
    virtual void OnWindowMessage(unsigned int, std::uintptr_t, std::intptr_t) {}
    virtual void SetSpeed(int) {}
    virtual void SetCursor(int) {}
    virtual int GetCursor() const { return 0; }
    virtual void SetPosition(int, int) {}
    virtual void SetBounds(int, int) {}
};

// The cursor device of a run without devices.
class CNullInput : public CCursorDevice
{
};
