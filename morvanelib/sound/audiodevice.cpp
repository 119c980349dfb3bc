/*
 * Opens one OpenAL device with its context for the whole process and sets up sources that are
 * panned around the listener. Acquire shares the device while somebody holds it; this file keeps
 * just a weak pointer, so the last holder's release closes it and a later Acquire opens it anew.
 * Thread binding and deferred updates rest on optional extensions.
 */
#include "morvanelib/sound/audiodevice.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <cmath>

namespace
{

std::weak_ptr<CAudioDevice> g_device;

// Room for one playing copy of every sound slot, beyond the device's usual
// 256 sources.
const ALCint kContextAttributes[] = {ALC_MONO_SOURCES, 1024, 0};

constexpr float kPanRange = 10000.0f;

} // namespace

CAudioDevice::CAudioDevice(ALCdevice* device, ALCcontext* context)
    : m_device(device), m_context(context)
{
    if (alcIsExtensionPresent(device, "ALC_EXT_thread_local_context"))
        m_setThreadContext = reinterpret_cast<CSetThreadContext>(alcGetProcAddress(device, "alcSetThreadContext"));
    // This query needs a current context, so the constructor may run only after
    // alcMakeContextCurrent has succeeded, as in Acquire.
    if (alIsExtensionPresent("AL_SOFT_deferred_updates")) {
        m_deferUpdates = reinterpret_cast<CUpdateCall>(alGetProcAddress("alDeferUpdatesSOFT"));
        m_processUpdates = reinterpret_cast<CUpdateCall>(alGetProcAddress("alProcessUpdatesSOFT"));
    }
}

CAudioDevice::~CAudioDevice()
{
    // The order matters: OpenAL does not destroy a context that is current, nor close a device
    // that still has one.
    UnbindFromThisThread();
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(m_context);
    alcCloseDevice(m_device);
}

void CAudioDevice::DeferUpdates()
{
    // Both functions are required, since updates deferred without a way to process them would stay
    // held back.
    if (m_deferUpdates && m_processUpdates)
        m_deferUpdates();
}

void CAudioDevice::ProcessUpdates()
{
    if (m_deferUpdates && m_processUpdates)
        m_processUpdates();
}

void CAudioDevice::BindToThisThread()
{
    if (m_setThreadContext)
        m_setThreadContext(m_context);
}

void CAudioDevice::UnbindFromThisThread()
{
    if (m_setThreadContext)
        m_setThreadContext(nullptr);
}

std::shared_ptr<CAudioDevice> CAudioDevice::Acquire(const CString& name, int& errorCode)
{
    errorCode = ALC_NO_ERROR;
    // A device already open is returned whatever name is asked for.
    if (std::shared_ptr<CAudioDevice> open = g_device.lock()) {
        open->BindToThisThread();
        return open;
    }
    ALCdevice* device = alcOpenDevice(name.IsEmpty() ? nullptr : name.GetCharPtr());
    if (!device) {
        errorCode = alcGetError(nullptr);
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, kContextAttributes);
    if (!context || !alcMakeContextCurrent(context)) {
        // The error is fetched first, while the device is still open.
        errorCode = alcGetError(device);
        if (context)
            alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    auto shared = std::make_shared<CAudioDevice>(device, context);
    shared->BindToThisThread();
    g_device = shared;
    return shared;
}

float GetAttenuationGain(int attenuation)
{
    // The attenuation counts hundredths of a decibel: 0 gives 1, -2000 gives 0.1.
    return std::pow(10.0f, static_cast<float>(attenuation) / 2000.0f);
}

void AttachSourceToListener(unsigned int source)
{
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
}

void PlaceSource(unsigned int source, int pan)
{
    const float x = static_cast<float>(pan) / kPanRange;
    // Puts the source on a half circle of radius 1 before the listener: pan 6000 gives x 0.6 and z
    // -0.8. The pan must lie within -10000 to 10000, or the root's argument turns negative.
    alSource3f(source, AL_POSITION, x, 0.0f, -std::sqrt(1.0f - x * x));
}
