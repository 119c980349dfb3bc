#pragma once

#include <atomic>
#include <memory>

#include "morvanelib/platform/music.h"
#include "morvanelib/platform/runnable.h"

class CAudioDevice;
class CMusicStream;
class CThread;
class TCriticalSection;

// The music player on OpenAL: mpg123 decodes the piece into a streaming
// source that a worker thread of the platform keeps fed. The player is
// stopped, running (Start, or TogglePause while not running) or paused; the
// end of a piece leaves it running and is reported once by CheckFinished.
// Without a device it plays nothing; without a worker thread the stream is
// fed from CheckFinished.
class CDeviceMusic : public CMusic, private TRunnable
{
public:
    enum EState
    {
        kStopped = 0,
        kRunning = 1,
        kPaused = 2,
    };

    // An empty device name opens the system's default device.
    explicit CDeviceMusic(const CString& deviceName = CString());
    ~CDeviceMusic() override;
    CDeviceMusic(const CDeviceMusic&) = delete;
    CDeviceMusic& operator=(const CDeviceMusic&) = delete;

    // A file that cannot be played is logged, and the piece before it goes on.
    bool Play(CString file) override;
    bool Start() override;
    bool Stop() override;
    bool TogglePause() override;
    // Clamped to -10000..0.
    bool SetVolume(int attenuation) override;
    bool SetVolumeFloat(float fraction) override;
    int GetVolume() override;
    bool SetBalance(int balance) override;
    int GetBalance() override;
    bool CheckFinished() override;
    bool IsRunning() override;

    const CString& GetCurrentFile() const { return m_currentFile; }

private:
    // The worker: feeds the stream until the player is deleted.
    void Run() override;
    void Lock();
    void Unlock();

    std::shared_ptr<CAudioDevice> m_device;
    std::unique_ptr<CMusicStream> m_stream;
    std::unique_ptr<TCriticalSection> m_lock;
    std::unique_ptr<CThread> m_thread;
    std::atomic<bool> m_quit{false};
    int m_state = kStopped;
    int m_volume = 0;
    int m_balance = 0;
    CString m_currentFile;
};
