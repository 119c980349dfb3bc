#include "morvanelib/net/gameclient.h"

#include <enet/enet.h>

#include <climits>
#include <iostream>
#include <memory>
#include <thread>

#include "morvanelib/io/bytebuffer.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/net/command.h"
#include "morvanelib/net/session.h"
#include "morvanelib/net/sessionpayload.h"
#include "morvanelib/net/version.h"
#include "morvanelib/platform/systeminterface.h"
#include "morvanelib/tokens/machineidtype.h"

namespace {

using CClock = std::chrono::steady_clock;

constexpr int kClientPeerCount = 255;
constexpr int kQueryServiceWait = 20;
constexpr std::chrono::milliseconds kAnswerPause{5};

CLogStream Log(int line)
{
    return CLogStream(__FILE__, line, LOG_MESSAGING_DEBUG);
}

// A machine id the host may give: positive, with room for the next one.
bool IsMachineId(int value)
{
    return value >= 1 && value < INT_MAX;
}

bool HasAnswered(int state)
{
    return state == kSessionRunning || state == kSessionSynchronising || state == kSessionBanned ||
           state == kSessionVersionMismatch;
}

} // namespace

CGameClient::CGameClient(CSession* session, const CString& address, unsigned short port,
                         int, int incomingBandwidth, int outgoingBandwidth)
    : CNetConnection(session, port), m_serverAddressText(address)
{
    ENetAddress resolved{};
    // A blank address names no host yet: the client searches for one.
    const bool searching = address.Trim().IsEmpty();
    if (!searching && enet_address_set_host(&resolved, address.GetCharPtr()) == 0)
        m_serverAddress = resolved.host;
    else if (!searching)
        CLogStream(__FILE__, __LINE__, LOG_ERROR) << "Could not resolve the host address " << address << "\n";
    CreateClientHost(incomingBandwidth, outgoingBandwidth);
}

CGameClient::CGameClient(CSession* session, unsigned int address, unsigned short port, int,
                         int incomingBandwidth, int outgoingBandwidth)
    : CNetConnection(session, port), m_serverAddress(address)
{
    CreateClientHost(incomingBandwidth, outgoingBandwidth);
}

void CGameClient::CreateClientHost(int incomingBandwidth, int outgoingBandwidth)
{
    m_serviceWait = kClientServiceWait;
    if (!CreateHost(nullptr, kClientPeerCount, incomingBandwidth, outgoingBandwidth))
        CLogStream(__FILE__, __LINE__, LOG_ERROR) << "Could not create the network host of a client\n";
}

CGameClient::~CGameClient()
{
    m_outgoingQueue.DeleteAll();
}

bool CGameClient::Connect(bool, int)
{
    m_lastUpdate = CClock::now();
    ENetAddress address{m_serverAddress, GetPort()};
    m_serverLink = m_host != nullptr ? enet_host_connect(m_host, &address, kChannelCount, 0) : nullptr;
    bool connected = m_serverLink != nullptr && WaitForLink(*m_serverLink);
    if (connected) {
        SendRecord(EControlType::ConnectionRequest, 0, GetPeerIndex(*m_serverLink), nullptr);
        enet_host_flush(m_host);
        Log(__LINE__) << "Requesting machine id\n";
        connected = WaitForAnswer();
    }
    if (connected) {
        Log(__LINE__) << "Connection Succeeded\n";
        return true;
    }
    Log(__LINE__) << "Connection Failed\n";
    DropServerLink();
    return false;
}

void CGameClient::DropServerLink()
{
    if (m_serverLink == nullptr)
        return;
    enet_host_flush(m_host);
    enet_peer_disconnect(m_serverLink, 0);
    enet_peer_reset(m_serverLink);
    m_serverLink = nullptr;
}

void CGameClient::BeginConnect()
{
    m_lastUpdate.reset();
    ENetAddress address{m_serverAddress, GetPort()};
    m_serverLink = m_host != nullptr ? enet_host_connect(m_host, &address, kChannelCount, 0) : nullptr;
    m_linkPending = m_serverLink != nullptr;
    m_linkUp = false;
    m_pendingStart = CClock::now();
    if (m_serverLink != nullptr) {
        ApplyPeerTimeouts(m_serverLink);
        enet_host_flush(m_host);
    }
}

