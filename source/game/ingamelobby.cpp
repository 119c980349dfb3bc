/*
 * Runs the waiting room before a multiplayer game: it lists the players of the loaded game as
 * expected, ticks them off as their machines arrive and lets the host start once nobody is
 * missing. A host connects in the constructor, while a client tries from Update until it is in or
 * banned. Arrivals, departures and kicks travel as commands through the session. The session
 * belongs to the lobby only until it is handed to the owner; the plain pointer goes on using it
 * afterwards. Chat lines and status notices end in the same log box.
 */
#include "source/game/ingamelobby.h"

#include <algorithm>

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/gui/button.h"
#include "morvanelib/gui/chatline.h"
#include "morvanelib/gui/editbox.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/guilistbox.h"
#include "morvanelib/gui/icon.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/net/offlinesession.h"
#include "morvanelib/net/session.h"
#include "morvanelib/platform/systeminterface.h"
#include "morvanelib/platform/timer.h"
#include "morvanelib/tokens/cid.h"
#include "source/app/kovgui.h"
#include "source/common/localisedtext.h"
#include "source/country/chatbuffer.h"
#include "source/country/countrytag.h"
#include "source/frontend/chatlogrows.h"
#include "source/game/controlcommands.h"
#include "source/game/gamestate.h"
#include "source/game/playercommands.h"
#include "source/views/ingamelobbyitem.h"
#include "source/views/widgetstate.h"

namespace
{

constexpr int kDisconnectWait = 3000;
const char* const kSessionName = "ingame_session";
const char* const kChatRowType = "ingame_lobby_chat_text";
const char* const kChatEdit = "lobby_chat_edit";

// The line is passed in because __LINE__ used here would name this helper for every entry.
CLogStream GameLog(int line)
{
    return CLogStream(__FILE__, line, LOG_GAME);
}

// Only the name and the port are replaced; address, type, version and the rest stay as the game
// was launched.
CSessionConfiguration WithLobbyAddress(const CSessionConfiguration& launch, int port)
{
    return CSessionConfiguration(kSessionName, launch.GetStringAddress(), port, launch.GetGameText(),
                                 launch.GetAddress(), launch.GetType(), launch.GetBasicType(), launch.GetStatus(),
                                 launch.GetVersion(), launch.GetFlag());
}

} // namespace

// Owner, launch record, window and session all stay null and the glues get no handler, so what the
// commands can reach on such a lobby has to test these pointers before use.
CIngameLobby::CIngameLobby()
    : CReferenceObject(CID{kIdType, 0}), m_chatGlue(this), m_chatEditGlue(this), m_kickGlue(this),
      m_startGlue(this), m_backGlue(this)
{
}

CIngameLobby::CIngameLobby(TIngameLobbyOwner& owner, CLaunchRecord& launch, CChatBuffer* chat)
    : CReferenceObject(CID{kIdType, 0}), m_owner(&owner), m_launch(&launch), m_chat(chat),
      m_chatGlue(this, &CIngameLobby::OnChatMessage),
      m_chatEditGlue(this, nullptr, nullptr, &CIngameLobby::OnChatEntered),
      m_kickGlue(this, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &CIngameLobby::OnKickClicked),
      m_startGlue(this, &CIngameLobby::OnStartClicked), m_backGlue(this, &CIngameLobby::OnBackClicked)
{
    if (CKovGui* gui = owner.GetLobbyGui())
        m_window = gui->CreateWindow("ingame_lobby_window");
    if (m_window != nullptr)
        m_window->Hide();
    // Written back into the launch record before MakeSession reads it, so that a session made
    // again after a failed attempt gets the lobby's port and name too.
    launch.configuration = WithLobbyAddress(launch.configuration, launch.lobbyPort);
    MakeSession();
    if (m_chat != nullptr)
        m_chat->AddObserver(&m_chatGlue);
    if (CGuiListbox* log = GetChatLog()) {
        // A rolling log holds one row past its maximum before it drops one.
        log->EnableSmoothScrolling();
        log->SetMaxRows(kChatRowLimit - 1);
    }
    // Needs the session made above, since the host's rows differ from a client's.
    AddRows();
    // The clock starts here, so a client makes its first attempt only after more than five
    // seconds, not on the first Update.
    m_retryClock = GetSystemInterface()->CreateTimer();
    m_retryClock->Start();
    if (CEditBox* edit = m_window != nullptr ? m_window->GetEditBox(kChatEdit) : nullptr)
        edit->AddObserver(&m_chatEditGlue);
    if (m_session->IsHost())
        StartHosting();
    else
        AddStatusNotice("CONNECTING");
    BindButton(m_window, "back_button", m_backGlue);
}

