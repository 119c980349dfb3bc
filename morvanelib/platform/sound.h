#pragma once

// The sound system. Its operations come with the sound subsystem; until then
// the platform makes only the silent one, and the main loop's operations do
// nothing.
class CSound
{
public:
    virtual ~CSound() = default;

    // The fraction of full volume for sound effects.
    virtual void SetEffectsVolume(float) {}
    virtual void Update(float) {}
};

class CNullSound : public CSound
{
};

// The process-wide sound object; a silent one until one is installed.
CSound* GetSound();
// Deletes the previous object unless it is the same.
void SetSound(CSound* sound);
