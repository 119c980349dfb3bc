#include "morvanelib/lobby/metaserverhost.h"

#include <enet/enet.h>
#include <sodium.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <utility>

#include "morvanelib/core/exception.h"
#include "morvanelib/io/memoryfile.h"
#include "morvanelib/lobby/pacedpeerqueue.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/net/command.h"
#include "morvanelib/net/controlrecord.h"
#include "morvanelib/net/session.h"
#include "morvanelib/net/sessionpayload.h"
#include "morvanelib/tokens/tokenwriter.h"

namespace {

constexpr int kLobbyServerType = 4;

CLogStream Log(int line)
{
    return CLogStream(__FILE__, line, LOG_MESSAGING_DEBUG);
}

} // namespace

// What the host keeps of a connected peer: the machine id it gave the peer
// (0 until it admitted it), the peer's entries waiting in the inbox and the
// messages waiting for it.
struct CMetaserverHost::CPeerCell
{
    int machineId = 0;
    int pending = 0;
    std::optional<CLobbyCredentials::CChallenge> challenge;
    bool dropLogged = false;
    CPacedPeerQueue outgoing;
};

CMetaserverHost::CMetaserverHost(CSession* session, const CString& address, unsigned short port, int peerCount)
    : CNetConnection(session, port)
{
    CreateHost(ResolveBindAddress(address, port), peerCount);
}

CMetaserverHost::CMetaserverHost(CSession* session, unsigned int address, unsigned short port, int peerCount)
    : CNetConnection(session, port)
{
    CreateHost(ENetAddress{address, port}, peerCount);
}

void CMetaserverHost::CreateHost(const ENetAddress& address, int peerCount)
{
    if (sodium_init() < 0)
        CLogStream(__FILE__, __LINE__, LOG_ERROR) << "The random source for login challenges failed\n";
    if (!CNetConnection::CreateHost(&address, peerCount, 0, 0)) {
        CLogStream(__FILE__, __LINE__, LOG_ERROR) << "Could not host the lobby on port " << address.port << "\n";
        return;
    }
    WidenReceiveBuffer();
    Log(__LINE__) << "META SERVER STARTED\n";
}

// Every member acknowledges every notice, so a burst of notices to a full
// channel comes back as thousands of datagrams at once; the library's own
// buffer holds a few hundred, and each one lost is resent only after a
// retransmission timeout, which holds back everything after it on that
// peer's channel, the members' chat lines included. A privileged server
// passes the system's ceiling; any other gets what the ceiling allows.
void CMetaserverHost::WidenReceiveBuffer()
{
    int bytes = kReceiveBufferBytes;
    if (setsockopt(m_host->socket, SOL_SOCKET, SO_RCVBUFFORCE, &bytes, sizeof bytes) != 0)
        setsockopt(m_host->socket, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes);
    int granted = 0;
    socklen_t length = sizeof granted;
    if (getsockopt(m_host->socket, SOL_SOCKET, SO_RCVBUF, &granted, &length) == 0 && granted < bytes)
        CLogStream(__FILE__, __LINE__, LOG_ERROR)
            << "The lobby host's receive buffer is " << granted << " bytes, not " << bytes
            << "; raise net.core.rmem_max, or bursts to many users will be lost and resent late\n";
}

// Clients hear at once that the server is gone, rather than after their
// links time out.
CMetaserverHost::~CMetaserverHost()
{
    ReleasePeerCells();
    if (m_host != nullptr) {
        for (size_t index = 0; index < m_host->peerCount; ++index) {
            if (m_host->peers[index].state == ENET_PEER_STATE_CONNECTED)
                enet_peer_disconnect_now(&m_host->peers[index], 0);
        }
        enet_host_destroy(m_host);
        m_host = nullptr;
    }
    m_machines.ForEach([](CMachineRecord* record) { delete record; });
    m_machines.RemoveAll();
    m_inbox.DeleteAll();
}

void CMetaserverHost::ReleasePeerCells()
{
    for (size_t index = 0; m_host != nullptr && index < m_host->peerCount; ++index) {
        ENetPeer& peer = m_host->peers[index];
        delete GetCell(peer);
        peer.data = nullptr;
    }
}

CMetaserverHost::CPeerCell* CMetaserverHost::GetCell(const ENetPeer& peer)
{
    return static_cast<CPeerCell*>(peer.data);
}