// The window is the GUI's and the session the application's once handed
// over; neither may call back into a deleted lobby.
CIngameLobby::~CIngameLobby()
{
    m_expectedPlayers.RemoveAll();
    StopObservingSession();
    if (m_chat != nullptr)
        m_chat->RemoveObserver(&m_chatGlue);
    if (CEditBox* edit = m_window != nullptr ? m_window->GetEditBox(kChatEdit) : nullptr)
        edit->RemoveObserver(&m_chatEditGlue);
    UnbindButton(m_window, "start_button", m_startGlue);
    UnbindButton(m_window, "back_button", m_backGlue);
    // The rows are not deleted here; only the kick glue, a member of the dying lobby, is taken off
    // their buttons.
    for (CLobbyHumanItem* row : m_rows) {
        if (TButton* kick = row->GetKickButton())
            kick->RemoveObserver(&m_kickGlue);
    }
}

// m_ownSession holds the ownership and m_session is the pointer all other code uses, so moving the
// first away in a handover leaves the second valid. The flag records that the lobby now observes
// this session, which StopObservingSession relies on.
void CIngameLobby::MakeSession()
{
    m_ownSession = std::make_unique<CSession>(m_launch->configuration);
    m_session = m_ownSession.get();
    m_session->SetLocalVersion(m_owner->GetApplicationVersion());
    m_session->AddObserver(this);
    m_observingSession = true;
}

void CIngameLobby::AddRows()
{
    CGuiListbox* list = GetList("multiplayer_list");
    CKovGui* gui = m_owner->GetLobbyGui();
    for (const auto* node = GetCurrentGameState().GetPlayers().GetHead(); node != nullptr; node = node->next) {
        const CPlayer& player = node->value;
        // Expected even when there is no list box to show a row in, so the start button's rule
        // does not hang on the window.
        m_expectedPlayers.AddTail(player.name);
        if (list == nullptr || gui == nullptr)
            continue;
        // Kick buttons show only on the host's machine, and not on the host's own row.
        const bool kickHidden = !m_session->IsHost() || player.name == m_launch->playerName;
        auto* row = new CLobbyHumanItem(gui, kickHidden, player.name);
        row->ShowCountry(player.tag.GetIndex());
        // Every row starts absent, the local player's included; it turns present when that
        // player's arrival comes back through OnPlayerArrived.
        row->SetPresent(false);
        if (TButton* kick = row->GetKickButton())
            kick->AddObserver(&m_kickGlue);
        list->AddItem(row, true);
        m_rows.push_back(row);
        GameLog(__LINE__) << "Adding player " << player.name << " to list\n";
    }
}

// The handover empties m_ownSession, and what follows works through m_session, which the owner now
// keeps alive. The arrival is posted after Connect because it carries the session's machine id.
void CIngameLobby::StartHosting()
{
    m_session->Connect(0);
    m_owner->HandOverSession(std::move(m_ownSession));
    PostArrival();
    GameLog(__LINE__) << "constr: " << LocalAndSession() << "\n";
    BindButton(m_window, "start_button", m_startGlue);
    AddStatusNotice("WAITING_FOR_PLAYERS");
}

