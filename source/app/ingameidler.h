#pragma once

#include <vector>

#include "morvanelib/core/list.h"
#include "morvanelib/input/inputevent.h"
#include "morvanelib/tokens/id.h"
#include "source/app/kovidler.h"
#include "source/game/pauserequests.h"
#include "source/map/mapcamera.h"

class CCommand;
class CCursorDevice;
class CFixedWindow;
class CKeyboardDevice;

// The running game's screen: its speed, pause and map-mode controls, its map
// camera and the autosave schedule. Its views come later; each frame it
// reads the keys queued to it, F11 asking for a screenshot and F12 for a map
// look, and serves those requests.
class CInGameIdler : public CKovIdler
{
public:
    static constexpr int kScreenshotKey = 0x7A;
    static constexpr int kMapLookKey = 0x7B;

    // Only the host of a multiplayer game changes the speed; a client's
    // press posts nothing and makes no sound.
    void OnSpeedUp();
    void OnSpeedDown();
    // In a started multiplayer game the pause is a request to every machine;
    // otherwise only this machine's pause flips.
    void TogglePause();
    bool IsGameRunning() const;
    void OnZoomInButton();
    void OnZoomOutButton();
    // One handler for every map mode with a button: the renderer's values of
    // the mode's row, its colours and its highlighted button. A click sounds
    // only when the mode changes.
    void SetMapMode(int mapMode);
    void HighlightMapModeButton(int button);
    // Map mode 13 shows the object's relations; null closes it and returns
    // to the mode before.
    void ShowObjectMapMode(CReferenceObject* object);
    CReferenceObject* GetMapModeObject() const override;
    void ShowMapMode14();
    void PushMapMode();
    // Numbers that no button selects return to map mode 0.
    void PopMapMode();
    int GetMapMode() const override { return m_mapMode; }
    int GetHighlightedButton() const { return m_highlightedButton; }
    // The menu bar whose "mapmode_" buttons show the mode; none before the
    // screen is entered.
    void SetMenuBar(CFixedWindow* menuBar) { m_menuBar = menuBar; }

    bool OnHour() override { return true; }
    // Map mode 4 follows the day.
    bool OnDay() override;
    bool OnMonth() override;
    bool OnYear() override { return true; }
    // False also ends the announcement of a save.
    void SetAutosaveRequest(bool on) override;
    bool IsAutosaveRequested() const { return m_autosaveRequest; }
    void SetMultiplayer(bool multiplayer);
    // The game leaves the in-game lobby.
    void OnMultiplayerStarted() { m_lobbyStarted = true; }

    bool OnPauseCommand(bool force, const CString& playerName, double hostClock) override;
    bool IsPaused() const override { return m_pause.IsPaused(); }
    const CPauseRequests& GetPauseRequests() const { return m_pause; }

    const CMapCamera* GetCamera() const override { return &m_camera; }
    CMapCamera& GetMapCamera() { return m_camera; }

    void Update() override;
    void SetContext(CCursorDevice* pointer, CKeyboardDevice* keyboard) override;
    void QueueInputEvent(const CInputEvent& event) override { m_inputEvents.push_back(event); }

    // Each acts once a frame: on a request whose kind of image has cooled
    // down, it writes the next free file of "Screenshots\". The request is
    // cleared either way, so a request made while cooling down is dropped.
    void TakeScreenshot();
    void SaveMapLook();

    bool IsScreenshotRequested() const { return m_screenshotRequested; }
    bool IsMapLookRequested() const { return m_mapLookRequested; }
    bool IsScreenshotDone() const { return m_screenshotDone; }
    bool IsMapLookDone() const { return m_mapLookDone; }

private:
    // Sets the image requests from the keys queued since the last frame;
    // nothing else reads them yet, so every event is dropped afterwards.
    void HandleInputEvents();
    void PostToSession(CCommand* command);

    std::vector<CInputEvent> m_inputEvents;
    CMapCamera m_camera;
    int m_mapMode = 0;
    CList<int> m_mapModeHistory;
    CID m_mapModeObject;
    int m_highlightedButton = 0;
    CFixedWindow* m_menuBar = nullptr;
    CPauseRequests m_pause;
    bool m_lobbyStarted = false;
    bool m_autosaveRequest = false;
    bool m_autosaveAnnounced = false;
    CKeyboardDevice* m_keyboard = nullptr;
    bool m_screenshotRequested = false;
    bool m_screenshotDone = false;
    bool m_mapLookRequested = false;
    bool m_mapLookDone = false;
};
