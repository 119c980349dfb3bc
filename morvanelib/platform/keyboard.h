#pragma once

// Base of every keyboard device. Its key operations come with the input
// devices; until then the platform makes only the null keyboard.
class CKeyboardDevice
{
public:
    virtual ~CKeyboardDevice() = default;
};

// The keyboard of a run without devices: every key is up.
class CNullKeyboard : public CKeyboardDevice
{
};
