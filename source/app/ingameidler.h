#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "morvanelib/core/list.h"
#include "morvanelib/core/point.h"
#include "morvanelib/input/inputevent.h"
#include "morvanelib/lua/reloadableinterface.h"
#include "morvanelib/tokens/id.h"
#include "source/config/selection.h"
#include "source/app/devicelossstate.h"
#include "source/app/messagetype.h"
#include "source/app/pausecountdown.h"
#include "source/app/unitgroups.h"
#include "source/app/kovidler.h"
#include "source/game/launchrecord.h"
#include "source/game/pauserequests.h"
#include "source/map/mapcamera.h"
#include "source/views/combatview.h"
#include "source/views/ingameviewowner.h"
#include "source/views/ledger/statisticsledger.h"
#include "source/views/orderselection.h"
#include "source/views/ordersview.h"
#include "source/views/ordersviewowner.h"

class CCameraView;
class CChatBuffer;
class CCheckBox;
class CMessageSettingsItem;
class CMultiplayerHandler;
class CMusic;
class CMessageSettingWindow;
class CChatLine;
class CChatMessageObserver;
class CCheckBoxObserver;
class CTextBufferObserver;
class CButton;
class CButtonObserver;
class CCommand;
class CCountryChat;
class CCursorDevice;
class CFixedWindow;
struct CFrameTimes;
class CGuiListbox;
class CIngameLobby;
class CIngameSettingsScreen;
class CKeyboardDevice;
class CKovApplication;
class CKovGui;
class CKovMinimap;
class CLineStrip;
class CTextBox;
class TIngameLobbyOwner;
class TTimer;
class CConsole;
class CCountryView;
class CDiploMessageHandler;
class CGotoBox;
class CProvinceView;
class CReplayScript;
class CRightClickMenu;
class CSideMenus;
class CTopBar;
class CTutorial;
class CUnit;
class CAutomationDisplay;
class CConvoyDisplay;
class CUnitArrow;
class CUnitPanels;
class TUnitPanelOwner;

// The running game's screen: its speed, pause and map-mode controls, its map
// camera, the autosave schedule and writing, the save menu, the chat rows,
// and each frame the session, the clock, the AI's share, the keys and mouse
// on the map, and the drawing of the map and the windows.
//
// Made without an application it shows nothing: each frame it only reads the
// keys queued to it, F11 asking for a screenshot and F12 for a map look, and
// serves those requests.
class CInGameIdler : public CKovIdler, public TInGameViewOwner, public TOrdersViewOwner, public CReloadableInterface
{
public:
    static constexpr int kScreenshotKey = 0x7A;
    static constexpr int kMapLookKey = 0x7B;
    static constexpr int kPauseKey = 19;
    static constexpr int kSpaceChar = 32;
    // Map units a drag must span to draw a box rather than click.
    static constexpr float kBoxThreshold = 2.0f;

    CInGameIdler();
    // The screen of the application's game; the game state must hold the
    // game to play (a new one at its start date or a loaded one), which
    // Enter opens.
    CInGameIdler(CKovApplication& application, bool multiplayer);
    ~CInGameIdler() override;

    void Enter() override;
    void Leave() override;
    // The five country views, in the order of their areas, and the side
    // menus, made anew from their layouts: all of them closed.
    void CreateViews();

    // The frame clock reads this many seconds more each frame, in place of
    // the platform's timer: frames of tests and drivers take no real time.
    void SetSteppedFrameClock(float secondsPerFrame) { m_steppedSeconds = secondsPerFrame; }
    double ReadFrameClock();
    // The songs of "music\" the in-game rotation plays.
    const std::vector<CString>& GetPlaylist() const { return m_playlist; }
    // The playlist of the names the folder listed, in their order: the
    // special tracks of other screens left out, compared case-sensitively.
    static std::vector<CString> BuildPlaylist(const CList<CString>& fileNames);

