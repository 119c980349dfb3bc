// The replay script of a quick-started game: its input pushed as the frame
// begins, reaching the screen with the next frame's events; its checks run
// on the drawn frame.
#include "source/app/ingameidler.h"

#include "morvanelib/gui/fixedwindow.h"
#include "source/app/kovapplication.h"
#include "source/app/kovgui.h"
#include "source/frontend/replayscript.h"
#include "source/game/ingamelobby.h"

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
}

void CInGameIdler::RunReplayChecks()
{
    if (m_replay)
        m_replay->RunChecks(m_replayFrame, [this] { return DumpWidgets(); });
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
