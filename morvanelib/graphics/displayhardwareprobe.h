#pragma once

#include "morvanelib/graphics/hardwareprobe.h"

// Asks the display's OpenGL driver through a hidden window
// "BrelDetectWindow" with a 3.3 core context: an accelerated one is a
// hardware device, another one a software device. Memory comes from the
// renderer query where the driver answers it, sample counts from the
// internal-format query; the shaders are version 3.0.
class CDisplayHardwareProbe : public THardwareProbe
{
public:
    CHardwareReport Probe() override;
    // Shows the message in a box and ends the program with exit code 1.
    void EndProgram(const CString& message) override;
};
