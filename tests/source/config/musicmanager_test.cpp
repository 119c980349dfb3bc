/*
 * Checks how CMusicManager loads song lists and picks tracks from them. Load writes a list to a
 * temporary directory and hands it to the manager, where repeated loads add up; PickNextSong then
 * returns a path under music/ or an empty string. A second fixture checks the count with the
 * sample world loaded and released.
 */
#include "source/config/musicmanager.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/tokens/tokenreader.h"
#include "source/common/datafile.h"
#include "source/game/worldload.h"
#include "source/script/eventscope.h"
#include "tests/morvanelib/io/tempdirectory.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/source/game/samplegame.h"

namespace {

// firstChance applies to track0 alone, so Songs(3, 0) gives one track that can't be drawn and two
// that can.
std::string Songs(int count, int firstChance = 1)
{
    std::string text;
    for (int index = 0; index < count; ++index) {
        const int chance = index == 0 ? firstChance : 1;
        text += "song = { name = \"track" + std::to_string(index) + ".ogg\" chance = { factor = " +
                std::to_string(chance) + " } }\n";
    }
    return text;
}

class MusicManagerTest : public ::testing::Test
{
protected:
    void Load(const std::string& text)
    {
        WriteFileBytes(m_directory / "songs.txt", text);
        m_music.LoadMusicList(OpenDataFile((m_directory / "songs.txt").c_str()));
    }

    CTempDirectory m_directory;
    CMusicManager m_music;
    CEventScope m_scope{0};
};

TEST_F(MusicManagerTest, OnlySongEntriesAreTracksAndTheLogCountsAllHeld)
{
    CLogRecorder log;
    Load("other = { name = \"not_a_song.ogg\" }\n" + Songs(2));
    Load(Songs(1));
    EXPECT_EQ(m_music.GetCount(), 3);
    EXPECT_EQ(log.GetLines(LOG_SETUP), (std::vector<std::string>{"Loaded 2 songs.\n", "Loaded 3 songs.\n"}));
}

TEST_F(MusicManagerTest, ATrackComesAgainOnlyAfterLeavingTheRecentSix)
{
    Load(Songs(6));
    std::set<std::string> picked;
    for (int pick = 0; pick < 6; ++pick)
        picked.insert(m_music.PickNextSong(m_scope).GetCharPtr());
    EXPECT_EQ(picked.size(), 6u);
    EXPECT_TRUE(picked.count("music/track0.ogg"));
    // All six tracks are recent by now, so the seventh pick finds none. The empty pick still moves
    // the recent ones along, as the next pick finds a track again.
    EXPECT_EQ(m_music.PickNextSong(m_scope), "");
    EXPECT_NE(m_music.PickNextSong(m_scope), "");
}

TEST_F(MusicManagerTest, ATrackOfNoChanceIsNeverPicked)
{
    Load(Songs(3, 0));
    // Only two tracks can be drawn, so some picks come back empty, which also passes.
    for (int pick = 0; pick < 10; ++pick)
        EXPECT_NE(m_music.PickNextSong(m_scope), "music/track0.ogg");
}

} // namespace

namespace {

class MusicSampleTest : public CSampleGameTest
{
};

TEST_F(MusicSampleTest, TheWorldLoadsTheSampleTracksAndReleasesThem)
{
    EXPECT_EQ(GetMusicManager().GetCount(), 3);
    ReleaseWorld();
    EXPECT_EQ(GetMusicManager().GetCount(), 0);
    LoadWorld(1);
}

} // namespace
