#pragma once

#include <deque>
#include <memory>
#include <vector>

#include "morvanelib/core/list.h"
#include "morvanelib/core/point.h"
#include "morvanelib/core/string.h"
#include "morvanelib/window/idler.h"
#include "source/app/guitypes.h"
#include "source/common/textline.h"

class CBookmark;
class CCombat;
class CConsole;
class CCountryTag;
class CEvent;
class CFixedWindow;
class CGraphicalMap;
class CGuiObject;
class CKovGui;
class CMessage;
class CTextBox;
class CMessageType;
class CProvince;
class CReferenceObject;
class CSelectable;
class CSession;
class CUnit;
class CUpdateable;
class CMapCamera;

// The base of every game screen: the per-frame objects (popups and free
// windows) it owns, the refreshes the game posts to it, the hand-over of
// incoming offers, and the operations through which the map, the game state,
// the countries and the commands reach the current screen without knowing
// which it is. Every answer of the base is that of a screen that shows none
// of it.
class CKovIdler : public CIdler
{
public:
    // Posted refresh ids beyond this many are dropped.
    static constexpr int kRefreshQueueLimit = 110;
    static constexpr int kMapModeCount = 16;

    CKovIdler();
    CKovIdler(const CKovIdler&) = delete;
    CKovIdler& operator=(const CKovIdler&) = delete;
    // Deletes the updateables still listed.
    virtual ~CKovIdler();

    void Update() override {}
    void SetContext(CCursorDevice*, CKeyboardDevice*) override {}
    void Enter() override {}
    void Leave() override {}

    // The game clock's notifications; true when the screen reacts to them.
    virtual bool OnHour() { return false; }
    virtual bool OnDay() { return false; }
    virtual bool OnMonth() { return false; }
    virtual bool OnYear() { return false; }
    virtual bool AreUnitMessagesShown() const { return true; }
    // The player's country, reported by the in-game idler only.
    virtual const CCountryTag* GetPlayerCountry() const { return nullptr; }

    // Refresh bits with the id of what changed: an id above 0 is queued
    // (unless kRefreshQueueLimit are waiting), -1 (everything) goes first,
    // any other id only sets the bits. The in-game frame drains them.
    void PostRefresh(int mask, int id);
    void ClearPostedRefreshes();
    int GetPostedRefreshMask() const { return m_refreshMask; }
    const std::deque<int>& GetPostedRefreshIds() const { return m_refreshIds; }
    // Raising map mode n's flag makes the in-game screen re-apply that mode
    // on its next frame.
    void RaiseMapModeRefresh(int mapMode);
    bool IsMapModeRefreshRaised(int mapMode) const;
    void ClearMapModeRefreshFlags();

    // What the world map asks of the in-game screen, which overrides it: the
    // selection, and the camera that map picking looks through (null while
    // no map is shown).
    virtual void SelectProvince(CProvince*) {}
    virtual void ClearSelection() {}
    // Selects one more object besides those selected.
    virtual void AddToSelection(CSelectable*) {}
    // Refreshes the open view of the unit.
    virtual void RefreshUnit(CUnit*) {}
    // Called when a province leaves the selection.
    virtual void OnDeselect() {}
    virtual void SelectAndShowCombat(CCombat*) {}
    // The combat manager has ended the battle and deletes it once this
    // returns: screens drop every pointer they hold to it.
    virtual void OnBattleDeleting(CCombat*) {}
    // Closes the combat window when it shows the battle.
    virtual void CloseCombatView(const CCombat&) {}
    virtual const CMapCamera* GetCamera() const { return nullptr; }
    // Null while no world map is drawn.
    virtual CGraphicalMap* GetGraphicalMap() const { return nullptr; }

    // Turns the map camera to the province; without a map there is nothing
    // to turn.
    virtual void CenterOnProvince(CProvince*) {}

    // What the province tooltip and the map modes ask of the in-game
    // screen: the map mode shown, whether the regions' mode leaves out their
    // names, whether the continents' mode is on, and the object whose
    // relations map mode 13 shows.
    virtual int GetMapMode() const { return 1; }
    virtual bool IsRegionTextSuppressed() const { return false; }
    virtual bool IsContinentShown() const { return false; }
    virtual CReferenceObject* GetMapModeObject() const { return nullptr; }
    // -1 for a screen without a selection.
    virtual int GetSelectionCount() const { return -1; }

