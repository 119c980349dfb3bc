/*
 * Remembers what music, sound and camera were doing when the device was lost, and puts it back on
 * return. OnLost and OnRestored act in turn, guarded by m_available.
 */
#include "source/app/devicelossstate.h"

#include "morvanelib/platform/music.h"
#include "morvanelib/platform/sound.h"
#include "source/map/mapcamera.h"

void CDeviceLossState::OnLost(CMusic* music, CSound* sound, CMapCamera& camera)
{
    // A second pass would record the already stopped state as the one to bring back.
    if (!m_available)
        return;
    m_available = false;
    m_musicPaused = music != nullptr && music->IsRunning();
    // TogglePause flips the state, so calling it on music already paused would start it.
    if (m_musicPaused)
        music->TogglePause();
    m_soundEnabled = sound != nullptr && sound->IsEnabled();
    if (sound != nullptr)
        sound->SetEnabled(false);
    // Read before the lock is set, or the player's own lock would be lost.
    m_scrollLock = camera.IsScrollLocked();
    camera.SetScrollLock(true);
    camera.SetActive(true);
}

void CDeviceLossState::OnRestored(CMusic* music, CSound* sound, CMapCamera& camera)
{
    if (m_available)
        return;
    m_available = true;
    if (m_musicPaused && music != nullptr)
        music->TogglePause();
    m_musicPaused = false;
    if (sound != nullptr)
        sound->SetEnabled(m_soundEnabled);
    camera.SetScrollLock(m_scrollLock);
    camera.SetActive(false);
}
