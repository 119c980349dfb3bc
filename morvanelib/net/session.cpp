/*
 * Runs one game session: it picks a network role for the session's mode, passes posted commands to
 * it and executes the commands that the role hands back. Update drives this by servicing the role,
 * then running the tick commands in identity order and the asynchronous ones after them. A joining
 * machine goes through SynchronizeWithServer instead, which replays the host's kept commands, then
 * those that arrived meanwhile, and only then sets the state to running. The m_executing flag
 * guards both paths, so that a command which calls back into the session cannot start a second
 * run. Observers hear of state changes, peers and messages through the Notify methods.
 */
#include "morvanelib/net/session.h"

#include <set>
#include <stdexcept>

#include "morvanelib/core/random.h"
#include "morvanelib/io/bytebuffer.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/lobby/metaservergame.h"
#include "morvanelib/lobby/metaserverhost.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/net/command.h"
#include "morvanelib/net/gameclient.h"
#include "morvanelib/net/gameserver.h"
#include "morvanelib/net/localconnection.h"
#include "morvanelib/net/sessionpayload.h"
#include "morvanelib/tokens/id.h"
#include "morvanelib/tokens/machineidtype.h"
#include "morvanelib/tokens/keywordregistry.h"

namespace {

constexpr int kSessionTypeClient = 2;
constexpr int kSessionTypeServer = 3;
constexpr int kSessionTypeLobbyHost = 4;
constexpr int kSessionTypeOffline = 5;
// Used while the history is replayed: with 12 commands, Update runs after the 5th and the 10th.
constexpr int kCommandsBetweenUpdates = 5;

// Serves sessions made from parameters; one made from a configuration brings its own type along.
int GetSessionTypeOfMode(int mode)
{
    switch (mode) {
    case kSessionModeClient:
        return kSessionTypeClient;
    case kSessionModeServer:
        return kSessionTypeServer;
    case kSessionModeLobbyHost:
        return kSessionTypeLobbyHost;
    default:
        return kSessionTypeOffline;
    }
}

// Where a role reaches the other machines: a text address, or a number when
// a configuration gives no text.
struct CRoleAddress
{
    CString text;
    unsigned int number;
    unsigned short port;
    int peerLimit;
    int incomingBandwidth;
    int outgoingBandwidth;
};

template <class TRole>
std::unique_ptr<CNetConnection> CreateNetworkRole(CSession& session, const CRoleAddress& where)
{
    if (where.text.IsEmpty())
        return std::make_unique<TRole>(&session, where.number, where.port, where.peerLimit,
                                       where.incomingBandwidth, where.outgoingBandwidth);
    return std::make_unique<TRole>(&session, where.text, where.port, where.peerLimit,
                                   where.incomingBandwidth, where.outgoingBandwidth);
}

// Called from the constructors' initialiser lists, so the session is still being built: a role's
// constructor may keep the pointer but must not count on members that are set later.
std::unique_ptr<CNetConnection> CreateConnection(CSession& session, int mode, const CRoleAddress& where)
{
    switch (mode) {
    case kSessionModeClient:
        return CreateNetworkRole<CGameClient>(session, where);
    case kSessionModeServer:
        return CreateNetworkRole<CGameServer>(session, where);
    case kSessionModeOffline:
        return std::make_unique<CLocalConnection>(&session, where.port);
    default:
        // Modes from kSessionModeLobbyHost upwards share the lobby host role; a lower one without
        // a case above has no role, and the throw ends the session's construction.
        if (mode < kSessionModeLobbyHost)
            throw std::invalid_argument("No network role for session mode " + std::to_string(mode));
        if (where.text.IsEmpty())
            return std::make_unique<CMetaserverHost>(&session, where.number, where.port, where.peerLimit);
        return std::make_unique<CMetaserverHost>(&session, where.text, where.port, where.peerLimit);
    }
}

CRoleAddress GetRoleAddress(const CSessionParameters& parameters)
{
    return {parameters.address, 0, static_cast<unsigned short>(parameters.port), parameters.peerLimit,
            parameters.incomingBandwidth, parameters.outgoingBandwidth};
}

// A session made from an advertised record admits as many peers as the
// library gives one host.
CRoleAddress GetRoleAddress(const CSessionConfiguration& configuration)
{
    // CNetConnection::CreateHost clamps a larger request to kMaxPeerCount, so 10000 becomes 4095.
    constexpr int kConfiguredPeerLimit = 10000;
    return {configuration.GetStringAddress(), configuration.GetAddress(),
            static_cast<unsigned short>(configuration.GetPort()), kConfiguredPeerLimit, 0, 0};
}

// Marks the session as executing for the life of one command's Execute.
class CExecutionMark
{
public:
    explicit CExecutionMark(bool& executing) : m_executing(executing) { m_executing = true; }
    // Runs also when Execute throws, so the session is not left marked. It can write a plain false
    // because Update and SynchronizeWithServer turn back while the flag is set, before they would
    // make a second mark.
    ~CExecutionMark() { m_executing = false; }
    CExecutionMark(const CExecutionMark&) = delete;
    CExecutionMark& operator=(const CExecutionMark&) = delete;

private:
    bool& m_executing;
};

} // namespace