bool CMetaserverHost::Connect(bool, int)
{
    if (m_host == nullptr)
        CLogStream(__FILE__, __LINE__, LOG_ERROR) << "The lobby host is not bound and serves no one\n";
    return m_host != nullptr;
}

// A message that cannot be written is not sent in part.
bool CMetaserverHost::WriteMessage(CCommand& message, CByteBuffer& packet)
{
    message.StampTick(m_session->GetTick());
    try {
        CTokenWriter writer(new CMemoryFile(&packet, true, 0));
        writer.WriteObject(message.GetType(), message);
    } catch (const CFileException& exception) {
        Log(__LINE__) << "Message " << message.GetType() << " dropped: " << exception.GetText() << "\n";
        return false;
    }
    return true;
}

void CMetaserverHost::PostCommand(CCommand* posted)
{
    std::unique_ptr<CCommand> message(posted);
    CByteBuffer packet;
    if (!message || !WriteMessage(*message, packet))
        return;
    if (message->IsTargetAsynchronous()) {
        const int peer = FindPeer(message->GetTargetAddress(), message->GetTargetPort());
        if (peer != -1)
            SendToPeers(packet, {GetPeer(peer)});
        return;
    }
    m_receivedCommands.AddTail(message.release());
    m_outgoingBatch.AddTail(new CByteBuffer(packet));
}

void CMetaserverHost::PostCommandToPeers(std::unique_ptr<CCommand> message, const std::vector<CPeerAddress>& peers)
{
    if (!message || !message->IsTargetAsynchronous() || m_host == nullptr) {
        CNetConnection::PostCommandToPeers(std::move(message), peers);
        return;
    }
    CByteBuffer bytes;
    if (!WriteMessage(*message, bytes))
        return;
    std::vector<ENetPeer*> found;
    for (const CPeerAddress& address : peers) {
        const int peer = FindPeer(address.address, address.port);
        if (peer != -1)
            found.push_back(GetPeer(peer));
    }
    SendToPeers(bytes, found);
}

void CMetaserverHost::SendTickCommands()
{
    if (m_host != nullptr && !m_outgoingBatch.IsEmpty()) {
        const std::vector<ENetPeer*> peers = GetConnectedPeers();
        for (auto* node = m_outgoingBatch.GetHead(); node != nullptr; node = node->next)
            SendToPeers(*node->value, peers);
    }
    m_outgoingBatch.DeleteAll();
}

// The library counts the peers holding the packet and frees it after the
// last; one that no peer took stays ours to free.
void CMetaserverHost::SendToPeers(const CByteBuffer& bytes, const std::vector<ENetPeer*>& peers)
{
    ENetPacket* packet = enet_packet_create(bytes.GetData(), bytes.GetSize(), ENET_PACKET_FLAG_RELIABLE);
    for (ENetPeer* peer : peers) {
        if (CPeerCell* cell = GetCell(*peer))
            cell->outgoing.Send(*peer, packet);
    }
    if (packet->referenceCount == 0)
        enet_packet_destroy(packet);
}

std::vector<ENetPeer*> CMetaserverHost::GetConnectedPeers() const
{
    std::vector<ENetPeer*> peers;
    for (size_t index = 0; index < m_host->peerCount; ++index) {
        if (m_host->peers[index].state == ENET_PEER_STATE_CONNECTED)
            peers.push_back(&m_host->peers[index]);
    }
    return peers;
}

void CMetaserverHost::PaceSends()
{
    for (size_t index = 0; index < m_host->peerCount; ++index) {
        ENetPeer& peer = m_host->peers[index];
        if (CPeerCell* cell = GetCell(peer)) {
            CPacedPeerQueue::RaiseResendFloor(peer);
            cell->outgoing.Feed(peer);
        }
    }
}

void CMetaserverHost::Update(bool)
{
    if (m_host != nullptr)
        TakeInTraffic();
    SendTickCommands();
    if (m_host != nullptr) {
        PaceSends();
        enet_host_flush(m_host);
    }
    if (m_peersDeparted) {
        m_peersDeparted = false;
        m_session->NotifyPeersDeparted();
    }
}

// Only the first service call waits: under traffic steadier than the wait,
// a wait in every call would never end the update. What the socket holds
// after it is read at once, for at most a budget, so that a flood of
// datagrams cannot hold the update either; a service call that takes in no
// event may still leave datagrams behind, so the socket decides.
void CMetaserverHost::TakeInTraffic()
{
    PaceSends();
    if (!ServiceOnce(m_serviceWait))
        return;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kTrafficBudgetMilliseconds);
    while (SocketHoldsDatagrams() && std::chrono::steady_clock::now() < end) {
        PaceSends();
        if (!ServiceOnce(0))
            return;
    }
}

