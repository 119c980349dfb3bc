#pragma once

#include <memory>

#include "morvanelib/platform/timer.h"

// A clock a whole second later at every reading.
class CTickingTimer : public CNullTimer
{
public:
    double GetTime() override { return m_seconds += 1.0; }

private:
    double m_seconds = 0.0;
};

// The platform of the base whose timers are ticking clocks.
template <typename TSystem>
class CTickingClockSystem : public TSystem
{
public:
    std::unique_ptr<TTimer> CreateTimer() override { return std::make_unique<CTickingTimer>(); }
};