    // Only the host of a multiplayer game changes the speed; a client's
    // press posts nothing and makes no sound.
    bool HasSpeedControl() const override;
    void OnSpeedUp() override;
    void OnSpeedDown() override;
    // In a started multiplayer game the pause is a request to every machine;
    // otherwise only this machine's pause flips, except on a tutorial's
    // plain page.
    void TogglePause() override;
    bool IsGameRunning() const;
    // The named sound, unless it still sounds.
    void PlaySound(const CString& name) override;
    // What a click on an alert of the alert row shows (ingameidleralerts.cpp).
    void OnAlertClicked(const CString& name) override;
    void OnZoomInButton();
    void OnZoomOutButton();
    // The selected units merged into the first of them, unless one belongs
    // to a plan the AI runs: then nothing is posted and nothing sounds.
    void OnMergeButton();
    void OnReinforceButton();
    // One handler for every map mode with a button: the renderer's values of
    // the mode's row, its colours and its highlighted button. A click sounds
    // only when the mode changes.
    void SetMapMode(int mapMode);
    void HighlightMapModeButton(int button);
    // Map mode 13 shows the object's relations; null closes it and returns
    // to the mode before.
    void ShowObjectMapMode(CReferenceObject* object);
    CReferenceObject* GetMapModeObject() const override;
    void ShowMapMode14() override;
    void PushMapMode() override;
    // Numbers that no button selects return to map mode 0.
    void PopMapMode() override;
    int GetMapMode() const override { return m_mapMode; }
    int GetHighlightedButton() const { return m_highlightedButton; }
    // The menu bar whose "mapmode_" buttons show the mode; none before the
    // screen is entered.
    void SetMenuBar(CFixedWindow* menuBar) { m_menuBar = menuBar; }

    // The units of this country are the ones the player may select.
    const CCountryTag* GetPlayerCountry() const override;
    bool OnHour() override { return true; }
    // Map mode 4 follows the day.
    bool OnDay() override;
    bool OnMonth() override;
    bool OnYear() override { return true; }
    // False also ends the announcement of a save.
    void SetAutosaveRequest(bool on) override;
    bool IsAutosaveRequested() const { return m_autosaveRequest; }
    bool IsAutosaveArmed() const { return m_autosaveArmed; }
    // A due autosave waits one frame armed, then a machine that hosts the
    // game writes it; a client keeps it until the host's word clears it.
    void WriteAutosaveStep();

    // The save menu's button: the typed name, trimmed and with ".brel",
    // written into the save folder, or asked about first when the file
    // exists. A name with a path separator or ".." is refused.
    void OnSaveButton();
    // Writes the game aside and renames it into place; a failure is logged
    // and the old file stays. The menu shows its main panel again.
    void WriteSaveGame(const CString& path);
    void SaveUnderName(const CString& typed);
    // The menu button: opens the menu on its main page, pausing a running
    // single-player game; on an open menu it goes one step back.
    void ShowMenuPanel() override;
    // From a sub-page back to the main page; from the main page the menu
    // closes and resumes the game it paused.
    void CloseMenu();
    void ClosePanelAndMenu() override;
    // The menu on the save page: the saved games of the folder, newest
    // first, and a name made of the country and the date.
    void OpenSaveMenu();
    // A listed game's name goes into the name box; the other rows uncheck.
    void OnSaveGameChecked(CCheckBox* checked);
    // Each asks first, then sets the quit or the end-of-game request.
    void OnQuitButton();
    void OnResignButton();
    // The menu's options button: the settings screen over the menu.
    void OpenSettingsScreen();
    // Back from the settings screen: it hides and the menu's main page
    // shows.
    void BuildSaveMenu();
    CIngameSettingsScreen* GetSettingsScreen() const { return m_settingsScreen.get(); }
    // A chat line shown when it is for everyone, sent by or to the local
    // player: one chat row per wrapped line, and the line's message.
    void OnChatMessage(const CCountryChat& chat);
    CGuiListbox* GetChatList() const { return m_chatList; }
    void SetMultiplayer(bool multiplayer);
    // The game leaves the in-game lobby; from now on the multiplayer
    // handler hears the session.
    void OnMultiplayerStarted();
    CMultiplayerHandler* GetMultiplayerHandler() const { return m_multiplayerHandler.get(); }
    // What a multiplayer game was launched with; its lobby is built from it
    // when the game is entered (ingameidlerlobby.cpp).
    void SetLaunchRecord(const CLaunchRecord& launch) { m_launch = launch; }
    // A script played against this screen, its frames counted from the
    // first one it draws.
    void SetReplay(std::unique_ptr<CReplayScript> replay);
    CIngameLobby* GetLobby() const { return m_lobby.get(); }
    // The start command ran: the lobby gives way to the game.
    void RequestStart() override;
    // The map's right-click menu, made again from the widget or province
    // last right-clicked; hidden when it would hold no action
    // (ingameidlerrightclick.cpp).
    void BuildRightClickMenu();
    // Built for the widget (else the province) and opened at the cursor,
    // moved to its other side where it would leave the screen.
    void OpenRightClickMenu(const CGuiObject* widget, CProvince* province, glm::vec2 cursor);
    // Null before the screen is entered or without the menu's layout.
    CFixedWindow* GetRightClickMenu() const;
    CChatBuffer* GetChatBuffer() const { return m_chatBuffer.get(); }
    // Paused until the player saves or quits: a lost host resumes nothing.
    void ForcePause();

