/*
 * Runs the lobby screen from the login click to a hosted or joined game. The click opens a
 * session, and Update then polls the type query and the connection, with m_step telling which is
 * due; once connected, the login handler posts the proof and its answer returns through
 * OnLoginResult, which opens the lobby. Hosting and joining also come in two halves: a signed
 * request goes out, and the launcher brings the server's answer back to start the game. m_test
 * marks the test lobby, which runs through the same windows without a session.
 */
#include "source/frontend/metaserverinterface.h"

#include <iterator>
#include <optional>
#include <utility>

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/gui/checkbox.h"
#include "morvanelib/gui/editbox.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/instanttextbox.h"
#include "morvanelib/lobby/gamemessages.h"
#include "morvanelib/lobby/lobbylogin.h"
#include "morvanelib/lobby/loginmessages.h"
#include "morvanelib/lobby/metaservergame.h"
#include "morvanelib/net/gameclient.h"
#include "morvanelib/net/session.h"
#include "morvanelib/platform/cursordevice.h"
#include "morvanelib/platform/sound.h"
#include "morvanelib/platform/systeminterface.h"
#include "morvanelib/platform/timer.h"
#include "source/app/channelhandler.h"
#include "source/app/kovapplication.h"
#include "source/app/kovgui.h"
#include "source/common/localisedtext.h"
#include "source/config/settings.h"
#include "source/frontend/frontend.h"
#include "source/frontend/frontendview.h"
#include "source/frontend/gamelist.h"
#include "source/frontend/lobbygamemode.h"
#include "source/frontend/startswitches.h"

namespace
{

// These values index both kWindowNames and m_windows, so the order here must match the names, and
// kWindowCount must not exceed the seven slots of m_windows.
enum EWindow
{
    kMainLoginWindow,
    kLoginWindow,
    kMainWindow,
    kCreateGameWindow,
    kJoinPasswordWindow,
    kConnectionFailedWindow,
    kNetworkInfoWindow,
    kWindowCount,
};

// The same strings create the windows, choose their buttons in GetBindings and find them in
// GetLobbyWindow, so a changed spelling must change wherever a window is asked for by name.
const char* const kWindowNames[kWindowCount] = {
    "MetaseverMainLoginWindow", "MetaserverLoginWindow", "MetaseverMainWindow", "CreateMetaGameWindow",
    "JoinGamePassword",         "ConnectionFailedWindow", "NetworkInfoWindow"};

constexpr int kNormalCursor = 0;
constexpr int kBusyCursor = 1;
constexpr int kAnnouncedGameKind = 2;
constexpr int kJoinedSessionType = 7;
constexpr int kHostedSessionType = 6;
constexpr int kSessionStatus = 1;
constexpr int kJoiningLobbyGame = 2;
constexpr int kHostingLobbyGame = 1;

// The source location handed on is this function's own, whichever caller asks for the text.
CString Localised(const char* key)
{
    return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), key);
}

// A null window is accepted, so callers can pass Window(index) for a slot that was not filled or
// has been released.
void ShowWindow(CFixedWindow* window, bool shown)
{
    if (window == nullptr)
        return;
    if (shown)
        window->Show();
    else
        window->Hide();
}

// The settings' lobby address, which may name a port after a colon.
void ReadLobbyAddress(const CString& setting, CString& address, int& port)
{
    // The whole setting and port 1638 stand unless a usable port is found below.
    address = setting;
    port = CMetaserverInterface::kLobbyPort;
    // The last colon is the one that splits. "host:2000" has it at 4 and gives address "host" and
    // port 2000. A colon at the very start leaves no address before it, so the setting is then
    // kept whole.
    const int colon = setting.ReverseFind(':', setting.GetLength());
    if (colon <= 0)
        return;
    const int given = setting.Mid(colon + 1, setting.GetLength()).ToInt();
    // A number outside 1 to 65535 changes neither value: "host:70000" stays the complete address,
    // with port 1638.
    if (given > 0 && given <= 65535) {
        address = setting.Mid(0, colon);
        port = given;
    }
}

} // namespace

void CServerMessagehandler::OnNotConnected()
{
    // The screen deletes this handler: nothing may follow.
    m_screen.ShowConnectionLost();
}

