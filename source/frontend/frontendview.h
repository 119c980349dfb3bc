#pragma once

#include <utility>
#include <vector>

#include "morvanelib/core/string.h"
#include "morvanelib/gui/observerglue.h"
#include "source/common/textline.h"

class CBookmark;
class CFixedWindow;
class CFrontEnd;
class CGuiObject;
class CProvince;
class CSession;

// Buttons of a window by name, each with the glue that hears it.
using CButtonBindings = std::vector<std::pair<const char*, CButtonObserver*>>;

// A screen of the front end, owned by the front-end idler, which shows,
// hides and updates the current one.
class CFrontEndView
{
public:
    explicit CFrontEndView(CFrontEnd* frontEnd) : m_frontEnd(frontEnd) {}
    virtual ~CFrontEndView() = default;
    CFrontEndView(const CFrontEndView&) = delete;
    CFrontEndView& operator=(const CFrontEndView&) = delete;

    // Runs when the view becomes current, before Show.
    virtual void Activate() {}
    virtual void Show() = 0;
    virtual void Hide() = 0;
    // Each frame while the view is current.
    virtual void Update() = 0;
    // The player clicked a province of the world map.
    virtual void OnProvinceClicked(CProvince*) {}
    virtual CTextLine GetTooltip(CGuiObject*) { return {}; }
    virtual void OnBookmarkSelected(const CBookmark&) {}
    virtual CString GetTitle() const { return {}; }
    virtual void OnBookmarkCleared() {}
    // Run by the front end's HideView.
    virtual void Reset() {}

    CFixedWindow* GetWindow() const { return m_window; }

protected:
    CFrontEnd* m_frontEnd;
    CFixedWindow* m_window = nullptr;
};

// A view that is one window of the front-end layout: shown and hidden with
// it, nothing to do per frame.
class CWindowView : public CFrontEndView
{
public:
    CWindowView(CFrontEnd* frontEnd, CFixedWindow* window);

    void Show() override;
    void Hide() override;
    void Update() override {}
};

// A view that has no screen yet: nothing shows.
class CEmptyView : public CFrontEndView
{
public:
    using CFrontEndView::CFrontEndView;

    void Show() override {}
    void Hide() override {}
    void Update() override {}
};

// The main menu: each button of "mainmenu_panel" leads to a view or asks
// the front end for something; "nudge_button" never shows.
class CFrontEndState : public CWindowView
{
public:
    CFrontEndState(CFrontEnd* frontEnd, CFixedWindow* window);
    ~CFrontEndState() override;

    void Show() override;

private:
    CButtonBindings GetBindings();
    void OnSettings();
    void OnSinglePlayer();
    void OnMultiplayer();
    void OnNudge();
    void OnCredits();
    void OnTutorial();
    void OnExit();
    void OnStore();
    void OnToggleQuickNormal();

    CButtonObserverGlue<CFrontEndState> m_settingsGlue;
    CButtonObserverGlue<CFrontEndState> m_singlePlayerGlue;
    CButtonObserverGlue<CFrontEndState> m_multiplayerGlue;
    CButtonObserverGlue<CFrontEndState> m_nudgeGlue;
    CButtonObserverGlue<CFrontEndState> m_creditsGlue;
    CButtonObserverGlue<CFrontEndState> m_tutorialGlue;
    CButtonObserverGlue<CFrontEndState> m_exitGlue;
    CButtonObserverGlue<CFrontEndState> m_storeGlue;
    CButtonObserverGlue<CFrontEndState> m_toggleGlue;
};

// The easy-mode panel: the quick starts (bound by the front end), the
// tutorial, the way to the main menu and the exit.
class CEasymodeView : public CWindowView
{
public:
    CEasymodeView(CFrontEnd* frontEnd, CFixedWindow* window);
    ~CEasymodeView() override;

private:
    CButtonBindings GetBindings();
    void OnToggleQuickNormal();
    void OnExit();
    void OnTutorial();

    CButtonObserverGlue<CEasymodeView> m_toggleGlue;
    CButtonObserverGlue<CEasymodeView> m_exitGlue;
    CButtonObserverGlue<CEasymodeView> m_tutorialGlue;
};

// The menu the player chose to start from: the easy-mode panel or the main
// menu.
unsigned int StartMenuView();

// The program-wide game mode: 0 single player, 1 multiplayer or hosting,
// 2 joining.
int GetGameMode();
// Also sets the game state's multiplayer flag for any mode but 0.
void SetGameMode(int mode);

// Adds the glue as an observer of the window's button of that name, when
// the window has one; removes it again.
void BindButton(CFixedWindow* window, const CString& name, CButtonObserver* glue);
void UnbindButton(CFixedWindow* window, const CString& name, CButtonObserver* glue);
void BindButtons(CFixedWindow* window, const CButtonBindings& bindings);
void UnbindButtons(CFixedWindow* window, const CButtonBindings& bindings);

// The session becomes the application's and the front end's; the one before
// is deleted.
void SetFrontEndSession(CFrontEnd& frontEnd, CSession* session);
// The front end's session disconnected, waiting that many milliseconds, and
// an offline session of the name in its place.
void ReplaceWithOfflineSession(CFrontEnd& frontEnd, const CString& name, int wait);
// The text of the window's edit box of the name; empty without the box.
CString EditText(CFixedWindow* window, const char* name);
// Sets the text of the window's edit box of the name and shows it at once.
void SetEditText(CFixedWindow* window, const char* name, const CString& text);
// The sound of the name, unless it is playing already.
void PlayUnlessPlaying(const char* name);
