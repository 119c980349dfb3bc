#pragma once

#include <memory>
#include <vector>

#include "morvanelib/gui/observerglue.h"
#include "morvanelib/input/inputeventlist.h"
#include "morvanelib/lua/reloadableinterface.h"
#include "source/app/kovidler.h"
#include "source/country/countrytag.h"
#include "source/frontend/namedsessionconfiguration.h"
#include "source/map/mapcamera.h"

class CButton;
class CCameraView;
class CFixedWindow;
class CFrontEndView;
class CKovApplication;
class CKovGraphics;
class CKovGui;
class CMicrotransactionInterface;
class CReplayScript;
class CRightClickMenu;
class TTimer;

// The idler before a game: the front end's screens ("views", by index) over
// the world map, the title music, screenshots, and the hand-over to the
// running game or the nudge tool. Rebuilt whenever its layout file is read
// again, for as long as it lives.
class CFrontEnd : public CKovIdler, public CReloadableInterface
{
public:
    static constexpr unsigned int kMainMenuView = 0;
    static constexpr unsigned int kSettingsView = 2;
    static constexpr unsigned int kGameSetupView = 3;
    static constexpr unsigned int kMultiplayerView = 4;
    static constexpr unsigned int kLobbyView = 5;
    static constexpr unsigned int kTutorialView = 6;
    static constexpr unsigned int kCreditsView = 7;
    static constexpr unsigned int kEasymodeView = 8;
    static constexpr unsigned int kViewCount = 9;
    static constexpr int kScreenshotKey = 0x7A;

    // The graphics and the GUI are the application's.
    explicit CFrontEnd(CKovApplication& application);
    ~CFrontEnd() override;

    void Update() override;
    void Enter() override;
    void Leave() override;
    void SetContext(CCursorDevice* pointer, CKeyboardDevice* keyboard) override;
    void QueueInputEvent(const CInputEvent& event) override { m_pendingInput.AddTail(event); }
    bool Reload() override { return BuildFrontEndScreens(); }

    // (Re)creates every screen and shows the menu of the settings' simple
    // flag.
    bool BuildFrontEndScreens();
    // Index 1 and indexes past the last view are never shown.
    void ShowView(unsigned int index);
    // The view's reset, then the store window hidden.
    void HideView(unsigned int index);
    void SelectSession(const CNamedSessionConfiguration& session) { m_selectedSession = session; }
    const CNamedSessionConfiguration& GetSelectedSession() const { return m_selectedSession; }
    // The next frame hands over to the running game; until then nothing is
    // drawn.
    void RequestLaunch() { m_launchRequested = true; }
    // The launched game's multiplayer flag.
    void SetMultiplayer(bool multiplayer) { SetMultiplayerFlag(multiplayer); }
    void RequestNudgeTool() { m_nudgeToolRequested = true; }
    void RequestStart() override { m_startRequested = true; }
    bool IsStartRequested() const { return m_startRequested; }
    bool IsLaunchRequested() const { return m_launchRequested; }
    bool IsQuitRequested() const { return m_quitRequested; }
    // Every step may run twice for one click: the main menu's glue and the
    // front end's both observe "exit_button".
    void OnExit();
    // Opens the store window unless it is on screen.
    void OpenStore();
    CMicrotransactionInterface* GetStore() const { return m_store.get(); }
    void SetLobbyWindow(CFixedWindow* window) { m_lobbyWindow = window; }
    void HideRootWindow();
    // Back from the game set-up: the root window's panels hidden but the
    // current view's, the lobby hidden, the camera locked at its menu spot.
    void ReturnFromLobby();
    void OnBookmarkSelected(const CBookmark& bookmark) override;
    void OnBookmarkCleared() override;

    // A developer aid: the reload row of the widget's layout file, at the
    // cursor; no widget, no menu.
    void OpenRightClickMenu(const CGuiObject* widget, CPoint<int> cursor);
    CRightClickMenu* GetRightClickMenu() const { return m_rightClickMenu.get(); }

    // Each frame, early: serves an F11 request once the cool-down allows.
    void TakeScreenshot();
    // Each frame, last: the map, the screens and the screenshot note;
    // nothing on a frame that hands over to a game.
    void Render();