// The second half of hosting: OnStartGame announces the game, and this answer is what starts it.
void CKovGameLauncher::OnAnnounceDone(const CMetaserverGame& game)
{
    m_screen.HostLobbyGame(game);
}

// A null game is passed on as it is; OnJoinAnswer reads it as a refusal.
void CKovGameLauncher::OnGameJoined(const CMetaserverGame* game)
{
    m_screen.OnJoinAnswer(game);
}

CMetaserverInterface::CMetaserverInterface(CFrontEnd* frontEnd)
    : CFrontEndView(frontEnd), m_gui(frontEnd->GetGui()), m_backGlue(this, &CMetaserverInterface::OnBack),
      m_loginGlue(this, &CMetaserverInterface::OnLoginButton),
      m_createGlue(this, &CMetaserverInterface::OnCreateGame),
      m_startGlue(this, &CMetaserverInterface::OnStartGame),
      m_backToLobbyGlue(this, &CMetaserverInterface::OnBackToLobby),
      m_joinGlue(this, &CMetaserverInterface::OnJoinWithPassword),
      m_failedOkGlue(this, &CMetaserverInterface::HideConnectionFailed)
{
    // The windows are bound to the addresses of the glue members, which the initialiser list has
    // already built by now.
    CreateWindows();
    m_clock = GetSystemInterface()->CreateTimer();
    m_clock->Start();
}

CMetaserverInterface::~CMetaserverInterface()
{
    // The views and the login handler were created with the bare session pointer, so the session
    // is released last. The windows are unbound here in the body, while the glue members still
    // exist.
    DeleteViews();
    ReleaseWindows();
    m_clock.reset();
    m_launcher.reset();
    if (m_loginHandler)
        m_loginHandler->RemoveObserver(this);
    m_loginHandler.reset();
    ReleaseSession();
}

CKovApplication& CMetaserverInterface::GetApplication() const
{
    return m_frontEnd->GetKovApplication();
}

// Compares the text, not the pointers, so a caller may pass its own literal. Null means either an
// unknown name or a slot without a window.
CFixedWindow* CMetaserverInterface::GetLobbyWindow(const char* name) const
{
    for (const CWindowSlot& slot : m_windows) {
        if (CString(slot.name) == name)
            return slot.window;
    }
    return nullptr;
}

// Used for binding and unbinding alike, so that ReleaseWindows takes off exactly the buttons
// CreateWindows put on. The glues are members, and their addresses stay good for the screen's
// whole life.
CButtonBindings CMetaserverInterface::GetBindings(const char* window)
{
    const CString name(window);
    if (name == kWindowNames[kMainLoginWindow])
        return {{"BackButton", &m_backGlue}};
    if (name == kWindowNames[kLoginWindow])
        return {{"LoginButton", &m_loginGlue}, {"BackButton", &m_backGlue}};
    if (name == kWindowNames[kMainWindow])
        return {{"Backbutton", &m_backGlue}, {"CreateGame", &m_createGlue}};
    if (name == kWindowNames[kCreateGameWindow])
        return {{"StartGameButton", &m_startGlue}, {"BackButton", &m_backToLobbyGlue}};
    if (name == kWindowNames[kJoinPasswordWindow])
        return {{"BackButton", &m_backToLobbyGlue}, {"JoinGameButton", &m_joinGlue}};
    if (name == kWindowNames[kConnectionFailedWindow])
        return {{"OK_Button", &m_failedOkGlue}};
    // Whatever was not matched above ends here; of the names in kWindowNames that is
    // NetworkInfoWindow alone, whose OK button leaves the lobby as Back does.
    return {{"OK_Button", &m_backGlue}};
}

void CMetaserverInterface::CreateWindows()
{
    for (int index = 0; index < kWindowCount; ++index) {
        CFixedWindow* window = m_gui ? m_gui->CreateWindow(kWindowNames[index]) : nullptr;
        // The slot is filled even when there is no window, so Window(index) can be read for all
        // indices after this loop.
        m_windows[index] = {kWindowNames[index], window};
        BindButtons(window, GetBindings(kWindowNames[index]));
        // Only the two login windows start visible; the other five wait for their step.
        ShowWindow(window, index == kMainLoginWindow || index == kLoginWindow);
    }
    if (CEditBox* name = Window(kLoginWindow) ? Window(kLoginWindow)->GetEditBox("LoginNameEditbox") : nullptr)
        name->SetFocus();
    MaskPasswordBoxes();
}

