#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "morvanelib/core/list.h"
#include "morvanelib/net/controlrecord.h"
#include "morvanelib/net/sessionconfiguration.h"

typedef struct _ENetAddress ENetAddress;
typedef struct _ENetEvent ENetEvent;
typedef struct _ENetHost ENetHost;
typedef struct _ENetPeer ENetPeer;

class CByteBuffer;
class CCommand;
class CSession;

// A peer as a message for one machine names it.
struct CPeerAddress
{
    unsigned int address = 0;
    unsigned short port = 0;
};

// The network role of a session: it carries the session's commands and the
// control records of the game session protocol between machines, and hands
// what it received back to the session. Commands travel on ENet channel 0,
// one reliable packet each, control records on channel 1. Each session owns
// one role, chosen by its mode; all of it runs on the main thread.
class CNetConnection
{
public:
    static constexpr int kCommandChannel = 0;
    static constexpr int kControlChannel = 1;
    static constexpr int kChannelCount = 2;
    // A peer with unacknowledged reliable data is dropped this long after
    // its earliest unacknowledged send, or after the shorter time once its
    // retransmissions are used up.
    static constexpr int kPeerTimeoutMinimum = 30000;
    static constexpr int kPeerTimeoutMaximum = 60000;
    // The most peers the library gives one host; a host asked for more (a
    // configured session asks for 10000) gets this many.
    static constexpr int kMaxPeerCount = 4095;

    CNetConnection(CSession* session, unsigned short port);
    CNetConnection(const CNetConnection&) = delete;
    CNetConnection& operator=(const CNetConnection&) = delete;
    // Destroys the host with its peers and every command still held.
    virtual ~CNetConnection();

    virtual bool Connect(bool flag, int number);
    virtual void Disconnect(int wait);
    // Takes ownership of the command.
    virtual void PostCommand(CCommand* command) = 0;
    // The same message for each of the peers, in their order: by default a
    // copy of it posted for each.
    virtual void PostCommandToPeers(std::unique_ptr<CCommand> command, const std::vector<CPeerAddress>& peers);
    virtual void Update(bool flag) = 0;
    // The commands received for the current tick; the session takes out the
    // ones it executes.
    virtual CList<CCommand*>& GetReceivedCommands();
    // The session type that this role's host answers to a type request.
    virtual int GetServerType() = 0;
    virtual void StartLocalSearch() {}
    virtual void StopLocalSearch() {}
    virtual CList<CSessionConfiguration>& SearchLocalGames();
    virtual bool IsSearching() { return false; }
    // Deletes what is left of the received commands.
    virtual void ClearReceivedCommands();
    virtual void DropMachine(int) {}
    // -1 for a machine that the role does not know.
    virtual int GetMachineAddress(int) { return -1; }
    virtual unsigned short GetMachinePort(int) { return 0xFFFF; }
    virtual unsigned int GetHostAddress() { return 0; }
    // Milliseconds for which the slowest machine this role admitted has left
    // its reliable traffic unacknowledged; 0 while every one keeps up, and
    // for a role that admits no machines.
    virtual int GetLongestAcknowledgementWait() const { return 0; }
    // Broadcasts the outgoing batch on the command channel and empties it.
    virtual void SendTickCommands();
    // The game commands posted and not yet handed back, which a save keeps:
    // only an offline role holds them all; a networked one has none to give,
    // drops none and takes none back.
    virtual std::vector<std::unique_ptr<CCommand>> CopyCommandsInFlight() const;
    virtual void DropCommandsInFlight() {}
    // Commands a save held in flight, queued as if posted now; each is
    // admitted as a posted one is, and checked when it runs.
    virtual void ResumeCommandsInFlight(std::vector<std::unique_ptr<CCommand>> commands);

    // Commands a joining client received before the game state, and the
    // asynchronous ones it received while synchronising; the session takes
    // them over.
    CList<CCommand*>& GetPreSynchCommands() { return m_preSynchCommands; }
    CList<CCommand*>& GetEarlyAsyncCommands() { return m_earlyAsyncCommands; }
    unsigned short GetPort() const { return m_port; }
    // Milliseconds that one service call may wait for traffic.
    void SetServiceWait(int milliseconds) { m_serviceWait = milliseconds; }

    // A control record (or any bytes) on the control channel to one peer of
    // the host, or to every connected peer for the index -1.
    void SendMessage(const void* data, int length, int peerIndex, bool reliable);
    // The GameState record with the session's kept commands, for a peer that
    // joins.
    void SendGameState(int peerIndex);
    // A new peer has no machine id until the host admits it; it can be
    // found by its address and port from now on.
    void OnConnectionDetected(const ENetEvent& event);
    // The departed peer is found no more, unless its address and port came
    // back through another of the host's peers meanwhile.
    void OnPeerDeparted(const ENetPeer& peer);
    // Indexes of the host's peers that connected to it; -1 when none matches.
    int FindPeer(unsigned int address, unsigned short port) const;
    int FindConnectedPeer(unsigned int address, unsigned short port) const;

protected:
    // A host with the protocol's channels and packet limit, bound to the
    // address, or unbound for none; false when the library refuses. A bound
    // host's port, chosen by the system for port 0, becomes the role's port.
    // The peer count is clamped to kMaxPeerCount, with a log line.
    bool CreateHost(const ENetAddress* address, int peerCount, int incomingBandwidth,
                    int outgoingBandwidth);
    static void ApplyPeerTimeouts(ENetPeer* peer);
    // The address a host binds to: every local address for "localhost",
    // else the address the text resolves to, logged when it resolves to none.
    static ENetAddress ResolveBindAddress(const CString& text, unsigned short port);
    // The session's version record to the peer; "Failed to send version"
    // is logged when it cannot go.
    void SendVersion(int peerIndex);
    ENetPeer* GetPeer(int peerIndex) const;
    // False when the peer does not exist or the library refused the packet;
    // the failure text, when given, is logged with the peer.
    bool SendToPeer(const void* data, int length, int peerIndex, bool reliable,
                    const char* failure);
    bool SendRecord(EControlType type, int value, int peerIndex, const char* failure);
    void BroadcastRecord(EControlType type, int value);
    // One command packet, reliable, on the command channel.
    bool SendCommandPacket(ENetPeer& peer, const CByteBuffer& packet);
    void BroadcastCommandPacket(const CByteBuffer& packet);
    int GetPeerIndex(const ENetPeer& peer) const;

    CSession* m_session;
    ENetHost* m_host = nullptr;
    int m_serviceWait = 15;
    CList<CCommand*> m_preSynchCommands;
    CList<CCommand*> m_earlyAsyncCommands;
    // One serialised command per buffer, owned.
    CList<CByteBuffer*> m_outgoingBatch;
    CList<CCommand*> m_receivedCommands;

private:
    static std::uint64_t GetPeerKey(unsigned int address, unsigned short port);

    CList<CSessionConfiguration> m_foundGames;
    // The connected peers by address and port: a message for one peer
    // finds it without a walk of every peer slot.
    std::unordered_map<std::uint64_t, int> m_peerIndexes;
    unsigned short m_port;
};
