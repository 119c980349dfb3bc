/*
 * Exercises CDeviceSound with generated tones: how volumes combine, which copy a play uses, how
 * fades, pauses and ids behave, and what is refused. The fixture selects the file-writing output
 * before a test opens its device, and LoadTone writes a tone, loads it and gives it a volume
 * factor of 1. Most checks read the state back from CDeviceSound; the last test closes the device
 * and measures the mixed file itself.
 */
#include "morvanelib/sound/devicesound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/platform/system.h"
#include "morvanelib/sound/wavefile.h"
#include "tests/morvanelib/io/tempdirectory.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/morvanelib/sound/audiotestoutput.h"

namespace
{

// The same rate as the output that UseWaveOutput configures, so FindBurstPeaks can use it to turn
// samples of the mixed file into time.
constexpr int kRate = 22050;

class CDeviceSoundTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UseWaveOutput();
        SetSystemInterface(new CSystem());
    }

    void TearDown() override { ReleaseSystemInterface(); }

    // A tone of a quarter second under that name in the test's folder.
    CString WriteTone(const std::string& name, double peak = 0.5, int frames = kRate / 4)
    {
        const std::string path = m_folder / name;
        WriteFileBytes(path, MakeToneWave(kRate, frames, peak));
        return CString(path.c_str());
    }

    // Loads the tone as the id with the volume factor the definitions give.
    void LoadTone(CDeviceSound& sound, int id, const std::string& name, bool multiInstance = true)
    {
        // A failed assertion leaves only this helper; the calling test is marked as failed but
        // runs on.
        ASSERT_TRUE(sound.LoadSound(id, WriteTone(name), multiInstance));
        sound.SetSoundVolumeFactor(1.0f, id);
    }

    static bool WaitUntilSilent(CDeviceSound& sound, int id)
    {
        // Gives up after 300 steps of 10 milliseconds, about three seconds, many times the length
        // of a tone.
        for (int step = 0; step < 300 && sound.IsSoundPlaying(id); ++step)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return !sound.IsSoundPlaying(id);
    }

    CTempDirectory m_folder;
};

// The attenuation is factor * volume - 10000, where the factor is twice the effects volume, at
// most 1. An effects volume of 0.2 at volume 10000 gives 0.4 * 10000 - 10000 = -6000. For 0.7 the
// factor stops at 1, so volume 5000 gives -5000 and not -3000.
TEST_F(CDeviceSoundTest, AttenuationComesFromFactorAndVolumeWithinTheRange)
{
    struct Case
    {
        float effectsVolume;
        int volume;
        int attenuation;
    };
    const Case cases[] = {
        {0.1f, 10000, -8000},
        {0.2f, 10000, -6000},
        {0.5f, 10000, 0},
        {0.7f, 5000, -5000},
        {0.2f, 0, -10000},
    };
    CDeviceSound sound;
    LoadTone(sound, 0, "tone.wav");
    for (const Case& c : cases) {
        // SetEffectsVolume passes over a playing sound, so the one from the case before has to
        // stop first.
        sound.Stop(0);
        sound.SetEffectsVolume(c.effectsVolume);
        sound.Play(0, false, c.volume, 128);
        EXPECT_EQ(sound.GetAttenuation(0, 0), c.attenuation) << c.effectsVolume << " " << c.volume;
    }
}

// The factor a sound has before its definition sets one would make the
// attenuation +990000.
TEST_F(CDeviceSoundTest, TheFirstFactorPlaysAtFullVolumeAndNoLouder)
{
    // Loads without LoadTone, which would replace the first factor. That factor is 100, as 100 *
    // 10000 - 10000 = 990000, and the result has to be held at 0.
    CDeviceSound sound;
    ASSERT_TRUE(sound.LoadSound(0, WriteTone("tone.wav"), true));
    sound.PlaySound(0);
    EXPECT_EQ(sound.GetAttenuation(0, 0), 0);
}

TEST_F(CDeviceSoundTest, EffectsVolumeSkipsAPlayingSound)
{
    CDeviceSound sound;
    LoadTone(sound, 0, "playing.wav");
    LoadTone(sound, 1, "quiet.wav");
    sound.PlaySoundEx(0, true);
    sound.SetEffectsVolume(0.2f);
    EXPECT_FLOAT_EQ(sound.GetVolumeFactor(0, 0), 1.0f);
    // Twice 0.2, times the factor of 1 that LoadTone set.
    EXPECT_FLOAT_EQ(sound.GetVolumeFactor(1, 0), 0.4f);
}

