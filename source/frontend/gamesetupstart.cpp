/*
 * Carries the set-up screen from joining a session to launching the game or leaving for the menu
 * or lobby. OnConnected starts observing the session and announces the player; OnSessionEvent then
 * routes host loss, departures and kicks to their handlers until RemoveSessionObserver ends it.
 * Game commands go through Post, while requests to the lobby go through PostToLobby, which does
 * nothing without a lobby session. Mode 0 is treated as single player and the other modes as
 * network games, whose session survives the launch.
 */
#include <memory>

#include "morvanelib/core/exception.h"
#include "morvanelib/core/random.h"
#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/gui/button.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/lobby/gamemessages.h"
#include "morvanelib/lobby/loginmessages.h"
#include "morvanelib/lobby/metaservergame.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/net/session.h"
#include "morvanelib/platform/timer.h"
#include "morvanelib/text/internationalizedtext.h"
#include "morvanelib/text/textdatabase.h"
#include "source/app/kovapplication.h"
#include "source/app/kovdialog.h"
#include "source/common/localisedtext.h"
#include "source/config/settings.h"
#include "source/country/chatbuffer.h"
#include "source/frontend/frontend.h"
#include "source/frontend/gamesetup.h"
#include "source/frontend/loginhandler.h"
#include "source/frontend/quickstart.h"
#include "source/game/controlcommands.h"
#include "source/game/gamestate.h"
#include "source/game/playercommands.h"
#include "source/game/setupcommands.h"
#include "source/game/worldload.h"

namespace
{

constexpr double kKeepAlivePeriod = 10.0;
constexpr int kDisconnectWait = 3000;

CString Localised(const char* key)
{
    return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), key);
}

// A game loaded from a save keeps the seed and count that it brought.
void SeedNewGame()
{
    SetGlobalRandomSeed(NewGameSeed());
    SetGlobalRandomCount(0);
}

// The notice of a kicked or banned machine; confirming it leaves the
// set-up as the back button does.
class CKickedDialog : public CKovDialog
{
public:
    CKickedDialog(CKovIdler& owner, CGameSetup& setup) : CKovDialog(owner, "DefaultInfoDialog"), m_setup(setup) {}

    void OnAgree() override
    {
        MarkFinished();
        m_setup.OnBackClicked();
    }

private:
    // A reference, not owned: the set-up must outlive the dialog, which the idler holds after
    // OnKicked.
    CGameSetup& m_setup;
};

} // namespace

void CGameSetup::OnConnected()
{
    CSession* session = GetSession();
    if (session == nullptr)
        return;
    session->AddObserver(this);
    // Remembered so that RemoveSessionObserver can tell whether the current session is still the
    // one observed.
    m_observedSession = session;
    const CString name = m_localPlayer.name;
    Post(new CAddPlayer(name, session->GetMachineId(), true));
    m_localPlayer = CPlayer(name, session->GetMachineId());
    if (!session->IsHost())
        PostLobbyJoin(true);
    AddChatLogText(Localised("CONNECTED"));
    m_connected = true;
    CSettings* settings = GetSettings();
    // The connection is complete by now; what follows only remembers the name and host for next
    // time.
    if (settings == nullptr)
        return;
    if (settings->GetLastPlayer() != name)
        settings->SetLastPlayer(name);
    const CString host = m_frontEnd ? m_frontEnd->GetSelectedSession().configuration.GetStringAddress() : CString();
    if (GetGameMode() == 2 && settings->GetLastHost() != host)
        settings->SetLastHost(host);
    try {
        settings->Save();
    } catch (const CException&) {
        // The settings on disc stay as they were.
    }
}

// The stored pointer is followed only if it is still the current session, as a session replaced
// meanwhile may be gone. A second call does nothing, since the first clears the pointer.
void CGameSetup::RemoveSessionObserver()
{
    if (m_observedSession != nullptr && m_observedSession == GetSession())
        m_observedSession->RemoveObserver(this);
    m_observedSession = nullptr;
}

// A non-null result also proves that m_frontEnd is set; the lobby methods below rely on that and
// use m_frontEnd without testing it again.
CSession* CGameSetup::GetLobbySession() const
{
    return m_frontEnd ? m_frontEnd->GetKovApplication().GetSecondSession() : nullptr;
}

