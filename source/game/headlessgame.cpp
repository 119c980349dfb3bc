#include "source/game/headlessgame.h"

#include "source/config/defines.h"
#include "source/game/controlcommands.h"
#include "source/game/gamestate.h"

namespace
{

// Real seconds that every frame reports to the clock: a constant, so that
// no wall-clock time reaches the game. Above the fastest speed's time per
// hour, so every frame posts an hour unless the AI is still at work.
constexpr float kFrameSeconds = 1.0f / 60.0f;

CSessionParameters OfflineSession()
{
    CSessionParameters parameters;
    parameters.name = "SESSION";
    parameters.mode = kSessionModeOffline;
    return parameters;
}

} // namespace

CHeadlessGame::CHeadlessGame() : CHeadlessGame(OfflineSession())
{
}

CHeadlessGame::CHeadlessGame(const CSessionParameters& session) : m_session(session)
{
    SetSession(&m_session);
    SetCurrentIdler(this);
    SetRunningGame(&GetState());
}

CHeadlessGame::~CHeadlessGame()
{
    SetRunningGame(nullptr);
    SetCurrentIdler(nullptr);
}

CCurrentGameState& CHeadlessGame::GetState() const
{
    return GetCurrentGameState();
}

void CHeadlessGame::StartNewGame()
{
    GetState().InitNewGame();
    GetState().SetDate(GetDefines()->GetStartDate());
}

void CHeadlessGame::SetUp(int seed)
{
    m_session.PostCommand(new CSetRandomSeed(seed, 0));
    m_session.PostCommand(new CStartGame());
    m_session.Update();
}

void CHeadlessGame::RequestStart()
{
    Launch();
}

void CHeadlessGame::Launch()
{
    GetState().StartAI();
    GetState().SetGameSpeed(CGameClock::kFastestSpeed);
}

bool CHeadlessGame::RunUntil(const CKovDate& date)
{
    while (GetState().GetDate() < date) {
        if (IsPaused())
            return false;
        RunFrame();
    }
    return true;
}

void CHeadlessGame::RunFrame()
{
    GetState().AdvanceClock(kFrameSeconds);
    m_session.Update();
    GetState().RunAIJobs();
}
