/*
 * Reacts when a network game loses its host or some of its players. The handler observes the
 * session from construction to destruction; either loss fills and shows the same window, and a
 * player loss also posts commands and a chat line through the idler. The window's buttons then act
 * on what the loss left behind: the pause and the list of lost countries. When the window could
 * not be made, the commands are still posted.
 */
#include "source/app/multiplayerhandler.h"

#include <memory>

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/gui/button.h"
#include "morvanelib/gui/chatline.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/net/session.h"
#include "morvanelib/text/textdatabase.h"
#include "source/app/ingameidler.h"
#include "source/app/kovgui.h"
#include "source/common/localisedtext.h"
#include "source/config/settings.h"
#include "source/country/chatbuffer.h"
#include "source/game/controlcommands.h"
#include "source/game/gamestate.h"
#include "source/game/lostplayers.h"
#include "source/game/playercommands.h"
#include "source/views/widgetstate.h"

CMultiplayerHandler::CMultiplayerHandler(CInGameIdler& idler)
    : m_idler(idler), m_session(idler.GetSession()), m_continueGlue(this, &CMultiplayerHandler::OnContinueButton),
      m_saveGlue(this, &CMultiplayerHandler::OnSaveButton), m_aiGlue(this, &CMultiplayerHandler::OnAIButton)
{
    if (CKovGui* gui = idler.GetViewGui())
        m_window = gui->CreateWindow("player_lost_window");
    if (m_window != nullptr) {
        m_window->Hide();
        BindButton(m_window, "continue_button", m_continueGlue);
        BindButton(m_window, "save_button", m_saveGlue);
        BindButton(m_window, "quit_button", m_aiGlue);
        // The button named quit_button hands the lost countries to the AI here, so its caption is
        // replaced.
        if (TButton* ai = m_window->GetButton("quit_button"))
            ai->SetText("AI", ai->GetFont());
    }
    if (m_session != nullptr)
        m_session->AddObserver(this);
}

CMultiplayerHandler::~CMultiplayerHandler()
{
    // Undoes the constructor's registrations, since the session and the buttons would otherwise
    // keep pointers into a destroyed object. Both must still exist at this point if they were
    // found.
    if (m_session != nullptr)
        m_session->RemoveObserver(this);
    if (m_window != nullptr) {
        UnbindButton(m_window, "continue_button", m_continueGlue);
        UnbindButton(m_window, "save_button", m_saveGlue);
        UnbindButton(m_window, "quit_button", m_aiGlue);
    }
}

void CMultiplayerHandler::OnSessionEvent(int event)
{
    if (event == kSessionEventHostLost) {
        OnServerLost();
    } else if (event == kSessionEventPeersDeparted && m_session != nullptr && m_session->IsHost()) {
        // Departed machines are taken from the session only on the host, so other machines post no
        // commands for the lost players.
        CList<int> departed;
        m_session->TakeDepartedMachines(departed);
        OnPlayersLost(departed);
    }
}

// The game stays paused until the player saves or quits: there is no host
// left to resume it.
void CMultiplayerHandler::OnServerLost()
{
    m_idler.ForcePause();
    SetTexts("SERVER_LOST_TITLE", GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "SERVER_LOST_DESC"));
    Show(false);
}

void CMultiplayerHandler::OnPlayersLost(const CList<int>& machines)
{
    const std::vector<CPlayer> lostPlayers = FindLostPlayers(GetCurrentGameState(), machines);
    // With no player lost there is no window, pause or chat line.
    if (lostPlayers.empty())
        return;
    m_lostNames = CString();
    // Players A and B give "A, B": the first name finds the text empty and goes in without a
    // comma.
    for (const CPlayer& player : lostPlayers)
        m_lostNames += m_lostNames.IsEmpty() ? player.name : ", " + player.name;
    CInternationalizedText text = GetText(CSourceLocation(__FILE__, __LINE__), "PLAYER_LOST_DESC");
    text.AddString("playername", m_lostNames);
    const CString description = text.GetString(GetSettings()->GetGuiBlock());
    SetTexts("PLAYER_LOST_TITLE", description);
    for (const CPlayer& player : lostPlayers) {
        for (std::unique_ptr<CCommand>& command : MakeLostPlayerCommands(player))
            m_idler.PostViewCommand(command.release());
        // The countries add up over several losses until OnAIButton clears them, while the names
        // start anew each time.
        m_lostCountries.push_back(player.tag);
    }
    Show(true);
    // The same request is used to stop and to resume the game, so it is posted only when the game
    // is not paused yet; OnContinueButton makes the opposite test.
    if (!m_idler.IsPaused())
        PostPauseRequest();
    const CCountryTag& tag = GetCurrentGameState().GetLocalPlayer().tag;
    auto line = std::make_unique<CCountryChat>(description, m_session != nullptr ? m_session->GetNameString() : CString(),
                                               CArray<CString>(), true, tag.GetIndex(), tag.GetName());
    m_idler.PostViewCommand(new CChatMessageCommand(std::move(line), m_idler.GetChatBuffer()));
}

void CMultiplayerHandler::OnContinueButton()
{
    if (m_idler.IsPaused())
        PostPauseRequest();
    SetWidgetVisible(m_window, false);
}

void CMultiplayerHandler::OnSaveButton()
{
    // Nothing here hides the window or clears the lost countries, so the other buttons can still
    // be used after saving.
    m_idler.ShowMenuPanel();
    m_idler.OpenSaveMenu();
}

void CMultiplayerHandler::OnAIButton()
{
    for (const CCountryTag& country : m_lostCountries)
        m_idler.PostViewCommand(new CStartAICommand(country));
    m_lostCountries.clear();
    SetWidgetVisible(m_window, false);
}

void CMultiplayerHandler::SetTexts(const char* title, const CString& description)
{
    // The title is a text key, translated below, while the description arrives as finished text.
    if (m_window == nullptr)
        return;
    SetWindowText(*m_window, "Title", GetLocalisedText(CSourceLocation(__FILE__, __LINE__), title));
    SetWindowText(*m_window, "Description", description);
}

void CMultiplayerHandler::Show(bool canContinue)
{
    if (m_window == nullptr)
        return;
    m_window->Show();
    m_window->RaiseWindow();
    // Set both ways each time, because the same window serves a lost host, without the button, and
    // lost players, with it.
    SetWidgetVisible(m_window->FindChild("continue_button"), canContinue);
}

void CMultiplayerHandler::PostPauseRequest()
{
    m_idler.PostViewCommand(new CPauseGame(GetCurrentGameState().GetLocalPlayer().name, false, false));
}
