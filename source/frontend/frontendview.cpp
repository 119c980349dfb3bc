/*
 * Turns clicks on the two start menus into calls on the front end, and holds helpers for buttons,
 * edit boxes, sounds, the session and the game mode. Each menu view binds its glue members to
 * named buttons in its constructor and unbinds the same table in its destructor, so a window given
 * to a view must still exist when that view is destroyed. The handlers mostly ask CFrontEnd to
 * show another view by index. The game mode is kept outside the views and so outlasts them.
 */
#include "source/frontend/frontendview.h"

#include "morvanelib/gui/button.h"
#include "morvanelib/gui/editbox.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/net/offlinesession.h"
#include "morvanelib/net/session.h"
#include "morvanelib/platform/sound.h"
#include "source/app/kovapplication.h"
#include "source/config/settings.h"
#include "source/frontend/frontend.h"
#include "source/game/gamestate.h"

namespace
{

// 0 after a click on single player, 1 after one on multiplayer. It is kept apart from the game
// state so that GetGameMode can answer while no state exists.
int g_gameMode = 0;

} // namespace

// The simple flag of the settings decides: set gives view 8, clear gives view 0.
unsigned int StartMenuView()
{
    return GetSettings()->GetSimple() ? CFrontEnd::kEasymodeView : CFrontEnd::kMainMenuView;
}

int GetGameMode()
{
    return g_gameMode;
}

// Any mode but 0 sets the state's multiplayer flag. With no current game state the mode is only
// remembered here.
void SetGameMode(int mode)
{
    if (CCurrentGameState* state = CCurrentGameState::GetInstance())
        state->SetMultiplayer(mode != 0);
    g_gameMode = mode;
}

// A null window or a button that is not found is skipped, so a layout may leave out buttons of a
// table.
void BindButton(CFixedWindow* window, const CString& name, CButtonObserver* glue)
{
    if (TButton* button = window ? window->GetButton(name) : nullptr)
        button->AddObserver(glue);
}

// Needs the same glue pointer that was bound, since the button is asked to remove that very
// observer.
void UnbindButton(CFixedWindow* window, const CString& name, CButtonObserver* glue)
{
    if (TButton* button = window ? window->GetButton(name) : nullptr)
        button->RemoveObserver(glue);
}

void BindButtons(CFixedWindow* window, const CButtonBindings& bindings)
{
    for (const auto& [name, glue] : bindings)
        BindButton(window, name, glue);
}

void UnbindButtons(CFixedWindow* window, const CButtonBindings& bindings)
{
    for (const auto& [name, glue] : bindings)
        UnbindButton(window, name, glue);
}

// The window may be null; Show and Hide then do nothing.
CWindowView::CWindowView(CFrontEnd* frontEnd, CFixedWindow* window) : CFrontEndView(frontEnd)
{
    m_window = window;
}

void CWindowView::Show()
{
    if (m_window)
        m_window->Show();
}

void CWindowView::Hide()
{
    if (m_window)
        m_window->Hide();
}

// The base constructor has stored the window and the glues exist before the body binds them. The
// glues point at this view and the buttons at the glues, so a bound view must stay at its address.
CFrontEndState::CFrontEndState(CFrontEnd* frontEnd, CFixedWindow* window)
    : CWindowView(frontEnd, window),
      m_settingsGlue(this, &CFrontEndState::OnSettings),
      m_singlePlayerGlue(this, &CFrontEndState::OnSinglePlayer),
      m_multiplayerGlue(this, &CFrontEndState::OnMultiplayer),
      m_nudgeGlue(this, &CFrontEndState::OnNudge),
      m_creditsGlue(this, &CFrontEndState::OnCredits),
      m_tutorialGlue(this, &CFrontEndState::OnTutorial),
      m_exitGlue(this, &CFrontEndState::OnExit),
      m_storeGlue(this, &CFrontEndState::OnStore),
      m_toggleGlue(this, &CFrontEndState::OnToggleQuickNormal)
{
    BindButtons(m_window, GetBindings());
}

// The body runs before the glue members are destroyed, so the buttons let go of them while they
// are still valid.
CFrontEndState::~CFrontEndState()
{
    UnbindButtons(m_window, GetBindings());
}

// The one table for both binding and unbinding: an entry added here is covered at both ends of the
// view's life.
CButtonBindings CFrontEndState::GetBindings()
{
    return {{"settings_button", &m_settingsGlue},   {"single_player_button", &m_singlePlayerGlue},
            {"multi_player_button", &m_multiplayerGlue}, {"nudge_button", &m_nudgeGlue},
            {"credits_button", &m_creditsGlue},     {"tutorial_button", &m_tutorialGlue},
            {"exit_button", &m_exitGlue},           {"vx_micro_button", &m_storeGlue},
            {"toggle_quick_normal", &m_toggleGlue}};
}

