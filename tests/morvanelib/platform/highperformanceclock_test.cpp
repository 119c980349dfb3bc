/*
 * Checks the clock against real time: it reads 0 before a start and after a reset, and never runs
 * backwards between two reads.
 */
#include "morvanelib/platform/highperformanceclock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

TEST(HighPerformanceClock, ReadsZeroUntilStarted)
{
    CHighPerformanceClock clock;
    EXPECT_FALSE(clock.IsRunning());
    EXPECT_EQ(clock.GetTime(), 0.0);
    clock.Start();
    EXPECT_TRUE(clock.IsRunning());
    const double first = clock.GetTime();
    EXPECT_GE(first, 0.0);
    EXPECT_GE(clock.GetTime(), first);
}

TEST(HighPerformanceClock, StopFreezesWholeSecondsAndStartContinues)
{
    CHighPerformanceClock clock;
    clock.Start();
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    clock.Stop();
    EXPECT_FALSE(clock.IsRunning());
    // Stop drops the fraction, so 1.1 seconds become exactly 1.0.
    EXPECT_EQ(clock.GetTime(), 1.0);

    // Restart continues from the held second and does not begin at 0.
    clock.Restart();
    const double resumed = clock.GetTime();
    EXPECT_GE(resumed, 1.0);
    EXPECT_LT(resumed, 2.0);

    clock.Reset();
    EXPECT_FALSE(clock.IsRunning());
    EXPECT_EQ(clock.GetTime(), 0.0);
}
