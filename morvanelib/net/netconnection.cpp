/*
 * Holds the ENet host and the command lists that the network roles of a session share. Buffers to
 * send become packets here: commands go out on one channel, control records on the other, and
 * SendTickCommands broadcasts the batched commands together. What a role receives waits in the
 * lists until the session takes it over. A map from address and port to peer slot, kept up by
 * OnConnectionDetected and OnPeerDeparted, serves the peer searches. Sending needs a host from
 * CreateHost first: without one, sends to a single peer fail and broadcasts do nothing.
 */
#include "morvanelib/net/netconnection.h"

#include <enet/enet.h>

#include <cstdlib>

#include "morvanelib/io/bytebuffer.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/net/command.h"
#include "morvanelib/net/controlrecord.h"
#include "morvanelib/net/session.h"
#include "morvanelib/net/sessionpayload.h"

namespace {

bool g_networkInitialised = false;
// Kept apart from the flag above, which each destructor clears: this one stays set, so
// enet_deinitialize is registered once however many connections come and go.
bool g_exitCleanUpRegistered = false;

// A connection made after one was destroyed sets the library up again; on
// Linux that holds nothing, so one clean-up at exit serves them all.
void InitNetworkOnce()
{
    if (g_networkInitialised)
        return;
    g_networkInitialised = true;
    enet_initialize();
    if (!g_exitCleanUpRegistered) {
        g_exitCleanUpRegistered = true;
        std::atexit(enet_deinitialize);
    }
}

// The library copies the bytes into the packet, so the caller's buffer may go as soon as this
// returns. Without the reliable flag a lost packet is not sent again.
ENetPacket* CreatePacket(const void* data, int length, bool reliable)
{
    return enet_packet_create(data, length, reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
}

// A peer in the log: its IPv4 address as one unsigned number, and its port.
CString GetPeerText(const ENetPeer& peer)
{
    return CString::FromUnsigned(peer.address.host) + " " + CString::FromInt(peer.address.port);
}

} // namespace

CNetConnection::CNetConnection(CSession* session, unsigned short port)
    : m_session(session), m_port(port)
{
    InitNetworkOnce();
}

CNetConnection::~CNetConnection()
{
    // Destroying the host resets its peers without telling the remote ends; a role that wants a
    // proper goodbye must disconnect before this. The lists hold bare pointers, so what is left in
    // them is deleted by hand.
    if (m_host != nullptr)
        enet_host_destroy(m_host);
    m_preSynchCommands.DeleteAll();
    m_earlyAsyncCommands.DeleteAll();
    m_outgoingBatch.DeleteAll();
    m_receivedCommands.DeleteAll();
    g_networkInitialised = false;
}

bool CNetConnection::Connect(bool, int)
{
    return false;
}

void CNetConnection::Disconnect(int)
{
}

void CNetConnection::PostCommandToPeers(std::unique_ptr<CCommand> command, const std::vector<CPeerAddress>& peers)
{
    // Each copy belongs to PostCommand once it is released. The original is not posted itself and
    // is freed on return, also when there are no peers.
    for (const CPeerAddress& peer : peers)
        PostCommand(command->CloneFor(peer.address, peer.port).release());
}

std::vector<std::unique_ptr<CCommand>> CNetConnection::CopyCommandsInFlight() const
{
    return {};
}

void CNetConnection::ResumeCommandsInFlight(std::vector<std::unique_ptr<CCommand>>)
{
}

CList<CCommand*>& CNetConnection::GetReceivedCommands()
{
    return m_receivedCommands;
}

CList<CSessionConfiguration>& CNetConnection::SearchLocalGames()
{
    return m_foundGames;
}

void CNetConnection::ClearReceivedCommands()
{
    m_receivedCommands.DeleteAll();
}

void CNetConnection::SendTickCommands()
{
    if (!m_outgoingBatch.IsEmpty() && m_host != nullptr) {
        CLogStream(__FILE__, __LINE__, LOG_MESSAGING_DEBUG)
            << "Sending " << m_outgoingBatch.GetSize() << " commands\n";
        for (auto* node = m_outgoingBatch.GetHead(); node != nullptr; node = node->next)
            BroadcastCommandPacket(*node->value);
    }
    // Emptied also when there was no host to send through: a batch is not kept for a later tick.
    m_outgoingBatch.DeleteAll();
}

ENetPeer* CNetConnection::GetPeer(int peerIndex) const
{
    // The sign is tested before the cast, since -1 would become a huge size_t. With 32 slots the
    // indexes 0 to 31 pass, whether or not a peer is connected in them.
    if (m_host == nullptr || peerIndex < 0 || static_cast<size_t>(peerIndex) >= m_host->peerCount)
        return nullptr;
    return &m_host->peers[peerIndex];
}

void CNetConnection::SendMessage(const void* data, int length, int peerIndex, bool reliable)
{
    if (peerIndex == -1) {
        // The library frees a broadcast packet that no peer took, so there is nothing to clean up
        // here.
        if (m_host != nullptr)
            enet_host_broadcast(m_host, kControlChannel, CreatePacket(data, length, reliable));
        return;
    }
    SendToPeer(data, length, peerIndex, reliable, "Failed to send message to ");
}

void CNetConnection::SendGameState(int peerIndex)
{
    const CByteBuffer packet = EncodeControlRecord(
        {EControlType::GameState, 0}, WriteCommandList(m_session->GetSessionCommands()));
    SendToPeer(packet.GetData(), packet.GetSize(), peerIndex, true, "Failed to send gamestate to ");
}

bool CNetConnection::SendToPeer(const void* data, int length, int peerIndex, bool reliable,
                                const char* failure)
{
    ENetPeer* peer = GetPeer(peerIndex);
    if (peer == nullptr) {
        if (failure != nullptr)
            CLogStream(__FILE__, __LINE__, LOG_MESSAGING_DEBUG)
                << failure << "peer " << peerIndex << ", which does not exist\n";
        return false;
    }
    ENetPacket* packet = CreatePacket(data, length, reliable);
    // Zero means that the packet was queued and now belongs to the library, not that it arrived.
    if (enet_peer_send(peer, kControlChannel, packet) == 0)
        return true;
    // A packet that the library refused stays ours to free.
    if (packet->referenceCount == 0)
        enet_packet_destroy(packet);
    if (failure != nullptr)
        CLogStream(__FILE__, __LINE__, LOG_MESSAGING_DEBUG) << failure << GetPeerText(*peer) << "\n";
    return false;
}

bool CNetConnection::SendRecord(EControlType type, int value, int peerIndex, const char* failure)
{
    const CByteBuffer record = EncodeControlRecord({type, value});
    return SendToPeer(record.GetData(), record.GetSize(), peerIndex, true, failure);
}

void CNetConnection::BroadcastRecord(EControlType type, int value)
{
    const CByteBuffer record = EncodeControlRecord({type, value});
    SendMessage(record.GetData(), record.GetSize(), -1, true);
}

bool CNetConnection::SendCommandPacket(ENetPeer& peer, const CByteBuffer& bytes)
{
    ENetPacket* packet = CreatePacket(bytes.GetData(), bytes.GetSize(), true);
    if (enet_peer_send(&peer, kCommandChannel, packet) == 0)
        return true;
    if (packet->referenceCount == 0)
        enet_packet_destroy(packet);
    return false;
}

void CNetConnection::BroadcastCommandPacket(const CByteBuffer& bytes)
{
    if (m_host != nullptr)
        enet_host_broadcast(m_host, kCommandChannel, CreatePacket(bytes.GetData(), bytes.GetSize(), true));
}

int CNetConnection::GetPeerIndex(const ENetPeer& peer) const
{
    // The slot's distance from the start of the host's array, so the fourth slot gives 3. The peer
    // must be one of m_host's own.
    return static_cast<int>(&peer - m_host->peers);
}

void CNetConnection::OnConnectionDetected(const ENetEvent& event)
{
    event.peer->data = nullptr;
    ApplyPeerTimeouts(event.peer);
    // Replaces an older entry for the same address and port, so a machine that came back through
    // another slot is found in its newest one.
    m_peerIndexes[GetPeerKey(event.peer->address.host, event.peer->address.port)] = GetPeerIndex(*event.peer);
    CLogStream(__FILE__, __LINE__, LOG_MESSAGING_DEBUG) << "CONNECTION DETECTED\n";
}

void CNetConnection::OnPeerDeparted(const ENetPeer& peer)
{
    const auto found = m_peerIndexes.find(GetPeerKey(peer.address.host, peer.address.port));
    // If a machine reconnects in slot 7 before its old slot 3 is reported gone, the entry already
    // says 7 and must outlive the departure of 3.
    if (found != m_peerIndexes.end() && found->second == GetPeerIndex(peer))
        m_peerIndexes.erase(found);
}

std::uint64_t CNetConnection::GetPeerKey(unsigned int address, unsigned short port)
{
    // The address fills the bits above the 16 of the port: address 1 and port 2 give 65536 + 2 =
    // 65538. The cast comes before the shift, which would push the upper half of a 32-bit address
    // out.
    return (static_cast<std::uint64_t>(address) << 16) | port;
}

// A slot that the library reset and gave to another peer without an event
// no longer matches.
int CNetConnection::FindPeer(unsigned int address, unsigned short port) const
{
    const auto found = m_peerIndexes.find(GetPeerKey(address, port));
    const ENetPeer* peer = found != m_peerIndexes.end() ? GetPeer(found->second) : nullptr;
    if (peer == nullptr || peer->address.host != address || peer->address.port != port)
        return -1;
    return found->second;
}

int CNetConnection::FindConnectedPeer(unsigned int address, unsigned short port) const
{
    const int index = FindPeer(address, port);
    // A matching slot may still be closing, and the library refuses packets for a peer in any
    // state but connected.
    return index != -1 && GetPeer(index)->state == ENET_PEER_STATE_CONNECTED ? index : -1;
}

bool CNetConnection::CreateHost(const ENetAddress* address, int peerCount, int incomingBandwidth,
                                int outgoingBandwidth)
{
    if (peerCount > kMaxPeerCount) {
        CLogStream(__FILE__, __LINE__, LOG_MESSAGING_DEBUG)
            << "A host takes at most " << kMaxPeerCount << " peers, not " << peerCount << "\n";
        peerCount = kMaxPeerCount;
    }
    m_host = enet_host_create(address, peerCount, kChannelCount, incomingBandwidth,
                              outgoingBandwidth);
    if (m_host == nullptr)
        return false;
    // Must follow the creation, which sets the library's own default. The library refuses to send
    // a packet above this limit.
    m_host->maximumPacketSize = kMaxPacketSize;
    if (address != nullptr)
        m_port = m_host->address.port;
    return true;
}

// The library resets a peer's limits whenever the peer is reset, so they are
// given on every connection, made or detected.
void CNetConnection::ApplyPeerTimeouts(ENetPeer* peer)
{
    // The 0 keeps the library's default for the retransmission limit; the other two are
    // milliseconds.
    enet_peer_timeout(peer, 0, kPeerTimeoutMinimum, kPeerTimeoutMaximum);
}

ENetAddress CNetConnection::ResolveBindAddress(const CString& text, unsigned short port)
{
    ENetAddress address{};
    address.host = ENET_HOST_ANY;
    address.port = port;
    // A name that does not resolve is logged, not fatal: the caller gets an address back either
    // way and learns of the failure only from the log.
    if (text != "localhost" && enet_address_set_host(&address, text.GetCharPtr()) != 0)
        CLogStream(__FILE__, __LINE__, LOG_ERROR) << "Could not resolve the host address " << text << "\n";
    return address;
}

void CNetConnection::SendVersion(int peerIndex)
{
    CVersion version = m_session->GetLocalVersion();
    const CByteBuffer packet =
        EncodeControlRecord({EControlType::VersionMessage, 0}, WriteVersionPayload(version));
    // No failure text is passed, so SendToPeer stays silent and the line below is the only one
    // logged.
    if (!SendToPeer(packet.GetData(), packet.GetSize(), peerIndex, true, nullptr))
        CLogStream(__FILE__, __LINE__, LOG_MESSAGING_DEBUG) << "Failed to send version\n";
}
