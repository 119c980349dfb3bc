#pragma once

#include <memory>

#include "morvanelib/core/list.h"
#include "morvanelib/platform/sound.h"

class CAudioDevice;
class CSourcePool;

// The sound effects on OpenAL. Each sound takes a slot: one OpenAL buffer per
// file, shared by every slot that names it, and up to 64 copies that play at
// once, each on a source of the pool. Volumes are attenuations in hundredths
// of a decibel, -10000 (silent) to 0 (full), played at the gain
// 10^(attenuation / 2000); a frequency in hertz plays at its share of the
// file's rate, and a pan moves the source left or right of the listener.
// Without a device every load fails, so nothing ever sounds.
class CDeviceSound : public CSound
{
public:
    static constexpr int kMaxIds = 256;
    static constexpr int kMaxSlots = 512;
    static constexpr int kMaxInstances = 64;
    static constexpr int kMinAttenuation = -10000;
    // A fade takes a sound from full volume to silence in this time.
    static constexpr int kFadeSeconds = 3;

    // An empty device name opens the system's default device.
    explicit CDeviceSound(const CString& deviceName = CString());
    ~CDeviceSound() override;
    CDeviceSound(const CDeviceSound&) = delete;
    CDeviceSound& operator=(const CDeviceSound&) = delete;

    bool LoadSound(int id, CString file, bool multiInstance) override;
    void UnloadSound(int id) override;
    void Play(int id, bool loop, int volume, int pan) override;
    void Stop(int id) override;
    void FadeOut(int id) override;
    void Pause(int id) override;
    void Resume(int id) override;
    void SetFrequency(int id, int hertz) override;
    void SetPan(int id, int pan) override;
    void SetMasterVolumeFloat(float fraction) override;
    void SetMasterVolume(int percent) override;
    void SetVolume(int id, int volume) override;
    void SetEffectsVolume(float fraction) override;
    void SetSoundVolumeFactor(float factor, int id) override;
    bool IsSoundPlaying(int id) override;
    bool IsFadingOut(int id) override;
    void SetEnabled(bool enabled) override;
    void Update(float timeInSeconds) override;

    bool HasDevice() const { return m_device != nullptr; }
    // What a copy or a sound was last set to; 0 for an id without a slot or
    // a copy out of range.
    int GetAttenuation(int id, int instance) const;
    int GetFrequency(int id) const;
    int GetPan(int id) const;
    float GetVolumeFactor(int id, int instance) const;

private:
    enum EInstanceState
    {
        kIdle = 0,
        kStarted = 1,
        kFading = 2,
        kPaused = 3,
    };

    struct CInstance
    {
        int state = kIdle;
        bool loop = false;
        float factor = 100.0f;
        int attenuation = 0;
        // In the source pool; -1 until the copy first plays.
        int source = -1;
    };

    struct CSlot
    {
        CString name = "empty";
        unsigned int buffer = 0;
        int rate = 0;
        int instanceCount = 0;
        // 0 keeps the file's own rate.
        int frequency = 0;
        int pan = 0;
        CInstance instances[kMaxInstances];
    };

    // The slot of the id, or null for an id without a loaded sound.
    CSlot* FindSlot(int id);
    const CSlot* FindSlot(int id) const;
    unsigned int LoadWaveBuffer(const CString& file, int& rate);
    unsigned int FindLoadedBuffer(const CString& file, int& rate) const;
    void ReleaseBuffer(CSlot& slot);

    void StopSlot(CSlot& slot);
    void SetSlotVolume(CSlot& slot, int volume);
    void ApplySlotVolume(CSlot& slot, int volume);
    bool IsSlotPlaying(const CSlot& slot) const;
    bool IsInstancePlaying(const CInstance& instance) const;
    CInstance& ChooseInstance(CSlot& slot);
    // The copy's source with the slot's buffer, pitch and place; false when
    // no source can be had.
    bool PrepareSource(CSlot& slot, CInstance& instance);
    void ApplyAttenuation(const CInstance& instance);
    void ApplyPitch(const CSlot& slot, const CInstance& instance);
    void ApplyPan(const CSlot& slot, const CInstance& instance);
    void RemoveFade(int slotIndex);

    std::shared_ptr<CAudioDevice> m_device;
    std::unique_ptr<CSourcePool> m_sources;
    std::unique_ptr<CSlot[]> m_slots;
    int m_slotCount = 0;
    int m_idSlots[kMaxIds];
    CList<int> m_fades;
    float m_lastUpdateTime = 0.0f;
};
