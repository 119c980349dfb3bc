/*
 * Plays a short piece through CDeviceMusic and checks its volume scale, its running state, the
 * single report of a piece's end, and what it answers when the file or the device is missing. The
 * fixture directs OpenAL Soft to a file and installs the system interface before a test creates
 * its player. CountEnds takes the place of the game's frame loop, polling CheckFinished in real
 * time.
 */
#include "morvanelib/sound/devicemusic.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/platform/system.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/morvanelib/sound/audiotestoutput.h"
#include "tests/support/fixturepath.h"

namespace
{

// The piece has to play out within 1500 milliseconds, the time in which the tests expect its end.
const CString kShortPiece = FixturePath("/sound/short.mp3").c_str();

class CDeviceMusicTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UseWaveOutput();
        SetSystemInterface(new CSystem());
    }

    void TearDown() override { ReleaseSystemInterface(); }

    // Asks as the game does each frame until the piece has ended, for at
    // most five seconds; the number of ends reported.
    static int CountEnds(CDeviceMusic& music, std::chrono::milliseconds wait)
    {
        // Polls for the whole wait and does not leave at the first end, so an end reported twice
        // would count as 2.
        int ends = 0;
        const auto deadline = std::chrono::steady_clock::now() + wait;
        while (std::chrono::steady_clock::now() < deadline) {
            ends += music.CheckFinished() ? 1 : 0;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return ends;
    }
};

// The values fit 10000 times the fourth root of the fraction, less 10000, cut towards zero. For
// 0.0625 the root is 0.5, which gives -5000; for 0.5 it is 0.8409, which gives -1591. A fraction
// of 4 would come out above 0 and is held there.
TEST_F(CDeviceMusicTest, VolumeFractionsGiveAttenuations)
{
    struct Case
    {
        float fraction;
        int attenuation;
    };
    const Case cases[] = {{1.0f, 0}, {0.0625f, -5000}, {0.5f, -1591}, {0.25f, -2928}, {0.1f, -4376},
                          {0.0f, -10000}, {4.0f, 0}};
    CDeviceMusic music;
    for (const Case& c : cases) {
        EXPECT_TRUE(music.SetVolumeFloat(c.fraction));
        EXPECT_EQ(music.GetVolume(), c.attenuation) << c.fraction;
    }
}

TEST_F(CDeviceMusicTest, APieceEndsOnceAndTheMusicStillRuns)
{
    CDeviceMusic music;
    ASSERT_TRUE(music.Play(kShortPiece));
    ASSERT_TRUE(music.Start());
    EXPECT_TRUE(music.IsRunning());
    EXPECT_EQ(CountEnds(music, std::chrono::milliseconds(1500)), 1);
    // Running follows Start, Stop and TogglePause, not whether the piece still sounds.
    EXPECT_TRUE(music.IsRunning());
    EXPECT_FALSE(music.CheckFinished());
}

TEST_F(CDeviceMusicTest, StatesFollowStartStopAndPause)
{
    CDeviceMusic music;
    EXPECT_TRUE(music.Stop());
    EXPECT_FALSE(music.IsRunning());
    // On a stopped player the toggle acts like Start.
    EXPECT_TRUE(music.TogglePause());
    EXPECT_TRUE(music.IsRunning());
    EXPECT_TRUE(music.Start());
    EXPECT_TRUE(music.TogglePause());
    EXPECT_FALSE(music.IsRunning());
    EXPECT_FALSE(music.CheckFinished());
    EXPECT_TRUE(music.Start());
    EXPECT_TRUE(music.IsRunning());
    EXPECT_TRUE(music.Stop());
    EXPECT_FALSE(music.IsRunning());
}

// A paused or stopped piece does not end.
TEST_F(CDeviceMusicTest, APausedPieceWaits)
{
    CDeviceMusic music;
    music.Play(kShortPiece);
    music.Start();
    music.TogglePause();
    // Being silent through a pause must not be taken for the end; after the second toggle the end
    // is still reported, once.
    EXPECT_EQ(CountEnds(music, std::chrono::milliseconds(600)), 0);
    music.TogglePause();
    EXPECT_EQ(CountEnds(music, std::chrono::milliseconds(1500)), 1);
}

TEST_F(CDeviceMusicTest, AFileThatCannotPlayIsLoggedOnce)
{
    CLogRecorder log;
    CDeviceMusic music;
    // Play answers true and keeps the name even though the file cannot be opened; the failure
    // shows only in the log.
    EXPECT_TRUE(music.Play("music/none.mp3"));
    EXPECT_EQ(music.GetCurrentFile(), "music/none.mp3");
    EXPECT_EQ(log.GetLines(LOG_MORVANE_ERROR), std::vector<std::string>{"Couldn't play music file: music/none.mp3\n"});
}

// Start answers false, yet the player counts as running afterwards, and no end is ever reported
// for the piece. A volume that cannot be set leaves the old one, 0, in place.
TEST_F(CDeviceMusicTest, WithoutADeviceThePlayerIsSilent)
{
    CDeviceMusic music("No Such Device");
    EXPECT_TRUE(music.Play(kShortPiece));
    EXPECT_FALSE(music.SetVolume(-100));
    EXPECT_EQ(music.GetVolume(), 0);
    EXPECT_FALSE(music.Start());
    EXPECT_TRUE(music.IsRunning());
    EXPECT_FALSE(music.CheckFinished());
}

} // namespace
