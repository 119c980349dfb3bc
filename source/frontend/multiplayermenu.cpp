/*
 * Drives the menu in which a player hosts a network game, joins one by address or picks one found
 * by a scan. Button clicks reach the handlers through glue objects, which the destructor takes off
 * the windows again. Both ways of joining store the chosen session in the front end and go through
 * Connect, after which Update polls the host's type and then the connection; a failure ends in
 * FailJoin and a running session in OnSessionEvent. The front end holds the current session, which
 * hosting, scanning and joining replace, so no pointer to it is kept here.
 */
#include "source/frontend/multiplayermenu.h"

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/gui/button.h"
#include "morvanelib/gui/editbox.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/guilistbox.h"
#include "morvanelib/gui/instanttextbox.h"
#include "morvanelib/net/gameclient.h"
#include "morvanelib/net/session.h"
#include "morvanelib/platform/cursordevice.h"
#include "source/app/kovapplication.h"
#include "source/app/kovgui.h"
#include "source/common/localisedtext.h"
#include "source/config/settings.h"
#include "source/frontend/frontend.h"
#include "source/frontend/gamenamemember.h"
#include "source/frontend/lobbyrows.h"
#include "source/frontend/networkswitches.h"
#include "source/frontend/startswitches.h"
#include "source/game/gamestate.h"
#include "source/views/widgetstate.h"

namespace
{

constexpr int kDisconnectWait = 3000;
constexpr int kNormalCursor = 0;
const char kSessionName[] = "LobbySession";
// ResetSession knows the offline session by this name, so a network session made under it would be
// left in place.
const char kOfflineSessionName[] = "InitialSession";
const char kConfirmButton[] = "ok_host_button";

CString Localised(const char* key)
{
    return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), key);
}

CEditBox* FindEdit(CFixedWindow* window, const char* name)
{
    return window ? window->GetEditBox(name) : nullptr;
}

void SetButtonText(CFixedWindow* window, const char* name, const CString& text)
{
    if (TButton* button = window ? window->GetButton(name) : nullptr)
        button->SetText(text, nullptr);
}

// The first game equal to the given one taken out of the list; false when
// none is.
bool TakeGame(CList<CSessionConfiguration>& games, const CSessionConfiguration& game)
{
    // The walk ends with the removal, so the removed node's next pointer isn't read. Of two equal
    // games one stays in the list, which lets ShowFoundGames match equal games row by row.
    for (auto* node = games.GetHead(); node != nullptr; node = node->next) {
        if (node->value.Equals(game))
            return games.RemoveNode(node);
    }
    return false;
}

// The row that stands for no game found: no address and status 0, so that
// it can never be joined.
CSessionConfiguration MakePlaceholderGame()
{
    return CSessionConfiguration(CString(), CString(), 0, Localised("FE_NONE_FOUND"), 0, 0, 2, 0, CVersion(), false);
}

} // namespace

CMultiplayerMenuView::CMultiplayerMenuView(CFrontEnd* frontEnd, CFixedWindow* menuWindow,
                                           CFixedWindow* connectWindow)
    : CFrontEndView(frontEnd), m_hostGlue(this, &CMultiplayerMenuView::OnHost),
      m_joinGlue(this, &CMultiplayerMenuView::OnJoin), m_joinDirectGlue(this, &CMultiplayerMenuView::OnJoinDirect),
      m_scanGlue(this, &CMultiplayerMenuView::OnScan), m_backGlue(this, &CMultiplayerMenuView::OnBack),
      m_metaserverGlue(this, &CMultiplayerMenuView::OnMetaserver),
      m_connectBackGlue(this, &CMultiplayerMenuView::OnConnectBack),
      m_hostConfirmGlue(this, &CMultiplayerMenuView::OnHostConfirmed),
      m_joinConfirmGlue(this, &CMultiplayerMenuView::OnJoinConfirmed),
      m_namingBackGlue(this, &CMultiplayerMenuView::OnNamingBack), m_connectWindow(connectWindow)
{
    m_window = menuWindow;
    BindButtons(m_window, GetMenuBindings());
    BindButton(m_connectWindow, "back", &m_connectBackGlue);
    // The naming window is made here and released in the destructor, unlike the two windows passed
    // in. Without a gui it stays null, and OpenNamingWindow then returns at once.
    if (CKovGui* gui = m_frontEnd->GetGui())
        m_namingWindow = gui->CreateWindow("naming_window");
    BindButton(m_namingWindow, "back_button", &m_namingBackGlue);
    if (CGuiListbox* games = GetGameList())
        games->SetSingleChoice(true);
    SetScanText("SCAN");
    SetWidgetVisible(m_namingWindow, false);
}