CGameClient::EProgress CGameClient::PollConnect()
{
    if (m_serverLink == nullptr) {
        m_linkPending = false;
        return EProgress::Failed;
    }
    if (m_linkPending) {
        if (!m_linkUp && CClock::now() - m_pendingStart < kConnectTimeout)
            return EProgress::Pending;
        m_linkPending = false;
        if (!m_linkUp) {
            Log(__LINE__) << "Connection Failed\n";
            DropServerLink();
            return EProgress::Failed;
        }
        SendRecord(EControlType::ConnectionRequest, 0, GetPeerIndex(*m_serverLink), nullptr);
        enet_host_flush(m_host);
        Log(__LINE__) << "Requesting machine id\n";
        m_pendingStart = CClock::now();
    }
    if (HasAnswered(m_session->GetState())) {
        Log(__LINE__) << "Connection Succeeded\n";
        return EProgress::Done;
    }
    if (CClock::now() - m_pendingStart < kAnswerTimeout)
        return EProgress::Pending;
    Log(__LINE__) << "Connection Failed\n";
    DropServerLink();
    return EProgress::Failed;
}

void CGameClient::BeginTypeQuery()
{
    m_queryType = 0;
    m_queryStartSeconds = GetTimeInSeconds();
    ENetAddress address{m_serverAddress, GetPort()};
    m_queryLink = m_host != nullptr ? enet_host_connect(m_host, &address, kChannelCount, 0) : nullptr;
    if (m_queryLink != nullptr) {
        ApplyPeerTimeouts(m_queryLink);
        enet_host_flush(m_host);
    }
}

// The link is let go without waiting for its close.
CGameClient::EProgress CGameClient::PollTypeQuery(int& type)
{
    type = m_queryType;
    const double waited = GetTimeInSeconds() - m_queryStartSeconds;
    if (m_queryLink != nullptr && type == 0 && waited < std::chrono::duration<double>(kTypeQueryTimeout).count())
        return EProgress::Pending;
    if (m_queryLink != nullptr) {
        enet_peer_disconnect(m_queryLink, 0);
        enet_host_flush(m_host);
        m_queryLink = nullptr;
    }
    Log(__LINE__) << "Type received " << type << "\n";
    return type != 0 ? EProgress::Done : EProgress::Failed;
}

bool CGameClient::HandlePendingLink(const ENetEvent& event)
{
    if (m_queryLink != nullptr && event.peer == m_queryLink) {
        HandleQueryAnswer(event, *m_queryLink, m_queryType);
        return true;
    }
    if (m_linkPending && event.peer == m_serverLink && event.type == ENET_EVENT_TYPE_CONNECT) {
        Log(__LINE__) << "Found server...\n";
        m_linkUp = true;
        return true;
    }
    return false;
}

// The link's connect event, within kConnectTimeout.
bool CGameClient::WaitForLink(ENetPeer& link)
{
    ApplyPeerTimeouts(&link);
    enet_host_flush(m_host);
    const auto end = CClock::now() + kConnectTimeout;
    ENetEvent event;
    while (CClock::now() < end) {
        const int result = enet_host_service(m_host, &event, m_serviceWait);
        if (result < 0) {
            Log(__LINE__) << "Network service call failed\n";
            return false;
        }
        if (result == 0)
            continue;
        if (event.type == ENET_EVENT_TYPE_RECEIVE)
            enet_packet_destroy(event.packet);
        if (event.type == ENET_EVENT_TYPE_CONNECT && event.peer == &link) {
            Log(__LINE__) << "Found server...\n";
            return true;
        }
    }
    return false;
}

// The session's updates handle the host's answers until one settles the
// state, within kAnswerTimeout.
bool CGameClient::WaitForAnswer()
{
    const auto end = CClock::now() + kAnswerTimeout;
    while (!HasAnswered(m_session->GetState()) && CClock::now() < end && m_serverLink != nullptr) {
        m_session->Update();
        std::this_thread::sleep_for(kAnswerPause);
    }
    return HasAnswered(m_session->GetState());
}