void CGameSetup::PostToLobby(std::unique_ptr<CMetaserverCommand> message) const
{
    CSession* lobby = GetLobbySession();
    if (lobby == nullptr)
        return;
    CLobbySessionKey& key = m_frontEnd->GetKovApplication().GetLobbyKey();
    PostLobbyRequest(lobby, {key.GetUser(), 0, &key}, std::move(message));
}

CString CGameSetup::GetLobbyGameKey() const
{
    const CSession* session = m_frontEnd ? m_frontEnd->GetKovApplication().GetSession() : nullptr;
    const CMetaserverGame* game = session ? session->GetLobbyGame() : nullptr;
    return game ? game->creator : CString();
}

void CGameSetup::PostLobbyJoin(bool join) const
{
    if (GetLobbySession() == nullptr)
        return;
    const CString user = m_frontEnd->GetKovApplication().GetLobbyKey().GetUser();
    PostToLobby(std::make_unique<CMetaserverJoinGame>(GetLobbyGameKey(), user, join, CString(), CString()));
}

void CGameSetup::RestartKeepAliveTimer()
{
    if (!m_keepAliveTimer)
        return;
    m_keepAliveTimer->Reset();
    m_keepAliveTimer->Start();
    // The last send time must return to zero with the timer. Had it stayed at 55, a time of 1
    // would give -54, and no message would go out until the timer passed 65.
    m_lastKeepAlive = 0.0;
}

void CGameSetup::KeepLobbyAlive()
{
    if (GetLobbySession() == nullptr || !m_keepAliveTimer)
        return;
    const double now = m_keepAliveTimer->GetTime();
    // More than the period must have passed: after a send at 20.0, a call at 30.0 sends nothing
    // and one at 30.5 does.
    if (now - m_lastKeepAlive <= kKeepAlivePeriod)
        return;
    const CString user = m_frontEnd->GetKovApplication().GetLobbyKey().GetUser();
    PostToLobby(std::make_unique<CMetaserverKeepAlive>(user, CString()));
    m_lastKeepAlive = now;
}

// A joined client never starts the game itself.
void CGameSetup::UpdatePlayButton()
{
    TButton* play = m_window ? m_window->GetButton("play_button") : nullptr;
    CSession* session = GetSession();
    if (play != nullptr) {
        if (AllPlayersReady() && session != nullptr && session->IsHost())
            play->Enable();
        else
            play->Disable();
    }
    // The button needs the host, this launch does not: it follows the start request. LaunchGame
    // calls RequestLaunch, so the second test keeps later updates from launching again.
    if (m_frontEnd && m_frontEnd->IsStartRequested() && !m_frontEnd->IsLaunchRequested() && AllPlayersReady())
        LaunchGame();
}

void CGameSetup::OnPlayClicked()
{
    // In the lobby a click only asks the lobby to launch, with identity 0 when no game is known;
    // nothing is seeded or started here.
    if (GetLobbySession() != nullptr) {
        const CSession* session = m_frontEnd->GetKovApplication().GetSession();
        const CMetaserverGame* game = session ? session->GetLobbyGame() : nullptr;
        const CString user = m_frontEnd->GetKovApplication().GetLobbyKey().GetUser();
        PostToLobby(std::make_unique<CMetaserverLaunch>(game ? game->identity : 0, nullptr, user, CString()));
        return;
    }
    if (!GetCurrentGameState().IsLoadedFromSave())
        SeedNewGame();
    if (m_optionWindow)
        m_optionWindow->Hide();
    ApplyOptions();
    // Seed and count go ahead of the start command, so that the game starts from the numbers
    // posted here.
    Post(new CSetRandomSeed(GetGlobalRandomSeed(), GetGlobalRandomCount()));
    Post(new CStartGame());
    RemoveSessionObserver();
}

void CGameSetup::StartGame()
{
    SeedNewGame();
    Post(new CSetRandomSeed(GetGlobalRandomSeed(), GetGlobalRandomCount()));
    Post(new CStartGame());
}

// Only a single player's session ends here: a host's or a client's carries
// the game on.
void CGameSetup::LaunchGame()
{
    // Must come before ReplaceSession: once the current session has changed, the observer would no
    // longer be removed from the old one.
    RemoveSessionObserver();
    const bool multiplayer = GetGameMode() != 0;
    if (!multiplayer)
        ReplaceSession("Launch");
    GetCurrentGameState().SetMultiplayer(multiplayer);
    if (m_frontEnd) {
        m_frontEnd->SetMultiplayer(multiplayer);
        m_frontEnd->RequestLaunch();
    }
}

