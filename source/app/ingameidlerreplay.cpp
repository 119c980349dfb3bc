// The replay script of a quick-started game: its input pushed as the frame
// begins, reaching the screen with the next frame's events; its checks run
// on the drawn frame.
#include "source/app/ingameidler.h"

#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/net/session.h"
#include "morvanelib/window/application.h"
#include "source/app/kovapplication.h"
#include "source/app/kovgui.h"
#include "source/frontend/replayscript.h"
#include "source/game/clockcommands.h"
#include "source/game/controlcommands.h"
#include "source/game/gamestate.h"
#include "source/game/ingamelobby.h"

namespace
{

// A single-player game runs on as the game driver runs one: at the fastest
// speed, the pause it opened with and each message's pause lifted before the
// next frame. The commands run at once, so none is posted twice. In a
// multiplayer game the pauses are the players' own.
void RunAsTheDriver(CInGameIdler& game)
{
    CSession* session = game.GetSession();
    if (game.IsMultiplayer() || session == nullptr)
        return;
    CCurrentGameState& state = GetCurrentGameState();
    for (int speed = state.GetClock().GetSpeed(); speed < CGameClock::kFastestSpeed; ++speed)
        session->PostCommand(new CIncreaseGameSpeedCommand());
    if (game.IsPaused() && !game.GetPauseRequests().IsForced())
        session->PostCommand(new CPauseGame(state.GetLocalPlayer().name, false, false));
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
    if (m_replay->GetRunTo(m_replayFrame))
        RunAsTheDriver(*this);
}

// A run-to step saves once its date is reached, before another hour can
// pass, and ends the program.
void CInGameIdler::RunReplayChecks()
{
    if (!m_replay)
        return;
    m_replay->RunChecks(m_replayFrame, [this] { return DumpWidgets(); });
    const std::optional<CReplayScript::CRunTo> runTo = m_replay->GetRunTo(m_replayFrame);
    if (!runTo || GetCurrentGameState().GetDate() < runTo->date)
        return;
    m_replay->EndRunTo();
    WriteSaveGame(CString(runTo->path.c_str()));
    PostQuitMessage();
}

// The lobby's window while the game has one.
std::string CInGameIdler::DumpWidgets() const
{
    CKovGui* gui = GetGui();
    const CFixedWindow* lobby = m_lobby ? m_lobby->GetWindow() : nullptr;
    if (gui == nullptr || lobby == nullptr)
        return {};
    return gui->DumpWindow(*lobby).GetCharPtr();
}