void CGameClient::Disconnect(int wait)
{
    if (m_host == nullptr || m_serverLink == nullptr)
        return;
    enet_host_flush(m_host);
    if (CloseLink(*m_serverLink, wait)) {
        std::cout << "Disconnection succeeded." << std::endl;
        m_session->SetState(kSessionNotConnected);
    }
    m_serverLink = nullptr;
}

void CGameClient::PostCommand(CCommand* posted)
{
    std::unique_ptr<CCommand> command(posted);
    if (!command)
        return;
    if (!command->IsTargetAsynchronous()) {
        command->SetIdentity(++m_localCommandCounter);
        m_outgoingQueue.AddTail(command.release());
        return;
    }
    if (m_serverLink == nullptr || !SendCommandPacket(*m_serverLink, WriteCommandPacket(*command)))
        Log(__LINE__) << "Failed to post order!\n";
}

void CGameClient::SendTickCommands()
{
    if (!m_outgoingQueue.IsEmpty())
        Log(__LINE__) << "Sending " << m_outgoingQueue.GetSize() << " commands on tick "
                      << m_session->GetTick() << "\n";
    for (auto* node = m_outgoingQueue.GetHead(); node != nullptr; node = node->next) {
        CCommand& command = *node->value;
        command.StampTick(m_session->GetTick());
        const CByteBuffer packet = WriteCommandPacket(command);
        Log(__LINE__) << m_session->GetNameString() << " Sending packet size " << packet.GetSize() << "\n";
        if (m_serverLink == nullptr || !SendCommandPacket(*m_serverLink, packet))
            Log(__LINE__) << "Error while sending orders.\n";
        else
            enet_host_flush(m_host);
    }
    m_outgoingQueue.DeleteAll();
    m_outgoingBatch.DeleteAll();
}

// One wait for traffic per update, then what has come already: a host
// that sends every frame must not hold the client in one update.
void CGameClient::Update(bool)
{
    LogUpdateGap();
    if (m_host == nullptr || m_searching)
        return;
    ENetEvent event;
    int result = enet_host_service(m_host, &event, m_serviceWait);
    while (result > 0 && m_session->GetState() != kSessionBanned) {
        if (HandlePendingLink(event)) {
            result = enet_host_service(m_host, &event, 0);
            continue;
        }
        if (event.type == ENET_EVENT_TYPE_DISCONNECT && event.peer == m_serverLink) {
            Log(__LINE__) << "Server lost!\n";
            m_session->SetHostLost();
            event.peer->data = nullptr;
            m_serverLink = nullptr;
            return;
        }
        // A late answer of a finished query is not the host's word.
        if (event.type == ENET_EVENT_TYPE_RECEIVE) {
            if (event.peer == m_serverLink)
                ReceivePacket(event.channelID, event.packet->data, static_cast<int>(event.packet->dataLength));
            enet_packet_destroy(event.packet);
        }
        result = enet_host_service(m_host, &event, 0);
    }
    if (result > 0 && event.type == ENET_EVENT_TYPE_RECEIVE)
        enet_packet_destroy(event.packet);
    if (result < 0)
        Log(__LINE__) << "Error while updating\n";
    SendTickCommands();
    if (m_leaveAtUpdateEnd) {
        m_leaveAtUpdateEnd = false;
        m_session->SetState(kSessionRemoved);
        if (m_serverLink != nullptr)
            enet_peer_disconnect(m_serverLink, 0);
        enet_host_flush(m_host);
    }
    m_lastUpdate = CClock::now();
}

void CGameClient::LogUpdateGap()
{
    if (!m_lastUpdate)
        return;
    const std::chrono::duration<double> gap = CClock::now() - *m_lastUpdate;
    if (gap.count() > 1.0)
        Log(__LINE__) << "Long update! " << CString::FromFloat(static_cast<float>(gap.count()))
                      << " since last update. \n";
    m_lastUpdate.reset();
}

void CGameClient::ReceivePacket(int channel, const unsigned char* data, int length)
{
    if (channel == kCommandChannel)
        HandleCommand(data, length);
    else if (channel == kControlChannel)
        HandleControlRecord(data, length);
}

