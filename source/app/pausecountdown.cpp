/*
 * Counts a pause down from kSeconds by comparing the time elapsed with the seconds already taken
 * off.
 */
#include "source/app/pausecountdown.h"

void CPauseCountdown::Start(double now)
{
    m_start = now;
    m_seconds = kSeconds;
}

bool CPauseCountdown::Advance(double now)
{
    const int elapsed = static_cast<int>(now - m_start);
    // With 2.5 seconds elapsed and 29 left, 2 exceeds 1, so the count falls to 28.
    if (elapsed <= kSeconds - m_seconds || m_seconds == 0)
        return false;
    --m_seconds;
    return true;
}
