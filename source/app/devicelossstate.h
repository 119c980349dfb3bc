#pragma once

class CMapCamera;
class CMusic;
class CSound;

// What a lost graphics device stops and its return brings back. The loss
// pauses the music only when it is playing, so that music the player paused
// stays paused afterwards, and the sound effects come back only when they
// were on; the camera is held still meanwhile.
class CDeviceLossState
{
public:
    // The first frame that cannot draw acts; later lost frames change
    // nothing.
    void OnLost(CMusic* music, CSound* sound, CMapCamera& camera);
    // The first frame that draws again after a loss acts.
    void OnRestored(CMusic* music, CSound* sound, CMapCamera& camera);
    bool IsDeviceAvailable() const { return m_available; }

private:
    bool m_available = true;
    bool m_musicPaused = false;
    bool m_soundEnabled = false;
    bool m_scrollLock = false;
};
