#pragma once

#include <array>
#include <cstdint>

#include "morvanelib/platform/keyboard.h"

// The keyboard fed by the main window's key messages: a key is down from its
// message until a refresh finds it released, and pressed until the next
// refresh. A character and a virtual key of the same number share a flag.
class CWindowKeyboard : public CKeyboardDevice
{
public:
    // Key-down and character messages mark their key; an Alt+key message
    // also marks Alt when the key was typed with Alt held. Codes outside
    // 0..255 are logged and ignored.
    void OnWindowMessage(unsigned int message, int key, std::intptr_t lParam) override;
    // Clears every pressed flag and the down flag of every released key; run
    // once per frame after the input has been read.
    void Refresh() override;

    bool IsKeyDown(int code) const override;
    bool WasPressed(int code) const override;
    bool IsShiftDown() const override;
    bool IsAltDown() const override;
    bool IsControlDown() const override;

private:
    void Mark(int code);

    std::array<bool, 256> m_down{};
    std::array<bool, 256> m_pressed{};
};