    bool OnPauseCommand(bool force, const CString& playerName, double hostClock) override;
    bool IsPaused() const override { return m_pause.IsPaused(); }

    // The top bar, the country views and the go-to box.
    CKovGui* GetViewGui() const override;
    CKovGui* GetGui() const override { return GetViewGui(); }
    // Hides the open view; the index becomes the active one and its view
    // opens, unless it was the open one: its button closes it.
    void SelectPanel(int index) override;
    int GetActivePanel() const override { return m_activePanel; }
    bool IsPanelVisible(int index) const override;
    bool IsAnyPanelOpen() const override;
    void ToggleStatistics() override { ToggleStatisticsLedger(-1); }
    // The ledger opens on the page (-1: the one last shown), pausing a
    // running single-player game, or closes when it is open
    // (ingameidlerledger.cpp).
    void ToggleStatisticsLedger(int page);
    void CloseStatisticsLedger(int page) override;
    void RefreshStatistics() override;
    CStatisticsLedger* GetStatisticsLedger() const { return m_ledger.get(); }
    // Hides the open side menu, or clears the selection and opens the
    // index's in front (ingameidlersidemenus.cpp).
    void ToggleSideMenu(int index) override;
    void CloseSideMenus() override;
    // Leaving it does nothing while no object's map mode is shown.
    void SetDeploymentMode(CReferenceObject* deployment) override;
    void AddViewUpdateable(std::unique_ptr<CUpdateable> object) override;
    CList<CID>* GetOpenBrigadeViews() override { return &m_openBrigadeViews; }
    CSideMenus* GetSideMenus() const { return m_sideMenus.get(); }
    void CentreOnProvinceId(int provinceId) override;
    void PostViewCommand(CCommand* command) override { PostToSession(command); }
    void RequestPanelReopen() override { m_panelReopenRequested = true; }
    void OnRelationsChanged(const CCountryTag& tag) override;
    CProvince* GetSelectedProvince() const override;
    // What the outliner's rows ask (ingameidlerselection.cpp); unit groups
    // come with their own screen.
    void AddToSelection(CSelectable* object) override;
    void Deselect(CSelectable* object) override;
    void QueueDeselect(CSelectable* object) override;
    void CloseCountryViewAndMenu() override;
    // The first group (0 to 9) holding the unit, or -1.
    int GetUnitGroupIndex(const CUnit& unit) const override;
    // A number key: with Ctrl the selected units become the group; pressed
    // again, the map centres on the first of them; else the group's units
    // that still exist are selected in place of everything open.
    void OnUnitGroupKey(int group);
    const CUnitGroups& GetUnitGroups() const { return m_unitGroups; }
    const CCombat* GetShownCombat() const override;
    void OnBattleDeleting(CCombat* battle) override;
    CConsole* GetConsole() const override { return m_console.get(); }
    CTopBar* GetTopBar() const { return m_topBar.get(); }
    CGotoBox* GetGotoBox() const { return m_gotoBox.get(); }
    CProvinceView* GetProvinceView() const { return m_provinceView.get(); }
    // A selected province fills the province view; its deselection hides it.
    void SelectProvince(CProvince* province) override;
    void OnDeselect() override;
    CCountryView* GetPanel(int index) const;
    // The window of the selected battle (ingameidlercombat.cpp): a battle
    // that is not shown replaces the window, null closes it.
    void SetCombatView(CCombat* combat);
    CCombatView* GetCombatView() const { return m_combatView.get(); }
    void SelectAndShowCombat(CCombat* combat) override { SetCombatView(combat); }
    void CloseCombatView(const CCombat& combat) override;
    void ToggleGotoBox();
    const CPauseRequests& GetPauseRequests() const { return m_pause; }

    const CMapCamera* GetCamera() const override { return &m_camera; }
    CMapCamera& GetMapCamera() { return m_camera; }

