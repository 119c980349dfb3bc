#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "morvanelib/platform/music.h"
#include "tests/source/app/ingameframetest.h"

namespace
{

// Plays what it is given until told that the song finished.
class CRecordingMusic : public CNullMusic
{
public:
    explicit CRecordingMusic(std::vector<std::string>& played) : m_played(&played) {}

    bool Play(CString file) override
    {
        m_played->emplace_back(file.GetCharPtr());
        if (refusals == 0)
            return true;
        --refusals;
        return false;
    }
    bool Start() override { return m_running = true; }
    bool Stop() override
    {
        m_running = false;
        return true;
    }
    bool IsRunning() override { return m_running; }
    bool CheckFinished() override { return finished; }

    static inline bool finished = false;
    // The next plays that fail, as a file that does not decode would.
    static inline int refusals = 0;

private:
    std::vector<std::string>* m_played;
    bool m_running = false;
};

class InGameMusicTest : public InGameFrameTest
{
protected:
    void SetUp() override
    {
        InGameFrameTest::SetUp();
        SetMusic(std::make_unique<CRecordingMusic>(m_played));
        CRecordingMusic::finished = false;
        CRecordingMusic::refusals = 0;
    }
    void TearDown() override
    {
        SetMusic(std::make_unique<CNullMusic>());
        InGameFrameTest::TearDown();
    }

    std::vector<std::string> m_played;
};

// The sample's music folder weighs its songs: each comes from its list,
// one at a time, and never twice in a row (the sample lists three songs,
// after which none may come yet).
TEST_F(InGameMusicTest, TheWeightedSongsOfTheMusicFolderPlayOneAfterAnother)
{
    m_idler->Enter();
    Frames(3);
    ASSERT_EQ(m_played.size(), 1u) << "a running song is left to play";
    for (int song = 0; song < 2; ++song) {
        CRecordingMusic::finished = true;
        Frames(1);
        CRecordingMusic::finished = false;
    }
    ASSERT_EQ(m_played.size(), 3u);
    for (const std::string& song : m_played)
        EXPECT_EQ(song.rfind("music/", 0), 0u) << song;
    for (std::size_t index = 1; index < m_played.size(); ++index)
        EXPECT_NE(m_played[index], m_played[index - 1]);
}

// A weighted song that will not play hands the game's music to the music
// folder's playlist, which plays on without the same song twice in a row.
TEST_F(InGameMusicTest, AfterAWeightedSongFailsThePlaylistPlaysOnWithoutRepeats)
{
    CRecordingMusic::refusals = 1;
    m_idler->Enter();
    Frames(2);
    ASSERT_EQ(m_played.size(), 2u) << "the refused song, then the first of the playlist";
    for (int song = 0; song < 4; ++song) {
        CRecordingMusic::finished = true;
        Frames(1);
        CRecordingMusic::finished = false;
    }
    ASSERT_EQ(m_played.size(), 6u);
    for (std::size_t index = 1; index < m_played.size(); ++index) {
        EXPECT_EQ(m_played[index].rfind("music\\", 0), 0u) << "a file of the playlist, not a weighted song";
        EXPECT_NE(m_played[index], m_played[index - 1]);
    }
}

} // namespace