CSession::CSession(const CSessionParameters& parameters)
    : m_connection(CreateConnection(*this, parameters.mode, GetRoleAddress(parameters))),
      m_configuration(CString(), parameters.address, parameters.port, "Default Game", 0, 0,
                      parameters.mode, 1, CVersion(), parameters.flag),
      m_localVersion(parameters.version)
{
    Init(parameters.name, parameters.mode, GetSessionTypeOfMode(parameters.mode));
}

CSession::CSession(const CSessionConfiguration& configuration)
    : m_connection(CreateConnection(*this, configuration.GetBasicType(), GetRoleAddress(configuration))),
      m_configuration(configuration),
      m_localVersion(configuration.GetVersion())
{
    Init(configuration.GetSessionName(), configuration.GetBasicType(), configuration.GetType());
}

void CSession::Init(const CString& name, int mode, int sessionType)
{
    // An offline session is its own host, which AdmitCommand relies on; a lobby host does not
    // count as one.
    m_isHost = mode == kSessionModeServer || mode == kSessionModeOffline;
    m_sessionType = sessionType;
    m_name = name;
    // Set directly and not through SetState, so no event is sent for a session that starts out
    // running.
    if (mode == kSessionModeOffline || mode == kSessionModeServer || mode >= kSessionModeLobbyHost)
        m_state = kSessionRunning;
    // The host is the first entry of its own machine list. An offline session adds nothing here.
    if (mode == kSessionModeServer)
        m_machines.AddTail(m_machineId);
    // A process that joined another game before makes ids of its own type
    // again; a joining machine takes its type when the host names it.
    SetIDMachineType(m_machineId);
    RegisterNamedReference(GetNameString(), this);
}

CSession::~CSession()
{
    // The role holds a pointer to this session, so it goes first, while the members it may reach
    // are still there.
    m_connection.reset();
    m_executeList.DeleteAll();
    m_sessionCommands.DeleteAll();
    m_applicationMessages.DeleteAll();
    RemoveNamedReference(this);
    CLogStream(__FILE__, __LINE__, LOG_MESSAGING_DEBUG)
        << "Terminated session " << m_name << " after " << m_lastIdentity
        << " executed commands\n";
}

void CSession::PostCommand(CCommand* command)
{
    m_connection->PostCommand(command);
}

void CSession::PostCommandToPeers(std::unique_ptr<CCommand> command, const std::vector<CPeerAddress>& peers)
{
    m_connection->PostCommandToPeers(std::move(command), peers);
}

bool CSession::AdmitCommand(CCommand& command, int senderMachineId)
{
    // The sender counts as the host only when this session hosts and the id is its own. If this
    // host is machine 1, a command from machine 1 has isHost true and one from machine 2 false; on
    // a client it is false for every sender.
    const CCommandSender sender{senderMachineId, m_isHost && senderMachineId == m_machineId};
    if (command.IsAllowedFrom(sender)) {
        command.OnAdmitted();
        return true;
    }
    CLogStream(__FILE__, __LINE__, LOG_MESSAGING_DEBUG)
        << "Refused command " << GetKeywordText(command.GetType()) << " (" << command.GetType()
        << ") from machine " << senderMachineId << (sender.isHost ? ", the host" : "")
        << ": it acts for what that machine does not control\n";
    return false;
}

