/*
 * Measures elapsed seconds as the nanoseconds since the last start plus the whole seconds held
 * from an earlier stop. A failed system call is logged and then thrown as a CClockException.
 */
#include "morvanelib/platform/highperformanceclock.h"

#include <time.h>

#include "morvanelib/core/exception.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"

namespace {

constexpr double SECONDS_PER_COUNT = 1e-9;

void Fail(int line, const char* logText, const char* description)
{
    CLogStream(__FILE__, line, LOG_CLOCK_COARSE) << logText << "\n";
    throw CClockException(line, __FILE__, description);
}

// Nanoseconds of the monotonic clock.
int64_t ReadCounter()
{
    timespec now{};
    if (clock_gettime(CLOCK_MONOTONIC, &now) != 0)
        Fail(__LINE__, "Failed to get value of clock!", "Failed to get value of clock!");
    return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

} // namespace

CHighPerformanceClock::CHighPerformanceClock()
{
    timespec resolution{};
    if (clock_getres(CLOCK_MONOTONIC, &resolution) != 0)
        Fail(__LINE__, "No clock found!", "Could not find clock!");
}

void CHighPerformanceClock::Start()
{
    // Starting a running clock drops the time since its last start, because only m_heldSeconds
    // carries over.
    m_startCount = ReadCounter();
    m_stopped = false;
}

void CHighPerformanceClock::Reset()
{
    m_heldSeconds = 0;
    m_stopped = true;
}

void CHighPerformanceClock::Stop()
{
    // GetTime must run before m_stopped is set, or it would return the old held value. The cast
    // cuts the fraction: a reading of 2.9 is held as 2.
    m_heldSeconds = static_cast<int64_t>(GetTime());
    m_stopped = true;
}

void CHighPerformanceClock::Restart()
{
    Start();
}

double CHighPerformanceClock::GetTime()
{
    if (m_stopped)
        return static_cast<double>(m_heldSeconds);
    return static_cast<double>(ReadCounter() - m_startCount) * SECONDS_PER_COUNT +
           static_cast<double>(m_heldSeconds);
}

bool CHighPerformanceClock::IsRunning()
{
    return !m_stopped;
}
