#pragma once

#include "morvanelib/core/list.h"
#include "morvanelib/gui/observerglue.h"
#include "morvanelib/net/sessionconfiguration.h"
#include "morvanelib/net/sessioninfoobserver.h"
#include "source/frontend/frontendview.h"

class CGameNameMember;
class CGuiListbox;
class CSession;

// View 4 of the front end: host a network game, join one by address, or
// scan the local network and join a game found. The join runs over frames:
// the host is asked for its type, then joined, while the connect window's
// log shows how far it got; the game set-up follows once the session runs.
class CMultiplayerMenuView : public CFrontEndView, public CSessionInfoObserver
{
public:
    // The host's answer to the type query of a game it hosts.
    static constexpr int kHostedGameType = 6;
    static constexpr int kJoinedGameType = 7;

    CMultiplayerMenuView(CFrontEnd* frontEnd, CFixedWindow* menuWindow, CFixedWindow* connectWindow);
    ~CMultiplayerMenuView() override;

    void Show() override;
    void Hide() override;
    void Update() override;
    void OnSessionEvent(int event) override;

    // Joins the front end's selected session.
    void Connect();
    // Back to the offline session, unless it is the current one.
    void ResetSession();

    CFixedWindow* GetMenuWindow() const { return m_window; }
    CFixedWindow* GetConnectWindow() const { return m_connectWindow; }
    CFixedWindow* GetNamingWindow() const { return m_namingWindow; }
    bool IsJoining() const { return m_joinStep != EJoinStep::Idle; }

private:
    enum class EJoinStep
    {
        Idle,
        Querying,
        Connecting,
    };

    CButtonBindings GetMenuBindings();
    void OnHost();
    void OnJoinDirect();
    void OnJoin();
    void OnScan();
    void OnBack();
    void OnMetaserver();
    void OnConnectBack();
    void OnHostConfirmed();
    void OnJoinConfirmed();
    void OnNamingBack();

    void OpenNamingWindow(bool hosting);
    void JoinSelected(const CSessionConfiguration& configuration);
    void PollHostType();
    void PollConnection();
    void FailJoin(const char* key);
    void AddLogRow(const char* key);
    void StopScan();
    bool IsScanning() const;
    void ShowFoundGames();
    void EnableJoin();
    CString GetPlayerName() const;
    CString GetNamingText() const;
    CGuiListbox* GetGameList() const;
    void SetScanText(const char* key);

    CButtonObserverGlue<CMultiplayerMenuView> m_hostGlue;
    CButtonObserverGlue<CMultiplayerMenuView> m_joinGlue;
    CButtonObserverGlue<CMultiplayerMenuView> m_joinDirectGlue;
    CButtonObserverGlue<CMultiplayerMenuView> m_scanGlue;
    CButtonObserverGlue<CMultiplayerMenuView> m_backGlue;
    CButtonObserverGlue<CMultiplayerMenuView> m_metaserverGlue;
    CButtonObserverGlue<CMultiplayerMenuView> m_connectBackGlue;
    CButtonObserverGlue<CMultiplayerMenuView> m_hostConfirmGlue;
    CButtonObserverGlue<CMultiplayerMenuView> m_joinConfirmGlue;
    CButtonObserverGlue<CMultiplayerMenuView> m_namingBackGlue;
    CFixedWindow* m_namingWindow = nullptr;
    CFixedWindow* m_connectWindow;
    CList<CSessionConfiguration> m_foundGames;
    EJoinStep m_joinStep = EJoinStep::Idle;
};