// Passwords are never shown as typed. The join window's box is left plain:
// it also shows the server's refusal.
void CMetaserverInterface::MaskPasswordBoxes()
{
    const std::pair<int, const char*> boxes[] = {{kLoginWindow, "LoginPassEditbox"},
                                                 {kCreateGameWindow, "HostPassEditBox"}};
    for (const auto& [window, name] : boxes) {
        if (CEditBox* box = Window(window) ? Window(window)->GetEditBox(name) : nullptr)
            box->SetMask(CString("*"));
    }
}

void CMetaserverInterface::ReleaseWindows()
{
    for (CWindowSlot& slot : m_windows) {
        if (slot.window == nullptr)
            continue;
        UnbindButtons(slot.window, GetBindings(slot.name));
        slot.window->Hide();
        slot.window->ReleaseWindow();
        // Clearing the slot makes a second release skip it and turns later ShowWindow calls on it
        // into no-ops.
        slot.window = nullptr;
    }
}

void CMetaserverInterface::Show()
{
    HideAll();
    const int result = m_loginHandler ? m_loginHandler->GetResult() : 0;
    // The result alone is not enough: the login handler outlives the session when the player goes
    // back, and still holds its accepted answer. Without the session check the lobby would then
    // open with no connection.
    if ((m_session && result == kLobbyLoginAccepted) || (m_test && result == CLoginHandler::kTestAccountResult)) {
        ShowLobby();
        return;
    }
    ShowWindow(Window(kLoginWindow), true);
    SetEditText(Window(kLoginWindow), "LoginNameEditbox", GetSettings()->GetLastPlayer());
    // Clears the message a former attempt may have left.
    SetLoginResult(CString());
}

void CMetaserverInterface::Hide()
{
    HideAll();
}

void CMetaserverInterface::Update()
{
    PollLogin();
    KeepAlive();
}

// NetworkInfoWindow is not among the windows hidden here; OnBack hides it itself.
void CMetaserverInterface::HideAll()
{
    for (int index : {kMainLoginWindow, kLoginWindow, kMainWindow})
        ShowWindow(Window(index), false);
    if (m_channels)
        m_channels->HideChannels();
    if (m_games)
        m_games->HideGames();
    for (int index : {kCreateGameWindow, kConnectionFailedWindow, kJoinPasswordWindow})
        ShowWindow(Window(index), false);
}

// Builds the views on the first showing and reuses them until they are reset. m_loginHandler must
// exist, since both views are given its login; in the test lobby the session pointer they get is
// null.
void CMetaserverInterface::ShowLobby()
{
    HideAll();
    ShowWindow(Window(kMainWindow), true);
    const bool test = m_test;
    if (!m_games)
        m_games = std::make_unique<CGameList>(*this, m_session.get(), *m_gui, m_loginHandler->GetLogin(), test);
    if (!m_channels)
        m_channels = std::make_unique<CChannelHandler>(m_session.get(), *m_gui, m_loginHandler->GetLogin(),
                                                       *m_frontEnd, test);
    m_channels->ShowChannels();
    m_games->ShowGames();
}

void CMetaserverInterface::SetLoginResult(const CString& text)
{
    if (CInstantTextBox* box = Window(kLoginWindow) ? Window(kLoginWindow)->GetInstantTextBox("LoginResultText")
                                                    : nullptr)
        box->SetText(text);
}

void CMetaserverInterface::SetBusy(bool busy)
{
    if (CCursorDevice* input = GetApplication().GetInput())
        input->SetCursor(busy ? kBusyCursor : kNormalCursor);
}

void CMetaserverInterface::ReleaseSession()
{
    if (!m_session)
        return;
    // The application holds a bare pointer to this session, so it is cleared before the session is
    // destroyed. If the application has another session there, that one is left in place.
    if (GetApplication().GetSecondSession() == m_session.get())
        GetApplication().SetLobbySession(nullptr);
    m_session.reset();
    // Stops PollLogin from going on with a login whose session is gone.
    m_step = EStep::Idle;
}

