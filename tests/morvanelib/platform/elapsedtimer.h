/*
 * Gives tests a timer whose time moves only when they change m_seconds in the system that created
 * it.
 */
#pragma once

#include <memory>

#include "morvanelib/platform/system.h"
#include "morvanelib/platform/timer.h"

// A timer of elapsed seconds on a clock the test sets: 0 until started and
// after a reset.
class CElapsedTimer : public CNullTimer
{
public:
    explicit CElapsedTimer(const double* now) : m_now(now) {}
    void Start() override
    {
        // Moving the start back by the held time makes a resumed timer continue: with 2 held and a
        // start at 10, it reads 3 at 11.
        if (!m_running)
            m_startedAt = *m_now - m_held;
        m_running = true;
    }
    void Reset() override
    {
        m_held = 0.0;
        m_running = false;
    }
    void Stop() override
    {
        // Read before m_running is cleared, as GetTime would otherwise return the old held value.
        m_held = GetTime();
        m_running = false;
    }
    double GetTime() override { return m_running ? *m_now - m_startedAt : m_held; }
    bool IsRunning() override { return m_running; }

private:
    // Points into the system object, which must outlive its timers.
    const double* m_now;
    double m_startedAt = 0.0;
    double m_held = 0.0;
    bool m_running = false;
};

class CElapsedClockSystem : public CSystem
{
public:
    std::unique_ptr<TTimer> CreateTimer() override { return std::make_unique<CElapsedTimer>(&m_seconds); }
    double m_seconds = 0.0;
};
