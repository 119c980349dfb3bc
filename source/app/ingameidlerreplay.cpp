// The replay script of a quick-started game: its input pushed as the frame
// begins, reaching the screen with the next frame's events; its checks run
// on the drawn frame.
#include "source/app/ingameidler.h"

#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/net/session.h"
#include "morvanelib/window/application.h"
#include "source/app/kovapplication.h"
#include "source/app/kovgui.h"
#include "source/app/multiplayerhandler.h"
#include "source/frontend/replayscript.h"
#include "source/game/clockcommands.h"
#include "source/game/controlcommands.h"
#include "source/game/gamestate.h"
#include "source/game/ingamelobby.h"

namespace
{

// Every player the lobby waited for is here and holds a country, as the
// driver's host waits for before the game's set-up.
bool AreAllPlayersReady(const CIngameLobby& lobby)
{
    if (!lobby.GetExpectedPlayers().IsEmpty())
        return false;
    for (const auto* node = GetCurrentGameState().GetPlayers().GetHead(); node != nullptr; node = node->next) {
        if (node->value.tag.IsNull())
            return false;
    }
    return true;
}

// The host's start, as its player would click it; the command runs at
// once, so the lobby is done before the next frame.
void StartWhenPlayersAreReady(CInGameIdler& game, CSession& session)
{
    CIngameLobby* lobby = game.GetLobby();
    if (lobby == nullptr || lobby->IsFinished() || !AreAllPlayersReady(*lobby))
        return;
    lobby->OnStartClicked();
    session.Update();
}

// The game runs on as the game driver runs one: started by the host, at the
// fastest speed, its pause lifted, in single player also each message's
// pause before the next frame. In a multiplayer game only the host posts these, once the start
// command ran, so that every machine runs them at the same hour. The
// commands run at once, so none is posted twice.
void RunAsTheDriver(CInGameIdler& game)
{
    CSession* session = game.GetSession();
    if (session != nullptr && game.IsMultiplayer() && session->IsHost() && !game.IsGameRunning())
        StartWhenPlayersAreReady(game, *session);
    if (session == nullptr || (game.IsMultiplayer() && !(session->IsHost() && game.IsGameRunning())))
        return;
    CCurrentGameState& state = GetCurrentGameState();
    for (int speed = state.GetClock().GetSpeed(); speed < CGameClock::kFastestSpeed; ++speed)
        session->PostCommand(new CIncreaseGameSpeedCommand());
    if (game.IsPaused() && !game.GetPauseRequests().IsForced())
        session->PostCommand(new CPauseGame(state.GetLocalPlayer().name, false, false));
    session->Update();
}

// A multiplayer game is held at the date by the host's forced pause: every
// machine runs it after the same hour, and each saves the game as it runs.
void HoldAtTheDate(CInGameIdler& game)
{
    CSession* session = game.GetSession();
    if (!game.IsMultiplayer() || session == nullptr || !session->IsHost() || game.GetPauseRequests().IsForced())
        return;
    session->PostCommand(new CPauseGame(GetCurrentGameState().GetLocalPlayer().name, true, false));
    session->Update();
}

} // namespace

void CInGameIdler::SetReplay(std::unique_ptr<CReplayScript> replay)
{
    m_replay = std::move(replay);
    m_replayFrame = 0;
}

void CInGameIdler::PushReplayInput()
{
    if (!m_replay || m_application == nullptr)
        return;
    ++m_replayFrame;
    m_replay->PushInput(m_replayFrame, m_application->GetWindowHandle());
    m_replay->DateRunFor(m_replayFrame, GetCurrentGameState().GetDate());
    const std::optional<CReplayScript::CRunTo> runTo = m_replay->GetRunTo(m_replayFrame);
    if (!runTo)
        return;
    if (GetCurrentGameState().GetDate() < runTo->date)
        RunAsTheDriver(*this);
    else
        HoldAtTheDate(*this);
}

// A run-to step saves once its date is reached, before another hour can
// pass, and ends the program; in multiplayer the host's forced pause saves
// it (SaveHeldGame). A host ends last, as its players would otherwise lose
// the game before they saved it.
void CInGameIdler::RunReplayChecks()
{
    if (!m_replay)
        return;
    m_replay->RunChecks(m_replayFrame, [this] { return DumpWidgets(); });
    if (!IsMultiplayer())
        SaveAtTheRunToDate();
    if (m_replay->HasEndedRunTo() && !IsWaitingForPlayersToLeave())
        RequestQuit();
}

// Every machine runs the host's pause after the same commands, but the
// rest of a frame may run later ones, such as those of a player lost once
// it saved, that reach each machine at another frame: the save is taken as
// the pause runs, at the one step that every machine shares.
void CInGameIdler::SaveHeldGame()
{
    if (m_replay && IsMultiplayer() && m_pause.IsForced())
        SaveAtTheRunToDate();
}

void CInGameIdler::SaveAtTheRunToDate()
{
    const std::optional<CReplayScript::CRunTo> runTo = m_replay->GetRunTo(m_replayFrame);
    if (!runTo || GetCurrentGameState().GetDate() < runTo->date)
        return;
    m_replay->EndRunTo();
    WriteSaveGame(CString(runTo->path.c_str()));
}

bool CInGameIdler::IsWaitingForPlayersToLeave() const
{
    const CSession* session = GetSession();
    return IsMultiplayer() && session != nullptr && session->IsHost() && session->GetMachines().GetSize() > 1;
}

// The lobby's window while the game has one, then the window of lost
// players or a lost host while it shows.
std::string CInGameIdler::DumpWidgets() const
{
    CKovGui* gui = GetGui();
    if (gui == nullptr)
        return {};
    std::string text;
    if (const CFixedWindow* lobby = m_lobby ? m_lobby->GetWindow() : nullptr)
        text += gui->DumpWindow(*lobby).GetCharPtr();
    const CFixedWindow* lost = m_multiplayerHandler ? m_multiplayerHandler->GetWindow() : nullptr;
    if (lost != nullptr && lost->IsVisible())
        text += gui->DumpWindow(*lost).GetCharPtr();
    return text;
}