void CIngameLobby::PostArrival()
{
    Post(new CPlayerConnected(m_launch->playerName, m_session->GetMachineId(), true, this));
}

// Until the host bound this machine's player to its id, a command for the
// country would name a machine that holds no player.
void CIngameLobby::TakeLaunchCountry(int machineId)
{
    // An empty country means the launch asked for none, and the player keeps the one the game
    // gives.
    if (m_launch == nullptr || m_launch->country.IsEmpty())
        return;
    const CCountryTag tag = LookupCountryTag(m_launch->country);
    if (tag.IsNull() || tag.GetCountry() == nullptr) {
        CLogStream(__FILE__, __LINE__, LOG_ERROR) << "In-game lobby: no country " << m_launch->country << "\n";
        return;
    }
    Post(new CSetCountryControllerCommand(tag, CCountryTag(), machineId));
}

// The join comes first because it may swap m_session for a new one, which the button is then
// judged by.
void CIngameLobby::Update()
{
    TryToJoin();
    UpdateStartButton();
}

// Exactly five seconds still waits.
void CIngameLobby::TryToJoin()
{
    // m_connectDone is set by success and by a ban, and either ends the attempts for good; a plain
    // failure leaves it false, so the next try follows.
    if (m_session == nullptr || m_session->IsHost() || m_connectDone || m_retryClock->GetTime() <= kRetrySeconds)
        return;
    m_retryClock->Reset();
    const int hostType = m_session->QueryRemoteType();
    AddStatusNotice("LOOKING_FOR_HOST");
    // No host yet, or one of another version: the session has not been handed over, so the lobby
    // keeps it and asks again with the same one after the next wait.
    if (hostType != kSessionType || m_session->GetState() == kSessionVersionMismatch) {
        m_retryClock->Start();
        return;
    }
    // From here the application owns the session. If the connection fails, the lobby cannot simply
    // drop it and has to go through ReplaceFailedSession.
    m_owner->HandOverSession(std::move(m_ownSession));
    AddStatusNotice("CONNECTING");
    const bool connected = m_session->Connect(0);
    // Connect's result alone does not decide: a banned state overrules it, and is final, while any
    // other failure is tried again.
    if (connected && m_session->GetState() != kSessionBanned) {
        m_session->SynchronizeWithServer();
        GameLog(__LINE__) << "ConSucsess: Session id is " << m_session->GetMachineId() << "\n";
        PostArrival();
        AddStatusNotice("CONNECTED");
        m_connectDone = true;
    } else if (m_session->GetState() == kSessionBanned) {
        AddStatusNotice("BANNED");
        m_connectDone = true;
    } else {
        ReplaceFailedSession();
    }
    m_retryClock->Start();
}

// The application deletes the failed session when it takes the placeholder.
void CIngameLobby::ReplaceFailedSession()
{
    // The order matters. The lobby stops observing and clears its pointer before the handover,
    // because that call deletes the failed session. MakeSession then builds a fresh one, which the
    // lobby owns until the next attempt hands it over.
    m_session->Disconnect(kDisconnectWait);
    StopObservingSession();
    m_session = nullptr;
    m_owner->HandOverSession(std::make_unique<CSession>(MakeOfflineSessionParameters("InitialSession")));
    MakeSession();
}

// An enabled start button with nobody expected keeps the state the pointer
// gave it.
void CIngameLobby::UpdateStartButton()
{
    // Runs with each Update, so a player who leaves after everyone was there disables the button
    // again as soon as the name is back on the expected list.
    TButton* start = GetButton("start_button");
    if (start == nullptr || m_session == nullptr)
        return;
    if (!m_session->IsHost())
        start->Hide();
    if (m_expectedPlayers.IsEmpty()) {
        if (m_session->IsHost() && start->GetState() == CButton::kStateDisabled)
            start->SetState(CButton::kStateUp);
    } else {
        start->SetState(CButton::kStateDisabled);
    }
}