    void Update() override;
    void SetContext(CCursorDevice* pointer, CKeyboardDevice* keyboard) override;
    CGraphicalMap* GetGraphicalMap() const override;
    CSelection& GetSelection() { return m_selection; }
    void ClearSelection() override;
    int GetSelectionCount() const override { return m_selection.GetCount(); }
    void CenterOnProvince(CProvince* province) override;
    // The frame's end requests: the end-of-game screen, the main menu, the
    // end of the program.
    void RequestGameOver() { m_endRequested = true; }
    void RequestReturnToMenu() { m_menuRequested = true; }
    bool IsReturnToMenuRequested() const { return m_menuRequested; }
    void RequestQuit() { m_quitRequested = true; }
    bool IsQuitRequested() const { return m_quitRequested; }
    bool IsGameOverRequested() const { return m_endRequested; }
    bool IsBoxSelecting() const;
    // The player's units near enough the box between the two map positions:
    // land armies first, then fleets, then air wings, since the first unit
    // taken fixes the kind the selection holds. With Shift they join the
    // selected units, else they replace the selection.
    void SelectInBox(const glm::vec3& start, const glm::vec3& end);
    // The outline of the box being dragged, white over the map.
    void DrawDragRectangle();

    // What the player sees: every province out of sight gets the fog flag,
    // the others lose it; with fog of war off none keeps it.
    void UpdateFogOfWar();
    // The player's convoys drawn along their routes; the arrows of a convoy
    // drawn as before are kept (ingameidlermapoverlays.cpp).
    void RebuildConvoyArrows();
    void ClearConvoyArrows();
    // In drawing order.
    std::vector<const CUnitArrow*> GetConvoyArrows() const;
    // The plans of the player's automated units on the map, the unit's
    // marked apart; null only clears them (ingameidlermapoverlays.cpp).
    void ShowUnitArrows(const CUnit* unit);
    const CAutomationDisplay& GetAutomationDisplay() const { return *m_automationDisplay; }
    // The cursor that tells what a right click would do, by its index in
    // the application's cursor list (ingameidlercursor.cpp).
    int ChooseCursor() const;
    CTextBox* GetPauseText() const { return m_pauseText; }
    CTextBox* GetPauseText2() const { return m_pauseText2; }
    // The seconds the multiplayer banner shows, counted on this machine's
    // clock from when the pause reached it.
    int GetPauseCountdown() const { return m_pauseCountdown.GetSeconds(); }
    void QueueInputEvent(const CInputEvent& event) override { m_inputEvents.push_back(event); }

    // Each acts once a frame: on a request whose kind of image has cooled
    // down, it writes the next free file of "Screenshots\". The request is
    // cleared either way, so a request made while cooling down is dropped.
    void TakeScreenshot();
    void SaveMapLook();

    // The widget's tooltip, or the unit's under the pointer, placed above
    // the minimap's corner.
    CTextLine GetMapTooltip() override;
    // The slice of the election popup's chart under the pointer.
    CTextLine GetChartTooltip(const CGuiObject* widget, const CMessage& message, const CFixedWindow* dialog) override;
    // The tooltip of the widget under the pointer, by the first row of the
    // dispatch that claims it (ingameidlertooltip.cpp), placed at the widget.
    CTextLine GetTooltipText(const CGuiObject* widget) const;
    // The last rows of the dispatch: the top bar, the message categories,
    // the speed buttons, technology and trait icons, popups and the panels.
    CTextLine GetTopBarTooltipText(const CGuiObject* widget) const;
    // The open ledger's, else the open panel's.
    CTextLine GetPanelTooltip(const CGuiObject* widget) const;
    // The unit whose box, or else the single-unit panel, shows the widget.
    CUnit* FindUnitOfWidget(const CGuiObject* widget) const;
    // The offer waits in the row of offer icons when the local player is
    // the primary player of its country; otherwise it is dropped.
    void AddDiplomaticOffer(std::unique_ptr<CUpdateable> dialog, int icon, const CCountryTag& from) override;
    CDiploMessageHandler* GetDiploMessages() const { return m_diploMessages.get(); }
    CKovMinimap* GetMinimap() const { return m_minimap; }
    const CDeviceLossState& GetDeviceLossState() const { return m_deviceLoss; }