// Early commands wait in the pre-synch list, which the synchronisation runs
// after the host's history, in the order they came.
void CGameClient::HandleCommand(const unsigned char* data, int length)
{
    const int state = m_session->GetState();
    if (state != kSessionRunning && state != kSessionJoined && state != kSessionSynchronising)
        return;
    std::unique_ptr<CCommand> command = ReadCommandPacket(data, length, m_session->GetNameString());
    if (!command)
        return;
    if (state == kSessionRunning) {
        m_receivedCommands.AddTail(command.release());
        return;
    }
    if (state == kSessionSynchronising) {
        Log(__LINE__) << "EARLY COMMAND RECEIVED\n";
        if (command->IsTargetAsynchronous()) {
            m_earlyAsyncCommands.AddTail(command.release());
            return;
        }
    }
    m_preSynchCommands.AddTail(command.release());
}

void CGameClient::HandleControlRecord(const unsigned char* data, int length)
{
    ControlRecord record;
    CByteBuffer payload;
    if (!DecodeControlRecord(data, length, record, payload))
        return;
    const int value = record.value;
    switch (record.type) {
    case EControlType::MachineId:
        HandleMachineId(value);
        return;
    case EControlType::BackupHostAddress:
        m_session->SetBackupHostAddress(static_cast<unsigned int>(value));
        return;
    case EControlType::MachineJoined:
        if (IsMachineId(value)) {
            m_session->AddMachine(value);
            m_session->SetNextMachineId(value + 1);
        }
        return;
    case EControlType::MachineLeft:
        m_session->RemoveMachine(value);
        return;
    case EControlType::TickReset:
        if (value >= 0) {
            m_session->SetTick(value);
            m_lastHeartbeatTick = value;
            Log(__LINE__) << "Tick reset to " << value << "\n";
        }
        return;
    case EControlType::TickHeartbeat:
        HandleHeartbeat(value);
        return;
    case EControlType::BackupHost:
        if (value == m_session->GetMachineId())
            m_session->SetBecomeBackupHost();
        return;
    case EControlType::NotMigrating:
        m_session->SetState(kSessionNotMigrating);
        return;
    case EControlType::GameState:
        HandleGameState(payload);
        return;
    case EControlType::DropMachine:
        HandleDropMachine(value);
        return;
    case EControlType::Banned:
        m_session->SetState(kSessionBanned);
        return;
    case EControlType::VersionMessage:
        Log(__LINE__) << "Application Message received\n";
        m_session->AddApplicationMessage(new CByteBuffer(payload));
        return;
    case EControlType::LoginChallenge:
        HandleLoginChallenge(payload);
        return;
    default:
        return;
    }
}

void CGameClient::HandleLoginChallenge(const CByteBuffer& payload)
{
    CLoginChallenge challenge;
    if (DecodeLoginChallenge(payload, challenge))
        m_loginChallenge = challenge;
    else
        Log(__LINE__) << "Malformed login challenge dropped\n";
}

// Only a machine that is not yet in a game takes an id.
void CGameClient::HandleMachineId(int machineId)
{
    if (m_session->GetState() != kSessionNotConnected || !IsMachineId(machineId)) {
        Log(__LINE__) << "Machine id " << machineId << " refused in state " << m_session->GetState() << "\n";
        return;
    }
    m_session->AssignMachineId(machineId);
    // The ids this machine reserves for its commands must differ from every
    // other machine's.
    SetIDMachineType(machineId);
    m_session->SetNextMachineId(machineId + 1);
    m_session->SetState(kSessionJoined);
    Log(__LINE__) << "ASYNCHRONOUSLY_CONNECTED\n";
}

// A repeated heartbeat means one more tick; a new one gives the tick.
void CGameClient::HandleHeartbeat(int tick)
{
    if (tick < 0)
        return;
    if (tick == m_lastHeartbeatTick)
        m_session->SetTick(static_cast<int>(static_cast<unsigned int>(m_session->GetTick()) + 1));
    else
        m_session->SetTick(tick);
    m_lastHeartbeatTick = m_session->GetTick();
}

