#pragma once

#include <memory>

#include "morvanelib/gui/observerglue.h"
#include "morvanelib/lobby/lobbyinterfaces.h"
#include "morvanelib/net/sessioninfoobserver.h"
#include "source/frontend/frontendview.h"
#include "source/frontend/loginhandler.h"

class CChannelHandler;
class CFixedWindow;
class CGameList;
class CKovApplication;
class CKovGui;
class CMetaserverGame;
class CMetaserverInterface;
class CSession;
class TTimer;

// Takes the server's notices: an unknown-sender answer sends the lobby back
// to its login window; the message of the day is not shown.
class CServerMessagehandler : public CServerInterface
{
public:
    explicit CServerMessagehandler(CMetaserverInterface& screen) : CServerInterface(kID), m_screen(screen) {}

    void OnNotConnected() override;
    void OnMotd(const CString&) override {}

private:
    CMetaserverInterface& m_screen;
};

// Takes the server's answers about games this machine hosts or joins.
class CKovGameLauncher : public CGameLaunchInterface
{
public:
    explicit CKovGameLauncher(CMetaserverInterface& screen) : CGameLaunchInterface(kID), m_screen(screen) {}

    void OnAnnounceDone(const CMetaserverGame& game) override;
    void OnGameJoined(const CMetaserverGame* game) override;

private:
    CMetaserverInterface& m_screen;
};

// The lobby screen, the front end's view 5: the login to the lobby server,
// the lobby's channels, chat and games, and the way from there to hosting or
// joining a game. It owns the lobby session, which the application updates
// each frame. The login's type query and connection run over frames, so
// that no frame waits for the server.
class CMetaserverInterface : public CLoginObserver, public CSessionInfoObserver, public CFrontEndView
{
public:
    static constexpr int kLobbyPort = 1638;
    static constexpr int kLobbyHostType = 4;
    static constexpr double kKeepAlivePeriod = 10.0;

    explicit CMetaserverInterface(CFrontEnd* frontEnd);
    ~CMetaserverInterface() override;

    void Show() override;
    void Hide() override;
    // The login's next step, then the keep-alive.
    void Update() override;

    void OnLoginResult() override;
    void OnSessionEvent(int event) override;

    void OnLoginButton();
    void OnBack();
    void OnCreateGame();
    void OnStartGame();
    void OnBackToLobby();
    // A game of the list, or none from the test lobby: asks the server to
    // join it, with the password the player types when it has one.
    void JoinGame(const CMetaserverGame* game);
    void OnJoinWithPassword();
    // The server's answer to the join: the game with its host, or none.
    void OnJoinAnswer(const CMetaserverGame* game);
    void HostLobbyGame(const CMetaserverGame& game);
    void ShowConnectionLost();

    void HideAll();
    void ShowLobby();

    CSession* GetLobbySession() const { return m_session.get(); }
    CLoginHandler* GetLoginHandler() const { return m_loginHandler.get(); }
    CChannelHandler* GetChannelHandler() const { return m_channels.get(); }
    CGameList* GetGameList() const { return m_games.get(); }
    CFixedWindow* GetLobbyWindow(const char* name) const;
    bool IsTestLobby() const { return m_test; }
    bool IsLoggingIn() const { return m_step != EStep::Idle; }

private:
    enum class EStep
    {
        Idle,
        QueryingType,
        Connecting,
    };
    struct CWindowSlot
    {
        const char* name;
        CFixedWindow* window;
    };

    CKovApplication& GetApplication() const;
    CKovGui* GetGui() const;
    void CreateWindows();
    void MaskPasswordBoxes();
    void ReleaseWindows();
    CButtonBindings GetBindings(const char* window);
    CFixedWindow* Window(int index) const { return m_windows[index].window; }
    void SetLoginResult(const CString& text);
    void SetBusy(bool busy);
    void ReleaseSession();
    void StartSession(const CString& user, const CString& password);
    void PollLogin();
    void OnTypeAnswered(int type);
    void OnConnected();
    void FailLogin(const CString& text, bool keepSession);
    void KeepAlive();
    void OnLoggedIn();
    void OnTestLogin();
    void ReplaceLauncher();
    void DeleteViews();
    void RequestJoin(const CMetaserverGame& game, const CString& password);
    void JoinLobbyGame(const CMetaserverGame& game);
    void HideConnectionFailed();

    CKovGui* m_gui;
    CButtonObserverGlue<CMetaserverInterface> m_backGlue;
    CButtonObserverGlue<CMetaserverInterface> m_loginGlue;
    CButtonObserverGlue<CMetaserverInterface> m_createGlue;
    CButtonObserverGlue<CMetaserverInterface> m_startGlue;
    CButtonObserverGlue<CMetaserverInterface> m_backToLobbyGlue;
    CButtonObserverGlue<CMetaserverInterface> m_joinGlue;
    CButtonObserverGlue<CMetaserverInterface> m_failedOkGlue;
    CWindowSlot m_windows[7];
    std::unique_ptr<CSession> m_session;
    std::unique_ptr<CLoginHandler> m_loginHandler;
    std::unique_ptr<CChannelHandler> m_channels;
    std::unique_ptr<CGameList> m_games;
    std::unique_ptr<CKovGameLauncher> m_launcher;
    std::unique_ptr<CServerMessagehandler> m_serverHandler;
    std::unique_ptr<TTimer> m_clock;
    std::unique_ptr<CMetaserverGame> m_pendingGame;
    bool m_test = false;
    double m_lastKeepAlive = 0.0;
    CString m_user;
    EStep m_step = EStep::Idle;
    // The typed password lives only from the click until the login's proof
    // is made.
    CString m_typedUser;
    CString m_typedPassword;
};
