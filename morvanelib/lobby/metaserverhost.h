#pragma once

#include <memory>
#include <vector>

#include "morvanelib/core/hashtable.h"
#include "morvanelib/core/list.h"
#include "morvanelib/io/bytebuffer.h"
#include "morvanelib/lobby/loginchallengesource.h"
#include "morvanelib/net/machinerecord.h"
#include "morvanelib/net/netconnection.h"

// A lobby message as the host received it, not yet decoded.
struct CLobbyInboxEntry
{
    unsigned int senderAddress = 0;
    int senderPort = 0;
    CByteBuffer data;
    CString sessionName;
    // The peer it came through and the machine id the host gave it.
    int peerIndex = -1;
    int machineId = 0;
};

// The host role of a lobby session (modes 3 and above): the network end of
// the lobby server. It admits lobby clients, answers their type and version
// requests, queues each lobby message a client sends in its inbox for the
// server, undecoded, and sends the server's messages to one client or to all.
class CMetaserverHost : public CNetConnection, public TLoginChallengeSource
{
public:
    static constexpr int kMachineBuckets = 511;
    // Entries of one peer that may wait in the inbox; the peer's further
    // packets are dropped until the server took some.
    static constexpr int kMaxPendingPerPeer = 64;
    // The work factor of the login proof that the challenge asks for, until
    // the lobby server sets its own.
    static constexpr int kDefaultPasswordCost = 12;
    // The socket's receive buffer, room for the acknowledgements of a
    // notice to some thousands of members.
    static constexpr int kReceiveBufferBytes = 16 * 1024 * 1024;
    // How long one update may go on reading what the socket holds after
    // its first service call.
    static constexpr int kTrafficBudgetMilliseconds = 20;

    // "localhost" binds every local address; another text is resolved.
    CMetaserverHost(CSession* session, const CString& address, unsigned short port, int peerCount);
    // A numeric IPv4 address, in the library's byte order.
    CMetaserverHost(CSession* session, unsigned int address, unsigned short port, int peerCount);
    ~CMetaserverHost() override;

    // False, logged, when the host could not be bound.
    bool Connect(bool flag, int number) override;
    // Takes ownership. A message for one client goes to it at once, after
    // what the client is still owed; one for everybody runs here too and
    // goes out at the end of the next update.
    void PostCommand(CCommand* command) override;
    // A message for several clients is written once and goes to each of
    // them as one shared packet.
    void PostCommandToPeers(std::unique_ptr<CCommand> command, const std::vector<CPeerAddress>& peers) override;
    void Update(bool flag) override;
    // Messages for everybody go to every connected peer behind what each
    // is still owed.
    void SendTickCommands() override;
    int GetServerType() override;
    int GetMachineAddress(int machineId) override;

    // The oldest entry, taken out; null when the inbox is empty.
    std::unique_ptr<CLobbyInboxEntry> TakeInboxEntry();
    int GetInboxSize() const { return m_inbox.GetSize(); }
    void SetPasswordCost(int cost) { m_passwordCost = cost; }
    // The challenge the admitted peer at that address was sent last; the
    // peer is sent a fresh one at once.
    std::optional<CLobbyCredentials::CChallenge> TakeLoginChallenge(unsigned int address,
                                                                    unsigned short port) override;

    // A packet from a peer of the host, as the update hands each on.
    void ReceivePacket(int peerIndex, int channel, const unsigned char* data, int length);

private:
    struct CPeerCell;

    void CreateHost(const ENetAddress& address, int peerCount);
    // False, logged, when the message cannot be written.
    bool WriteMessage(CCommand& message, CByteBuffer& packet);
    // One packet on the command channel for each of the peers, in their
    // order after what each is owed.
    void SendToPeers(const CByteBuffer& bytes, const std::vector<ENetPeer*>& peers);
    std::vector<ENetPeer*> GetConnectedPeers() const;
    // Hands the library what the peers have room for, with the resend
    // floor, before it sends.
    void PaceSends();
    void TakeInTraffic();
    bool ServiceOnce(int wait);
    bool SocketHoldsDatagrams() const;
    void WidenReceiveBuffer();
    static void KeepFullWindow(ENetPeer& peer);
    void HandleEvent(const ENetEvent& event);
    void HandleControlRecord(ENetPeer& peer, const unsigned char* data, int length);
    void AcceptClient(ENetPeer& peer);
    void SendLoginChallenge(int peerIndex);
    void QueueMessage(ENetPeer& peer, const unsigned char* data, int length);
    void HandleDeparture(ENetPeer& peer);
    static CPeerCell* GetCell(const ENetPeer& peer);
    void ReleasePeerCells();

    CHashTable<CMachineRecord, CMachineIdOf> m_machines{kMachineBuckets};
    CList<CLobbyInboxEntry*> m_inbox;
    int m_passwordCost = kDefaultPasswordCost;
    bool m_peersDeparted = false;
};
