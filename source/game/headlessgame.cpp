#include "source/game/headlessgame.h"

#include "morvanelib/gui/textlayout.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/net/netconnection.h"
#include "morvanelib/platform/timer.h"
#include "source/app/messagehandler.h"
#include "source/app/messagetype.h"
#include "source/app/updateable.h"
#include "source/diplomacy/diplomessagehandler.h"
#include "source/game/autosaveschedule.h"
#include "source/game/controlcommands.h"
#include "source/game/gamestart.h"
#include "source/game/gamestate.h"
#include "source/game/worldload.h"

namespace
{

// Real seconds that every frame reports to the clock: a constant, so that
// no wall-clock time reaches the game. Above the fastest speed's time per
// hour, so every frame posts an hour unless the AI is still at work.
constexpr float kFrameSeconds = 1.0f / 60.0f;

// A hosting game holds its clock while a joined machine has left the
// host's traffic unacknowledged for longer: one that stopped answering
// stalls the game until the network drops it, and the host answers for its
// country from the date it was lost; a slow one only makes the host wait.
constexpr int kMachineSilenceMilliseconds = 1000;

// The in-game chat shows as many lines.
constexpr int kInGameChatLines = 10;

// Stands for the chat view: each chat line is a line of the game log.
class CChatLogOutput : public CTextLayout
{
public:
    CChatLogOutput() : CTextLayout(m_clipboard, nullptr) {}

    void InsertText(const CString& text) override
    {
        if (!(text == "\n"))
            CLogStream(__FILE__, __LINE__, LOG_GAME) << "Chat: " << text << "\n";
    }

private:
    CString m_clipboard;
};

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

CHeadlessGame::CHeadlessGame(const CSessionParameters& session)
    : m_session(session), m_chat(MakeChatBuffer(std::make_unique<CChatLogOutput>(), kInGameChatBufferId)),
      m_diploMessages(std::make_unique<CDiploMessageHandler>(*this, nullptr, nullptr, 0.0))
{
    m_chat->SetLineLimit(kInGameChatLines);
    SetSession(&m_session);
    SetMultiplayerFlag(session.mode != kSessionModeOffline);
    SetCurrentIdler(this);
    // A program that started in the front end turned the messages off.
    CMessageHandler::GetInstance().SetFlag();
    SetRunningGame(&GetState());
}

CHeadlessGame::~CHeadlessGame()
{
    GetState().SetHasInterface(false);
    GetState().SetInPlay(false);
    SetRunningGame(nullptr);
    SetCurrentIdler(nullptr);
}

bool CHeadlessGame::OnPauseCommand(bool force, const CString& playerName, double hostClock)
{
    return m_pause.Apply(force, playerName, hostClock);
}

void CHeadlessGame::AddDiplomaticOffer(std::unique_ptr<CUpdateable> dialog, int icon, const CCountryTag& from)
{
    HandOverDiplomaticOffer(m_diploMessages.get(), std::move(dialog), icon, from);
}

bool CHeadlessGame::OnMonth()
{
    ScheduleAutosave(*this);
    return true;
}

CCurrentGameState& CHeadlessGame::GetState() const
{
    return GetCurrentGameState();
}

// The scenario read afresh, its undated history first, then the dated
// history up to the start date; the players stay.
void CHeadlessGame::StartNewGame()
{
    ResetGameToScenario(false);
}

// A loaded game goes on with the generators' state its save holds.
void CHeadlessGame::SetUp(int seed)
{
    if (!GetState().IsLoadedFromSave())
        m_session.PostCommand(new CSetRandomSeed(seed, 0));
    m_session.PostCommand(new CStartGame());
    m_session.Update();
}

void CHeadlessGame::RequestStart()
{
    Launch();
}

// The game opens as on the game's screen, at the fastest speed.
void CHeadlessGame::Launch()
{
    CNullTimer timer;
    StartGameModel(GetState(), *this, timer);
    GetState().SetGameSpeed(CGameClock::kFastestSpeed);
}

void CHeadlessGame::OnMessagePause(const CMessageType& type)
{
    m_messagePauses.push_back(type.GetName());
}

void CHeadlessGame::LiftMessagePauses()
{
    if (m_messagePauses.empty())
        return;
    // The pause commands of the messages run first.
    m_session.Update();
    for (const CString& type : m_messagePauses) {
        if (m_pause.IsForced())
            break;
        if (IsPaused()) {
            m_session.PostCommand(new CPauseGame(GetState().GetLocalPlayer().name, false, false));
            m_session.Update();
        }
        CLogStream(__FILE__, __LINE__, LOG_GAME) << "Message pause lifted: " << type << "\n";
    }
    m_messagePauses.clear();
}

bool CHeadlessGame::RunUntil(const CKovDate& date)
{
    while (GetState().GetDate() < date) {
        LiftMessagePauses();
        if (IsPaused())
            return false;
        RunFrame();
    }
    return true;
}

bool CHeadlessGame::IsWaitingForMachines()
{
    return m_session.GetConnection().GetLongestAcknowledgementWait() > kMachineSilenceMilliseconds;
}

// A held frame only serves the network: neither the clock, the AI nor the
// idler's real-time clock moves, so the hours it delays run as they would
// have run without it.
void CHeadlessGame::RunFrame()
{
    if (IsWaitingForMachines()) {
        m_session.Update();
        return;
    }
    RunGameModelFrame(GetState(), kFrameSeconds, [this] { m_session.Update(); });
    Update(kFrameSeconds);
    m_diploMessages->Update(GetRealTimeClock());
}
