#pragma once

// A processor speed measure that answers at once, so that loading settings
// in a test does not busy-wait a second.
constexpr int kInstantCpuSpeed = 1234;

inline int MeasureCpuSpeedAtOnce()
{
    return kInstantCpuSpeed;
}
