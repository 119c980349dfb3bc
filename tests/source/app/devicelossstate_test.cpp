/*
 * Loses and restores the graphics device and checks that music, sound and map scrolling come back
 * as they were. The state notes at the loss what was running and uses that at the restore, so both
 * calls must come from the same state object, with the loss first.
 */
#include <gtest/gtest.h>

#include "morvanelib/platform/music.h"
#include "morvanelib/platform/sound.h"
#include "source/app/devicelossstate.h"
#include "source/map/mapcamera.h"

namespace
{

// Runs or stands paused, and counts the toggles.
class CToggledMusic : public CNullMusic
{
public:
    // Flips instead of setting, so a pause sent twice would start the music again.
    bool TogglePause() override
    {
        running = !running;
        ++toggles;
        return true;
    }
    bool IsRunning() override { return running; }

    bool running = false;
    int toggles = 0;
};

struct CDevices
{
    CToggledMusic music;
    CNullSound sound;
    CMapCamera camera{1024, 768, 1000, 500};
};

TEST(DeviceLossStateTest, PlayingMusicPausesOnceAndResumesWithTheSoundItHad)
{
    CDevices devices;
    devices.music.running = true;
    devices.sound.SetEnabled(true);
    CDeviceLossState state;
    for (int frame = 0; frame < 3; ++frame)
        state.OnLost(&devices.music, &devices.sound, devices.camera);
    EXPECT_FALSE(state.IsDeviceAvailable());
    EXPECT_EQ(devices.music.toggles, 1) << "a loss acts once, not on every lost frame";
    EXPECT_FALSE(devices.music.running);
    EXPECT_FALSE(devices.sound.IsEnabled());
    EXPECT_TRUE(devices.camera.IsScrollLocked());
    state.OnRestored(&devices.music, &devices.sound, devices.camera);
    // A second restore without a loss between must do nothing, or its toggle would pause the music
    // just resumed.
    state.OnRestored(&devices.music, &devices.sound, devices.camera);
    EXPECT_TRUE(state.IsDeviceAvailable());
    EXPECT_EQ(devices.music.toggles, 2);
    EXPECT_TRUE(devices.music.running);
    EXPECT_TRUE(devices.sound.IsEnabled());
    EXPECT_FALSE(devices.camera.IsScrollLocked());
}

TEST(DeviceLossStateTest, MusicThePlayerPausedAndSoundTurnedOffStayThatWay)
{
    CDevices devices;
    devices.sound.SetEnabled(false);
    // Locked before the loss, so the restore has to put back the lock it found instead of clearing
    // it.
    devices.camera.SetScrollLock(true);
    CDeviceLossState state;
    state.OnLost(&devices.music, &devices.sound, devices.camera);
    state.OnRestored(&devices.music, &devices.sound, devices.camera);
    // The music stood still at the loss; a toggle on restore would start it against the player's
    // wish.
    EXPECT_EQ(devices.music.toggles, 0);
    EXPECT_FALSE(devices.music.running);
    EXPECT_FALSE(devices.sound.IsEnabled());
    EXPECT_TRUE(devices.camera.IsScrollLocked());
}

} // namespace