CMultiplayerMenuView::~CMultiplayerMenuView()
{
    // The session is held by the front end, not by the view; left registered, it could report an
    // event to a destroyed observer.
    if (CSession* session = m_frontEnd->GetSession())
        session->RemoveObserver(this);
    UnbindButtons(m_window, GetMenuBindings());
    UnbindButton(m_connectWindow, "back", &m_connectBackGlue);
    UnbindButton(m_namingWindow, "back_button", &m_namingBackGlue);
    // OpenNamingWindow binds one of the two confirm glues and nothing records which, so both are
    // taken off. The glues are members of the view, and a button must not keep a pointer to one.
    UnbindButton(m_namingWindow, kConfirmButton, &m_hostConfirmGlue);
    UnbindButton(m_namingWindow, kConfirmButton, &m_joinConfirmGlue);
    if (m_namingWindow != nullptr) {
        m_namingWindow->Hide();
        m_namingWindow->ReleaseWindow();
    }
    m_foundGames.RemoveAll();
}

CButtonBindings CMultiplayerMenuView::GetMenuBindings()
{
    return {{"host", &m_hostGlue}, {"join", &m_joinGlue},   {"join_direct", &m_joinDirectGlue},
            {"scan", &m_scanGlue}, {"back", &m_backGlue}, {"metaserver", &m_metaserverGlue}};
}

// A player who came from the lobby has chosen the game there: it is joined
// at once.
void CMultiplayerMenuView::Show()
{
    SetWidgetVisible(m_window, true);
    SetWidgetVisible(m_connectWindow, false);
    const CString lastPlayer = GetSettings() ? GetSettings()->GetLastPlayer() : CString();
    if (!lastPlayer.IsEmpty())
        SetEditText(m_window, "playername", lastPlayer);
    if (CKovGui* gui = m_frontEnd->GetGui())
        gui->SetFocus(FindEdit(m_namingWindow, "edit"));
    // Connect comes last because it hides the menu and opens the connect window, the reverse of
    // what was set above.
    if (m_frontEnd->GetKovApplication().GetSecondSession() != nullptr)
        Connect();
}

void CMultiplayerMenuView::Hide()
{
    SetWidgetVisible(m_window, false);
    SetWidgetVisible(m_connectWindow, false);
}

void CMultiplayerMenuView::OnHost()
{
    OpenNamingWindow(true);
}

void CMultiplayerMenuView::OnJoinDirect()
{
    OpenNamingWindow(false);
}

void CMultiplayerMenuView::OpenNamingWindow(bool hosting)
{
    if (m_namingWindow == nullptr)
        return;
    if (CInstantTextBox* title = m_namingWindow->GetInstantTextBox("Title"))
        title->SetText(Localised(hosting ? "HOST_TITLE" : "JOIN_IP_TITLE"));
    // The same button confirms hosting and joining. Both glues come off before one goes on; if the
    // window were opened to host and later to join, one click would otherwise call both handlers.
    // The unbinding also runs on the first opening, when neither is bound.
    UnbindButton(m_namingWindow, kConfirmButton, &m_hostConfirmGlue);
    UnbindButton(m_namingWindow, kConfirmButton, &m_joinConfirmGlue);
    BindButton(m_namingWindow, kConfirmButton, hosting ? &m_hostConfirmGlue : &m_joinConfirmGlue);
    SetButtonText(m_namingWindow, kConfirmButton, Localised(hosting ? "HOST_BUTTON" : "JOIN_BUTTON"));
    if (!hosting && GetSettings() != nullptr)
        SetEditText(m_namingWindow, "edit", GetSettings()->GetLastHost());
    if (CKovGui* gui = m_frontEnd->GetGui())
        gui->SetFocus(FindEdit(m_namingWindow, "edit"));
    m_namingWindow->Show();
    SetWidgetVisible(m_window, false);
}

void CMultiplayerMenuView::OnNamingBack()
{
    SetWidgetVisible(m_namingWindow, false);
    SetWidgetVisible(m_window, true);
}

