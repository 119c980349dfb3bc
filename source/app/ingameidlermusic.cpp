// The in-game idler's music: the music folder's weighted songs for the
// player's country, else the playlist of its files.
#include "source/app/ingameidler.h"

#include "morvanelib/platform/music.h"
#include "source/config/musicmanager.h"
#include "source/config/settings.h"
#include "source/game/gamestate.h"
#include "source/script/eventscope.h"

namespace
{

// The song last started: the playlist's index, 0 after a weighted song; -1
// until a game's first frame stops the music, -2 after it.
int g_currentSong = -1;
// A weighted song that would not play ends the weighted choice for the game:
// the files are not tried again every frame.
bool g_weightedSongFailed = false;

} // namespace

void CInGameIdler::ResetMusic()
{
    g_currentSong = -1;
    g_weightedSongFailed = false;
}

void CInGameIdler::PlayMusic(float now)
{
    CMusic* music = GetMusic();
    if (music == nullptr)
        return;
    if (g_currentSong == -1) {
        music->Stop();
        g_currentSong = -2;
    }
    if (GetSettings()->m_musicVolume <= 0.0f || (music->IsRunning() && !music->CheckFinished()))
        return;
    if (GetMusicManager().GetCount() > 0 && !g_weightedSongFailed)
        PlayWeightedSong(*music);
    else
        PlayListedSong(*music, now);
}

// A pick too short to name a file plays nothing.
void CInGameIdler::PlayWeightedSong(CMusic& music)
{
    CEventScope scope(0);
    scope.SetCountry(GetCurrentGameState().GetPlayerCountry());
    const CString song = GetMusicManager().PickNextSong(scope);
    if (song.GetLength() > 2) {
        if (music.Play(song))
            music.Start();
        else
            g_weightedSongFailed = true;
    }
    g_currentSong = 0;
}

// The song by the frame clock's seconds, the next one where that would
// repeat the song just played, so that one song alone replays.
void CInGameIdler::PlayListedSong(CMusic& music, float now)
{
    if (m_playlist.empty())
        return;
    const int count = static_cast<int>(m_playlist.size());
    int next = static_cast<int>(now) % count;
    if (next == g_currentSong && count > 1)
        next = (next + 1) % count;
    g_currentSong = next;
    // Music that cannot play is not tried again every frame.
    if (music.Play(m_playlist[next]))
        music.Start();
    else
        m_playlist.clear();
}