// The background takes every click the lobby does not, so nothing under
// the lobby can be clicked.
void CIngameLobby::Show()
{
    if (m_window == nullptr)
        return;
    m_window->Show();
    SetBackgroundCatchesAll(true);
    m_window->BringToFront();
    // The chat line gets the keyboard at once, so the player can type without clicking it first.
    CEditBox* edit = m_window->GetEditBox(kChatEdit);
    if (CKovGui* gui = m_owner->GetLobbyGui(); gui != nullptr && edit != nullptr)
        gui->SetFocus(edit);
}

// The catch-all is taken back as well; left on, the background would go on swallowing clicks meant
// for the game.
void CIngameLobby::Hide()
{
    if (m_window != nullptr)
        m_window->Hide();
    SetBackgroundCatchesAll(false);
}

void CIngameLobby::SetBackgroundCatchesAll(bool catches) const
{
    if (CIcon* background = m_window != nullptr ? m_window->GetIcon("background") : nullptr)
        background->SetCatchAll(catches);
}

void CIngameLobby::OnSessionEvent(int event)
{
    if (event == kSessionEventPeersDeparted) {
        CList<int> departed;
        // One event can stand for several machines, so the whole list is taken and worked through.
        m_session->TakeDepartedMachines(departed);
        for (const auto* node = departed.GetHead(); node != nullptr; node = node->next) {
            const CPlayer player = GetCurrentGameState().FindPlayer(node->value);
            // Machine id -1 marks the empty record: the machine held no player, so there is no one
            // to report and no country to hand to the AI.
            if (player.machineId == -1)
                continue;
            AddStatusNotice("LOST_PLAYER");
            // Both changes go out as commands, so the departure and the AI's taking over of the
            // country reach the other machines in this order.
            Post(new CPlayerConnected(player.name, player.machineId, false, this));
            Post(new CStartAICommand(player.tag));
        }
    } else if (event == kSessionEventHostLost) {
        AddStatusNotice("SERVER_LOST");
        // Without a host no arrival can come any more, so nobody is waited for.
        m_expectedPlayers.RemoveAll();
    } else if (event == kSessionEventRemoved) {
        AddStatusNotice("BANNED");
        m_session->Disconnect(kDisconnectWait);
    }
}

// A name nobody waits for (never listed, or arrived already) bans its
// machine; only a host has peers to ban.
void CIngameLobby::OnPlayerArrived(const CString& name, int machineId)
{
    GameLog(__LINE__) << "Player arrived " << name << " " << machineId << " arrived\n";
    GameLog(__LINE__) << "PlrArrived: " << LocalAndSession() << "\n";
    if (!m_expectedPlayers.Contains(name)) {
        GameLog(__LINE__) << "Not valid player " << name << " " << machineId << " arrived\n";
        // A client's only peer is the host: it drops nobody.
        if (m_session != nullptr && m_session->IsHost()) {
            // Banned before it is kicked, so that the machine is already barred when it loses its
            // connection.
            m_session->BanMachine(machineId);
            m_session->KickMachine(machineId);
        }
    } else {
        for (CLobbyHumanItem* row : m_rows) {
            if (row->GetPlayerName() != name)
                continue;
            GameLog(__LINE__) << "Found " << name << "\n";
            // Clears the machine from the player records before it is bound to this one, so that
            // two players do not share an id.
            GetCurrentGameState().ForgetMachine(machineId);
            CPlayer* player = GetCurrentGameState().FindPlayerNamed(name);
            if (player != nullptr)
                player->machineId = machineId;
            m_expectedPlayers.Remove(name);
            // True only for this machine's own arrival. Now that its id names a player, the local
            // country can be set and the country asked for at launch can be requested.
            if (player != nullptr && m_session != nullptr && machineId == m_session->GetMachineId()) {
                GetCurrentGameState().SetPlayerCountry(player->tag);
                GameLog(__LINE__) << "PlrArrived2: Local player is " << player->tag.GetName() << "\n";
                TakeLaunchCountry(machineId);
            }
            row->SetPresent(true);
        }
        if (m_expectedPlayers.IsEmpty())
            AddStatusNotice("ALL_PLAYERS_HERE");
    }
    GameLog(__LINE__) << "PlrArrived3: " << LocalAndSession() << "\n";
}