// Each service call walks every peer; the events one call took in are
// handed on without another walk. False, logged, on a failed call.
bool CMetaserverHost::ServiceOnce(int wait)
{
    ENetEvent event;
    int result = enet_host_service(m_host, &event, wait);
    while (result > 0) {
        HandleEvent(event);
        result = enet_host_check_events(m_host, &event);
    }
    if (result < 0)
        Log(__LINE__) << "Error while updating\n";
    return result >= 0;
}

bool CMetaserverHost::SocketHoldsDatagrams() const
{
    enet_uint32 condition = ENET_SOCKET_WAIT_RECEIVE;
    return enet_socket_wait(m_host->socket, &condition, 0) == 0 && (condition & ENET_SOCKET_WAIT_RECEIVE) != 0;
}

// The library shrinks a peer's window to one datagram in flight whenever its
// round trip grows; a burst of notices to every member lengthens every round
// trip at once, and the shrunk windows then leave each peer's backlog to be
// walked again on every send, far longer than it takes to drain.
void CMetaserverHost::KeepFullWindow(ENetPeer& peer)
{
    enet_peer_throttle_configure(&peer, ENET_PEER_PACKET_THROTTLE_INTERVAL, ENET_PEER_PACKET_THROTTLE_ACCELERATION, 0);
}

void CMetaserverHost::HandleEvent(const ENetEvent& event)
{
    switch (event.type) {
    case ENET_EVENT_TYPE_CONNECT:
        OnConnectionDetected(event);
        KeepFullWindow(*event.peer);
        event.peer->data = new CPeerCell;
        return;
    case ENET_EVENT_TYPE_DISCONNECT:
        OnPeerDeparted(*event.peer);
        HandleDeparture(*event.peer);
        return;
    case ENET_EVENT_TYPE_RECEIVE:
        ReceivePacket(GetPeerIndex(*event.peer), event.channelID, event.packet->data,
                      static_cast<int>(event.packet->dataLength));
        enet_packet_destroy(event.packet);
        return;
    default:
        return;
    }
}

void CMetaserverHost::ReceivePacket(int peerIndex, int channel, const unsigned char* data, int length)
{
    ENetPeer* peer = GetPeer(peerIndex);
    if (peer == nullptr)
        return;
    if (channel == kControlChannel)
        HandleControlRecord(*peer, data, length);
    else if (channel == kCommandChannel)
        QueueMessage(*peer, data, length);
}

void CMetaserverHost::HandleControlRecord(ENetPeer& peer, const unsigned char* data, int length)
{
    ControlRecord record;
    CByteBuffer payload;
    if (!DecodeControlRecord(data, length, record, payload))
        return;
    const int peerIndex = GetPeerIndex(peer);
    switch (record.type) {
    case EControlType::ConnectionRequest:
        if (m_session->IsBanned(peer.address.host))
            SendRecord(EControlType::Banned, 0, peerIndex, nullptr);
        else if (GetCell(peer) != nullptr && GetCell(peer)->machineId == 0)
            AcceptClient(peer);
        return;
    case EControlType::TypeRequest:
        Log(__LINE__) << "Type requested\n";
        SendRecord(EControlType::TypeReply, m_session->GetSessionType(), peerIndex, nullptr);
        return;
    case EControlType::VersionRequest:
        Log(__LINE__) << "Sending Version...\n";
        SendVersion(peerIndex);
        Log(__LINE__) << "Sending Type...\n";
        SendRecord(EControlType::TypeReply, m_session->GetSessionType(), peerIndex, "Failed to send type to ");
        return;
    default:
        return;
    }
}

void CMetaserverHost::AcceptClient(ENetPeer& peer)
{
    const int machineId = m_session->AllocateMachineId();
    const int peerIndex = GetPeerIndex(peer);
    SendRecord(EControlType::MachineId, machineId, peerIndex, nullptr);
    SendLoginChallenge(peerIndex);
    Log(__LINE__) << "Assigning machine id " << machineId << "\n";
    auto* record = new CMachineRecord;
    record->address = peer.address.host;
    record->port = peer.address.port;
    record->machineId = machineId;
    m_machines.Insert(record);
    m_session->AddMachine(machineId);
    GetCell(peer)->machineId = machineId;
    enet_host_flush(m_host);
    SendGameState(peerIndex);
    m_session->NotifyPeerJoined(peerIndex);
    enet_host_flush(m_host);
    Log(__LINE__) << "New Client Connected\n";
}

