#pragma once

#include <time.h>

// Seconds of processor time spent by the calling thread: what the work
// measured costs, whatever else the machine runs meanwhile.
inline double ProcessorSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}
