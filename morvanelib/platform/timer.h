#pragma once

// A clock reading seconds. Readings are used as differences.
class TTimer
{
public:
    virtual ~TTimer() = default;
    // Counting resumes from the current reading.
    virtual void Start() = 0;
    // Stopped at zero.
    virtual void Reset() = 0;
    // The reading is frozen.
    virtual void Stop() = 0;
    virtual void Restart() = 0;
    virtual double GetTime() = 0;
    virtual bool IsRunning() = 0;
};

class CNullTimer : public TTimer
{
public:
    void Start() override {}
    void Reset() override {}
    void Stop() override {}
    void Restart() override {}
    double GetTime() override { return 0.0; }
    bool IsRunning() override { return false; }
};