bool CSession::Update()
{
    // Comes before the state test, so a state that an observer sets in answer to the loss already
    // counts in this call.
    if (m_hostLost)
        HandleHostLoss();
    if (m_state == kSessionNotMigrating) {
        Notify(kSessionEventNotMigrating);
        return false;
    }
    // Also done during an execution, so the role is still serviced when a long command calls
    // Update; only the running of further commands is held back below.
    m_connection->Update(false);
    if (m_executing) {
        CLogStream(__FILE__, __LINE__, LOG_MESSAGING_DEBUG)
            << "Update within execution. Skipping.\n";
        return true;
    }
    // Until the session runs, tick commands stay in the role's list and only asynchronous ones are
    // executed.
    if (m_state != kSessionRunning) {
        // The flag was cleared above, so it is set here only if the loss came up since then. A
        // joining machine reports it at once; in other states it waits for the next Update.
        if (m_state == kSessionSynchronising && m_hostLost)
            HandleHostLoss();
        RunAsynchronousCommands();
        return true;
    }
    RunTickCommands();
    ClearExecuteList();
    RunAsynchronousCommands();
    return true;
}

void CSession::HandleHostLoss()
{
    // Cleared before the observers are told, so an Update called from one of them does not report
    // the same loss again.
    m_hostLost = false;
    Notify(kSessionEventHostLost);
    Notify(kSessionEventConnectionEnded);
}

void CSession::RunTickCommands()
{
    CList<CCommand*>& received = m_connection->GetReceivedCommands();
    // Ownership passes to m_executeList. The role's list is emptied without deleting, or
    // ClearReceivedCommands would free the same commands that ClearExecuteList frees.
    m_executeList.AppendAll(received);
    received.RemoveAll();
    for (auto* node = m_executeList.GetHead(); node != nullptr; node = node->next)
        ExecuteTickCommand(*node->value);
}

// Identities follow each other without a gap; a command out of step is
// dropped, never waited for. Asynchronous commands carry no place in it.
void CSession::ExecuteTickCommand(CCommand& command)
{
    const bool asynchronous = command.IsTargetAsynchronous();
    const unsigned int identity = command.GetIdentity();
    // After 7 only 8 is accepted: a 9 that comes first is dropped and leaves the last identity at
    // 7, so a later 8 still runs. While the last identity is 0 any number is taken as the start.
    if (!asynchronous && m_lastIdentity != 0 &&
        identity != static_cast<unsigned int>(m_lastIdentity) + 1) {
        CLogStream(__FILE__, __LINE__, LOG_MESSAGING_DEBUG)
            << "Out of order message with id " << static_cast<int>(identity)
            << " Last id processed was " << m_lastIdentity << "\n";
        CLogStream(__FILE__, __LINE__, LOG_MESSAGING_DEBUG)
            << "Order token was " << command.GetType() << "\n";
        return;
    }
    // Moved on before the validity test, because an invalid command still uses up its number;
    // otherwise the command after it would be out of step and dropped.
    if (identity != 0 && !asynchronous)
        m_lastIdentity = static_cast<int>(identity);
    if (!command.IsValid()) {
        CLogStream(__FILE__, __LINE__, LOG_RANDOM)
            << "Atempted to execute invalid order with token " << command.GetType() << "\n";
        return;
    }
    {
        CExecutionMark mark(m_executing);
        if (IsDebugLogEnabled())
            CLogStream(__FILE__, __LINE__, LOG_RANDOM)
                << "Executing command " << command.GetType() << "\n";
        command.Execute();
    }
    RememberExecuted(static_cast<int>(identity));
    // The command itself is deleted with the execute list, so a clone joins the history that
    // SendGameState writes for machines that join later.
    if (command.IsSessionCommand())
        m_sessionCommands.AddTail(command.Clone(m_name).release());
}

void CSession::ClearExecuteList()
{
    m_connection->ClearReceivedCommands();
    // Refused and invalid commands are still in this list beside the executed ones, so all of them
    // are freed here.
    m_executeList.DeleteAll();
}

void CSession::RunAsynchronousCommands()
{
    CList<CCommand*> commands;
    CList<CCommand*>& early = m_connection->GetEarlyAsyncCommands();
    // Taken over whole before the loop: an asynchronous command that arrives while one of these
    // executes goes into the role's list and waits for the next call.
    commands.AppendAll(early);
    early.RemoveAll();
    for (auto* node = commands.GetHead(); node != nullptr; node = node->next) {
        CCommand& command = *node->value;
        const int identity = static_cast<int>(command.GetIdentity());
        // Identity 0 marks a command without a number, which cannot be recognised as a double and
        // is not compared.
        if (identity != 0 && WasExecuted(identity)) {
            CLogStream(__FILE__, __LINE__, LOG_MESSAGING_DEBUG) << "Command double! Skipping.\n";
            continue;
        }
        // Only an executed command is remembered, so one that was invalid now gets another try if
        // it arrives again.
        if (ExecuteIfValid(command))
            RememberExecuted(identity);
    }
    commands.DeleteAll();
}