    // The menu bar of "interface\menubar.gui" and the chat list made anew,
    // their buttons bound, every sub-window shown but the chat window.
    bool Reload() override;
    CFixedWindow* GetMenuBar() const { return m_menuBar; }
    // Opens or closes the message log window, at most once a frame.
    void ToggleMessageLog();
    bool IsMessageLogOpen() const { return m_logOpen; }
    // The log list "messagelog" of the menu bar, or null.
    CGuiListbox* GetMessageLogList() const;
    // The message kept in the history and, when its type is logged and its
    // category's box checked, listed one row per line; the list keeps its
    // newest kMessageLogRows rows.
    void AddMessageLogEntry(std::unique_ptr<CMessage> message) override;
    // The list filled again from the history with the messages listed now,
    // the newest kMessageLogRows + 1 at most.
    void RebuildMessageLog();
    // By message category: 0 while the category's box of the log window is
    // checked and its messages are listed, 1 while it is unchecked. The
    // game starts with the settings' values; each frame reads the boxes.
    const std::array<int, kMessageCategoryCount>& GetMessageFilter() const { return m_messageFilter; }
    // The number of countries the player's country is at war with, counted
    // in every frame.
    int GetWarCount() const { return m_warCount; }
    void TrimMessageLog();
    // A row's click runs its message's action; its right click opens the
    // settings of the message's type.
    void OnMessageLogRowClick(CButton* button);
    void OnMessageLogRowSettings(CButton* button);
    // Technology messages open the technology panel; a finished building is
    // shown on the map.
    bool OnMessageClicked(const CMessage& message) override;
    static constexpr int kMessageLogRows = 100;

    // The chat window of a multiplayer game: one entry per player, short
    // ones without names past four players; a single-player game has none.
    void OpenChatWindow();
    // The message log comes back when it was open.
    void CloseChatWindow();
    bool IsChatWindowOpen() const;
    // The recipient groups: everyone, nobody, and the local player's own
    // country with its allies or with its enemies.
    void OnChatAll();
    void OnChatNone();
    void OnChatAllies();
    void OnChatEnemies();
    // A player's name button turns the player in or out of the recipients.
    void OnChatPlayerName(CButton* button);
    // The strikeouts and the recipients follow the shields' check boxes.
    void SyncChatShields();
    // The typed line, trimmed, to the players whose shields are not
    // checked; a blank line sends nothing and stays.
    void OnChatSend();
    // "name(country)" 40 pixels above a chat shield; empty for other
    // widgets.
    CTextLine GetShieldTooltipText(const CGuiObject* widget) const;
    const std::vector<CFixedWindow*>& GetChatEntries() const { return m_chatEntries; }
    // Whether the n-th player of the game receives the local player's lines.
    bool IsChatRecipient(int index) const
    {
        return index >= 0 && index < static_cast<int>(m_chatRecipients.size()) && m_chatRecipients[index];
    }

    // The menu's message settings page: every type with its switches, one
    // category or all of them, the settings window of a row's type.
    void OnMessageSettingsButton();
    // Nothing while the menu is hidden.
    void BuildMessageSettingsMenu() override;
    void OpenMessageSettingWindow(CMessageType& type) override;
    void OnMessageCategoryChecked(CCheckBox* checked);
    void OnMessageCategoryUnchecked();
    void OnMessageSettingRowClick(CButton* button);
    void OnMessageSettingWindowDone();
    void OnMessageSettingsClose();
    // The player's settings file deleted, the defaults read again.
    void OnMessageSettingsReset();
    CFixedWindow* GetMessageSettingsPage() const;
    // The row whose "message" button, or one of whose switch boxes, the
    // widget is.
    CMessageSettingsItem* FindMessageSettingsRow(const CGuiObject* widget, bool byButton) const;

    // "close_all", the panels' words, "ledger", "message_log", "units",
    // "province", "zoom", "mapmode" and "exclusive"; any other word does
    // nothing. A province index outside the table is logged and ignored.
    void ExecuteViewCommand(const CString& command, const CString& argument, const CString& third,
                            int index) override;

    // The running tutorial deleted; with enable, a new one starts the
    // chapter of the number counted from 1 (below 1: the first).
    void StartTutorial(bool enable, int chapter);
    bool HasTutorial() const { return m_tutorial != nullptr; }
    CTutorial* GetTutorial() const { return m_tutorial.get(); }
    // One frame of the tutorial: a tutorial game starts its chapter, and a
    // finished chapter ends the game for the tutorial menu.
    void UpdateTutorial();

