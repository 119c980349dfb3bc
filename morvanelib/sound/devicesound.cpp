/*
 * Loads WAVE files into OpenAL buffers and plays them as sound effects, with several copies of one
 * sound at once if wanted. An id leads through m_idSlots to a slot, which owns or shares a buffer
 * and holds the copies; a copy takes a source from the pool when it first plays. Volume is kept
 * per copy, pitch and pan per slot, and changes are written through to the sources already taken.
 * Fades are slot indices in m_fades, which move on only when Update is called. LoadSound comes
 * first: for an id without a buffer FindSlot gives null, and the calls have no effect.
 */
#include "morvanelib/sound/devicesound.h"

#include <AL/al.h>

#include <algorithm>
#include <cmath>

#include "morvanelib/core/exception.h"
#include "morvanelib/io/bytebuffer.h"
#include "morvanelib/io/discfile.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/platform/systeminterface.h"
#include "morvanelib/sound/audiodevice.h"
#include "morvanelib/sound/sourcepool.h"
#include "morvanelib/sound/wavefile.h"

namespace
{

constexpr int kFullVolume = 10000;
constexpr int kMinFrequency = 100;
constexpr int kMaxFrequency = 200000;
constexpr int kPanRange = 10000;
// Sources the pool makes room for at once; it grows beyond on demand.
constexpr int kReservedSources = 256;

// 0 for a layout OpenAL does not take.
ALenum GetBufferFormat(const CWaveData& wave)
{
    // Format tag 1 is uncompressed PCM. A rate of zero or less is refused here because ApplyPitch
    // later divides by it.
    if (wave.formatTag != 1 || wave.samplesPerSecond <= 0)
        return 0;
    if (wave.channels == 1 && wave.bitsPerSample == 8)
        return AL_FORMAT_MONO8;
    if (wave.channels == 1 && wave.bitsPerSample == 16)
        return AL_FORMAT_MONO16;
    if (wave.channels == 2 && wave.bitsPerSample == 8)
        return AL_FORMAT_STEREO8;
    if (wave.channels == 2 && wave.bitsPerSample == 16)
        return AL_FORMAT_STEREO16;
    return 0;
}

// Any value, also one beyond an int or not a number, within -10000..0.
int ClampAttenuation(double attenuation)
{
    // Written as a negation so that a value that is not a number, for which every comparison is
    // false, ends up silent. Both bounds are tested before the cast, as converting a double beyond
    // the range of int is undefined.
    if (!(attenuation > CDeviceSound::kMinAttenuation))
        return CDeviceSound::kMinAttenuation;
    if (attenuation > 0.0)
        return 0;
    return static_cast<int>(attenuation);
}

} // namespace

CDeviceSound::CDeviceSound(const CString& deviceName)
    : m_sources(std::make_unique<CSourcePool>(kReservedSources)),
      m_slots(std::make_unique<CSlot[]>(kMaxSlots))
{
    // -1 marks an id without a slot; 0 would point to the first slot.
    std::fill(std::begin(m_idSlots), std::end(m_idSlots), -1);
    CLogStream(__FILE__, __LINE__, LOG_KERNEL_RELEASE) << "Init sound\n";
    int result = 0;
    m_device = CAudioDevice::Acquire(deviceName, result);
    CLogStream(__FILE__, __LINE__, LOG_KERNEL_RELEASE) << "Sound initialised with result " << result << "\n";
    if (!m_device)
        CLogStream(__FILE__, __LINE__, LOG_MORVANE_ERROR) << "Failed to initialise sound " << result << "\n";
    CLogStream(__FILE__, __LINE__, LOG_KERNEL_RELEASE) << "Sound Init Done\n";
}

// Sources go before the buffers they may still hold.
CDeviceSound::~CDeviceSound()
{
    m_fades.RemoveAll();
    m_sources.reset();
    // m_device is a member and is released only after this body, so the player still holds the
    // device while the buffers are deleted.
    for (int index = 0; index < m_slotCount; ++index)
        ReleaseBuffer(m_slots[index]);
}