void CMultiplayerMenuView::OnHostConfirmed()
{
    CKovApplication& application = m_frontEnd->GetKovApplication();
    const int port = GetGamePortSwitch(GetStartCommandLine());
    const CSessionConfiguration configuration(kSessionName, "localhost", port, GetNamingText(), 0, kHostedGameType,
                                              kSessionModeServer, 1, application.GetVersion(), true);
    m_frontEnd->SelectSession({GetPlayerName(), configuration, true});
    // The session gets its version and its place in the front end before Connect starts it. Unlike
    // a join, hosting needs no polling in Update and goes to the game set-up in this same call.
    auto* session = new CSession(configuration);
    session->SetLocalVersion(application.GetVersion());
    SetFrontEndSession(*m_frontEnd, session);
    session->Connect(0);
    SetGameMode(1);
    SetWidgetVisible(m_namingWindow, false);
    session->RemoveObserver(this);
    m_frontEnd->HideView(CFrontEnd::kGameSetupView);
    m_frontEnd->ShowView(CFrontEnd::kGameSetupView);
}

void CMultiplayerMenuView::OnJoinConfirmed()
{
    // Spaces typed around the address are cut off before it goes to the session and the settings.
    // The address also serves as the game's name, because no scan has supplied one.
    const CString address = GetNamingText().Trim();
    const int port = GetGamePortSwitch(GetStartCommandLine());
    const CSessionConfiguration configuration(kSessionName, address, port, address, 0, kJoinedGameType,
                                              kSessionModeClient, 1, CVersion(), false);
    SetWidgetVisible(m_namingWindow, false);
    // Saved before the join is tried, so an address that fails is offered again at the next
    // opening.
    if (GetSettings() != nullptr)
        GetSettings()->SetLastHost(address);
    JoinSelected(configuration);
}

void CMultiplayerMenuView::OnJoin()
{
    CGuiListbox* games = GetGameList();
    if (games == nullptr || games->GetSelected().IsEmpty())
        return;
    if (const auto* row = dynamic_cast<const CGameNameMember*>(games->GetSelected().GetHeadData()))
        JoinSelected(row->GetConfiguration());
}

void CMultiplayerMenuView::JoinSelected(const CSessionConfiguration& configuration)
{
    // Connect takes no argument and reads the selected session back from the front end, so the
    // choice must be stored first. Show relies on the same route when the lobby has made the
    // choice.
    m_frontEnd->SelectSession({GetPlayerName(), configuration, false});
    SetGameMode(2);
    Connect();
}

// The host is first asked for its type; the following frames carry the
// query and then the join (PollHostType, PollConnection).
void CMultiplayerMenuView::Connect()
{
    PlayUnlessPlaying("ding");
    SetWidgetVisible(m_window, false);
    SetWidgetVisible(m_connectWindow, true);
    CKovApplication& application = m_frontEnd->GetKovApplication();
    SetFrontEndSession(*m_frontEnd, nullptr);
    auto* session = new CSession(m_frontEnd->GetSelectedSession().GetConfiguration());
    SetFrontEndSession(*m_frontEnd, session);
    session->SetLocalVersion(application.GetVersion());
    AddLogRow("CONNECTING");
    CGameClient* client = GetGameClient(session);
    if (client == nullptr) {
        FailJoin("GAME_NOT_FOUND");
        return;
    }
    client->BeginTypeQuery();
    m_joinStep = EJoinStep::Querying;
}

void CMultiplayerMenuView::PollHostType()
{
    CSession* session = m_frontEnd->GetSession();
    CGameClient* client = GetGameClient(session);
    // The type starts at 0, so a missing client, or a query that ends without setting it, fails
    // the test below just as a wrong answer does: the host must answer 6, and 0 or 7 gives
    // GAME_NOT_FOUND.
    int type = 0;
    if (client != nullptr && client->PollTypeQuery(type) == CGameClient::EProgress::Pending)
        return;
    if (type != kHostedGameType) {
        FailJoin("GAME_NOT_FOUND");
        return;
    }
    if (session->GetState() == kSessionVersionMismatch) {
        FailJoin("BAD_VERSION");
        return;
    }
    m_frontEnd->HideView(CFrontEnd::kGameSetupView);
    // Observing starts before the connect, so that the event which ends the synchronisation finds
    // the view registered.
    session->AddObserver(this);
    client->BeginConnect();
    m_joinStep = EJoinStep::Connecting;
}