    // What the set-up commands ask of the screens: the front end starts the
    // game and hands bookmarks to its set-up view, the in-game screen keeps
    // the autosave request (no also ends an autosave in progress).
    virtual void RequestStart() {}
    virtual void OnBookmarkSelected(const CBookmark&) {}
    virtual void OnBookmarkCleared() {}
    virtual void SetAutosaveRequest(bool) {}
    // A change of the player's automation asks the in-game screen to close
    // and open its country view again on its next frame.
    virtual void RequestPanelReopen() {}
    // Builds the open statistics ledger's page again.
    virtual void RefreshStatistics() {}
    // The country's relation lists were rebuilt while a screen is attached.
    virtual void OnRelationsChanged(const CCountryTag&) {}

    // The GUI that makes popups' windows; null for a screen without one.
    virtual CKovGui* GetGui() const { return nullptr; }

    // The session that commands are posted to; null while there is none.
    CSession* GetSession() const { return m_session; }
    void SetSession(CSession* session) { m_session = session; }

    // Set while the game's start-up runs its first-day passes.
    bool IsStartingUp() const { return m_startingUp; }
    void SetStartingUp(bool startingUp) { m_startingUp = startingUp; }

    // A player's pause request, executed on every machine with the host's
    // clock reading when it admitted the request; the answer is the
    // request's result. A screen that runs no game ignores it.
    virtual bool OnPauseCommand(bool, const CString&, double) { return false; }
    virtual bool IsPaused() const { return false; }
    bool IsMultiplayer() const { return m_multiplayer; }

    // One frame of the screens: the real-time clock moves on by the frame's
    // seconds, the local player's pending proposals are offered, then every
    // updateable is updated once, in the order added, and those that are
    // finished are deleted.
    void Update(float frameSeconds);
    // The idler owns the updateable from now on.
    void AddUpdateable(std::unique_ptr<CUpdateable> updateable);
    // An offer of the country, with the icon of its kind, for the local
    // player to answer. A screen that shows no offers drops the dialog.
    virtual void AddDiplomaticOffer(std::unique_ptr<CUpdateable> dialog, int icon, const CCountryTag& from);
    int GetUpdateableCount() const { return m_updateables.GetSize(); }
    // The tooltip of the first updateable that owns the widget; an empty
    // line when none does.
    CTextLine GetWindowTooltip(const CGuiObject* widget) const;
    // Hands the screens' click on a button to the updateables.
    void OnButtonClicked(int button);
    // Seconds of the frames run so far: what popups time themselves by.
    float GetRealTimeClock() const { return m_realTime; }

    // The events that have an event window open.
    bool IsEventOpen(const CEvent& event) const { return m_openEvents.Contains(&event); }
    void AddOpenEvent(const CEvent& event) { m_openEvents.AddTail(&event); }
    void RemoveOpenEvent(const CEvent& event) { m_openEvents.Remove(&event); }

    // What popups ask of the screens, by the handles the screens give to
    // windows and buttons. Without screens nothing is shown: every handle is
    // 0, every size and position type (0, 0), and no click ever comes.
    virtual int CreateChildWindow(const CString&) { return 0; }
    virtual void ShowWindow(int) {}
    virtual void CloseWindow(int) {}
    virtual CGuiPoint GetWindowSize(int) const { return {}; }
    virtual void ResizeWindowBackground(int, const CGuiPoint&) {}
    virtual void SetWindowText(int, const CString& /*textBox*/, const CString& /*text*/) {}
    // The icon shows the picture file on the sprite type; an empty path
    // shows the sprite type's own picture.
    virtual void SetWindowPicture(int, const CString& /*icon*/, const CString& /*path*/, const CString& /*sprite*/) {}
    virtual int AddButton(int, const CGuiButton&) { return 0; }
    // A disabled button takes no clicks.
    virtual void EnableButton(int, bool) {}
    // A position type of the layout.
    virtual CGuiPoint FindPositionType(const CString&) const { return {}; }
    virtual void PlaySound(const CString&) {}