bool CDeviceSound::LoadSound(int id, CString file, bool multiInstance)
{
    if (id < 0 || id >= kMaxIds) {
        CLogStream(__FILE__, __LINE__, LOG_MORVANE_ERROR)
            << "Sound id " << id << " is beyond the table of " << kMaxIds << ", " << file << " not loaded\n";
        return false;
    }
    // The count of slots only grows: UnloadSound does not give a slot back, and loading an id
    // again takes a new one. The limit therefore covers all successful loads in the life of the
    // player.
    if (m_slotCount >= kMaxSlots) {
        CLogStream(__FILE__, __LINE__, LOG_MORVANE_ERROR)
            << "All " << kMaxSlots << " sound slots are taken, " << file << " not loaded\n";
        return false;
    }
    int rate = 0;
    unsigned int buffer = FindLoadedBuffer(file, rate);
    if (!buffer)
        buffer = LoadWaveBuffer(file, rate);
    if (!buffer)
        return false;
    CSlot& slot = m_slots[m_slotCount];
    slot.name = file;
    slot.buffer = buffer;
    slot.rate = rate;
    slot.instanceCount = multiInstance ? kMaxInstances : 1;
    // Resets all the copies, also those beyond instanceCount, which the loops over copies do not
    // reach.
    for (CInstance& instance : slot.instances) {
        instance.state = kIdle;
        instance.loop = false;
    }
    m_idSlots[id] = m_slotCount++;
    return true;
}

unsigned int CDeviceSound::FindLoadedBuffer(const CString& file, int& rate) const
{
    for (int index = 0; index < m_slotCount; ++index) {
        const CSlot& slot = m_slots[index];
        // An unloaded slot keeps its name but has buffer 0, so the name alone would not do.
        if (slot.buffer && slot.name == file) {
            rate = slot.rate;
            return slot.buffer;
        }
    }
    return 0;
}

unsigned int CDeviceSound::LoadWaveBuffer(const CString& file, int& rate)
{
    if (!GetSystemInterface()->FileExists(file)) {
        CLogStream(__FILE__, __LINE__, LOG_MORVANE_ERROR) << "Couldn't load file: " << file << "\n";
        return 0;
    }
    CByteBuffer bytes;
    CWaveData wave;
    try {
        CDiscFile disc(file, 0, false);
        disc.ReadIntoBuffer(bytes);
    } catch (const CFileException&) {
        // A file that fails while being read counts as empty and ends in the same log line and
        // result as one with a wrong format.
        bytes.Resize(0);
    }
    const ALenum format = bytes.GetSize() > 0 && ParseWave(bytes.GetData(), bytes.GetSize(), wave)
                              ? GetBufferFormat(wave)
                              : 0;
    if (!format) {
        CLogStream(__FILE__, __LINE__, LOG_MORVANE_ERROR) << "Not a playable WAVE file: " << file << "\n";
        return 0;
    }
    // Tested after the file, so that a missing or unplayable file is logged even without a device.
    if (!m_device)
        return 0;
    // Clears an error left by earlier calls; otherwise the check below would blame this buffer for
    // it.
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    // OpenAL copies the samples, so the bytes of the file may go when the method returns.
    alBufferData(buffer, format, wave.samples, static_cast<ALsizei>(wave.sampleBytes), wave.samplesPerSecond);
    if (alGetError() != AL_NO_ERROR) {
        // OpenAL ignores the name 0 here, so this also serves when no buffer was generated.
        alDeleteBuffers(1, &buffer);
        return 0;
    }
    rate = wave.samplesPerSecond;
    return buffer;
}

// A buffer that another slot shares stays.
void CDeviceSound::ReleaseBuffer(CSlot& slot)
{
    const ALuint buffer = slot.buffer;
    if (!buffer)
        return;
    // Cleared before the search, or the slot would find itself and the buffer would stay. A zero
    // buffer is also what makes FindSlot treat the id as not loaded.
    slot.buffer = 0;
    for (int index = 0; index < m_slotCount; ++index) {
        if (m_slots[index].buffer == buffer)
            return;
    }
    alDeleteBuffers(1, &buffer);
}

void CDeviceSound::UnloadSound(int id)
{
    CSlot* slot = FindSlot(id);
    if (!slot)
        return;
    // OpenAL refuses to delete a buffer that is still attached to a source, so the sources are
    // given back first.
    for (int index = 0; index < slot->instanceCount; ++index)
        m_sources->Release(slot->instances[index].source);
    ReleaseBuffer(*slot);
    RemoveFade(m_idSlots[id]);
}

CDeviceSound::CSlot* CDeviceSound::FindSlot(int id)
{
    // Casting const away is allowed here, because this overload is called on an object that is not
    // const.
    return const_cast<CSlot*>(static_cast<const CDeviceSound*>(this)->FindSlot(id));
}