// A joined session goes on to its synchronisation, whose end (event 0)
// leads to the game set-up.
void CMultiplayerMenuView::PollConnection()
{
    CSession* session = m_frontEnd->GetSession();
    CGameClient* client = GetGameClient(session);
    const CGameClient::EProgress progress = client ? client->PollConnect() : CGameClient::EProgress::Failed;
    if (progress == CGameClient::EProgress::Pending)
        return;
    m_joinStep = EJoinStep::Idle;
    if (progress == CGameClient::EProgress::Done && session->GetState() != kSessionBanned) {
        session->SynchronizeWithServer();
        return;
    }
    // The key is worked out before the call, while the session is still in place. A connection
    // that is done but banned lands here too and shows BANNED, not CONNECTION_FAILED.
    FailJoin(session != nullptr && session->GetState() == kSessionBanned ? "BANNED" : "CONNECTION_FAILED");
}

// The step goes idle so that the next Update has nothing to poll. ResetSession may replace the
// session, so the callers return at once and don't touch their session or client pointers again.
void CMultiplayerMenuView::FailJoin(const char* key)
{
    m_joinStep = EJoinStep::Idle;
    AddLogRow(key);
    ResetSession();
    if (CCursorDevice* input = m_frontEnd->GetKovApplication().GetInput())
        input->SetCursor(kNormalCursor);
}

void CMultiplayerMenuView::AddLogRow(const char* key)
{
    CGuiListbox* log = m_connectWindow ? m_connectWindow->GetListbox("info_list") : nullptr;
    if (log == nullptr)
        return;
    auto* row = new CStandardlistboxItem(m_frontEnd->GetGui(), nullptr, "connection_log_text");
    SetRowText(*row, "text", Localised(key));
    log->AddItem(row, true);
}

// The session is not deleted here: it is the one telling.
void CMultiplayerMenuView::OnSessionEvent(int event)
{
    if (event != kSessionEventRunning)
        return;
    m_joinStep = EJoinStep::Idle;
    CSession* session = m_frontEnd->GetSession();
    const CString name = m_frontEnd->GetSelectedSession().playerName;
    // The joined game's state now lists its players. If one is already called Ann and the local
    // player is Ann too, the join is given up.
    const bool taken =
        GetCurrentGameState().AnyPlayer([&name](const CPlayer& player) { return player.name == name; });
    if (CCursorDevice* input = m_frontEnd->GetKovApplication().GetInput())
        input->SetCursor(kNormalCursor);
    if (!taken) {
        m_frontEnd->ShowView(CFrontEnd::kGameSetupView);
        return;
    }
    AddLogRow("NAME_TAKEN");
    if (session != nullptr) {
        // The connect window stays open so that the new row can be read; its back button later
        // replaces the session through ResetSession, outside this callback.
        session->Disconnect(kDisconnectWait);
        session->Update();
    }
    m_frontEnd->HideView(CFrontEnd::kGameSetupView);
}

void CMultiplayerMenuView::ResetSession()
{
    CSession* session = m_frontEnd->GetSession();
    // A second call, for example FailJoin followed by the connect window's back button, finds the
    // offline session already there and changes nothing.
    if (session != nullptr && session->GetNameString() == kOfflineSessionName)
        return;
    if (session != nullptr)
        session->RemoveObserver(this);
    ReplaceWithOfflineSession(*m_frontEnd, kOfflineSessionName, kDisconnectWait);
}

// The scan has no flag of its own: its state is read from the current session, so replacing that
// session also ends the scanning state.
bool CMultiplayerMenuView::IsScanning() const
{
    CSession* session = m_frontEnd->GetSession();
    return session != nullptr && session->IsSearching();
}

void CMultiplayerMenuView::OnScan()
{
    if (IsScanning()) {
        StopScan();
        return;
    }
    if (CGuiListbox* games = GetGameList())
        games->DeleteAll();
    SetFrontEndSession(*m_frontEnd, nullptr);
    const int port = GetGamePortSwitch(GetStartCommandLine());
    auto* session = new CSession(CSessionConfiguration(kSessionName, " ", port, "scaning_session", 0,
                                                       kJoinedGameType, kSessionModeClient, 1,
                                                       m_frontEnd->GetKovApplication().GetVersion(), true));
    if (CGameClient* client = GetGameClient(session)) {
        client->SetServiceWait(0);
        client->SetSearchPrefix(GetScanPrefixSwitch(GetStartCommandLine()));
    }
    session->StartGameSearch(kHostedGameType);
    m_foundGames.RemoveAll();
    SetFrontEndSession(*m_frontEnd, session);
    SetScanText("STOP_SCAN");
}