    // What game messages ask of the screens. The base keeps the newest
    // kMessageLogLimit entries of the message log and shows nothing.
    static constexpr int kMessageLogLimit = 200;
    virtual void AddMessageLogEntry(std::unique_ptr<CMessage> message);
    const std::deque<std::unique_ptr<CMessage>>& GetMessageLog() const { return m_messageLog; }
    // A popup of the layout for the message, whose Invoke is the popup's
    // action; a screen without GUI shows none.
    virtual void OpenMessageDialog(std::unique_ptr<CMessage> message, const CString& layout);
    // An alert of the alert row was clicked.
    virtual void OnAlertClicked(const CString& /*name*/) {}
    // The settings window of the type, at the pointer.
    virtual void OpenMessageSettingWindow(CMessageType&) {}
    // The message of the type has just posted its pause.
    virtual void OnMessagePause(const CMessageType&) {}
    // The in-game message settings menu shows the types' settings anew.
    virtual void BuildMessageSettingsMenu() {}

    // Opens or closes views, selects on the map or steers the camera by a
    // command word with its argument and index; a screen without views
    // ignores it.
    virtual void ExecuteViewCommand(const CString& /*command*/, const CString& /*argument*/,
                                    const CString& /*third*/, int /*index*/)
    {
    }
    // Closes the open country panel, then goes one step back in the menu.
    virtual void ClosePanelAndMenu() {}
    // The action of a message the player clicked has run; the screen shows
    // what it concerns. True when the click was taken.
    virtual bool OnMessageClicked(const CMessage&) { return true; }
    // The tooltip at the pointer; a screen without tooltips shows none.
    virtual CTextLine GetMapTooltip() { return {}; }
    // The tooltip of a widget of a message dialog with charts, which asks
    // its owner; an empty line where the screen gives none.
    virtual CTextLine GetChartTooltip(const CGuiObject* /*widget*/, const CMessage& /*message*/,
                                      const CFixedWindow* /*dialog*/)
    {
        return {};
    }
    // The shared tooltip window "ToolTip", hidden, drawn above every other
    // window and never taking the pointer.
    void CreateTooltipWindow(CKovGui& gui);
    void ReleaseTooltipWindow();
    CFixedWindow* GetTooltipWindow() const { return m_tooltipWindow; }
    // The text the tooltip box shows, empty while it is hidden.
    const CString& GetShownTooltip() const { return m_shownTooltip; }
    // Once a frame: the tooltip at the pointer, its extended part once the
    // pointer has rested more than a second by the clock, word-wrapped into
    // the box and kept inside the viewport.
    void UpdateTooltip(CPoint<int> mouse, double clockSeconds, CPoint<int> viewport);

    // The developer console of the screen; only the in-game screen and the
    // nudge tool have one.
    virtual CConsole* GetConsole() const { return nullptr; }
    // A line for the screen's console; a screen without one drops it.
    virtual void AddConsoleLine(const CString& text);

protected:
    void SetMultiplayerFlag(bool multiplayer) { m_multiplayer = multiplayer; }

private:
    // Unless the player lets the AI answer, each proposal pending for the
    // player's country is offered, and the pending list is emptied.
    void ShowPendingProposals();

    CList<CUpdateable*> m_updateables;
    CList<const CEvent*> m_openEvents;
    float m_realTime = 0.0f;
    CSession* m_session = nullptr;
    bool m_startingUp = false;
    bool m_multiplayer = false;
    std::vector<int> m_mapModeRefresh;
    int m_refreshMask = 0;
    std::deque<int> m_refreshIds;
    std::deque<std::unique_ptr<CMessage>> m_messageLog;
    CFixedWindow* m_tooltipWindow = nullptr;
    CTextBox* m_tooltipBox = nullptr;
    CKovGui* m_tooltipGui = nullptr;
    CString m_shownTooltip;
    CString m_tooltipSource;
    CPoint<int> m_tooltipMouse;
    int m_tooltipRestStart = 0;
};

// The idler of the screen that runs; null before the first screen.
CKovIdler* GetCurrentIdler();
void SetCurrentIdler(CKovIdler* idler);
// The current idler's session, the one this machine posts through; null
// without one.
CSession* GetCurrentSession();
// This machine's id in the current idler's session; without one, the id that
// a machine playing alone has.
int GetLocalMachineId();