void CMetaserverInterface::OnLoginButton()
{
    // The busy cursor stays over the frames of the login until OnLoginResult or FailLogin sets it
    // back.
    SetBusy(true);
    const CString user = EditText(Window(kLoginWindow), "LoginNameEditbox").Trim();
    const CString password = EditText(Window(kLoginWindow), "LoginPassEditbox").Trim();
    GetSettings()->SetLastPlayer(user);
    try {
        GetSettings()->Save();
    } catch (...) {
        // A settings file that cannot be written does not stop the login.
    }
    // Needs both the test account and the start switch; without the switch the same name and
    // password take the ordinary way to the server.
    if (IsTestAccount(user, password) && HasStartSwitch(GetStartCommandLine(), "-lobbytest")) {
        m_loginHandler = std::make_unique<CLoginHandler>(m_session.get());
        // Must come before RequestLogin, which answers the test account at once: OnLoginResult has
        // already run when that call returns.
        m_loginHandler->AddObserver(this);
        m_loginHandler->RequestLogin(user, password, true);
        return;
    }
    // Released here and not by the assignment in StartSession, which would destroy the old session
    // while the application still pointed to it.
    ReleaseSession();
    StartSession(user, password);
}

void CMetaserverInterface::StartSession(const CString& user, const CString& password)
{
    CSessionParameters parameters;
    parameters.name = kLobbyClientSessionName;
    ReadLobbyAddress(GetSettings()->GetServerAddress(), parameters.address, parameters.port);
    parameters.mode = kSessionModeClient;
    parameters.peerLimit = 1;
    parameters.version = GetApplication().GetVersion();
    m_session = std::make_unique<CSession>(parameters);
    m_session->GetConnection().SetServiceWait(0);
    GetApplication().SetLobbySession(m_session.get());
    m_serverHandler = std::make_unique<CServerMessagehandler>(*this);
    // Kept because the proof can be made only once the connection stands, some frames after this
    // click.
    m_typedUser = user;
    m_typedPassword = password;
    if (CGameClient* client = GetGameClient(m_session.get())) {
        client->BeginTypeQuery();
        m_step = EStep::QueryingType;
    } else {
        FailLogin(Localised("MS_CONNECTION_FAILED"), false);
    }
}

// Does one step for each call, so a query answered in this frame has its connection polled in the
// next one at the earliest.
void CMetaserverInterface::PollLogin()
{
    CGameClient* client = GetGameClient(m_session.get());
    if (m_step == EStep::Idle || client == nullptr)
        return;
    if (m_step == EStep::QueryingType) {
        // A failed query also goes to OnTypeAnswered. If it leaves the type at 0, that differs
        // from kLobbyHostType, which is 4, and the login ends as a failed connection.
        int type = 0;
        if (client->PollTypeQuery(type) != CGameClient::EProgress::Pending)
            OnTypeAnswered(type);
        return;
    }
    switch (client->PollConnect()) {
    case CGameClient::EProgress::Pending:
        return;
    case CGameClient::EProgress::Failed:
        FailLogin(Localised("MS_CONNECTION_FAILED"), true);
        return;
    case CGameClient::EProgress::Done:
        OnConnected();
        return;
    }
}

// Ends the attempt and forgets the password. With keepSession the session stays, unpolled because
// the step is Idle, until the next login click, Back or the destructor releases it.
void CMetaserverInterface::FailLogin(const CString& text, bool keepSession)
{
    SetLoginResult(text);
    SetBusy(false);
    m_typedPassword = CString();
    m_step = EStep::Idle;
    if (!keepSession)
        ReleaseSession();
}

// A server of another version is not joined; its version's name is shown.
void CMetaserverInterface::OnTypeAnswered(int type)
{
    if (type != kLobbyHostType) {
        FailLogin(Localised("MS_CONNECTION_FAILED"), false);
        return;
    }
    // Session events are heard from here on, once the other end has proved to be a lobby server.
    m_session->AddObserver(this);
    // Checked before BeginConnect, so that a mismatch ends the login with no connection begun. The
    // session is kept in this case.
    if (m_session->GetState() == kSessionVersionMismatch) {
        FailLogin(Localised("MS_BAD_VERSION") + "\n" + m_session->GetPeerVersion().GetName(), true);
        return;
    }
    // PollLogin has just found the client of this same session, so it is not checked again.
    GetGameClient(m_session.get())->BeginConnect();
    m_step = EStep::Connecting;
}