bool CSession::ExecuteIfValid(CCommand& command)
{
    // The mark covers the validity test too, so an Update called from there runs no commands
    // either.
    CExecutionMark mark(m_executing);
    if (!command.IsValid()) {
        CLogStream(__FILE__, __LINE__, LOG_MESSAGING_DEBUG)
            << "Atempted to execute invalid order with stamp " << command.GetTickstamp() << "\n";
        return false;
    }
    command.Execute();
    return true;
}

void CSession::ExecuteMarked(CCommand& command)
{
    CExecutionMark mark(m_executing);
    command.Execute();
}

void CSession::RememberExecuted(int identity)
{
    m_executedIdentities.AddTail(identity);
    // A sliding window: the oldest entry goes once there are more than kHistoryLimit, so a double
    // is noticed only while its identity is among the newest ones.
    if (m_executedIdentities.GetSize() > kHistoryLimit)
        m_executedIdentities.RemoveHead();
}

bool CSession::WasExecuted(int identity) const
{
    return m_executedIdentities.Contains(identity);
}

void CSession::SynchronizeWithServer()
{
    // The replay depends on Update doing its work, which it would skip inside an execution.
    if (m_executing)
        return;
    CLogStream(__FILE__, __LINE__, LOG_MESSAGING_DEBUG) << "REQUESTING SYNCH\n";
    if (m_state != kSessionSynchronising)
        return;
    if (!m_receivedGameState) {
        RunPreSynchCommands();
        // Must follow the early commands and precede Update: once running, Update executes the
        // tick commands that have piled up in the role, and these come after the early ones.
        SetState(kSessionRunning);
        Update();
        CLogStream(__FILE__, __LINE__, LOG_MESSAGING_DEBUG)
            << "Connected with previously empty gamestate\n";
        return;
    }
    // The history is read into the session's own list, which keeps it after the replay.
    ReadCommandList(*m_receivedGameState, m_name, m_sessionCommands);
    CLogStream(__FILE__, __LINE__, LOG_MESSAGING_DEBUG)
        << "Executing " << m_sessionCommands.GetSize() << " commands.\n";
    // The state is still synchronising, so this Update and those in the loop service the
    // connection and run asynchronous commands, but no tick commands.
    Update();
    // The host's set-up is replayed whole, without the validity check, so
    // that this machine ends with exactly the host's; every Execute is safe
    // where its object is missing here.
    int executed = 0;
    for (auto* node = m_sessionCommands.GetHead(); node != nullptr; node = node->next) {
        ExecuteMarked(*node->value);
        if (++executed % kCommandsBetweenUpdates == 0)
            Update();
    }
    RunPreSynchCommands();
    SetState(kSessionRunning);
    Update();
    CLogStream(__FILE__, __LINE__, LOG_MESSAGING_DEBUG) << "REQUESTING SYNCHED\n";
}

// What the host relayed while this machine joined follows the history, also
// when the host had none to send.
void CSession::RunPreSynchCommands()
{
    CList<CCommand*>& early = m_connection->GetPreSynchCommands();
    // The old tail marks where the history ends, so it must be read before the append. With 3
    // commands of history and 2 early ones the loop starts at the 4th; with no history the tail is
    // null and it starts at the head.
    auto* firstEarly = m_sessionCommands.GetTail();
    m_sessionCommands.AppendAll(early);
    early.RemoveAll();
    // The host may send a command again that this machine also got in time.
    std::set<unsigned int> seen;
    for (auto* node = firstEarly ? firstEarly->next : m_sessionCommands.GetHead(); node != nullptr;
         node = node->next) {
        CCommand& command = *node->value;
        const unsigned int identity = command.GetIdentity();
        // Of the identities 4, 5, 5 the second 5 is skipped, as insert reports that it was there
        // already. Unnumbered and asynchronous commands are exempt. A skipped command stays in the
        // list, which owns it.
        if (identity != 0 && !command.IsTargetAsynchronous() && !seen.insert(identity).second)
            continue;
        ExecuteIfValid(command);
    }
}