    CGraphicalMap* GetGraphicalMap() const override;
    const CMapCamera* GetCamera() const override { return &m_mapCamera; }
    CMapCamera& GetMapCamera() { return m_mapCamera; }
    const CCountryTag& GetPlayerTag() const { return m_playerTag; }
    CFrontEndView* GetView(unsigned int index) const;
    // The set-up screen's tooltip for "gamesetup", the store's for "micro",
    // none for other widgets; placed at the widget (frontendtooltip.cpp).
    CTextLine GetTooltipText(CGuiObject* widget) const;
    // The hovered widget's tooltip; with none, on the game set-up only, the
    // province under the cursor with its owner's players, near the screen's
    // bottom-right corner.
    CTextLine GetMapTooltip() override;
    unsigned int GetCurrentView() const { return m_currentView; }
    CFixedWindow* GetRootWindow() const { return m_rootWindow; }
    CFixedWindow* GetLobbyWindow() const { return m_lobbyWindow; }
    CFixedWindow* GetSettingsWindow() const;
    CKovGui* GetGui() const;
    CKovApplication& GetKovApplication() const { return m_application; }
    // The map camera looks at the province, a little south of it.
    void CenterOnProvince(CProvince* province) override;
    bool IsScreenshotRequested() const { return m_screenshotRequested; }
    bool IsScreenshotTaken() const { return m_screenshotTaken; }

private:
    void CreateViews();
    void DeleteViews();
    void ReleaseWindows();
    void ShowStartMenu();
    void SwitchView(unsigned int index);
    void ShowVersion();
    void BindQuickStarts();
    void UnbindQuickStarts();
    CFixedWindow* FindPanel(const char* name) const;
    CFixedWindow* GetMainMenuWindow() const { return FindPanel("mainmenu_panel"); }
    void HideNudgeButton();
    void PlayTitleMusic();
    void LaunchGameIfReady();
    void LogLaunch() const;
    void HandleUnconsumedInput();
    // Shift and the right button over a widget open the right-click menu.
    void HandleShiftRightClicks();
    void ClickMap();
    // Null off the map or without a pointer.
    CProvince* GetProvinceUnderCursor() const;
    void ShowTooltip();
    void MoveMapCamera(float frameSeconds);
    void RunFirstFrame();
    void CreateCamera();
    void FollowDeviceState();
    // The easy-mode panel's quick start of the button.
    void QuickStart(CButton* button);

    CKovApplication& m_application;
    CKovGraphics* m_graphics;
    CNamedSessionConfiguration m_selectedSession;
    CButtonObserverGlue<CFrontEnd> m_exitGlue;
    CButtonObserverGlue<CFrontEnd> m_quickStartGlue;
    bool m_screenshotRequested = false;
    bool m_screenshotTaken = false;
    CCountryTag m_playerTag;
    CCameraView* m_camera = nullptr;
    std::unique_ptr<TTimer> m_frameTimer;
    std::unique_ptr<TTimer> m_drawTimer;
    CMapCamera m_mapCamera;
    CInputEventList m_pendingInput;
    CFixedWindow* m_rootWindow = nullptr;
    CFixedWindow* m_lobbyWindow = nullptr;
    std::vector<std::unique_ptr<CFrontEndView>> m_views;
    std::unique_ptr<CMicrotransactionInterface> m_store;
    std::unique_ptr<CRightClickMenu> m_rightClickMenu;
    unsigned int m_currentView = kMainMenuView;
    bool m_startRequested = false;
    bool m_launchRequested = false;
    // A quick start of the command line has handed over to its game.
    bool m_gameStarted = false;
    bool m_nudgeToolRequested = false;
    float m_lastFrameTime = 0.0f;
    bool m_deviceUsable = true;
    bool m_quitRequested = false;
    bool m_firstFrameDone = false;
    int m_frame = 0;
    std::unique_ptr<CReplayScript> m_replay;
    CCursorDevice* m_pointer = nullptr;
    CKeyboardDevice* m_keyboard = nullptr;
};