void CGameClient::HandleGameState(const CByteBuffer& payload)
{
    Log(__LINE__) << "Reading Game State\n";
    if (payload.GetSize() > 0)
        m_session->SetReceivedGameState(new CByteBuffer(payload));
    if (m_session->GetState() != kSessionVersionMismatch)
        m_session->SetState(kSessionSynchronising);
    Log(__LINE__) << "WAITING FOR SYNCHCOMPLETE\n";
}

void CGameClient::HandleDropMachine(int machineId)
{
    if (machineId == m_session->GetMachineId())
        m_leaveAtUpdateEnd = true;
    else
        m_session->RemoveMachine(machineId);
}

int CGameClient::GetServerType()
{
    if (m_host == nullptr)
        return 0;
    ENetAddress address{m_serverAddress, GetPort()};
    if (m_serverAddressText.IsEmpty() && m_session->GetBackupHostAddress() != 0)
        address.host = m_session->GetBackupHostAddress();
    ENetPeer* link = enet_host_connect(m_host, &address, kChannelCount, 0);
    if (link == nullptr)
        return 0;
    ApplyPeerTimeouts(link);
    int type = 0;
    const auto end = CClock::now() + kTypeQueryTimeout;
    ENetEvent event;
    while (CClock::now() < end && type == 0) {
        if (enet_host_service(m_host, &event, kQueryServiceWait) <= 0)
            continue;
        HandleQueryAnswer(event, *link, type);
        Log(__LINE__) << "Type received " << type << "\n";
    }
    enet_host_flush(m_host);
    CloseLink(*link, static_cast<int>(kLinkCloseTimeout.count()));
    return type;
}

void CGameClient::HandleQueryAnswer(const ENetEvent& event, ENetPeer& link, int& type)
{
    if (event.type == ENET_EVENT_TYPE_CONNECT && event.peer == &link) {
        SendRecord(EControlType::VersionRequest, 0, GetPeerIndex(link), nullptr);
        return;
    }
    if (event.type != ENET_EVENT_TYPE_RECEIVE)
        return;
    ControlRecord record;
    CByteBuffer payload;
    if (event.peer == &link && event.channelID == kControlChannel &&
        DecodeControlRecord(event.packet->data, static_cast<int>(event.packet->dataLength), record, payload)) {
        if (record.type == EControlType::VersionMessage)
            CompareVersion(payload);
        else if (record.type == EControlType::TypeReply)
            type = record.value;
    }
    enet_packet_destroy(event.packet);
}

void CGameClient::CompareVersion(const CByteBuffer& payload)
{
    Log(__LINE__) << "Version message received\n";
    CVersion other;
    if (!ReadVersionPayload(payload, other))
        return;
    const CVersion& own = m_session->GetLocalVersion();
    if (other.IsSame(own))
        return;
    m_session->SetState(kSessionVersionMismatch);
    m_session->SetPeerVersion(other);
    Log(__LINE__) << "Bad bad version\n";
    for (const auto& [title, version] : {std::pair<const char*, const CVersion*>{"Other Version ", &other},
                                         {"My Version ", &own}}) {
        Log(__LINE__) << title << version->ToString() << "\n";
        Log(__LINE__) << "exe: " << version->GetExecutableChecksum() << "\n";
        Log(__LINE__) << "file: " << version->GetDataChecksum() << "\n";
    }
}

// Asks the link to close and waits for its answer at most that long; a link
// that does not answer is reset.
bool CGameClient::CloseLink(ENetPeer& link, int wait)
{
    enet_peer_disconnect(&link, 0);
    const auto end = CClock::now() + std::chrono::milliseconds(wait);
    ENetEvent event;
    while (CClock::now() < end && enet_host_service(m_host, &event, 1) >= 0) {
        if (event.type == ENET_EVENT_TYPE_RECEIVE)
            enet_packet_destroy(event.packet);
        if (event.type == ENET_EVENT_TYPE_DISCONNECT && event.peer == &link)
            return true;
    }
    enet_peer_reset(&link);
    return false;
}

CGameClient* GetGameClient(CSession* session)
{
    return session ? dynamic_cast<CGameClient*>(&session->GetConnection()) : nullptr;
}