void CSession::SetState(int state)
{
    const int previous = m_state;
    // Stored before the observers are told, so they see the new state, and one of them may set
    // another state from within its call.
    m_state = state;
    // Running and synchronising are announced only on a change, removal each time it is set. The
    // not-migrating state sends nothing here; Update announces it.
    if (state == kSessionRunning && previous != kSessionRunning)
        Notify(kSessionEventRunning);
    else if (state == kSessionSynchronising && previous != kSessionSynchronising)
        Notify(kSessionEventSynchronising);
    else if (state == kSessionRemoved)
        Notify(kSessionEventRemoved);
}

void CSession::AssignMachineId(int machineId)
{
    m_machineId = machineId;
    CLogStream(__FILE__, __LINE__, LOG_MESSAGING_DEBUG)
        << "Machine id " << machineId << " assigned\n";
}

int CSession::RemoveMachine(int machineId)
{
    // A departure is noted only for a machine that was in the list, so removing the same id again
    // adds no second entry.
    if (m_machines.Remove(machineId))
        m_departedMachines.AddTail(machineId);
    // The machine now first in the list, or 0 when none is left: removing 1 from 1, 2, 3 returns
    // 2.
    return m_machines.IsEmpty() ? 0 : m_machines.GetHeadData();
}

void CSession::TakeDepartedMachines(CList<int>& machines)
{
    // Added behind what the caller's list already holds; each departure is handed out once.
    machines.AppendAll(m_departedMachines);
    m_departedMachines.RemoveAll();
}

void CSession::AddDepartedPeer(int machineId, unsigned int address, unsigned short port)
{
    m_departedPeers.push_back({machineId, address, port});
}

void CSession::AddApplicationMessage(CByteBuffer* message)
{
    // The session keeps the message and deletes it at its own end, so observers must not free the
    // pointer they are given.
    m_applicationMessages.AddTail(message);
    NotifyAll(&CSessionInfoObserver::OnApplicationMessage, message);
}

void CSession::SetReceivedGameState(CByteBuffer* gameState)
{
    // Takes ownership and frees an earlier state. A null leaves none, and SynchronizeWithServer
    // then treats the history as empty.
    m_receivedGameState.reset(gameState);
}

void CSession::BanMachine(int machineId)
{
    // The ban goes by address, so it has to be asked for while the role still knows the machine;
    // for an unknown one nothing is stored.
    const int address = m_connection->GetMachineAddress(machineId);
    if (address != -1)
        m_bannedAddresses.AddTail(static_cast<unsigned int>(address));
}

bool CSession::Connect(int number)
{
    return m_connection->Connect(false, number);
}

void CSession::Disconnect(int wait)
{
    m_connection->Disconnect(wait);
}

void CSession::SetLobbyGame(std::unique_ptr<CMetaserverGame> game)
{
    m_lobbyGame = std::move(game);
}

int CSession::QueryRemoteType()
{
    return m_connection->GetServerType();
}

void CSession::StartGameSearch(int type)
{
    m_connection->StartLocalSearch();
    // Kept for GetFoundSessions, which filters by the type of the latest search.
    m_wantedSessionType = type;
}

void CSession::StopGameSearch()
{
    m_connection->StopLocalSearch();
}

CList<CSessionConfiguration> CSession::GetFoundSessions()
{
    CList<CSessionConfiguration> found;
    // The role lists sessions of any type; the caller gets its own copy of those that match, and
    // the role's list stays as it is.
    const CList<CSessionConfiguration>& all = m_connection->SearchLocalGames();
    for (auto* node = all.GetHead(); node != nullptr; node = node->next) {
        if (node->value.GetType() == m_wantedSessionType)
            found.AddTail(node->value);
    }
    return found;
}

bool CSession::IsSearching()
{
    return m_connection->IsSearching();
}

void CSession::KickMachine(int machineId)
{
    m_connection->DropMachine(machineId);
}

int CSession::GetMachineAddress(int machineId)
{
    return m_connection->GetMachineAddress(machineId);
}

unsigned short CSession::GetMachinePort(int machineId)
{
    return m_connection->GetMachinePort(machineId);
}

unsigned int CSession::GetHostAddress()
{
    return m_connection->GetHostAddress();
}

unsigned short CSession::GetPort()
{
    return m_connection->GetPort();
}

void CSession::NotifyPeerJoined(int peerIndex)
{
    // Set before the event, which carries no index, so that an observer can ask which peer joined.
    m_lastJoinedPeer = peerIndex;
    Notify(kSessionEventPeerJoined);
}

void CSession::NotifyPeersDeparted()
{
    Notify(kSessionEventPeersDeparted);
}

void CSession::Notify(int event)
{
    NotifyAll(&CSessionInfoObserver::OnSessionEvent, event);
}