// A player who still has a row goes back on the expected list, so the same name can join again.
// One kicked by RemovePlayer has no row left, so the name is not awaited again, and a later
// arrival under it is turned away.
void CIngameLobby::OnPlayerLeft(const CString& name, int machineId)
{
    GameLog(__LINE__) << "Player left " << name << " " << machineId << "\n";
    GameLog(__LINE__) << "PlrLeft:" << LocalAndSession() << "\n";
    if (CLobbyHumanItem* row = FindRow(name)) {
        GameLog(__LINE__) << "Found player " << name << "\n";
        m_expectedPlayers.AddTail(name);
        row->SetPresent(false);
        return;
    }
    if (m_expectedPlayers.IsEmpty())
        AddStatusNotice("ALL_PLAYERS_HERE");
    GameLog(__LINE__) << "PlrLeft:" << LocalAndSession() << "\n";
}

// One glue serves all the kick buttons, so the row is found by comparing button pointers. The loop
// must end right after RemovePlayer, which erases from m_rows and leaves the loop's iterators
// invalid.
void CIngameLobby::OnKickClicked(CButton* button)
{
    for (CLobbyHumanItem* row : m_rows) {
        if (row->GetKickButton() == button) {
            RemovePlayer(row->GetPlayerName());
            return;
        }
    }
}

// Only the host's list changes here; the other machines hear of it through
// the two commands. The name may be the row's own, which the removal frees:
// it is copied first.
void CIngameLobby::RemovePlayer(const CString& removedName)
{
    const CString name = removedName;
    const CPlayer* record = GetCurrentGameState().FindPlayerNamed(name);
    // A copy, since the machine id and the country tag are still needed for the commands at the
    // end; an unknown name gets a record with machine id -1.
    const CPlayer player = record != nullptr ? *record : CPlayer(name, -1);
    GameLog(__LINE__) << "Player removed " << name << " " << player.machineId << "\n";
    GameLog(__LINE__) << "RemPlr: " << LocalAndSession() << "\n";
    m_expectedPlayers.Remove(name);
    if (m_expectedPlayers.IsEmpty())
        AddStatusNotice("ALL_PLAYERS_HERE");
    if (CLobbyHumanItem* row = FindRow(name)) {
        GameLog(__LINE__) << "Player " << name << " found\n";
        // The row is taken out of the list box, off the kick glue and out of m_rows before it is
        // deleted, so that none of them keeps a pointer to freed memory.
        if (CGuiListbox* list = GetList("multiplayer_list"))
            list->RemoveItem(row, true);
        row->Hide();
        if (TButton* kick = row->GetKickButton())
            kick->RemoveObserver(&m_kickGlue);
        m_rows.erase(std::find(m_rows.begin(), m_rows.end(), row));
        delete row;
        m_session->BanMachine(player.machineId);
        m_session->KickMachine(player.machineId);
        Post(new CAddPlayer(name, player.machineId, false));
        Post(new CStartAICommand(player.tag));
    }
    GameLog(__LINE__) << "RemPlr2: " << LocalAndSession() << "\n";
}