TEST_F(CDeviceSoundTest, FrequencyPanAndMasterVolumeAreClamped)
{
    CDeviceSound sound;
    LoadTone(sound, 0, "tone.wav");
    EXPECT_EQ(sound.GetFrequency(0), kRate);
    sound.SetFrequency(0, 50);
    EXPECT_EQ(sound.GetFrequency(0), 100);
    sound.SetFrequency(0, 500000);
    EXPECT_EQ(sound.GetFrequency(0), 200000);
    sound.SetPan(0, -20000);
    EXPECT_EQ(sound.GetPan(0), -10000);
    sound.SetPan(0, 20000);
    EXPECT_EQ(sound.GetPan(0), 10000);

    sound.PlaySoundEx(0, true);
    // The new master volume reaches a sound that is already playing: 5000 - 10000 = -5000.
    sound.SetMasterVolumeFloat(0.25f);
    EXPECT_EQ(sound.GetMasterVolume(), 5000);
    EXPECT_EQ(sound.GetAttenuation(0, 0), -5000);
    sound.SetMasterVolumeFloat(-1.0f);
    EXPECT_EQ(sound.GetMasterVolume(), 0);
}

// A volume set on a silent sound is dropped and leaves the attenuation at 0. While it plays, 3000
// gives 3000 - 10000 = -7000, and 20000 is held at the top of the range.
TEST_F(CDeviceSoundTest, SetVolumeActsOnlyWhilePlaying)
{
    CDeviceSound sound;
    LoadTone(sound, 0, "tone.wav");
    sound.SetVolume(0, 3000);
    EXPECT_EQ(sound.GetAttenuation(0, 0), 0);
    sound.PlaySoundEx(0, true);
    sound.SetVolume(0, 3000);
    EXPECT_EQ(sound.GetAttenuation(0, 0), -7000);
    sound.SetVolume(0, 20000);
    EXPECT_EQ(sound.GetAttenuation(0, 0), 0);
}

TEST_F(CDeviceSoundTest, TheSixtyFifthOverlappingPlayRestartsTheFirstCopy)
{
    CDeviceSound sound;
    LoadTone(sound, 0, "multi.wav");
    for (int play = 0; play < CDeviceSound::kMaxInstances; ++play)
        sound.Play(0, true, 10000, 128);
    for (int instance = 0; instance < CDeviceSound::kMaxInstances; ++instance)
        ASSERT_EQ(sound.GetAttenuation(0, instance), 0);
    // Every copy is busy at attenuation 0, so the lower volume shows which one was taken again:
    // the first, while the second and the last keep theirs.
    sound.Play(0, true, 5000, 128);
    EXPECT_EQ(sound.GetAttenuation(0, 0), -5000);
    EXPECT_EQ(sound.GetAttenuation(0, 1), 0);
    EXPECT_EQ(sound.GetAttenuation(0, CDeviceSound::kMaxInstances - 1), 0);

    LoadTone(sound, 1, "single.wav", false);
    sound.Play(1, true, 10000, 128);
    // A sound loaded for a single instance has one copy, so the second play takes it over with
    // 4000 - 10000 = -6000.
    sound.Play(1, true, 4000, 128);
    EXPECT_EQ(sound.GetAttenuation(1, 0), -6000);
    EXPECT_TRUE(sound.IsSoundPlaying(1));
}

// Update is given the time in seconds, so the test moves the clock itself and does not wait. The
// fade starts at 10, the time of the last Update; at 11.5 half of its three seconds are over and
// the attenuation is -5000, and at 13 the sound stops.
TEST_F(CDeviceSoundTest, AFadeStopsTheSoundAfterThreeSecondsAndAPlayEndsIt)
{
    CDeviceSound sound;
    LoadTone(sound, 0, "tone.wav");
    sound.Update(10.0f);
    sound.PlaySoundEx(0, true);
    sound.FadeOut(0);
    EXPECT_TRUE(sound.IsFadingOut(0));
    sound.Update(11.5f);
    EXPECT_EQ(sound.GetAttenuation(0, 0), -5000);
    EXPECT_TRUE(sound.IsSoundPlaying(0));
    sound.Update(13.0f);
    EXPECT_FALSE(sound.IsSoundPlaying(0));

    sound.PlaySoundEx(0, true);
    sound.FadeOut(0);
    sound.PlaySoundEx(0, true);
    EXPECT_FALSE(sound.IsFadingOut(0));
    // 16 is when the second fade, begun at 13, would have stopped the sound had the new play not
    // cancelled it.
    sound.Update(16.0f);
    EXPECT_EQ(sound.GetAttenuation(0, 0), 0);
    EXPECT_TRUE(sound.IsSoundPlaying(0));
}

