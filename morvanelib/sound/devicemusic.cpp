/*
 * Keeps one piece of music playing on a stream that a worker thread tops up every ten
 * milliseconds, while the caller starts, stops and adjusts it. The constructor sets up device,
 * stream, lock and worker in that order and leaves off at the first that fails; the methods then
 * go by whether m_stream and m_thread exist. Calls on the stream are made between Lock and Unlock,
 * because the worker may be pumping it. State, volume and balance are used outside the lock, so
 * the player's methods belong on one thread.
 */
#include "morvanelib/sound/devicemusic.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "morvanelib/core/exception.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/platform/criticalsection.h"
#include "morvanelib/platform/systeminterface.h"
#include "morvanelib/platform/thread.h"
#include "morvanelib/sound/audiodevice.h"
#include "morvanelib/sound/mp3stream.h"
#include "morvanelib/sound/musicstream.h"

namespace
{

constexpr int kSilent = -10000;
constexpr int kBalanceRange = 10000;
// Well inside the play time of one queued buffer.
constexpr std::chrono::milliseconds kFeedInterval(10);

} // namespace

CDeviceMusic::CDeviceMusic(const CString& deviceName)
{
    CLogStream(__FILE__, __LINE__, LOG_KERNEL_RELEASE) << "Init Music\n";
    int result = 0;
    m_device = CAudioDevice::Acquire(deviceName, result);
    CLogStream(__FILE__, __LINE__, LOG_KERNEL_RELEASE) << "Music device opened with result " << result << "\n";
    if (!m_device)
        return;
    m_stream = std::make_unique<CMusicStream>();
    m_lock = GetSystemInterface()->CreateLock("MORVANE_MUSIC_STREAM");
    if (!m_lock)
        return;
    m_thread = GetSystemInterface()->CreateThread();
    if (!m_thread)
        return;
    m_thread->SetRunnable(this);
    try {
        m_thread->Start();
    } catch (const CThreadException&) {
        CLogStream(__FILE__, __LINE__, LOG_MORVANE_ERROR) << "No music thread: the music is fed each frame\n";
        // Lock, Unlock and CheckFinished go by this pointer: once it is empty, the first two do
        // nothing and CheckFinished pumps the stream itself.
        m_thread.reset();
    }
}

// The worker must have ended before the stream goes, since Run pumps it until it sees m_quit. The
// device is a member and is let go after this body.
CDeviceMusic::~CDeviceMusic()
{
    Stop();
    m_quit = true;
    if (m_thread)
        m_thread->Wait();
    m_thread.reset();
    m_stream.reset();
}

void CDeviceMusic::Run()
{
    m_device->BindToThisThread();
    while (!m_quit) {
        Lock();
        m_stream->Pump();
        Unlock();
        // Sleeps outside the lock, so that the other methods can reach the stream between two
        // pumps.
        std::this_thread::sleep_for(kFeedInterval);
    }
    m_device->UnbindFromThisThread();
}

// Without a worker nothing else touches the stream.
void CDeviceMusic::Lock()
{
    if (m_thread)
        m_lock->Lock();
}

void CDeviceMusic::Unlock()
{
    if (m_thread)
        m_lock->Unlock();
}

// Opens the file before taking the lock, so that the worker can feed the old piece meanwhile. True
// does not mean that the file plays: it is also returned without a stream and for a file that
// fails to open.
bool CDeviceMusic::Play(CString file)
{
    m_currentFile = file;
    if (!m_stream)
        return true;
    auto piece = std::make_unique<CMp3Stream>();
    if (!piece->Open(file)) {
        CLogStream(__FILE__, __LINE__, LOG_MORVANE_ERROR) << "Couldn't play music file: " << file << "\n";
        return true;
    }
    Lock();
    m_stream->SetPiece(std::move(piece));
    m_stream->Run();
    Unlock();
    return true;
}

bool CDeviceMusic::Start()
{
    if (m_state == kRunning)
        return true;
    m_state = kRunning;
    if (!m_stream)
        return false;
    Lock();
    m_stream->Run();
    m_stream->SetGain(GetAttenuationGain(m_volume));
    Unlock();
    return true;
}

bool CDeviceMusic::Stop()
{
    if (m_state == kStopped)
        return true;
    m_state = kStopped;
    if (!m_stream)
        return false;
    Lock();
    m_stream->Halt();
    m_stream->Rewind();
    Unlock();
    return true;
}

bool CDeviceMusic::TogglePause()
{
    const bool pause = m_state == kRunning;
    m_state = pause ? kPaused : kRunning;
    if (!m_stream)
        return false;
    Lock();
    if (pause)
        m_stream->Pause();
    else
        m_stream->Run();
    Unlock();
    return true;
}

bool CDeviceMusic::SetVolume(int attenuation)
{
    if (!m_stream)
        return false;
    m_volume = std::clamp(attenuation, kSilent, 0);
    Lock();
    m_stream->SetGain(GetAttenuationGain(m_volume));
    Unlock();
    return true;
}

// The fourth root spreads the lower volumes of the settings' slider.
bool CDeviceMusic::SetVolumeFloat(float fraction)
{
    const double root = std::sqrt(std::sqrt(std::clamp(static_cast<double>(fraction), 0.0, 1.0)));
    // A fraction of 0.0625 has the root 0.5 and gives -5000. The test sends zero, negatives and a
    // value that is not a number to silence without a conversion to int.
    return SetVolume(fraction > 0.0f ? static_cast<int>(std::trunc(root * 10000.0 - 10000.0)) : kSilent);
}

int CDeviceMusic::GetVolume()
{
    return m_stream ? m_volume : 0;
}

bool CDeviceMusic::SetBalance(int balance)
{
    if (!m_stream)
        return false;
    m_balance = std::clamp(balance, -kBalanceRange, kBalanceRange);
    Lock();
    m_stream->SetBalance(m_balance);
    Unlock();
    return true;
}

int CDeviceMusic::GetBalance()
{
    return m_stream ? m_balance : 0;
}

bool CDeviceMusic::CheckFinished()
{
    if (m_state != kRunning || !m_stream)
        return false;
    Lock();
    if (!m_thread)
        m_stream->Pump();
    const bool ended = m_stream->TakeEnd();
    if (ended)
        m_stream->Halt();
    Unlock();
    return ended;
}

bool CDeviceMusic::IsRunning()
{
    return m_state == kRunning;
}