void CGameSetup::ReplaceSession(const CString& offlineName)
{
    if (m_frontEnd != nullptr)
        ReplaceWithOfflineSession(*m_frontEnd, offlineName, kDisconnectWait);
}

// Undoes OnConnected and returns to the lobby or main menu. The order matters: the lobby is told
// while the session and its lobby game can still be looked up, and the player's departure is
// posted and the session updated before it disconnects.
void CGameSetup::OnBackClicked()
{
    if (GetLobbySession() != nullptr) {
        RestartKeepAliveTimer();
        // A host withdraws the whole game from the lobby, a client only itself.
        if (GetSession() != nullptr && GetSession()->IsHost())
            PostToLobby(std::make_unique<CMetaserverRemoveGame>(
                GetLobbyGameKey(), m_frontEnd->GetKovApplication().GetLobbyKey().GetUser(), CString()));
        else
            PostLobbyJoin(false);
    }
    CSession* session = GetSession();
    // Without a session, the id kept from the last connection names the player who leaves.
    const int machineId = session ? session->GetMachineId() : m_localPlayer.machineId;
    Post(new CAddPlayer(m_localPlayer.name, machineId, false));
    m_localPlayer = CPlayer(m_localPlayer.name, machineId);
    if (session != nullptr)
        session->Update();
    RemoveSessionObserver();
    if (session != nullptr && GetGameMode() != 0)
        session->Disconnect(kDisconnectWait);
    if (m_optionWindow)
        m_optionWindow->Hide();
    ApplyOptions();
    if (GetGameMode() != 0)
        ResetToInitialSession();
    ResetGameToScenario(true);
    m_connected = false;
    if (m_frontEnd)
        m_frontEnd->ShowView(GetLobbySession() ? CFrontEnd::kLobbyView : CFrontEnd::kMainMenuView);
}

void CGameSetup::OnSessionEvent(int event)
{
    switch (event) {
    case kSessionEventRunning:
    case kSessionEventSynchronising:
        break;
    case kSessionEventHostLost:
        OnServerLost();
        break;
    case kSessionEventPeersDeparted:
        OnPlayersLost();
        break;
    case kSessionEventRemoved:
        OnKicked();
        break;
    default:
        CLogStream(__FILE__, __LINE__, LOG_ERROR) << "Unhandled network notification " << event << "\n";
        break;
    }
}

// Reported once: a second loss finds the screen disconnected.
void CGameSetup::OnServerLost()
{
    if (!m_connected)
        return;
    AddChatLogText(Localised("SERVER_LOST"));
    m_connected = false;
    PostLobbyJoin(false);
}

// Only the host tells the game of the players it lost: the others' reports
// would repeat its commands.
void CGameSetup::OnPlayersLost()
{
    CSession* session = GetSession();
    if (session == nullptr || !session->IsHost())
        return;
    CList<int> departed;
    session->TakeDepartedMachines(departed);
    for (const auto* node = departed.GetHead(); node != nullptr; node = node->next) {
        const CPlayer& player = GetCurrentGameState().FindPlayer(node->value);
        // A machine id of -1 marks a machine without a player. With departed machines 3 and 7, and
        // a player only on 3, one departure and one chat line are posted.
        if (player.machineId == -1)
            continue;
        Post(new CAddPlayer(player.name, player.machineId, false));
        CInternationalizedText text = GetText(CSourceLocation(__FILE__, __LINE__), "LOST_PLR");
        text.AddString("NAME", player.name);
        Post(new CChatMessageCommand(std::make_unique<CSystemMessage>(text.GetString(GetSettings()->GetGuiBlock())),
                                     m_chatBuffer.get()));
    }
}

void CGameSetup::OnKicked()
{
    AddChatLogText(Localised("YOUKICKED"));
    m_connected = false;
    if (CKovIdler* idler = GetCurrentIdler()) {
        auto dialog = std::make_unique<CKickedDialog>(*idler, *this);
        dialog->SetTitle(CString());
        // A ban and a kick arrive as the same event; the session state tells them apart, and only
        // the dialog names the ban, as the chat line is the same for both.
        const bool banned = GetSession() != nullptr && GetSession()->GetState() == kSessionBanned;
        dialog->SetDescription(Localised(banned ? "BANNED" : "YOUKICKED"));
        // The dialog is shown before ownership passes to the idler, since the pointer is null
        // after the move.
        dialog->Show();
        idler->AddUpdateable(std::move(dialog));
    }
    PostLobbyJoin(false);
}