TEST_F(CDeviceSoundTest, PauseResumeAndDisabling)
{
    CDeviceSound sound;
    LoadTone(sound, 0, "tone.wav");
    sound.PlaySoundEx(0, true);
    sound.Pause(0);
    EXPECT_FALSE(sound.IsSoundPlaying(0));
    sound.Resume(0);
    EXPECT_TRUE(sound.IsSoundPlaying(0));

    sound.SetEnabled(false);
    EXPECT_FALSE(sound.IsSoundPlaying(0));
    // A play while disabled is dropped.
    sound.PlaySound(0);
    EXPECT_FALSE(sound.IsSoundPlaying(0));
    sound.SetEnabled(true);
    sound.PlaySoundEx(0, true);
    EXPECT_TRUE(sound.IsSoundPlaying(0));
    sound.UnloadSound(0);
    EXPECT_FALSE(sound.IsSoundPlaying(0));
    sound.PlaySound(0);
    EXPECT_FALSE(sound.IsSoundPlaying(0));
}

// A failed load leaves its id without a slot: every later id must still
// reach its own sound.
TEST_F(CDeviceSoundTest, IdsAfterAFailedLoadReachTheirOwnSounds)
{
    CLogRecorder log;
    CDeviceSound sound;
    // From here on ids and slots no longer run in step, so a method that used the id as a slot
    // number would touch the wrong sound. Pan, frequency and factor are changed for id 2 only, and
    // id 1 must keep its own.
    EXPECT_FALSE(sound.LoadSound(0, (m_folder / "missing.wav").c_str(), true));
    LoadTone(sound, 1, "first.wav");
    LoadTone(sound, 2, "second.wav");
    sound.SetPan(2, 4000);
    sound.SetFrequency(2, 11025);
    sound.SetSoundVolumeFactor(0.5f, 2);
    EXPECT_EQ(sound.GetPan(1), 0);
    EXPECT_EQ(sound.GetFrequency(1), kRate);
    EXPECT_EQ(sound.GetPan(2), 4000);
    EXPECT_EQ(sound.GetFrequency(2), 11025);
    sound.PlaySoundEx(2, true);
    EXPECT_EQ(sound.GetAttenuation(2, 0), -5000);
    EXPECT_TRUE(sound.IsSoundPlaying(2));
    EXPECT_FALSE(sound.IsSoundPlaying(1));
    sound.PlaySound(0);
    EXPECT_FALSE(sound.IsSoundPlaying(0));
    EXPECT_EQ(log.GetLines(LOG_MORVANE_ERROR),
              std::vector<std::string>{"Couldn't load file: " + m_folder / "missing.wav" + "\n"});
}

TEST_F(CDeviceSoundTest, IdsAndSlotsBeyondTheTablesAreRefused)
{
    CLogRecorder log;
    CDeviceSound sound;
    const CString file = WriteTone("shared.wav");
    EXPECT_FALSE(sound.LoadSound(CDeviceSound::kMaxIds, file, true));
    EXPECT_FALSE(sound.LoadSound(-1, file, true));
    // The ids wrap round so that they stay valid while the slots run out: loading an id again
    // takes another slot. The next load is then refused for want of a slot, the third refusal to
    // be logged.
    for (int slot = 0; slot < CDeviceSound::kMaxSlots; ++slot)
        ASSERT_TRUE(sound.LoadSound(slot % CDeviceSound::kMaxIds, file, false));
    EXPECT_FALSE(sound.LoadSound(0, file, false));
    EXPECT_EQ(log.GetLines(LOG_MORVANE_ERROR).size(), 3u);
}

TEST_F(CDeviceSoundTest, AFileNamedTwiceIsReadOnce)
{
    CDeviceSound sound;
    const CString file = WriteTone("shared.wav");
    ASSERT_TRUE(sound.LoadSound(0, file, true));
    // With the file gone, the second load can only succeed from the data already in memory, even
    // though it asks for a single instance and the first did not.
    std::remove(file.GetCharPtr());
    EXPECT_TRUE(sound.LoadSound(1, file, false));
    sound.PlaySound(1);
    EXPECT_TRUE(sound.IsSoundPlaying(1));
}

