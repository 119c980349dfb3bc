/*
 * Reads sound definitions from text into a recording sound object and checks the calls they cause,
 * the ids and names they get and the lines they log. The fixture installs a fresh recorder as the
 * global sound, and Read feeds its text to whichever object is installed at that moment. Names are
 * looked up without an object and released by a call of their own, so the fixture clears them both
 * before and after each of its tests.
 */
#include "morvanelib/platform/sound.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "morvanelib/log/logchanneltable.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/morvanelib/tokens/readertestsupport.h"

namespace
{

// Keeps every call the definitions make, as text, and the ids played.
class CRecordingSound : public CNullSound
{
public:
    // Loading fails for odd ids, so a text with two sounds already covers both outcomes.
    bool LoadSound(int id, CString file, bool multiInstance) override
    {
        calls.push_back("load " + std::to_string(id) + " " + file.GetString() + (multiInstance ? " multi" : " single"));
        return id % 2 == 0;
    }
    // The factor is cut to a whole number to keep the text simple, so 0.5 would be recorded as 0.
    void SetSoundVolumeFactor(float factor, int id) override
    {
        calls.push_back("factor " + std::to_string(id) + " " + std::to_string(static_cast<int>(factor)));
    }
    void SetFrequency(int id, int hertz) override
    {
        calls.push_back("frequency " + std::to_string(id) + " " + std::to_string(hertz));
    }
    void SetPan(int id, int pan) override
    {
        calls.push_back("pan " + std::to_string(id) + " " + std::to_string(pan));
    }
    // Packs id and volume into one number: id 4 at volume 10000 gives 410000. The two stay apart
    // as long as volumes are below 100000.
    void Play(int id, bool, int volume, int) override { played.push_back(id * 100000 + volume); }
    void PlaySound(int id) override { CSound::PlaySound(id); }
    // Names CSound directly, past CNullSound, so that the real choice runs and reaches Play, the
    // one place that fills played.
    void PlayOneOf3(int a, int b, int c) override { CSound::PlayOneOf3(a, b, c); }

    std::vector<std::string> calls;
    std::vector<int> played;
};

class CSoundDefinitionsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ReleaseSoundNames();
        SetSound(std::make_unique<CRecordingSound>());
    }

    void TearDown() override
    {
        ReleaseSound();
        ReleaseSoundNames();
    }

    // The cast is unchecked and holds only while the recorder from SetUp is still installed.
    CRecordingSound& Recorded() { return static_cast<CRecordingSound&>(*GetSound()); }

    static void Read(const std::string& text)
    {
        const auto reader = MakeTextReader(text);
        GetSound()->ReadSoundDefinitions(*reader);
    }
};

TEST(SoundObjectTest, TheFirstObjectIsASilentOneAtFullVolume)
{
    // Releasing first makes GetSound create a new object, whatever an earlier test left behind.
    ReleaseSound();
    CSound* sound = GetSound();
    EXPECT_NE(dynamic_cast<CNullSound*>(sound), nullptr);
    EXPECT_EQ(sound->GetMasterVolume(), 10000);
    EXPECT_TRUE(sound->IsEnabled());
    sound->SetEnabled(false);
    EXPECT_FALSE(sound->IsEnabled());
    ReleaseSound();
}

TEST_F(CSoundDefinitionsTest, EachBlockLoadsItsSoundAndSetsOnlyWhatItGives)
{
    CLogRecorder log;
    Read("plain = { file = \"a.wav\" }\n"
         "single = { file = \"b.wav\" voicetype = single pitch = 11025 pan = -400 volume = 3 }\n"
         "capital = { file = \"c.wav\" voicetype = Single pitch = -1 pan = 0 }\n");
    // Without a voicetype a sound is loaded as multi, and "Single" with a capital counts as multi
    // too. A missing volume gives factor 1. The pitch of -1 and the pan of 0 for c.wav cause no
    // call.
    const std::vector<std::string> expected = {
        "load 0 a.wav multi",   "factor 0 1",         "load 1 b.wav single", "factor 1 3",
        "frequency 1 11025",    "pan 1 -400",         "load 2 c.wav multi",  "factor 2 1",
    };
    EXPECT_EQ(Recorded().calls, expected);
    // Names are found in any letter case, so PLAIN leads to plain.
    EXPECT_EQ(CSound::FindSound("PLAIN", false), 0);
    EXPECT_EQ(CSound::FindSound("single", false), 1);
    EXPECT_EQ(CSound::FindSound("capital", false), 2);
    EXPECT_EQ(GetNextSoundId(), 3);
    // In these lines the first number is one above the id and the second equals the factor: b.wav
    // has id 1 and volume 3, hence "2 3".
    EXPECT_EQ(log.GetLines(LOG_KERNEL_DEBUG),
              (std::vector<std::string>{"Loaded sound a.wav 1 1\n", "Loaded sound b.wav 2 3\n",
                                        "Loaded sound c.wav 3 1\n"}));
}