void CMetaserverInterface::OnConnected()
{
    m_step = EStep::Idle;
    // The old handler may still be there from an earlier login and is detached before it is
    // replaced.
    if (m_loginHandler)
        m_loginHandler->RemoveObserver(this);
    m_loginHandler = std::make_unique<CLoginHandler>(m_session.get());
    // Added before the request, because credentials that cannot be made are answered with a
    // failure from inside RequestLogin.
    m_loginHandler->AddObserver(this);
    // With false the test account gets no local answer here; its name and password go through the
    // proof like others.
    m_loginHandler->RequestLogin(m_typedUser, m_typedPassword, false);
    m_typedPassword = CString();
}

void CMetaserverInterface::OnLoginResult()
{
    // Indexed by the login result. Entry 0 is null and is kept out by the test for result > 0;
    // entry 4 belongs to kTestAccountResult and so reads as a success. A result of 5 shows the ban
    // text, while 7 is past the end and leaves the shown text as it was. A new result needs its
    // text at its own index.
    static const char* const kResultTexts[] = {nullptr,
                                               "Login Successfull",
                                               "Bad password!",
                                               "Bad username!",
                                               "Login Successfull",
                                               "You have been banned!",
                                               "User allready logged in."};
    const int result = m_loginHandler->GetResult();
    if (result > 0 && result < static_cast<int>(std::size(kResultTexts)))
        SetLoginResult(Localised(kResultTexts[result]));
    SetBusy(false);
    if (result == kLobbyLoginAccepted)
        OnLoggedIn();
    else if (result == CLoginHandler::kTestAccountResult)
        OnTestLogin();
}

void CMetaserverInterface::OnLoggedIn()
{
    CKovApplication& application = GetApplication();
    // The key can be taken once, so it is handed to the application at once.
    if (std::optional<CLobbySessionKey> key = m_loginHandler->TakeSessionKey())
        application.SetLobbyKey(*key);
    // Points to the application's key, not to the local one, which ends with the block above. From
    // here PostLobbyRequest lets requests through; while the pointer is null it drops them.
    m_loginHandler->GetLogin().key = &application.GetLobbyKey();
    m_user = m_loginHandler->GetLogin().user;
    GetSettings()->SetLastPlayer(m_user);
    ReplaceLauncher();
    // Counts the first keep-alive period from the login.
    m_lastKeepAlive = m_clock->GetTime();
    application.SetLobbyName(m_user);
    ShowWindow(Window(kLoginWindow), false);
    ShowWindow(Window(kMainLoginWindow), false);
    ShowWindow(Window(kMainWindow), true);
    ShowLobby();
}

// The test lobby has no session: it sends nothing and hears nothing.
void CMetaserverInterface::OnTestLogin()
{
    // Released before ShowLobby, and m_test set before it too, because the views are built there
    // with both the session pointer and the test flag.
    ReleaseSession();
    m_test = true;
    ShowWindow(Window(kLoginWindow), false);
    ShowWindow(Window(kMainLoginWindow), false);
    ShowWindow(Window(kMainWindow), true);
    ShowLobby();
    m_user = CLoginHandler::kTestAccount;
    m_user.ToUpper();
    ReplaceLauncher();
}

void CMetaserverInterface::ReplaceLauncher()
{
    // The old launcher goes first: the assignment alone would construct the new one while the old
    // one, with the same id, still existed.
    m_launcher.reset();
    m_launcher = std::make_unique<CKovGameLauncher>(*this);
}

void CMetaserverInterface::KeepAlive()
{
    if (m_test || !m_loginHandler || m_loginHandler->GetResult() != kLobbyLoginAccepted || !m_session)
        return;
    const double now = m_clock->GetTime();
    // The period must be exceeded, not just reached: after a keep-alive at 100.0 nothing goes at
    // 110.0, but a frame at 110.1 sends.
    if (now - m_lastKeepAlive <= kKeepAlivePeriod)
        return;
    PostLobbyRequest(m_session.get(), m_loginHandler->GetLogin(),
                     std::make_unique<CMetaserverKeepAlive>(m_user, CString()));
    // Set to the present time and not moved on by one period, so a long pause is followed by one
    // keep-alive instead of several.
    m_lastKeepAlive = now;
}