// A line of blanks stays in the edit box and is not sent.
void CIngameLobby::OnChatEntered()
{
    CEditBox* edit = m_window != nullptr ? m_window->GetEditBox(kChatEdit) : nullptr;
    // Chat goes through the owner's command session, which need not be m_session: a client that
    // has not joined yet still holds its own.
    CSession* session = m_owner != nullptr ? m_owner->GetCommandSession() : nullptr;
    if (edit == nullptr || session == nullptr)
        return;
    const CString text = edit->GetText();
    // Trimming serves only this test; the text is sent as typed, so " hi " keeps its blanks.
    if (text.Trim().IsEmpty())
        return;
    auto line = std::make_unique<CStandardChatMessage>(text, m_launch->playerName);
    session->PostCommand(new CChatMessageCommand(std::move(line), m_chat));
    edit->SetText(CString());
}

// Reached both from the chat buffer, through the glue, and directly from AddStatusNotice. The line
// is used only during the call, for its display text, so the caller may pass one that lives on its
// stack.
void CIngameLobby::OnChatMessage(CChatLine* line)
{
    GameLog(__LINE__) << "Onchat:" << LocalAndSession() << "\n";
    CKovGui* gui = m_owner != nullptr ? m_owner->GetLobbyGui() : nullptr;
    CGuiListbox* log = GetChatLog();
    if (gui == nullptr || log == nullptr || line == nullptr)
        return;
    AppendChatLogRows(*gui, *log, kChatRowType, line->GetDisplayText());
    log->ScrollToEnd();
}

// Written straight to the log box, past the chat buffer and the session, so the notice is seen on
// this machine alone.
void CIngameLobby::AddStatusNotice(const char* key)
{
    CSystemMessage notice(GetLocalisedText(CSourceLocation(__FILE__, __LINE__), key));
    OnChatMessage(&notice);
}

// The lobby stops listening as soon as the command is posted, not when it runs, so a machine lost
// in between is no longer handled here. The session itself stays in use.
void CIngameLobby::OnStartClicked()
{
    Post(new CStartGame());
    StopObservingSession();
}

void CIngameLobby::OnBackClicked()
{
    if (m_owner != nullptr)
        m_owner->RequestGameEnd();
}

// Only chat is detached here; session events are given up separately, in OnStartClicked or
// OnMultiplayerStarted.
void CIngameLobby::Dismiss()
{
    m_finished = true;
    if (m_chat != nullptr)
        m_chat->RemoveObserver(&m_chatGlue);
}

void CIngameLobby::OnMultiplayerStarted()
{
    m_finished = true;
    StopObservingSession();
}

// May be called repeatedly, as the start click, the handler's takeover and the destructor can all
// come for one session: the flag lets only the first call remove the observer.
void CIngameLobby::StopObservingSession()
{
    if (m_observingSession && m_session != nullptr)
        m_session->RemoveObserver(this);
    m_observingSession = false;
}

// Takes ownership of the command: the session gets it, or it is deleted here when there is none,
// so callers pass a new object and forget it.
void CIngameLobby::Post(CCommand* command)
{
    if (m_session != nullptr)
        m_session->PostCommand(command);
    else
        delete command;
}

CLobbyHumanItem* CIngameLobby::FindRow(const CString& name) const
{
    for (CLobbyHumanItem* row : m_rows) {
        if (row->GetPlayerName() == name)
            return row;
    }
    return nullptr;
}

CGuiListbox* CIngameLobby::GetList(const char* name) const
{
    return m_window != nullptr ? m_window->GetListbox(name) : nullptr;
}

CGuiListbox* CIngameLobby::GetChatLog() const
{
    return GetList("chatlog");
}

TButton* CIngameLobby::GetButton(const char* name) const
{
    return m_window != nullptr ? m_window->GetButton(name) : nullptr;
}

CString CIngameLobby::LocalAndSession() const
{
    // The id -1 in the log stands for having no session.
    const int sessionId = m_session != nullptr ? m_session->GetMachineId() : -1;
    return "Local player is " + GetCurrentGameState().GetLocalPlayer().name + " session id is " +
           CString::FromInt(sessionId);
}
