/*
 * Holds the process-wide music player and play list, and picks from the list the path that the
 * installed player's Play receives. The two are kept and released separately, so replacing the
 * player leaves the list in place.
 */
#include "morvanelib/platform/music.h"

#include "morvanelib/platform/processholder.h"
#include "morvanelib/sound/playlist.h"

namespace
{

std::unique_ptr<CMusic> g_music;
CProcessHolder<CPlaylist> g_playlist;

} // namespace

void CMusic::SetPlaylist(CPlaylist playlist)
{
    GetMusicPlaylist().TakeEntries(std::move(playlist));
}

bool CMusic::PlayNext()
{
    CPlaylist& playlist = GetMusicPlaylist();
    if (playlist.IsEmpty())
        return true;
    return Play(playlist.GetPath(playlist.NextIndex()));
}

bool CMusic::PlayFirst()
{
    CPlaylist& playlist = GetMusicPlaylist();
    if (playlist.IsEmpty())
        return true;
    return Play(playlist.GetPath(0));
}

CMusic* GetMusic()
{
    if (!g_music)
        g_music = std::make_unique<CNullMusic>();
    return g_music.get();
}

void SetMusic(std::unique_ptr<CMusic> music)
{
    // Pointers obtained from GetMusic before this call dangle afterwards, since the old player is
    // deleted here.
    g_music = std::move(music);
}

void ReleaseMusic()
{
    g_music.reset();
}

CPlaylist& GetMusicPlaylist()
{
    return g_playlist.Get();
}

void ReleaseMusicPlaylist()
{
    g_playlist.Release();
}
