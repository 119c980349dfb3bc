#pragma once

#include "morvanelib/core/string.h"

// Who may pause and resume a game. Any request pauses a running game and
// makes its sender the pausing player; for the next 30 seconds only that
// player may lift the pause, then anyone may. A forced request sets a forced
// pause that only another forced request changes.
//
// Times are the host's clock readings carried by the requests, so that every
// machine measures the same seconds and reaches the same state.
class CPauseRequests
{
public:
    static constexpr int kHoldSeconds = 30;

    // Applies one request; the answer is the request's result: the new pause
    // for a plain request that was admitted, false for one refused, true for
    // every request that meets a forced pause or forces one.
    bool Apply(bool force, const CString& playerName, double hostClock);
    // The seconds left in which only the pausing player may resume, at the
    // given reading.
    int GetCountdown(double clock) const;

    bool IsPaused() const { return m_paused; }
    // The game opens paused, and the first request from anyone resumes it.
    void SetPaused(bool paused) { m_paused = paused; }
    bool IsForced() const { return m_forced; }
    // The server's loss forces a pause.
    void SetForced(bool forced) { m_forced = forced; }
    const CString& GetPausingPlayer() const { return m_pausingPlayer; }

private:
    bool m_paused = false;
    bool m_forced = false;
    CString m_pausingPlayer;
    double m_startClock = 0.0;
    // Set by the first request that pauses; a game that opened paused has no
    // pausing player to wait for.
    bool m_held = false;
};
