#pragma once

#include "morvanelib/core/list.h"

typedef struct _ENetPacket ENetPacket;
typedef struct _ENetPeer ENetPeer;

// The command packets a lobby peer is owed beyond what it may have
// unacknowledged, oldest first. A thousand joins to a full channel queue
// half a million notices in one step: sent at once, they went out before a
// single acknowledgement was read, every one of them timed out and was sent
// again, and the members' acknowledgements of the copies filled the host's
// socket for seconds. Held here, they go out as the acknowledgements come.
class CPacedPeerQueue
{
public:
    // Unacknowledged and unsent reliable bytes a peer may have before its
    // packets wait here: a few datagrams.
    static constexpr unsigned int kBytesInFlight = 8 * 1024;
    // The least time before the library sends a packet again: loopback
    // round trips of a millisecond would otherwise have it resend whatever
    // a busy server could not acknowledge within a few.
    static constexpr unsigned int kResendFloorMilliseconds = 200;

    CPacedPeerQueue() = default;
    CPacedPeerQueue(const CPacedPeerQueue&) = delete;
    CPacedPeerQueue& operator=(const CPacedPeerQueue&) = delete;
    // Lets go of the packets still waiting.
    ~CPacedPeerQueue();

    // The packet goes to the library at once when nothing waits and the
    // peer has room, else it waits behind the others; either way it is
    // held, so a packet shared by several peers is freed after the last.
    void Send(ENetPeer& peer, ENetPacket* packet);
    // Hands the library the waiting packets the peer has room for.
    void Feed(ENetPeer& peer);
    bool IsEmpty() const { return m_waiting.IsEmpty(); }

    // Raises the peer's resend timeout for the packets it sends next to
    // the floor.
    static void RaiseResendFloor(ENetPeer& peer);

private:
    // The bytes the peer may still be handed.
    static unsigned int GetRoom(const ENetPeer& peer);
    static void Release(ENetPacket* packet);

    CList<ENetPacket*> m_waiting;
};
