#pragma once

// The seconds a multiplayer pause leaves to the player who paused, as this
// machine's banner shows them. Each machine counts on its own clock from the
// moment the pause reached it, since the clocks of two machines do not agree;
// the count falls by one second a frame at the most.
class CPauseCountdown
{
public:
    static constexpr int kSeconds = 30;

    void Start(double now);
    // Whether the count fell.
    bool Advance(double now);
    int GetSeconds() const { return m_seconds; }

private:
    double m_start = 0.0;
    int m_seconds = kSeconds;
};
