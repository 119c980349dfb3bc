#pragma once

#include <cstdint>

#include "morvanelib/platform/timer.h"

// The platform's clock over the monotonic system clock. A stop freezes the
// reading truncated to whole seconds; a later start continues from there.
class CHighPerformanceClock : public TTimer
{
public:
    // Throws CClockException when the system has no monotonic clock.
    CHighPerformanceClock();

    // Throws CClockException when the clock cannot be read.
    void Start() override;
    void Reset() override;
    void Stop() override;
    void Restart() override;
    double GetTime() override;
    bool IsRunning() override;

private:
    int64_t m_startCount = 0;
    int64_t m_heldSeconds = 0;
    bool m_stopped = true;
};