// Leaves m_session in place, since this runs from the session's own notification; the next login
// click or Back releases it.
void CMetaserverInterface::OnSessionEvent(int event)
{
    if (event != kSessionEventConnectionEnded)
        return;
    if (CSound* sound = GetSound())
        sound->PlayNamed("pong");
    HideAll();
    DeleteViews();
    ShowWindow(Window(kLoginWindow), true);
    SetLoginResult(Localised("MS_CONNECTION_LOST"));
}

void CMetaserverInterface::ShowConnectionLost()
{
    HideAll();
    m_channels.reset();
    m_serverHandler.reset();
    ShowWindow(Window(kLoginWindow), true);
    SetLoginResult(Localised("MS_CONNECTION_LOST"));
}

// Once these are reset, the next ShowLobby builds new views with the session and login of that
// time.
void CMetaserverInterface::DeleteViews()
{
    m_channels.reset();
    m_serverHandler.reset();
    m_games.reset();
}

void CMetaserverInterface::OnBack()
{
    HideAll();
    // During an unfinished first login this posts nothing, because the login has no key yet.
    if (m_session && m_loginHandler && !m_test)
        PostLobbyRequest(m_session.get(), m_loginHandler->GetLogin(),
                         std::make_unique<CMetaserverLogout>(m_user, CString()));
    if (m_session) {
        // Gives the logout just posted one pass through the session before the session is
        // destroyed.
        m_session->Update();
        ReleaseSession();
    }
    // Back may be pressed in the middle of a login, when the typed password is still held.
    m_typedPassword = CString();
    ShowWindow(Window(kNetworkInfoWindow), false);
    m_frontEnd->ShowView(CFrontEnd::kMultiplayerView);
    DeleteViews();
}

void CMetaserverInterface::HideConnectionFailed()
{
    ShowWindow(Window(kConnectionFailedWindow), false);
}

void CMetaserverInterface::OnCreateGame()
{
    HideAll();
    // Offers a name the player can change: "player1" gets "player1's Game".
    SetEditText(Window(kCreateGameWindow), "HostEditBox", m_user + "'s Game");
    if (CFixedWindow* window = Window(kCreateGameWindow)) {
        window->Show();
        window->BringToFront();
    }
}

void CMetaserverInterface::OnStartGame()
{
    CFixedWindow* window = Window(kCreateGameWindow);
    if (m_test) {
        ShowWindow(window, false);
        return;
    }
    // The password box counts only while its check box is ticked. Otherwise the password is empty,
    // which JoinGame takes as a game open to everyone.
    CCheckBox* usePassword = window ? window->GetCheckBox("UsePasswordCheckBox") : nullptr;
    const CString password =
        usePassword && usePassword->IsChecked() ? EditText(window, "HostPassEditBox") : CString();
    // The server puts in the address it sees and the port players reach the
    // game's host on.
    auto game = std::make_unique<CMetaserverGame>(kAnnouncedGameKind, 0, 0, EditText(window, "HostEditBox"), m_user,
                                                  false, password, CMetaserverDateTime{});
    if (!m_session || !m_loginHandler)
        return;
    // The announcement is built from game.get(), so ownership moves to the session only
    // afterwards; after the move the local pointer is null. The game itself starts later, in
    // HostLobbyGame, when the server has answered.
    PostLobbyRequest(m_session.get(), m_loginHandler->GetLogin(),
                     std::make_unique<CMetaserverAnnounceGame>(game.get(), m_user, CString(), true));
    m_session->SetLobbyGame(std::move(game));
}

void CMetaserverInterface::OnBackToLobby()
{
    ShowWindow(Window(kCreateGameWindow), false);
    // The game chosen for this window stays in m_pendingGame until another choice replaces it or a
    // join succeeds.
    ShowWindow(Window(kJoinPasswordWindow), false);
    ShowWindow(Window(kMainWindow), true);
    if (m_channels)
        m_channels->ShowChannels();
    if (m_games)
        m_games->ShowGames();
}

