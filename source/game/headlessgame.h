#pragma once

#include <memory>
#include <vector>

#include "morvanelib/net/session.h"
#include "source/app/kovidler.h"
#include "source/country/chatbuffer.h"
#include "source/game/pauserequests.h"

class CCurrentGameState;
class CDiploMessageHandler;
class CKovDate;
class CMessageType;

// A game run without screens, as the game's screen runs one: a session (by
// default an offline one on this machine, which drives the clock; a hosting
// one drives it too, a joining one follows the host's), and frames of the
// clock, the session's commands and the AI's share, with a constant frame
// time. A hosting game waits for the machines that joined it.
// The world must be loaded (source/game/worldload.h). While it lives it is the
// current idler, whose notifications are the hooks of a derived class, and
// the game state is the running game.
class CHeadlessGame : public CKovIdler
{
public:
    CHeadlessGame();
    explicit CHeadlessGame(const CSessionParameters& session);
    ~CHeadlessGame() override;
    CHeadlessGame(const CHeadlessGame&) = delete;
    CHeadlessGame& operator=(const CHeadlessGame&) = delete;

    // A new game on the loaded world at the defines' start date.
    void StartNewGame();
    // The set-up commands of a game through the session: a new game's shared
    // random generator seeded, then the game started, which launches it.
    void SetUp(int seed);
    // The AI started for the countries it leads (every one, as no player
    // takes one) and the fastest speed; a loaded game is launched again.
    void Launch();
    void RequestStart() override;
    // Frames until the date is reached; false when the game was paused
    // before, which no one here can lift (the machines fell out of step).
    bool RunUntil(const CKovDate& date);
    // A hosting game's frame holds the clock while a joined machine is
    // silent.
    void RunFrame();
    // A joined machine has not acknowledged the host's traffic for a while.
    bool IsWaitingForMachines();
    // The pauses of the messages shown since the last frame are lifted,
    // unless a forced pause holds the game.
    void LiftMessagePauses();

    // The pause follows the players' requests as on the game's screen.
    bool OnPauseCommand(bool force, const CString& playerName, double hostClock) override;
    bool IsPaused() const override { return m_pause.IsPaused(); }
    const CPauseRequests& GetPauseRequests() const { return m_pause; }
    // The primary local player's offers wait behind icons without windows,
    // each declined once it has waited a week.
    void AddDiplomaticOffer(std::unique_ptr<CUpdateable> dialog, int icon, const CCountryTag& from) override;
    CDiploMessageHandler& GetDiploMessages() { return *m_diploMessages; }
    // Schedules the autosave as the game's screen does; nothing is written.
    bool OnMonth() override;
    // No one answers a message's popup here: its plain pause is lifted
    // before the next frame, and logged.
    void OnMessagePause(const CMessageType& type) override;
    void SetAutosaveRequest(bool on) override { m_autosaveRequest = on; }
    bool IsAutosaveRequested() const { return m_autosaveRequest; }

    CCurrentGameState& GetState() const;
    CSession& GetGameSession() { return m_session; }
    CChatBuffer& GetChat() { return *m_chat; }

private:
    CSession m_session;
    // The in-game chat, whose lines go to the game log.
    std::shared_ptr<CChatBuffer> m_chat;
    CPauseRequests m_pause;
    bool m_autosaveRequest = false;
    std::vector<CString> m_messagePauses;
    std::unique_ptr<CDiploMessageHandler> m_diploMessages;
};
