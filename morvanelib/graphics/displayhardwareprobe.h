#pragma once

#include "morvanelib/graphics/hardwareprobe.h"

// Asks the display's OpenGL driver through a hidden window
// "BrelDetectWindow" with a 3.3 core context: an accelerated one is a
// hardware device, another one a software device. Memory comes from the
// renderer query where the driver answers it, sample counts from the
// internal-format query; the shaders are version 3.0. The video system it
// opens stays open for the probe's life, so that the program's window, made
// after it, does not connect to the display anew.
class CDisplayHardwareProbe : public THardwareProbe
{
public:
    CDisplayHardwareProbe() = default;
    ~CDisplayHardwareProbe() override;
    CDisplayHardwareProbe(const CDisplayHardwareProbe&) = delete;
    CDisplayHardwareProbe& operator=(const CDisplayHardwareProbe&) = delete;

    CHardwareReport Probe() override;
    // Shows the message in a box and ends the program with exit code 1.
    void EndProgram(const CString& message) override;

private:
    bool m_videoOpen = false;
};