    // The order dialog (ingameidlerorders.cpp), at most one: a new one
    // closes the open one, and an air dialog takes the settings the last air
    // dialog left.
    void OpenOrdersView(std::unique_ptr<COrdersView> view);
    void CloseOrdersView();
    COrdersView* GetOrdersView() const { return m_ordersView.get(); }
    // The unit boxes of the selection and the single-unit panel
    // (ingameidlerunitpanel.cpp); null before the screen is entered.
    CUnitPanels* GetUnitPanels() const { return m_unitPanels.get(); }
    const SOrderSelection& GetRememberedOrderSelection() const { return m_orderSelection; }
    std::vector<CUnit*> GetSelectedOrderUnits() const override;
    void ShowAirOrderRange(const CUnit& unit, const CAirOrder& mission) override;

    bool IsScreenshotRequested() const { return m_screenshotRequested; }
    bool IsMapLookRequested() const { return m_mapLookRequested; }
    bool IsScreenshotDone() const { return m_screenshotDone; }
    bool IsMapLookDone() const { return m_mapLookDone; }

private:
    // The first pass over the queued events, before the GUI: F11, F12,
    // Alt+Enter, Tab and Shift with the right button; events no widget used
    // then go to ReadUnusedEvents.
    void ReadEventsBeforeGui();
    void DispatchToGui();
    void ReadUnusedEvents();
    void ToggleFullScreen();
    void ToggleConsole();
    void CenterOnPlayerCapital();
    // From the unit after the first selected one, wrapping, the first unit of
    // the player that passes the test is selected and shown.
    void SelectNextUnit(CUnit* after, bool (*passes)(const CUnit&));
    void SelectFirstEnemyCapital();
    bool IsShiftDown() const;
    void SendSelectionTo(glm::vec2 cursor);
    // Over a province, whether the unit being deployed may go there.
    int ChooseDeploymentCursor() const;
    void LogTimerCheck(float now);
    void RefreshMapModes();
    void CheckDefeat();
    // Music (ingameidlermusic.cpp).
    void PlayMusic(float now);
    void PlayWeightedSong(CMusic& music);
    void PlayListedSong(CMusic& music, float now);
    // Each game's first frame stops the music of the screen before.
    static void ResetMusic();
    // The buttons of the menu bar, and of the in-game menu.
    void BindMenuBarButtons();
    void BindButtons();
    void Bind(CFixedWindow* window, const char* name, std::unique_ptr<CButtonObserver> glue);
    // The log window shown with its open button hidden, or the other way.
    void ShowMessageLogState();
    void DropOldestLogRow(CGuiListbox& list);
    bool IsListedInLog(const CMessage& message) const;
    // The filter from the settings' values; the log window's boxes from the
    // filter; the filter from the boxes, the log rebuilt when it changed.
    void ReadMessageFilterSettings();
    void ShowMessageFilter();
    void ReadMessageCategoryBoxes();
    void CountWars();
    CFixedWindow* GetSaveMenu() const;
    void FillSaveGameList(CFixedWindow& saveMenu);
    void OpenQuitDialog(const char* kind);
    std::pair<int, int> GetScreenSize() const;
    // A multiplayer game disconnected, an offline session in its place.
    void LeaveSession();
    void OpenMenuPanel(bool firstOpening);
    bool IsMenuSubPageOpen() const;
    void CloseAllViews();
    CFixedWindow* GetChatWindow() const;
    // The rows of the tooltip dispatch (ingameidlertooltip.cpp): those that
    // ask the screen's views, and those that read the widget itself.
    std::optional<CTextLine> FindViewTooltip(const CGuiObject& widget) const;
    std::optional<CTextLine> FindWidgetKindTooltip(const CGuiObject& widget) const;
    std::optional<CTextLine> FindUnitPanelTooltip(const CGuiObject& widget) const;
    void CreateUnitPanels(CKovGui& gui);
    void UpdateUnitPanels();
    bool IsPanelWidget(const CGuiObject& widget) const;
    int GetScreenHeight() const;
    // A position type of the layouts; (0, 0) for an unknown name.
    CPoint<int> FindGuiPosition(const char* name) const;
    template <typename TTest>
    void SetChatRecipients(TTest isRecipient);
    void OnChatLine(CChatLine* line);
    void CreateChatBuffer();
    void OpenLobby();
    void UpdateLobby();
    // Before the session it observes is replaced or the game left.
    void CloseLobby();
    std::string DumpWidgets() const;
    void PushReplayInput();
    void CreateRightClickMenu(CKovGui& gui);
    CProvince* PickProvince(glm::vec2 cursor) const;
    void HideRightClickMenu();
    // Each row refreshed; a chosen one closes the menu.
    void UpdateRightClickMenu();
    void RunReplayChecks();
    // A multiplayer run-to step's save, once the forced pause holds the
    // game at its date.
    void SaveHeldGame();
    // The run-to step begun and not yet ended is saved, and ended, once its
    // date is reached.
    void SaveAtTheRunToDate();
    bool IsWaitingForPlayersToLeave() const;
    void ToggleChatWindow();
    void BindMessageSettingsButtons(CFixedWindow* panel);
    void SelectPlayerUnitsIn(CProvince* province);
    void SelectProvinceOfCommand(CProvince* province);
    void ShowMapModeOfWord(const CString& word);
    void AddChatRow(CKovGui& gui, const CString& line, int country);
    void ExpireChatLines();
    void OnUnusedKey(CInputEvent& event);
    void OnMapPointer(CInputEvent& event);
    void FinishDrag(glm::vec2 cursor);
    // Everything open about the selection closed, the selection cleared.
    void StartNewSelection();
    void ClickOnMap(glm::vec2 cursor);
    void PostToSession(CCommand* command);
    // The top bar, then the open country view, first in every frame.
    void UpdateViews();
    void DeselectQueued();
    void UpdatePauseBanners();
    void RunModelFrame(float frameTime);
    void UpdateCamera(float dt);
    // One frame drawn: the map, the windows, the banners and, while the
    // console's "info" switch is on, the timings overlay.
    void Render();
    void DrawDebugOverlay(const CFrameTimes& times);
    void DrawBanners();
    void LogFirstFramePresented();
    void UpdateFrameTooltip(double now);
    void CheckDevice(bool drawable);
    // False when the frame ends here: the main menu was installed.
    bool HandleTransitions();
    // Every window of the GUI released, to be deleted at its next dispatch:
    // the screen that follows builds its own.
    void ReleaseScreen();
    // Enter's stages.
    void CreateMapView();
    void CreateWindows();
    void CreateDiploMessageRow(CKovGui& gui);
    // Deletes the ledger asked to close, resuming the game it paused.
    void CloseLedgerWhenRequested();
    void ApplySkins();
    void PlaceCameraOverCapital();
    glm::vec2 GetCursorPoint() const;
    glm::vec3 GetCursorMapPosition() const;
    CString GetSaveFolder() const;

