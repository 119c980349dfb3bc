#include "morvanelib/lobby/pacedpeerqueue.h"

#include <enet/enet.h>

#include <algorithm>

#include "morvanelib/net/netconnection.h"

CPacedPeerQueue::~CPacedPeerQueue()
{
    while (!m_waiting.IsEmpty()) {
        Release(m_waiting.GetHeadData());
        m_waiting.RemoveHead();
    }
}

void CPacedPeerQueue::Send(ENetPeer& peer, ENetPacket* packet)
{
    if (m_waiting.IsEmpty() && GetRoom(peer) > 0) {
        enet_peer_send(&peer, CNetConnection::kCommandChannel, packet);
        return;
    }
    // The library counts the holders of a shared packet; a waiting peer is
    // one of them.
    ++packet->referenceCount;
    m_waiting.AddTail(packet);
}

void CPacedPeerQueue::Feed(ENetPeer& peer)
{
    for (unsigned int room = m_waiting.IsEmpty() ? 0 : GetRoom(peer); room > 0 && !m_waiting.IsEmpty();) {
        ENetPacket* packet = m_waiting.GetHeadData();
        m_waiting.RemoveHead();
        room -= std::min<unsigned int>(room, static_cast<unsigned int>(packet->dataLength));
        enet_peer_send(&peer, CNetConnection::kCommandChannel, packet);
        Release(packet);
    }
}

void CPacedPeerQueue::RaiseResendFloor(ENetPeer& peer)
{
    // The library resends after the round trip and four times its variance.
    if (peer.roundTripTime + 4 * peer.roundTripTimeVariance < kResendFloorMilliseconds)
        peer.roundTripTimeVariance = (kResendFloorMilliseconds - peer.roundTripTime + 3) / 4;
}

// What the library still has to send counts with what is unacknowledged.
unsigned int CPacedPeerQueue::GetRoom(const ENetPeer& peer)
{
    unsigned int used = peer.reliableDataInTransit;
    auto& outgoing = const_cast<ENetList&>(peer.outgoingCommands);
    for (ENetListIterator node = enet_list_begin(&outgoing); node != enet_list_end(&outgoing) && used < kBytesInFlight;
         node = enet_list_next(node)) {
        const auto* command = reinterpret_cast<const ENetOutgoingCommand*>(node);
        if (command->packet != nullptr)
            used += command->fragmentLength;
    }
    return used < kBytesInFlight ? kBytesInFlight - used : 0;
}

void CPacedPeerQueue::Release(ENetPacket* packet)
{
    if (--packet->referenceCount == 0)
        enet_packet_destroy(packet);
}