// Ids run on over a second file; a name given twice keeps its first id, and
// the failed load of b.wav keeps its id all the same.
TEST_F(CSoundDefinitionsTest, IdsRunOnAndADuplicateNameKeepsItsFirstId)
{
    CLogRecorder log;
    Read("a = { file = \"a.wav\" }\nb = { file = \"b.wav\" }\n");
    Read("c = { file = \"c.wav\" }\nA = { file = \"d.wav\" }\n");
    EXPECT_EQ(CSound::FindSound("a", false), 0);
    EXPECT_EQ(CSound::FindSound("b", false), 1);
    EXPECT_EQ(CSound::FindSound("c", false), 2);
    // The duplicate A uses up id 3 although its name still leads to 0, so the next free id is 4.
    EXPECT_EQ(GetNextSoundId(), 4);
    EXPECT_EQ(log.GetLines(LOG_MORVANE_ERROR), std::vector<std::string>{"Duplicate sound: A\n"});
}

TEST_F(CSoundDefinitionsTest, BadBlocksAreLoggedAndTheRestStillLoads)
{
    CLogRecorder log;
    // The stray brace, the value that is no block and the unknown key account for the three errors
    // expected at least. The block with the unknown key still gets its id.
    Read("}\nloose = 5\nodd = { file = \"a.wav\" colour = red }\nlater = { file = \"b.wav\" }\n");
    EXPECT_EQ(CSound::FindSound("loose", false), -1);
    EXPECT_EQ(CSound::FindSound("odd", false), 0);
    EXPECT_EQ(CSound::FindSound("later", false), 1);
    EXPECT_GE(log.GetLines(LOG_MORVANE_ERROR).size(), 3u);
}

TEST_F(CSoundDefinitionsTest, AMissingNameIsLoggedOncePerCallAndPlaysNothing)
{
    CLogRecorder log;
    Recorded().PlayNamed("nothing");
    Recorded().PlayNamed("nothing");
    EXPECT_EQ(log.GetLines(LOG_MORVANE_ERROR),
              (std::vector<std::string>{"Sound nothing not found.\n", "Sound nothing not found.\n"}));
    // With false as second argument the lookup logs nothing, so the count below stays at two.
    EXPECT_EQ(CSound::FindSound("nothing", false), -1);
    EXPECT_EQ(log.GetLines(LOG_MORVANE_ERROR).size(), 2u);
}

TEST_F(CSoundDefinitionsTest, OneOfThreePlaysEachOfThem)
{
    // With an even choice, 200 calls miss one of the three with a chance of about 3 * (2/3)^200,
    // which is practically zero.
    for (int call = 0; call < 200; ++call)
        Recorded().PlayOneOf3(4, 5, 6);
    const std::set<int> played(Recorded().played.begin(), Recorded().played.end());
    EXPECT_EQ(played, (std::set<int>{410000, 510000, 610000}));
}

// The silent sound still names its sounds, so that screens find their ids.
TEST_F(CSoundDefinitionsTest, TheSilentSoundGivesIdsAndNames)
{
    // This replaces the recorder, so Recorded must not be called in the rest of this test.
    SetSound(std::make_unique<CNullSound>());
    Read("a = { file = \"a.wav\" }\nb = { file = \"b.wav\" }\n");
    EXPECT_EQ(CSound::FindSound("b", true), 1);
    EXPECT_FALSE(GetSound()->IsSoundPlaying(1));
}

} // namespace