const CDeviceSound::CSlot* CDeviceSound::FindSlot(int id) const
{
    if (id < 0 || id >= kMaxIds || m_idSlots[id] < 0)
        return nullptr;
    const CSlot& slot = m_slots[m_idSlots[id]];
    return slot.buffer ? &slot : nullptr;
}

void CDeviceSound::Play(int id, bool loop, int volume, int)
{
    CSlot* slot = m_enabled ? FindSlot(id) : nullptr;
    if (!slot)
        return;
    // Copy 0 speaks for the whole slot, since FadeOut marks every copy. With all copies stopped,
    // ChooseInstance returns copy 0, so the new state replaces the fading one that IsFadingOut
    // reads.
    if (slot->instances[0].state == kFading)
        StopSlot(*slot);
    CInstance& instance = ChooseInstance(*slot);
    if (!PrepareSource(*slot, instance))
        return;
    // With a factor of 0.5 and a volume of 8000 this gives 4000 - 10000 = -6000. Products outside
    // the range are clamped rather than refused.
    instance.attenuation = ClampAttenuation(std::trunc(static_cast<double>(instance.factor) * volume) - kFullVolume);
    ApplyAttenuation(instance);
    // Playing a source that plays starts it again from the beginning; a
    // paused one would go on where it stopped.
    const ALuint source = m_sources->GetSource(instance.source);
    if (instance.state == kPaused)
        alSourceRewind(source);
    alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcePlay(source);
    instance.loop = loop;
    instance.state = kStarted;
    RemoveFade(m_idSlots[id]);
}

// Every copy busy: the first one starts again.
CDeviceSound::CInstance& CDeviceSound::ChooseInstance(CSlot& slot)
{
    for (int index = 0; index < slot.instanceCount; ++index) {
        // Only a copy that sounds right now is busy. A paused one can be taken, which is why Play
        // rewinds it.
        if (!IsInstancePlaying(slot.instances[index]))
            return slot.instances[index];
    }
    return slot.instances[0];
}

// Sets up a source once, when the copy first needs it. The index must be stored before ApplyPitch
// and ApplyPan, which skip a copy without a source; they bring in the values that SetFrequency and
// SetPan left in the slot earlier.
bool CDeviceSound::PrepareSource(CSlot& slot, CInstance& instance)
{
    if (instance.source >= 0)
        return true;
    if (!m_sources->Acquire(instance.source))
        return false;
    const ALuint source = m_sources->GetSource(instance.source);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(slot.buffer));
    AttachSourceToListener(source);
    ApplyPitch(slot, instance);
    ApplyPan(slot, instance);
    return true;
}

void CDeviceSound::ApplyAttenuation(const CInstance& instance)
{
    if (instance.source >= 0)
        alSourcef(m_sources->GetSource(instance.source), AL_GAIN, GetAttenuationGain(instance.attenuation));
}

// A file of 22050 Hz set to 44100 gets pitch 2, twice as fast and an octave higher; with frequency
// 0 the pitch is 1.
void CDeviceSound::ApplyPitch(const CSlot& slot, const CInstance& instance)
{
    if (instance.source >= 0)
        alSourcef(m_sources->GetSource(instance.source), AL_PITCH,
                  slot.frequency ? static_cast<float>(slot.frequency) / static_cast<float>(slot.rate) : 1.0f);
}

void CDeviceSound::ApplyPan(const CSlot& slot, const CInstance& instance)
{
    if (instance.source >= 0)
        PlaceSource(m_sources->GetSource(instance.source), slot.pan);
}

