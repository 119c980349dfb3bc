/*
 * Keeps the pause state, changed request by request and measured only by the clock readings passed
 * in.
 */
#include "source/game/pauserequests.h"

#include <algorithm>

bool CPauseRequests::Apply(bool force, const CString& playerName, double hostClock)
{
    // This comes before the countdown check, so whoever pauses a running game passes that check by
    // name.
    if (!m_paused) {
        m_pausingPlayer = playerName;
        m_startClock = hostClock;
        m_held = true;
    }
    if (!force && !m_forced) {
        if (GetCountdown(hostClock) > 0 && !(playerName == m_pausingPlayer))
            return false;
        m_paused = !m_paused;
        return m_paused;
    }
    if (!m_forced) {
        m_paused = true;
        m_forced = true;
    } else if (force) {
        m_paused = !m_paused;
        m_forced = m_paused;
    }
    return true;
}

int CPauseRequests::GetCountdown(double clock) const
{
    if (!m_held)
        return 0;
    // Paused at 100.0 and asked at 112.7, 12 whole seconds have passed and 18 remain.
    const int wholeSeconds = static_cast<int>(clock - m_startClock);
    return std::max(kHoldSeconds - std::max(wholeSeconds, 0), 0);
}