void CMetaserverInterface::JoinGame(const CMetaserverGame* game)
{
    CFixedWindow* window = Window(kJoinPasswordWindow);
    // Three cases open the password window: the test lobby, no game, and a game with a password.
    // In the first two nothing new is stored for the join button to use.
    if (m_test || game == nullptr || !game->password.IsEmpty()) {
        // Copied because the join is requested later, when the player confirms the password, and
        // the pointer belongs to the caller.
        if (!m_test && game != nullptr)
            m_pendingGame = std::make_unique<CMetaserverGame>(*game);
        if (window != nullptr) {
            window->Show();
            window->BringToFront();
        }
        return;
    }
    RequestJoin(*game, CString());
}

// In this window "HostEditBox" holds the password; in the create window the box of that name holds
// the game's name.
void CMetaserverInterface::OnJoinWithPassword()
{
    if (m_pendingGame)
        RequestJoin(*m_pendingGame, EditText(Window(kJoinPasswordWindow), "HostEditBox"));
}

// Only the server knows the game's password: the join goes on with its
// grant alone.
void CMetaserverInterface::RequestJoin(const CMetaserverGame& game, const CString& password)
{
    // The server is told which game is meant by its creator, not by the game's name.
    if (m_loginHandler)
        PostLobbyRequest(m_session.get(), m_loginHandler->GetLogin(),
                         std::make_unique<CMetaserverJoinGame>(game.creator, m_user, true, password, CString()));
}

void CMetaserverInterface::OnJoinAnswer(const CMetaserverGame* game)
{
    if (game == nullptr) {
        // The refusal replaces the typed password in the same box. m_pendingGame is kept, so the
        // player can type over it and try again.
        SetEditText(Window(kJoinPasswordWindow), "HostEditBox", Localised("BAD PASSWORD"));
        return;
    }
    JoinLobbyGame(*game);
}

void CMetaserverInterface::JoinLobbyGame(const CMetaserverGame& game)
{
    SetBusy(true);
    HideAll();
    // The game passed in must not be *m_pendingGame, which is destroyed here while game is still
    // read below.
    m_pendingGame.reset();
    if (m_session)
        m_session->SetLobbyGame(std::make_unique<CMetaserverGame>(game));
    // Uses the port and address from the server's answer and leaves the host text empty.
    // HostLobbyGame does the reverse, with "localhost" and address 0.
    const CSessionConfiguration configuration("LobbySession", CString(), game.port, game.name, game.address,
                                              kJoinedSessionType, kSessionModeClient, kSessionStatus,
                                              GetApplication().GetVersion(), false);
    m_frontEnd->SelectSession({m_user, configuration, false});
    // Set before the view is shown, so the view opens with the mode already in place.
    SetLobbyGameMode(kJoiningLobbyGame);
    m_frontEnd->ShowView(CFrontEnd::kMultiplayerView);
}

// The game is hosted on the port the lobby tells its players. The lobby
// session is updated by the application's next frame: this runs inside its
// update.
void CMetaserverInterface::HostLobbyGame(const CMetaserverGame& game)
{
    SetBusy(true);
    HideAll();
    // The server's copy replaces the game that OnStartGame stored, which had no address or port
    // yet.
    if (m_session)
        m_session->SetLobbyGame(std::make_unique<CMetaserverGame>(game));
    // The name is read from the create window again; HideAll has hidden that window, but its box
    // still holds the text.
    const CSessionConfiguration configuration("LobbySession", "localhost", game.port,
                                              EditText(Window(kCreateGameWindow), "HostEditBox"), 0,
                                              kHostedSessionType, kSessionModeServer, kSessionStatus,
                                              GetApplication().GetVersion(), false);
    m_frontEnd->SelectSession({m_user, configuration, true});
    auto* hosted = new CSession(configuration);
    // The version is set, and the application and front end are given the session, before it
    // connects.
    hosted->SetLocalVersion(GetApplication().GetVersion());
    GetApplication().SetSession(hosted);
    m_frontEnd->SetSession(hosted);
    hosted->Connect(0);
    SetLobbyGameMode(kHostingLobbyGame);
    // Hidden first, so that a setup view which is already up is opened again for this session.
    m_frontEnd->HideView(CFrontEnd::kGameSetupView);
    m_frontEnd->ShowView(CFrontEnd::kGameSetupView);
}