// Asks OpenAL and not the copy's state, which stays kStarted when a sound ends by itself.
bool CDeviceSound::IsInstancePlaying(const CInstance& instance) const
{
    if (instance.source < 0)
        return false;
    // Preset so that a failed query, which leaves the value alone, reads as not playing.
    ALint state = AL_STOPPED;
    alGetSourcei(m_sources->GetSource(instance.source), AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

bool CDeviceSound::IsSlotPlaying(const CSlot& slot) const
{
    for (int index = 0; index < slot.instanceCount; ++index) {
        if (IsInstancePlaying(slot.instances[index]))
            return true;
    }
    return false;
}

void CDeviceSound::Stop(int id)
{
    if (CSlot* slot = FindSlot(id))
        StopSlot(*slot);
}

// Stops the sources and drops the fade, but leaves the copies' states as they are. The slot's
// index, which the list of fades needs, comes from its position in the array.
void CDeviceSound::StopSlot(CSlot& slot)
{
    for (int index = 0; index < slot.instanceCount; ++index) {
        const CInstance& instance = slot.instances[index];
        if (instance.source >= 0)
            alSourceStop(m_sources->GetSource(instance.source));
    }
    RemoveFade(static_cast<int>(&slot - m_slots.get()));
}

void CDeviceSound::RemoveFade(int slotIndex)
{
    m_fades.RemoveEvery(slotIndex);
}

void CDeviceSound::FadeOut(int id)
{
    CSlot* slot = FindSlot(id);
    if (!slot)
        return;
    // Once in the list, so that a second fade is no faster.
    const int slotIndex = m_idSlots[id];
    RemoveFade(slotIndex);
    m_fades.AddTail(slotIndex);
    // Marks the silent copies as well, because Play and IsFadingOut look at copy 0 alone.
    for (int index = 0; index < slot->instanceCount; ++index)
        slot->instances[index].state = kFading;
}

void CDeviceSound::Pause(int id)
{
    CSlot* slot = FindSlot(id);
    if (!slot)
        return;
    for (int index = 0; index < slot->instanceCount; ++index) {
        CInstance& instance = slot->instances[index];
        if (IsInstancePlaying(instance)) {
            alSourcePause(m_sources->GetSource(instance.source));
            instance.state = kPaused;
        } else {
            // A copy that has ended must not stay marked as paused, or Resume would play it from
            // the beginning.
            instance.state = kIdle;
        }
    }
    // The pause also ends a fade; the copies keep the attenuation reached so far.
    RemoveFade(m_idSlots[id]);
}

void CDeviceSound::Resume(int id)
{
    CSlot* slot = FindSlot(id);
    if (!slot)
        return;
    for (int index = 0; index < slot->instanceCount; ++index) {
        const CInstance& instance = slot->instances[index];
        if (instance.state == kPaused && instance.source >= 0)
            alSourcePlay(m_sources->GetSource(instance.source));
    }
}

void CDeviceSound::SetFrequency(int id, int hertz)
{
    CSlot* slot = FindSlot(id);
    if (!slot)
        return;
    // Kept in the slot, so that copies without a source get it from PrepareSource later.
    slot->frequency = std::clamp(hertz, kMinFrequency, kMaxFrequency);
    for (int index = 0; index < slot->instanceCount; ++index)
        ApplyPitch(*slot, slot->instances[index]);
}

void CDeviceSound::SetPan(int id, int pan)
{
    CSlot* slot = FindSlot(id);
    if (!slot)
        return;
    slot->pan = std::clamp(pan, -kPanRange, kPanRange);
    for (int index = 0; index < slot->instanceCount; ++index)
        ApplyPan(*slot, slot->instances[index]);
}

// A fraction that is negative or not a number is silence; more than one is
// full volume.
void CDeviceSound::SetMasterVolumeFloat(float fraction)
{
    // A fraction of 0.5 has the root 0.707, which becomes 70 percent and then an attenuation of
    // -3000.
    const double percent = std::trunc(std::sqrt(std::clamp(static_cast<double>(fraction), 0.0, 1.0)) * 100.0);
    SetMasterVolume(fraction > 0.0f ? static_cast<int>(percent) : 0);
}

// Overwrites the volume of the sounds playing now instead of scaling it. A sound started later
// takes its volume from the call to Play.
void CDeviceSound::SetMasterVolume(int percent)
{
    m_masterVolume = std::clamp(percent, 0, 100) * 100;
    for (int index = 0; index < m_slotCount; ++index)
        SetSlotVolume(m_slots[index], m_masterVolume);
}

void CDeviceSound::SetVolume(int id, int volume)
{
    if (CSlot* slot = FindSlot(id))
        SetSlotVolume(*slot, volume);
}

void CDeviceSound::SetSlotVolume(CSlot& slot, int volume)
{
    // Unloaded slots are passed over because SetMasterVolume walks the whole table. Sounds that do
    // not play, paused ones included, keep their attenuation; Play computes a new one at the
    // start.
    if (slot.buffer && IsSlotPlaying(slot))
        ApplySlotVolume(slot, volume);
}

// Brings all copies to one level: volume 7500 becomes attenuation -2500. It does not ask whether
// the slot plays, which lets Update use it without querying sources.
void CDeviceSound::ApplySlotVolume(CSlot& slot, int volume)
{
    const int attenuation = std::clamp(volume, 0, kFullVolume) - kFullVolume;
    for (int index = 0; index < slot.instanceCount; ++index) {
        CInstance& instance = slot.instances[index];
        instance.attenuation = attenuation;
        ApplyAttenuation(instance);
    }
}

// A sound playing now keeps its factor until the next change.
void CDeviceSound::SetEffectsVolume(float fraction)
{
    // The factor reaches 1 at half the range: 0.25 gives 0.5, and 0.5 or more gives 1.
    const float factor = std::min(2.0f * fraction, 1.0f);
    for (int index = 0; index < m_slotCount; ++index) {
        CSlot& slot = m_slots[index];
        if (slot.buffer && !IsSlotPlaying(slot)) {
            for (int instance = 0; instance < slot.instanceCount; ++instance)
                slot.instances[instance].factor = factor;
        }
    }
}

void CDeviceSound::SetSoundVolumeFactor(float factor, int id)
{
    CSlot* slot = FindSlot(id);
    if (!slot)
        return;
    for (int index = 0; index < slot->instanceCount; ++index)
        slot->instances[index].factor = factor;
}

bool CDeviceSound::IsSoundPlaying(int id)
{
    const CSlot* slot = FindSlot(id);
    return slot && IsSlotPlaying(*slot);
}

bool CDeviceSound::IsFadingOut(int id)
{
    const CSlot* slot = FindSlot(id);
    return slot && slot->instances[0].state == kFading;
}

void CDeviceSound::SetEnabled(bool enabled)
{
    CSound::SetEnabled(enabled);
    if (enabled)
        return;
    for (int index = 0; index < m_slotCount; ++index)
        StopSlot(m_slots[index]);
}

// Each fading sound loses its share of the full range for the time passed
// and is stopped once silent.
// The fade asks no source whether it still plays, which would cost a lock
// of the mixer each: a sound that has ended by itself fades on unheard, and
// its entry goes when the fade is over instead of staying for good.
void CDeviceSound::Update(float timeInSeconds)
{
    const float elapsed = timeInSeconds - m_lastUpdateTime;
    // Stored before the early return below, so that a fade begun after a quiet spell does not lose
    // all that time in one step.
    m_lastUpdateTime = timeInSeconds;
    // Stays a double, so that a very long gap cannot overflow an int. A quarter of a second gives
    // 833.
    const double step = std::trunc(static_cast<double>(elapsed) * kFullVolume / kFadeSeconds);
    if (m_fades.IsEmpty() || !m_device)
        return;
    m_device->DeferUpdates();
    // StopSlot removes entries from this list during the walk, hence the bracket of BeginWalk and
    // RemoveMarked and the test of the deleted mark.
    m_fades.BeginWalk();
    for (auto* node = m_fades.GetHead(); node;) {
        auto* next = node->next;
        if (!node->deleted) {
            CSlot& slot = m_slots[node->value];
            // Copy 0 sets the level for all copies. From full volume a step of 833 leaves 9167,
            // stored as attenuation -833.
            const double volume = slot.instances[0].attenuation + kFullVolume - step;
            // The upper bound matters when time runs backwards and the step is negative.
            if (volume > 0.0)
                ApplySlotVolume(slot, static_cast<int>(std::min(volume, static_cast<double>(kFullVolume))));
            else
                StopSlot(slot);
        }
        node = next;
    }
    m_fades.RemoveMarked();
    m_device->ProcessUpdates();
}

int CDeviceSound::GetAttenuation(int id, int instance) const
{
    const CSlot* slot = FindSlot(id);
    // The bound is the size of the array, so a copy beyond the slot's instanceCount answers with
    // its stored value.
    return slot && instance >= 0 && instance < kMaxInstances ? slot->instances[instance].attenuation : 0;
}

int CDeviceSound::GetFrequency(int id) const
{
    const CSlot* slot = FindSlot(id);
    if (!slot)
        return 0;
    return slot->frequency ? slot->frequency : slot->rate;
}

int CDeviceSound::GetPan(int id) const
{
    const CSlot* slot = FindSlot(id);
    return slot ? slot->pan : 0;
}

float CDeviceSound::GetVolumeFactor(int id, int instance) const
{
    const CSlot* slot = FindSlot(id);
    return slot && instance >= 0 && instance < kMaxInstances ? slot->instances[instance].factor : 0.0f;
}