void CMultiplayerMenuView::StopScan()
{
    SetScanText("SCAN");
    // Callers check IsScanning first, so the session isn't null here. The rows found so far stay
    // in the list, because ShowFoundGames runs during a scan only.
    m_frontEnd->GetSession()->StopGameSearch();
    ReplaceWithOfflineSession(*m_frontEnd, kOfflineSessionName, 0);
}

void CMultiplayerMenuView::OnBack()
{
    if (IsScanning())
        StopScan();
    m_frontEnd->ShowView(CFrontEnd::kMainMenuView);
}

void CMultiplayerMenuView::OnMetaserver()
{
    if (IsScanning())
        StopScan();
    m_frontEnd->ShowView(CFrontEnd::kLobbyView);
}

void CMultiplayerMenuView::OnConnectBack()
{
    if (m_frontEnd->GetKovApplication().GetSecondSession() != nullptr)
        m_frontEnd->ShowView(CFrontEnd::kLobbyView);
    SetWidgetVisible(m_window, true);
    SetWidgetVisible(m_connectWindow, false);
    m_joinStep = EJoinStep::Idle;
    // OnSessionEvent looks for the player's name in this state, so players left from an abandoned
    // join could make the next one end with NAME_TAKEN.
    GetCurrentGameState().ClearPlayers();
    ResetSession();
}

void CMultiplayerMenuView::Update()
{
    // One step per frame: when PollHostType moves on to Connecting, PollConnection has its first
    // turn in the next Update.
    if (m_joinStep == EJoinStep::Querying)
        PollHostType();
    else if (m_joinStep == EJoinStep::Connecting)
        PollConnection();
    CGuiListbox* games = GetGameList();
    if (games == nullptr)
        return;
    if (IsScanning())
        ShowFoundGames();
    // Both must be empty: when the found games already have their rows, ShowFoundGames leaves
    // m_foundGames empty although the list shows games.
    if (m_foundGames.IsEmpty() && games->GetRows().IsEmpty())
        games->AddItem(new CGameNameMember(m_frontEnd->GetGui(), MakePlaceholderGame()), false);
    if (m_window != nullptr && m_window->IsVisible())
        games->Layout();
    EnableJoin();
}

// A game that stays keeps its row, and with it its selection; the view's
// list keeps only the games that still need a row.
void CMultiplayerMenuView::ShowFoundGames()
{
    CGuiListbox* games = GetGameList();
    m_foundGames = m_frontEnd->GetSession()->GetFoundSessions();
    // With rows A and B and found games B and C, A goes into this list, B is taken out of
    // m_foundGames and keeps its row, and C is left over for a new one. Removal waits until the
    // walk is over, since removing a row during it would pull the node from under the loop. When
    // nothing was found the placeholder goes too, and Update puts a new one back in the same
    // frame.
    CList<CStandardlistboxItem*> gone;
    for (auto* node = games->GetRows().GetHead(); node != nullptr; node = node->next) {
        const auto* row = dynamic_cast<const CGameNameMember*>(node->value);
        if (row == nullptr || !TakeGame(m_foundGames, row->GetConfiguration()))
            gone.AddTail(node->value);
    }
    for (auto* node = gone.GetHead(); node != nullptr; node = node->next) {
        node->value->Hide();
        games->RemoveItem(node->value, false);
        delete node->value;
    }
    for (auto* node = m_foundGames.GetHead(); node != nullptr; node = node->next)
        games->AddItem(new CGameNameMember(m_frontEnd->GetGui(), node->value), false);
}

void CMultiplayerMenuView::EnableJoin()
{
    TButton* join = m_window ? m_window->GetButton("join") : nullptr;
    CGuiListbox* games = GetGameList();
    if (join == nullptr || games == nullptr)
        return;
    const auto* row = games->GetSelected().IsEmpty()
                          ? nullptr
                          : dynamic_cast<const CGameNameMember*>(games->GetSelected().GetHeadData());
    SetWidgetEnabled(join, row != nullptr && row->GetConfiguration().HasStatus());
}

CString CMultiplayerMenuView::GetPlayerName() const
{
    return EditText(m_window, "playername");
}

CString CMultiplayerMenuView::GetNamingText() const
{
    return EditText(m_namingWindow, "edit");
}

CGuiListbox* CMultiplayerMenuView::GetGameList() const
{
    return m_window ? m_window->GetListbox("games") : nullptr;
}

void CMultiplayerMenuView::SetScanText(const char* key)
{
    SetButtonText(m_window, "scan", Localised(key));
}
