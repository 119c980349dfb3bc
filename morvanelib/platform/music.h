#pragma once

// The music player. Its operations come with the music subsystem; until then
// the platform makes only the silent one, and the main loop's operation does
// nothing.
class CMusic
{
public:
    virtual ~CMusic() = default;

    // The fraction of full volume.
    virtual void SetVolumeFloat(float) {}
};

class CNullMusic : public CMusic
{
};

// The process-wide music player; a silent one until one is installed.
CMusic* GetMusic();
// Deletes the previous player unless it is the same.
void SetMusic(CMusic* music);
