#pragma once

#include <memory>

#include "morvanelib/core/string.h"

class CPlaylist;

// The music player: one piece at a time. Play loads a file and starts it,
// Start records that the music runs; each frame the game asks IsRunning and
// CheckFinished, which reports the end of a piece once. Volumes are
// attenuations in hundredths of a decibel, -10000 (silent) to 0 (full).
class CMusic
{
public:
    virtual ~CMusic() = default;

    // Copies the names and the folder into the process-wide play list, at
    // its first entry.
    virtual void SetPlaylist(CPlaylist playlist);
    // True also when the file cannot be played.
    virtual bool Play(CString file) = 0;
    virtual bool Start() = 0;
    virtual bool Stop() = 0;
    virtual bool TogglePause() = 0;
    virtual bool SetVolume(int attenuation) = 0;
    virtual bool SetVolumeFloat(float fraction) = 0;
    virtual int GetVolume() = 0;
    virtual bool SetBalance(int balance) = 0;
    virtual int GetBalance() = 0;
    virtual bool CheckFinished() = 0;
    // The entry after the current one, and the first after the last; true
    // without playing anything when the list is empty.
    virtual bool PlayNext();
    // The first entry, leaving the current index as it is.
    virtual bool PlayFirst();
    virtual bool IsRunning() = 0;
};

// The silent player.
class CNullMusic : public CMusic
{
public:
    bool Play(CString) override { return false; }
    bool Start() override { return false; }
    bool Stop() override { return false; }
    bool TogglePause() override { return false; }
    bool SetVolume(int) override { return false; }
    bool SetVolumeFloat(float) override { return false; }
    int GetVolume() override { return -10000; }
    bool SetBalance(int) override { return false; }
    int GetBalance() override { return 0; }
    bool CheckFinished() override { return false; }
    bool PlayNext() override { return false; }
    bool PlayFirst() override { return false; }
    bool IsRunning() override { return false; }
};

// The process-wide music object; a CNullMusic is installed on first use.
CMusic* GetMusic();
// Installs the object, deleting the one it replaces.
void SetMusic(std::unique_ptr<CMusic> music);
void ReleaseMusic();

// The play list that SetPlaylist fills.
CPlaylist& GetMusicPlaylist();
void ReleaseMusicPlaylist();
