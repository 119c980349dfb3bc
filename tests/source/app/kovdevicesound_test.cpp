/*
 * Checks how sound definitions turn file names into paths under the game or mod folder, and that
 * the sample game's own definitions load and play. The path cases put a recording sound in place
 * as the global sound and read definitions through a CKovDeviceSound; the loads then reach the
 * recorder, which keeps the paths. The global sound, the sound names and the directory settings
 * are shared by the whole process, so each test clears them.
 */
#include "source/app/kovdevicesound.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/tokens/textlexer.h"
#include "morvanelib/tokens/tokenreader.h"
#include "source/config/directorysettings.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/morvanelib/sound/audiotestoutput.h"
#include "tests/morvanelib/tokens/readertestsupport.h"
#include "tests/source/game/gamefolder.h"
#include "tests/support/fixturepath.h"

namespace
{

// Answers the files the definitions ask for, without a device.
class CFileRecordingSound : public CNullSound
{
public:
    // Notes the path in the order of the calls and reports failure, since nothing was loaded.
    bool LoadSound(int, CString file, bool) override
    {
        files.push_back(file.GetString());
        return false;
    }

    std::vector<std::string> files;
};

class CKovSoundTest : public CGameFolderTest
{
protected:
    void SetUp() override
    {
        UseWaveOutput();
        CGameFolderTest::SetUp();
        // Names left by an earlier test would shift the numbers that new sounds get.
        ReleaseSoundNames();
        CreateDirectorySettings();
    }

    // The sound object goes before the names and folder settings it was used with.
    void TearDown() override
    {
        ReleaseSound();
        ReleaseSoundNames();
        DestroyDirectorySettings();
        CGameFolderTest::TearDown();
    }
};

TEST_F(CKovSoundTest, FilesComeFromTheSoundFolderByTheModsMode)
{
    struct Case
    {
        const char* modFile;
        std::vector<std::string> files;
    };
    // Only a.wav exists in the mod. With replace, both paths point into the mod although b.wav is
    // not there; with extend, a.wav comes from the mod and b.wav falls back to the base folder.
    const Case cases[] = {
        {nullptr, {"sound/a.wav", "sound/b.wav"}},
        {"replace = sound\n", {"mod/ww1/sound/a.wav", "mod/ww1/sound/b.wav"}},
        {"extend = sound\n", {"mod/ww1/sound/a.wav", "sound/b.wav"}},
    };
    WriteGameFile("mod/ww1/sound/a.wav", "");
    for (const Case& c : cases) {
        ReleaseSoundNames();
        // Making the settings anew forgets the mod of the round before, so the rows do not depend
        // on their order.
        DestroyDirectorySettings();
        CreateDirectorySettings();
        if (c.modFile) {
            WriteGameFile("mod/ww1.mod", c.modFile);
            ASSERT_TRUE(GetDirectorySettings()->LoadMod("ww1"));
        }
        auto sound = std::make_unique<CFileRecordingSound>();
        // SetSound takes ownership, so this pointer is good only until the next round sets another
        // sound.
        CFileRecordingSound* recorded = sound.get();
        SetSound(std::move(sound));
        const auto reader = MakeTextReader("a = { file = \"a.wav\" }\nb = { file = \"b.wav\" }\n");
        // This object only reads the definitions. It is a temporary, and the loads go to the
        // global sound set above.
        CKovDeviceSound("No Such Device").ReadSoundDefinitions(*reader);
        EXPECT_EQ(recorded->files, c.files) << (c.modFile ? c.modFile : "base");
    }
}

TEST_F(CKovSoundTest, AFileOutsideTheSoundFolderIsNotOpened)
{
    CLogRecorder log;
    auto sound = std::make_unique<CFileRecordingSound>();
    CFileRecordingSound* recorded = sound.get();
    SetSound(std::move(sound));
    const auto reader = MakeTextReader("a = { file = \"../settings.txt\" }\n");
    CKovDeviceSound("No Such Device").ReadSoundDefinitions(*reader);
    EXPECT_EQ(recorded->files, std::vector<std::string>{""});
    // The name is still registered, with number 0, although its path is not passed on.
    EXPECT_EQ(CSound::FindSound("a", false), 0);
}

// The sample game's definitions load every sound they name, from the game
// folder as the working directory.
TEST(SampleSoundsTest, EveryDefinitionOfTheSampleGameLoadsAndPlays)
{
    // Runs without the fixture and in the sample game's real folder instead of a copy, so it does
    // all the setting up and clearing away itself. The folder must be current before the
    // definitions are read, as their paths are relative.
    UseWaveOutput();
    CLogRecorder log;
    const std::filesystem::path previousFolder = std::filesystem::current_path();
    std::filesystem::current_path(FixturePath("/../../game"));
    SetSystemInterface(new CSystem());
    CreateDirectorySettings();
    ReleaseSoundNames();
    SetSound(std::make_unique<CKovDeviceSound>());
    // The cast holds because the line above has just set a sound of this type.
    auto& sound = static_cast<CKovDeviceSound&>(*GetSound());
    {
        CTokenReader reader(new CTextLexer("interface/sound.sfx"), CString("UNNAMED_SESSION"));
        sound.ReadSoundDefinitions(reader);
        EXPECT_TRUE(reader.IsOk()) << reader.GetErrorText();
    }
    EXPECT_TRUE(log.GetLines(LOG_MORVANE_ERROR).empty());
    // The interface's own, then those of units selected and ordered on the map.
    for (const char* name : {"click", "mouseover", "message", "alert", "gunfire", "menu_click", "army_selected",
                             "navy_selected", "air_selected", "army_move", "navy_move", "air_move", "error"}) {
        const int id = CSound::FindSound(name, true);
        // A negative number would mean an unknown name, with which the checks below make no sense.
        ASSERT_GE(id, 0) << name;
        // Looping: the shortest sound could end in the mixer's next pass.
        sound.PlaySoundEx(id, true);
        EXPECT_TRUE(sound.IsSoundPlaying(id)) << name;
    }
    const int gunfire = CSound::FindSound("gunfire", false);
    EXPECT_EQ(sound.GetFrequency(gunfire), 16000);
    EXPECT_EQ(sound.GetPan(gunfire), -3000);
    // Takes everything down in the reverse order of the set-up; the working directory goes back
    // last.
    ReleaseSound();
    ReleaseSoundNames();
    DestroyDirectorySettings();
    ReleaseSystemInterface();
    std::filesystem::current_path(previousFolder);
}

} // namespace
