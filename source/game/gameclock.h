#pragma once

#include <cstdint>

class CKovDate;

// Game time on the machine that drives it: the real seconds gathered towards
// the next game hour at the chosen speed. On every machine it also keeps the
// shared generator's words as the last tick recorded them, against which the
// next tick's words are checked.
class CGameClock
{
public:
    static constexpr int kSlowestSpeed = 0;
    static constexpr int kFastestSpeed = 4;

    // Real seconds per game hour at the speed.
    static float GetSecondsPerHour(int speed);

    // Adds a frame's real seconds. True when a new hour is due, which starts
    // the count afresh: never while the AI work of the last hour is queued,
    // nor on a machine that does not drive the clock; at most one hour per
    // frame, whatever the speed.
    bool Advance(float seconds, bool aiWorkQueued, bool isTickMaster);

    int GetSpeed() const { return m_speed; }
    // Out-of-range speeds stop at the slowest or the fastest.
    void SetSpeed(int speed);

    // Takes the shared generator's seed and draw count as the words of the
    // next tick.
    void RecordSyncWords();
    int GetSyncSeed() const { return m_syncSeed; }
    int64_t GetSyncCount() const { return m_syncCount; }

    // Compares a tick's words, taken on the driving machine, with the
    // recorded ones. On a difference both sides are logged and the shared
    // generator adopts the received words. True on the first difference
    // only, when the player is to be told.
    bool CheckSyncWords(int seed, int64_t count, const CKovDate& date);

    // A new game: speed 0, no time gathered, no difference reported yet.
    void Reset();

private:
    float m_clockSeconds = 0.0f;
    int m_speed = kSlowestSpeed;
    int64_t m_syncCount = 0;
    int m_syncSeed = 0;
    bool m_oosReported = false;
};
