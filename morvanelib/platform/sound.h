#pragma once

#include <memory>

#include "morvanelib/core/string.h"

class CTokenReader;

// The sound effects, played by id. An id comes from the definition file in
// reading order; -1 stands for a missing sound and every operation ignores
// a negative id. Volumes are 0 to 10000, pans -10000 (left) to 10000
// (right). Main thread only.
class CSound
{
public:
    virtual ~CSound() = default;

    // Reads every definition block of the file and loads its sound.
    virtual void ReadSoundDefinitions(CTokenReader& reader);
    virtual bool LoadSound(int id, CString file, bool multiInstance) = 0;
    virtual void UnloadSound(int id) = 0;
    virtual void Play(int id, bool loop, int volume, int pan) = 0;
    // The choice draws the C library's rand, so that a sound never moves
    // the game's random sequence.
    virtual void PlayOneOf5(int id0, int id1, int id2, int id3, int id4);
    virtual void PlayOneOf4(int id0, int id1, int id2, int id3);
    virtual void PlayOneOf3(int id0, int id1, int id2);
    virtual void PlayOneOf2(int id0, int id1);
    // At the master volume, without a loop.
    virtual void PlaySound(int id);
    virtual void PlaySoundEx(int id, bool loop);
    virtual void Stop(int id) = 0;
    virtual void FadeOut(int id) = 0;
    virtual void Pause(int id) = 0;
    virtual void Resume(int id) = 0;
    virtual void SetFrequency(int id, int hertz) = 0;
    virtual void SetPan(int id, int pan) = 0;
    virtual void SetMasterVolumeFloat(float fraction) = 0;
    virtual void SetMasterVolume(int percent) = 0;
    virtual void SetVolume(int id, int volume) = 0;
    virtual void SetEffectsVolume(float fraction) = 0;
    virtual void SetSoundVolumeFactor(float factor, int id) = 0;
    virtual bool IsSoundPlaying(int id) = 0;
    virtual bool IsFadingOut(int id) = 0;
    virtual void SetEnabled(bool enabled);
    virtual void Update(float timeInSeconds) = 0;

    // The id of the name, or -1; a missing name is logged when warned.
    static int FindSound(const CString& name, bool warn);
    void PlayNamed(const CString& name);

    int GetMasterVolume() const { return m_masterVolume; }
    bool IsEnabled() const { return m_enabled; }

protected:
    int m_masterVolume = 10000;
    bool m_enabled = true;
};

// The silent sound: ids and names are still given as the definitions are
// read, and nothing sounds.
class CNullSound : public CSound
{
public:
    bool LoadSound(int, CString, bool) override { return false; }
    void UnloadSound(int) override {}
    void Play(int, bool, int, int) override {}
    void PlayOneOf5(int, int, int, int, int) override {}
    void PlayOneOf4(int, int, int, int) override {}
    void PlayOneOf3(int, int, int) override {}
    void PlayOneOf2(int, int) override {}
    void PlaySound(int) override {}
    void PlaySoundEx(int, bool) override {}
    void Stop(int) override {}
    void FadeOut(int) override {}
    void Pause(int) override {}
    void Resume(int) override {}
    void SetFrequency(int, int) override {}
    void SetPan(int, int) override {}
    void SetMasterVolumeFloat(float) override {}
    void SetMasterVolume(int) override {}
    void SetVolume(int, int) override {}
    void SetEffectsVolume(float) override {}
    void SetSoundVolumeFactor(float, int) override {}
    bool IsSoundPlaying(int) override { return false; }
    bool IsFadingOut(int) override { return false; }
    void Update(float) override {}
};

// The process-wide sound object; a CNullSound is installed on first use.
CSound* GetSound();
// Installs the object, deleting the one it replaces.
void SetSound(std::unique_ptr<CSound> sound);
void ReleaseSound();

// Adds the name for the id; a name already present keeps its first id and
// the second one is logged as a duplicate.
void AddSoundName(const CString& name, int id);
// The id the next definition takes; one counter for the whole process.
int GetNextSoundId();
// Moves the counter past the id of the definition just read.
void TakeSoundId();
// Empties the name table and starts the ids at 0 again.
void ReleaseSoundNames();
