#pragma once

#include <cstdint>

#include "morvanelib/input/keystroke.h"

// Base of every keyboard device: the key state that the main window's
// messages feed and the screens query by virtual-key code.
class CKeyboardDevice
{
public:
    virtual ~CKeyboardDevice() = default;

    virtual void OnWindowMessage(unsigned int message, int key, std::intptr_t lParam) = 0;
    virtual void Refresh() = 0;
    virtual bool IsKeyDown(int code) const = 0;
    virtual bool WasPressed(int code) const = 0;
    virtual bool IsShiftDown() const = 0;
    virtual bool IsAltDown() const = 0;
    virtual bool IsControlDown() const = 0;
    // The key stroke a layout file's key name stands for; every keyboard
    // reads the names alike.
    CKeyStroke ParseKeyName(const char* name) const { return ::ParseKeyName(name); }
};

// The keyboard of a run without devices: every key is up.
class CNullKeyboard : public CKeyboardDevice
{
public:
    void OnWindowMessage(unsigned int, int, std::intptr_t) override {}
    void Refresh() override {}
    bool IsKeyDown(int) const override { return false; }
    bool WasPressed(int) const override { return false; }
    bool IsShiftDown() const override { return false; }
    bool IsAltDown() const override { return false; }
    bool IsControlDown() const override { return false; }
};
