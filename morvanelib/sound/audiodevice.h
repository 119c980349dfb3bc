#pragma once

#include <memory>

#include "morvanelib/core/string.h"

typedef struct ALCdevice_struct ALCdevice;
typedef struct ALCcontext_struct ALCcontext;

// The OpenAL output device and its one context, shared by the sound effects
// and the music: open while anyone holds it, current for every thread.
// A thread that calls OpenAL often binds the context to itself, which spares
// each call the library's process-wide lock.
class CAudioDevice
{
public:
    // Needs the context current.
    CAudioDevice(ALCdevice* device, ALCcontext* context);
    ~CAudioDevice();

    // Changes of sources between the two take effect together, and each
    // costs less.
    void DeferUpdates();
    void ProcessUpdates();

    void BindToThisThread();
    // Before the thread ends, so that it holds the context no longer.
    void UnbindFromThisThread();
    CAudioDevice(const CAudioDevice&) = delete;
    CAudioDevice& operator=(const CAudioDevice&) = delete;

    // The open device, or else the one of that name (empty for the system's
    // default), bound to the calling thread; null when none opens, with the
    // failure's ALC code.
    static std::shared_ptr<CAudioDevice> Acquire(const CString& name, int& errorCode);

private:
    using CSetThreadContext = char (*)(ALCcontext* context);
    using CUpdateCall = void (*)();

    ALCdevice* m_device;
    ALCcontext* m_context;
    CSetThreadContext m_setThreadContext = nullptr;
    CUpdateCall m_deferUpdates = nullptr;
    CUpdateCall m_processUpdates = nullptr;
};

// The gain of an attenuation in hundredths of a decibel.
float GetAttenuationGain(int attenuation);
// Fixes the source to the listener, without loss over distance.
void AttachSourceToListener(unsigned int source);
// Puts the source one unit from the listener, to the side the pan gives
// (-10000 left to 10000 right), so that only its direction changes.
void PlaceSource(unsigned int source, int pan);