    class CMapModeButton;
    std::vector<std::unique_ptr<CButtonObserver>> m_buttonGlue;

    CKovApplication* m_application = nullptr;
    std::unique_ptr<TTimer> m_frameClock;
    float m_steppedSeconds = 0.0f;
    int m_steppedFrames = 0;
    float m_previousFrameTime = -1.0f;
    float m_clockBaseTime = 0.0f;
    std::vector<CString> m_playlist;
    CCameraView* m_mapView = nullptr;
    CTextBox* m_pauseText = nullptr;
    CTextBox* m_pauseText2 = nullptr;
    CFixedWindow* m_menuWindow = nullptr;
    CGuiListbox* m_chatList = nullptr;
    double m_chatAge = 0.0;
    std::unique_ptr<CTopBar> m_topBar;
    std::unique_ptr<CGotoBox> m_gotoBox;
    std::unique_ptr<CProvinceView> m_provinceView;
    std::unique_ptr<CCombatView> m_combatView;
    std::vector<std::unique_ptr<CCountryView>> m_panels;
    int m_activePanel = 0;
    bool m_panelReopenRequested = false;
    std::unique_ptr<CConsole> m_console;
    CCursorDevice* m_pointer = nullptr;
    CSelection m_selection;
    std::vector<CSelectable*> m_queuedDeselections;
    bool m_leftPressed = false;
    bool m_dragging = false;
    glm::vec3 m_dragStart{0.0f};
    bool m_endRequested = false;
    bool m_menuRequested = false;
    bool m_quitRequested = false;
    bool m_autosaveArmed = false;
    bool m_entered = false;
    // Logged once, so that a start can be timed to the game's first frame.
    bool m_firstFramePresented = false;