// The nudge button is hidden after the window is shown, so that the hide has the last word each
// time the menu comes up.
void CFrontEndState::Show()
{
    CWindowView::Show();
    if (TButton* nudge = m_window ? m_window->GetButton("nudge_button") : nullptr)
        nudge->Hide();
}

void CFrontEndState::OnSettings()
{
    m_frontEnd->ShowView(CFrontEnd::kSettingsView);
}

// The mode is set first, so the set-up screen opens with the multiplayer flag already cleared.
// HideView then resets that screen, which keeps an earlier visit's state from showing up in this
// one.
void CFrontEndState::OnSinglePlayer()
{
    SetGameMode(0);
    m_frontEnd->HideView(CFrontEnd::kGameSetupView);
    m_frontEnd->ShowView(CFrontEnd::kGameSetupView);
}

void CFrontEndState::OnMultiplayer()
{
    SetGameMode(1);
    m_frontEnd->ShowView(CFrontEnd::kMultiplayerView);
}

// Only raises a request flag; the click itself switches nothing.
void CFrontEndState::OnNudge()
{
    m_frontEnd->RequestNudgeTool();
}

void CFrontEndState::OnCredits()
{
    m_frontEnd->ShowView(CFrontEnd::kCreditsView);
}

void CFrontEndState::OnTutorial()
{
    m_frontEnd->ShowView(CFrontEnd::kTutorialView);
}

void CFrontEndState::OnExit()
{
    m_frontEnd->OnExit();
}

void CFrontEndState::OnStore()
{
    m_frontEnd->OpenStore();
}

// The easy-mode panel has a button of the same name whose handler leads back to the main menu.
void CFrontEndState::OnToggleQuickNormal()
{
    m_frontEnd->ShowView(CFrontEnd::kEasymodeView);
}

CEasymodeView::CEasymodeView(CFrontEnd* frontEnd, CFixedWindow* window)
    : CWindowView(frontEnd, window),
      m_toggleGlue(this, &CEasymodeView::OnToggleQuickNormal),
      m_exitGlue(this, &CEasymodeView::OnExit),
      m_tutorialGlue(this, &CEasymodeView::OnTutorial)
{
    BindButtons(m_window, GetBindings());
}

CEasymodeView::~CEasymodeView()
{
    UnbindButtons(m_window, GetBindings());
}

// The quick starts are not in this table, as CFrontEnd observes them with a glue of its own.
CButtonBindings CEasymodeView::GetBindings()
{
    return {{"toggle_quick_normal", &m_toggleGlue}, {"exit_button", &m_exitGlue}, {"tutorial_button", &m_tutorialGlue}};
}

void CEasymodeView::OnToggleQuickNormal()
{
    m_frontEnd->ShowView(CFrontEnd::kMainMenuView);
}

void CEasymodeView::OnExit()
{
    m_frontEnd->OnExit();
}

void CEasymodeView::OnTutorial()
{
    m_frontEnd->ShowView(CFrontEnd::kTutorialView);
}

// The application and the front end each get the session pointer. Change it through here, or one
// of them keeps using the old session.
void SetFrontEndSession(CFrontEnd& frontEnd, CSession* session)
{
    frontEnd.GetKovApplication().SetSession(session);
    frontEnd.SetSession(session);
}

// The old session is disconnected first, while GetSession still returns it; wait goes straight to
// that call.
void ReplaceWithOfflineSession(CFrontEnd& frontEnd, const CString& name, int wait)
{
    if (CSession* session = frontEnd.GetSession())
        session->Disconnect(wait);
    SetFrontEndSession(frontEnd, new CSession(MakeOfflineSessionParameters(name)));
}

// A missing window or box reads as empty text, so callers cannot tell it from a box left blank.
CString EditText(CFixedWindow* window, const char* name)
{
    const CEditBox* box = window ? window->GetEditBox(name) : nullptr;
    return box ? box->GetText() : CString();
}

void SetEditText(CFixedWindow* window, const char* name, const CString& text)
{
    if (CEditBox* box = window ? window->GetEditBox(name) : nullptr) {
        // The refresh comes second so that it works on the new text.
        box->SetText(text);
        box->RefreshText();
    }
}

// A sound still playing is left to finish, so quick repeated calls do not stack copies of it.
// Without a sound system the name is looked up but nothing plays.
void PlayUnlessPlaying(const char* name)
{
    CSound* sound = GetSound();
    const int id = CSound::FindSound(name, true);
    if (sound != nullptr && !sound->IsSoundPlaying(id))
        sound->PlaySound(id);
}
