/*
 * Feeds CPauseCountdown one clock time per frame and checks the seconds it shows, from 30 down to
 * zero and after a restart.
 */
#include <gtest/gtest.h>

#include <vector>

#include "source/app/pausecountdown.h"

namespace
{

TEST(PauseCountdownTest, TheCountFallsAtMostOneSecondAFrameAndStopsAtZero)
{
    struct Case
    {
        std::vector<double> elapsed;
        std::vector<int> shown;
    };
    // The count follows whole seconds since Start: 1.9 still shows 29 and 2.0 shows 28. A late
    // frame takes off just one.
    const Case cases[] = {
        {{0.0, 1.0, 1.0, 5.0}, {30, 29, 29, 28}},
        {{0.9, 1.9, 2.0}, {30, 29, 28}},
        {{40.0, 40.0, 40.0}, {29, 28, 27}},
    };
    for (const Case& test : cases) {
        CPauseCountdown countdown;
        countdown.Start(100.0);
        std::vector<int> shown;
        for (const double elapsed : test.elapsed) {
            countdown.Advance(100.0 + elapsed);
            shown.push_back(countdown.GetSeconds());
        }
        EXPECT_EQ(shown, test.shown);
    }

    CPauseCountdown countdown;
    countdown.Start(0.0);
    // Thirty late frames bring 30 to 0.
    for (int frame = 0; frame < 30; ++frame)
        EXPECT_TRUE(countdown.Advance(60.0));
    EXPECT_FALSE(countdown.Advance(60.0)) << "zero stays";
    EXPECT_EQ(countdown.GetSeconds(), 0);
    countdown.Start(60.0);
    EXPECT_EQ(countdown.GetSeconds(), 30) << "a new pause counts again";
}

} // namespace
