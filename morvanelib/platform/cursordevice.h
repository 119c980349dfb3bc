#pragma once

// The mouse and cursor device. Its operations come with the input devices;
// until then the platform makes only the null one.
class CCursorDevice
{
public:
    virtual ~CCursorDevice() = default;
};

// The cursor device of a run without devices.
class CNullInput : public CCursorDevice
{
};
