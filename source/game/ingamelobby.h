#pragma once

#include <memory>
#include <vector>

#include "morvanelib/core/list.h"
#include "morvanelib/core/string.h"
#include "morvanelib/gui/observerglue.h"
#include "morvanelib/net/sessioninfoobserver.h"
#include "morvanelib/tokens/referenceobject.h"
#include "source/game/launchrecord.h"

class CButton;
class CChatBuffer;
class CChatLine;
class CCommand;
class CFixedWindow;
class CGuiListbox;
class CKovGui;
class CLobbyHumanItem;
class CSession;
class CVersion;
class TButton;
class TTimer;

// What the lobby asks of the in-game screen that owns it.
class TIngameLobbyOwner
{
public:
    virtual ~TIngameLobbyOwner() = default;
    virtual CKovGui* GetLobbyGui() = 0;
    // The application owns the session from now on and deletes the one it
    // had; the screen posts to it.
    virtual void HandOverSession(std::unique_ptr<CSession> session) = 0;
    // The session that chat lines are posted to.
    virtual CSession* GetCommandSession() = 0;
    virtual const CVersion& GetApplicationVersion() = 0;
    virtual void RequestGameEnd() = 0;
};

// The waiting room of a multiplayer game: the players the game expects, each
// flag disabled until that player's machine has joined, the chat and the
// status notices; the host's start and kick buttons. It has a session of its
// own, and a client looks for the host every five seconds until it joins or
// is banned. It changes the game only by the commands it posts.
class CIngameLobby : public CReferenceObject, public CSessionInfoObserver
{
public:
    // A type of its own: no saved or run-time object takes it, so no other
    // identity can pass for the lobby's.
    static constexpr unsigned int kIdType = 36;
    static constexpr int kPort = kIngameLobbyPort;
    // The session type a lobby's host reports.
    static constexpr int kSessionType = 6;
    static constexpr double kRetrySeconds = 5.0;
    // The chat log keeps its newest rows.
    static constexpr int kChatRowLimit = 200;

    // A lobby that shows nothing and has no session: what the commands reach
    // in a game without screens.
    CIngameLobby();
    // The launch record's lobby port and session name become the lobby's.
    CIngameLobby(TIngameLobbyOwner& owner, CLaunchRecord& launch, CChatBuffer* chat);
    ~CIngameLobby() override;
    CIngameLobby(const CIngameLobby&) = delete;
    CIngameLobby& operator=(const CIngameLobby&) = delete;

    // A client's connection attempt when one is due; the start button.
    void Update();
    void Show();
    void Hide();

    virtual void OnPlayerArrived(const CString& name, int machineId);
    virtual void OnPlayerLeft(const CString& name, int machineId);
    void OnSessionEvent(int event) override;
    void OnChatMessage(CChatLine* line);
    void OnChatEntered();
    void OnStartClicked();
    void OnBackClicked();
    void OnKickClicked(CButton* button);
    void RemovePlayer(const CString& name);

    // The start-game command ran: the game runs, chat goes to the game's
    // own window.
    void Dismiss();
    // The multiplayer handler took over: session events go to it.
    void OnMultiplayerStarted();
    bool IsFinished() const { return m_finished; }

    CFixedWindow* GetWindow() const { return m_window; }
    CSession* GetSession() const { return m_session; }
    const CList<CString>& GetExpectedPlayers() const { return m_expectedPlayers; }
    const std::vector<CLobbyHumanItem*>& GetRows() const { return m_rows; }
    CGuiListbox* GetChatLog() const;

private:
    void MakeSession();
    void AddRows();
    void StartHosting();
    void TryToJoin();
    void ReplaceFailedSession();
    void UpdateStartButton();
    void SetBackgroundCatchesAll(bool catches) const;
    void AddStatusNotice(const char* key);
    void Post(CCommand* command);
    void PostArrival();
    void TakeLaunchCountry(int machineId);
    void StopObservingSession();
    CLobbyHumanItem* FindRow(const CString& name) const;
    CGuiListbox* GetList(const char* name) const;
    TButton* GetButton(const char* name) const;
    CString LocalAndSession() const;

    TIngameLobbyOwner* m_owner = nullptr;
    CLaunchRecord* m_launch = nullptr;
    CFixedWindow* m_window = nullptr;
    CChatBuffer* m_chat = nullptr;
    CChatMessageObserverGlue<CIngameLobby> m_chatGlue;
    CTextBufferObserverGlue<CIngameLobby> m_chatEditGlue;
    CButtonObserverGlue<CIngameLobby> m_kickGlue;
    CButtonObserverGlue<CIngameLobby> m_startGlue;
    CButtonObserverGlue<CIngameLobby> m_backGlue;
    CList<CString> m_expectedPlayers;
    std::vector<CLobbyHumanItem*> m_rows;
    std::unique_ptr<TTimer> m_retryClock;
    // Ours until handed to the application.
    std::unique_ptr<CSession> m_ownSession;
    CSession* m_session = nullptr;
    bool m_observingSession = false;
    bool m_connectDone = false;
    bool m_finished = false;
};
