/*
 * Checks the silent default player, the reading of playlists and the walk through them. No sound
 * is needed: a recording player notes the paths it is asked to play, and playlists are read from
 * short texts.
 */
#include "morvanelib/platform/music.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "morvanelib/sound/playlist.h"
#include "tests/morvanelib/tokens/readertestsupport.h"

namespace
{

class CRecordingMusic : public CNullMusic
{
public:
    bool Play(CString file) override
    {
        played.push_back(file.GetString());
        return true;
    }
    // Calls the walk of CMusic by name, past the silent player's own version; the walk then ends
    // in the Play above.
    bool PlayNext() override { return CMusic::PlayNext(); }
    bool PlayFirst() override { return CMusic::PlayFirst(); }

    std::vector<std::string> played;
};

CPlaylist ReadPlaylist(const std::string& text)
{
    CPlaylist playlist;
    const auto reader = MakeTextReader(text);
    playlist.Read(*reader);
    return playlist;
}

class CMusicTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // The player and the playlist are shared between tests, so both are released for the next
        // one to start afresh.
        ReleaseMusic();
        ReleaseMusicPlaylist();
    }
};

TEST_F(CMusicTest, TheFirstObjectIsTheSilentPlayer)
{
    CMusic* music = GetMusic();
    EXPECT_NE(dynamic_cast<CNullMusic*>(music), nullptr);
    EXPECT_EQ(music->GetVolume(), -10000);
    EXPECT_FALSE(music->IsRunning());
}

TEST_F(CMusicTest, APlaylistJoinsItsFolderAndNames)
{
    // The text starts inside the block and ends with its closing brace. The backslash before the
    // quote is a plain character, and the unknown colour entry is skipped.
    const CPlaylist playlist = ReadPlaylist("dir = \"music\\\" file = \"a.mp3\" colour = red file = b.mp3 }");
    EXPECT_EQ(playlist.GetPath(0), "music\\a.mp3");
    EXPECT_EQ(playlist.GetPath(1), "music\\b.mp3");
    EXPECT_EQ(playlist.GetPath(2), "");
    EXPECT_EQ(playlist.GetPath(-1), "");
    EXPECT_FALSE(playlist.IsEmpty());
    EXPECT_TRUE(CPlaylist().IsEmpty());
}

TEST_F(CMusicTest, FirstAndNextWalkTheListRound)
{
    CRecordingMusic music;
    music.SetPlaylist(ReadPlaylist("dir = \"m/\" file = a file = b file = c }"));
    music.PlayFirst();
    for (int step = 0; step < 4; ++step)
        music.PlayNext();
    // After a, four steps give b, c, a, b, as the end leads back to the start.
    EXPECT_EQ(music.played, (std::vector<std::string>{"m/a", "m/b", "m/c", "m/a", "m/b"}));

    music.SetPlaylist(ReadPlaylist("file = x file = y }"));
    music.PlayNext();
    // A new list starts over at its first entry, so the next one is y; going on from the old
    // position would wrap to x.
    EXPECT_EQ(music.played.back(), "y");
}

TEST_F(CMusicTest, AnEmptyListPlaysNothing)
{
    CRecordingMusic music;
    // Having nothing to play still counts as success.
    EXPECT_TRUE(music.PlayNext());
    EXPECT_TRUE(music.PlayFirst());
    EXPECT_TRUE(music.played.empty());
}

} // namespace