// Each admission draws a new challenge, so that no proof made for one
// connection serves another.
void CMetaserverHost::SendLoginChallenge(int peerIndex)
{
    CLoginChallenge challenge;
    randombytes_buf(challenge.nonce, sizeof challenge.nonce);
    challenge.passwordCost = m_passwordCost;
    if (CPeerCell* cell = GetCell(*GetPeer(peerIndex))) {
        cell->challenge.emplace();
        std::copy(std::begin(challenge.nonce), std::end(challenge.nonce), cell->challenge->begin());
    }
    const CByteBuffer packet =
        EncodeControlRecord({EControlType::LoginChallenge, 0}, EncodeLoginChallenge(challenge));
    SendToPeer(packet.GetData(), packet.GetSize(), peerIndex, true, "Failed to send login challenge to ");
}

std::optional<CLobbyCredentials::CChallenge> CMetaserverHost::TakeLoginChallenge(unsigned int address,
                                                                                unsigned short port)
{
    const int peerIndex = FindPeer(address, port);
    const ENetPeer* peer = peerIndex != -1 ? GetPeer(peerIndex) : nullptr;
    CPeerCell* cell = peer != nullptr ? GetCell(*peer) : nullptr;
    if (cell == nullptr || cell->machineId == 0 || !cell->challenge)
        return std::nullopt;
    const std::optional<CLobbyCredentials::CChallenge> taken = std::exchange(cell->challenge, std::nullopt);
    SendLoginChallenge(peerIndex);
    return taken;
}

// Only an admitted peer's messages reach the server, and only as many as
// it may have waiting; the first refusal of a peer is logged.
void CMetaserverHost::QueueMessage(ENetPeer& peer, const unsigned char* data, int length)
{
    CPeerCell* cell = GetCell(peer);
    if (cell == nullptr)
        return;
    const char* refusal = cell->machineId == 0                  ? "it was never admitted"
                          : cell->pending >= kMaxPendingPerPeer ? "too many of its messages wait"
                                                                : nullptr;
    if (refusal != nullptr) {
        if (!cell->dropLogged)
            Log(__LINE__) << "Dropped a message from " << peer.address.host << " " << peer.address.port << ": "
                          << refusal << "\n";
        cell->dropLogged = true;
        return;
    }
    Log(__LINE__) << "COMMAND RECEIVED\n";
    auto* entry = new CLobbyInboxEntry;
    entry->senderAddress = peer.address.host;
    entry->senderPort = peer.address.port;
    entry->data.Append(data, length);
    entry->sessionName = m_session->GetNameString();
    entry->peerIndex = GetPeerIndex(peer);
    entry->machineId = cell->machineId;
    ++cell->pending;
    m_inbox.AddTail(entry);
}

std::unique_ptr<CLobbyInboxEntry> CMetaserverHost::TakeInboxEntry()
{
    if (m_inbox.IsEmpty())
        return nullptr;
    std::unique_ptr<CLobbyInboxEntry> entry(m_inbox.GetHeadData());
    m_inbox.RemoveHead();
    const ENetPeer* peer = GetPeer(entry->peerIndex);
    CPeerCell* cell = peer != nullptr ? GetCell(*peer) : nullptr;
    if (cell != nullptr && cell->machineId == entry->machineId)
        --cell->pending;
    return entry;
}

void CMetaserverHost::HandleDeparture(ENetPeer& peer)
{
    CPeerCell* cell = GetCell(peer);
    peer.data = nullptr;
    if (cell == nullptr)
        return;
    const int machineId = cell->machineId;
    delete cell;
    if (machineId == 0)
        return;
    m_session->RemoveMachine(machineId);
    CMachineRecord* record = m_machines.Find({machineId});
    if (record != nullptr) {
        m_session->AddDepartedPeer(machineId, record->address, record->port);
        m_machines.Remove({machineId});
        delete record;
    }
    Log(__LINE__) << "Client Dissconnneced\n";
    m_peersDeparted = true;
}

int CMetaserverHost::GetServerType()
{
    return kLobbyServerType;
}

int CMetaserverHost::GetMachineAddress(int machineId)
{
    const CMachineRecord* record = m_machines.Find({machineId});
    return record != nullptr ? static_cast<int>(record->address) : -1;
}
