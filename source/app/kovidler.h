#pragma once

#include <memory>

#include "morvanelib/core/list.h"
#include "morvanelib/core/string.h"
#include "morvanelib/window/idler.h"
#include "source/app/guitypes.h"

class CBookmark;
class CCombat;
class CCountryTag;
class CEvent;
class CGraphicalMap;
class CProvince;
class CSelectable;
class CSession;
class CUnit;
class CUpdateable;
struct CMapCamera;

// The part of the game's screens that the game state calls: notifications
// after the updates, the test for unit messages and the pause. Stands for
// the idlers of the screens until they come; every notification of the base
// does nothing, and so does every step the main loop drives.
class CKovIdler : public CIdler
{
public:
    CKovIdler() = default;
    CKovIdler(const CKovIdler&) = delete;
    CKovIdler& operator=(const CKovIdler&) = delete;
    // Deletes the updateables still listed.
    virtual ~CKovIdler();

    void Update() override {}
    void SetContext(CCursorDevice*, CKeyboardDevice*) override {}
    void Enter() override {}
    void Leave() override {}

    virtual void OnHour() {}
    virtual void OnDay() {}
    virtual void OnMonth() {}
    virtual void OnYear() {}
    virtual bool AreUnitMessagesShown() const { return true; }
    // The player's country, reported by the in-game idler only.
    virtual const CCountryTag* GetPlayerCountry() const { return nullptr; }

    // What the world map asks of the in-game screen, which overrides it:
    // refresh bits with the id of what changed (-1 for everything), the
    // selection, and the camera that map picking looks through (null while
    // no map is shown).
    virtual void PostRefresh(int, int) {}
    virtual void SelectProvince(CProvince*) {}
    virtual void ClearSelection() {}
    // Selects one more object besides those selected.
    virtual void AddToSelection(CSelectable*) {}
    // Refreshes the open view of the unit.
    virtual void RefreshUnit(CUnit*) {}
    // Called when a province leaves the selection.
    virtual void OnDeselect() {}
    virtual void SelectAndShowCombat(CCombat*) {}
    virtual const CMapCamera* GetCamera() const { return nullptr; }
    // Null while no world map is drawn.
    virtual CGraphicalMap* GetGraphicalMap() const { return nullptr; }

    // Turns the map camera to the province; without a map there is nothing
    // to turn.
    virtual void CenterOnProvince(CProvince*) {}

    // What the province tooltip asks of the in-game screen: the map mode
    // shown, 0 to 11, and whether the regions' mode leaves out their names.
    virtual int GetMapMode() const { return 0; }
    virtual bool IsRegionTextSuppressed() const { return false; }

    // What the set-up commands ask of the screens: the front end starts the
    // game and hands bookmarks to its set-up view, the in-game screen keeps
    // the autosave request (no also ends an autosave in progress).
    virtual void RequestStart() {}
    virtual void OnBookmarkSelected(const CBookmark&) {}
    virtual void OnBookmarkCleared() {}
    virtual void SetAutosaveRequest(bool) {}

    // The session that commands are posted to; null while there is none.
    CSession* GetSession() const { return m_session; }
    void SetSession(CSession* session) { m_session = session; }

    // Set while the game's start-up runs its first-day passes.
    bool IsStartingUp() const { return m_startingUp; }
    void SetStartingUp(bool startingUp) { m_startingUp = startingUp; }

    bool IsPaused() const { return m_paused; }
    // A normal request toggles the pause but never lifts a forced one; a
    // forced request sets a forced pause, or lifts the one that is set.
    void Pause(bool forced, const CString& playerName);
    const CString& GetPausingPlayer() const { return m_pausingPlayer; }

    // One frame of the screens: the real-time clock moves on by the frame's
    // seconds, the local player's pending proposals are offered, then every
    // updateable is updated once, in the order added, and those that are
    // finished are deleted.
    void Update(float frameSeconds);
    // The idler owns the updateable from now on.
    void AddUpdateable(std::unique_ptr<CUpdateable> updateable);
    // An offer of the country, with the icon of its kind, for the local
    // player to answer. The diplomatic icons come with the message screens;
    // until then only the dialog waits.
    void AddIncomingOffer(int icon, const CCountryTag& from, std::unique_ptr<CUpdateable> dialog);
    int GetUpdateableCount() const { return m_updateables.GetSize(); }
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

private:
    // Unless the player lets the AI answer, each proposal pending for the
    // player's country is offered, and the pending list is emptied.
    void ShowPendingProposals();

    CList<CUpdateable*> m_updateables;
    CList<const CEvent*> m_openEvents;
    float m_realTime = 0.0f;
    CSession* m_session = nullptr;
    bool m_paused = false;
    bool m_startingUp = false;
    bool m_forced = false;
    CString m_pausingPlayer;
};

// The idler of the screen that runs; null before the first screen.
CKovIdler* GetCurrentIdler();
void SetCurrentIdler(CKovIdler* idler);
// This machine's id in the current idler's session; without one, the id that
// a machine playing alone has.
int GetLocalMachineId();