TEST_F(CDeviceSoundTest, AFileThatIsNoWaveIsLoggedAndNotLoaded)
{
    CLogRecorder log;
    CDeviceSound sound;
    std::string bytes = MakeToneWave(kRate, 100, 0.5);
    // Byte 8 follows the RIFF mark and the four size bytes, so this spoils the first letter of
    // WAVE.
    bytes[8] = 'X';
    WriteFileBytes(m_folder / "bad.wav", bytes);
    EXPECT_FALSE(sound.LoadSound(0, (m_folder / "bad.wav").c_str(), true));
    EXPECT_EQ(log.GetLines(LOG_MORVANE_ERROR).size(), 1u);
}

// The missing device is logged once, by the constructor. After that, loading answers false and
// playing has no effect.
TEST_F(CDeviceSoundTest, WithoutADeviceNothingLoads)
{
    CLogRecorder log;
    CDeviceSound sound("No Such Device");
    EXPECT_FALSE(sound.HasDevice());
    ASSERT_EQ(log.GetLines(LOG_MORVANE_ERROR).size(), 1u);
    EXPECT_EQ(log.GetLines(LOG_MORVANE_ERROR)[0].rfind("Failed to initialise sound ", 0), 0u);
    EXPECT_FALSE(sound.LoadSound(0, WriteTone("tone.wav"), true));
    sound.PlaySound(0);
    EXPECT_FALSE(sound.IsSoundPlaying(0));
}

// The peaks of the stretches of sound in the mixed file, apart where the
// output stays silent for a tenth of a second.
std::vector<int> FindBurstPeaks(const std::string& bytes)
{
    CWaveData wave;
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    if (!ParseWave(data, bytes.size(), wave) || wave.bitsPerSample != 16)
        return {};
    std::vector<int> peaks;
    // Starts above the limit, which is 2 * 22050 / 10 = 4410 for stereo, so the first loud sample
    // opens a burst and peaks is not empty when back is called.
    int silentRun = kRate;
    const std::size_t count = wave.sampleBytes / 2;
    for (std::size_t index = 0; index < count; ++index) {
        // Samples are stored low byte first; the cast to 16 bits brings back the sign before the
        // absolute value is taken.
        const int value = std::abs(static_cast<std::int16_t>(wave.samples[2 * index] | (wave.samples[2 * index + 1] << 8)));
        // The tone's own zero crossings land here too, but their runs are far too short to split a
        // burst.
        if (value <= 2) {
            ++silentRun;
            continue;
        }
        // The samples of the channels alternate, so a tenth of a second is the channel count times
        // a tenth of the rate.
        if (silentRun >= wave.channels * kRate / 10)
            peaks.push_back(0);
        silentRun = 0;
        peaks.back() = std::max(peaks.back(), value);
    }
    return peaks;
}

// Attenuation is in hundredths of a decibel, so -2000 is -20 dB, an amplitude ratio of 0.1. The
// inner block destroys the device before the file is read, because the file is complete only after
// the device has closed.
TEST_F(CDeviceSoundTest, TheMixedSoundAtMinus2000IsATenthAsLoud)
{
    {
        CDeviceSound sound;
        LoadTone(sound, 0, "click.wav");
        sound.PlaySound(0);
        ASSERT_TRUE(WaitUntilSilent(sound, 0));
        // Longer than the tenth of a second that FindBurstPeaks needs to tell two bursts apart.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        // 80 counts as 8000 of 10000, hence the -2000 below.
        sound.SetMasterVolume(80);
        sound.PlaySound(0);
        EXPECT_EQ(sound.GetAttenuation(0, 0), -2000);
        ASSERT_TRUE(WaitUntilSilent(sound, 0));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    const std::vector<int> peaks = FindBurstPeaks(ReadFileBytes(UseWaveOutput()));
    ASSERT_EQ(peaks.size(), 2u);
    // Makes sure that the first burst is really loud, so that the ratio below means something.
    EXPECT_GT(peaks[0], 5000);
    EXPECT_NEAR(static_cast<double>(peaks[1]) / peaks[0], 0.1, 0.002);
}

} // namespace