    std::vector<CInputEvent> m_inputEvents;
    CMapCamera m_camera;
    int m_mapMode = 0;
    CList<int> m_mapModeHistory;
    CID m_mapModeObject;
    int m_highlightedButton = 0;
    CFixedWindow* m_menuBar = nullptr;
    CKovMinimap* m_minimap = nullptr;
    std::unique_ptr<CButtonObserver> m_logRowGlue;
    bool m_menuPauseMemory = false;
    std::vector<CFixedWindow*> m_chatEntries;
    // By the game's player list; the recipients stay while the window is
    // closed.
    std::vector<bool> m_chatRecipients;
    std::unique_ptr<CCheckBoxObserver> m_shieldGlue;
    std::unique_ptr<CButtonObserver> m_chatNameGlue;
    std::unique_ptr<CTextBufferObserver> m_chatSendGlue;
    std::unique_ptr<CChatMessageObserver> m_chatLineGlue;
    std::shared_ptr<CChatBuffer> m_chatBuffer;
    std::unique_ptr<CButtonObserver> m_settingsRowGlue;
    std::unique_ptr<CButtonObserver> m_settingWindowDoneGlue;
    std::unique_ptr<CCheckBoxObserver> m_categoryGlue;
    // The settings window opened from a row, until it is done.
    std::unique_ptr<CMessageSettingWindow> m_messageSettingWindow;
    // Set by the view command "exclusive": the camera stays where it is.
    bool m_exclusiveScroll = false;
    bool m_logToggled = false;
    bool m_logOpen = false;
    bool m_newMessage = false;
    std::array<int, kMessageCategoryCount> m_messageFilter{};
    int m_warCount = 0;
    CDeviceLossState m_deviceLoss;
    CPauseRequests m_pause;
    CPauseCountdown m_pauseCountdown;
    bool m_lobbyStarted = false;
    bool m_autosaveRequest = false;
    bool m_autosaveAnnounced = false;
    CKeyboardDevice* m_keyboard = nullptr;
    bool m_screenshotRequested = false;
    bool m_screenshotDone = false;
    bool m_mapLookRequested = false;
    bool m_mapLookDone = false;
    std::unique_ptr<CStatisticsLedger> m_ledger;
    int m_ledgerPage = 0;
    bool m_ledgerCloseRequested = false;
    bool m_ledgerPauseMemory = false;
    std::unique_ptr<CTutorial> m_tutorial;
    std::unique_ptr<CIngameSettingsScreen> m_settingsScreen;
    std::unique_ptr<CDiploMessageHandler> m_diploMessages;
    std::unique_ptr<COrdersView> m_ordersView;
    std::unique_ptr<TUnitPanelOwner> m_unitPanelOwner;
    std::unique_ptr<CUnitPanels> m_unitPanels;
    SOrderSelection m_orderSelection;
    std::unique_ptr<CSideMenus> m_sideMenus;
    std::unique_ptr<CCheckBoxObserver> m_saveEntryGlue;
    std::unique_ptr<CMultiplayerHandler> m_multiplayerHandler;
    CLaunchRecord m_launch;
    std::unique_ptr<TIngameLobbyOwner> m_lobbyOwner;
    std::unique_ptr<CIngameLobby> m_lobby;
    std::unique_ptr<CReplayScript> m_replay;
    std::unique_ptr<CRightClickMenu> m_rightClickMenu;
    // What the right click was on: a widget, whose layout file the menu
    // offers to reload, or else a province.
    const CGuiObject* m_rightClickWidget = nullptr;
    CProvince* m_rightClickProvince = nullptr;
    int m_replayFrame = 0;
    CList<CID> m_openBrigadeViews;
    CUnitGroups m_unitGroups;
    int m_lastRecalledGroup = -1;
    std::unique_ptr<CConvoyDisplay> m_convoyDisplay;
    std::unique_ptr<CAutomationDisplay> m_automationDisplay;
    std::unique_ptr<CLineStrip> m_dragLine;
};

// The typed save name trimmed, with ".brel" unless it ends in exactly that
// after a first character; empty for a blank name.
CString MakeSaveFileName(const CString& typed);
// The file in the save folder, or in the mod's save folder when a mod is
// played.
CString MakeSaveGamePath(const CString& fileName, const CString& modName);
// A line for everyone, sent by the local player or sent to it (names
// compared exactly).
bool IsChatLineShown(const CCountryChat& chat, const CString& localPlayer);
// One chat row per line of the text; empty lines stay.
std::vector<CString> MakeChatRows(const CString& text);
// The line in the shadow colour, then the colour reset.
CString MakeChatShadow(const CString& line);
