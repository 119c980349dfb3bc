#include <gtest/gtest.h>

#include "source/game/pauserequests.h"

namespace
{

TEST(PauseRequestsTest, OnlyThePausingPlayerResumesWithinThirtySeconds)
{
    CPauseRequests pause;
    EXPECT_TRUE(pause.Apply(false, "Anna", 100.0));
    EXPECT_EQ(pause.GetPausingPlayer(), CString("Anna"));
    EXPECT_EQ(pause.GetCountdown(100.0), 30);
    EXPECT_FALSE(pause.Apply(false, "Bert", 129.9));
    EXPECT_TRUE(pause.IsPaused());
    EXPECT_FALSE(pause.Apply(false, "Anna", 110.0));
    EXPECT_FALSE(pause.IsPaused());

    EXPECT_TRUE(pause.Apply(false, "Anna", 200.0));
    EXPECT_EQ(pause.GetCountdown(215.5), 15);
    EXPECT_FALSE(pause.Apply(false, "Bert", 230.0)) << "the countdown has reached 0";
    EXPECT_FALSE(pause.IsPaused());
}

TEST(PauseRequestsTest, AGameThatOpenedPausedIsResumedByAnyone)
{
    CPauseRequests pause;
    pause.SetPaused(true);
    EXPECT_FALSE(pause.Apply(false, "Bert", 5.0));
    EXPECT_FALSE(pause.IsPaused());
}

TEST(PauseRequestsTest, ForcedPausesChangeOnlyByForcedRequests)
{
    struct Step
    {
        bool force;
        const char* player;
        bool result;
        bool paused;
        bool forced;
    };
    const Step steps[] = {
        {true, "Host", true, true, true},    // a forced request pauses a running game
        {false, "Host", true, true, true},   // a plain one meets the forced pause
        {false, "Anna", true, true, true},
        {true, "Host", true, false, false},  // only another forced one lifts it
        {false, "Anna", true, true, false},  // plain pauses work again
        {true, "Host", true, true, true},    // forcing a plain pause keeps it paused
    };
    CPauseRequests pause;
    double clock = 0.0;
    for (const Step& step : steps) {
        clock += 40.0;
        EXPECT_EQ(pause.Apply(step.force, step.player, clock), step.result) << clock;
        EXPECT_EQ(pause.IsPaused(), step.paused) << clock;
        EXPECT_EQ(pause.IsForced(), step.forced) << clock;
    }
    EXPECT_EQ(pause.GetPausingPlayer(), CString("Anna"));
}

// Each machine executes the requests with the host's readings, whatever its
// own clock says, so machines whose clocks lie apart agree.
TEST(PauseRequestsTest, MachinesAgreeOnTheCarriedReadings)
{
    CPauseRequests host;
    CPauseRequests client;
    const struct
    {
        const char* player;
        double hostClock;
    } requests[] = {{"Anna", 10.0}, {"Bert", 35.0}, {"Bert", 41.0}, {"Bert", 50.0}, {"Anna", 60.0}};
    for (const auto& request : requests) {
        EXPECT_EQ(host.Apply(false, request.player, request.hostClock),
                  client.Apply(false, request.player, request.hostClock));
        EXPECT_EQ(host.IsPaused(), client.IsPaused());
    }
    EXPECT_TRUE(host.IsPaused());
    EXPECT_EQ(host.GetPausingPlayer(), CString("Bert"));
}

} // namespace
