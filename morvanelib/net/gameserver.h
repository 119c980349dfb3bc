#pragma once

#include "morvanelib/core/hashtable.h"
#include "morvanelib/net/machinerecord.h"
#include "morvanelib/net/netconnection.h"

// The role of a hosting session (mode 1): an ENet host on the game port that
// admits clients, answers their requests, numbers every command of the game
// from one counter and relays it to every machine, and drives the session's
// tick, telling the clients with a heartbeat on every eleventh update.
class CGameServer : public CNetConnection
{
public:
    static constexpr int kMachineBuckets = 511;
    static constexpr int kHeartbeatPeriod = 10;

    // "localhost" binds every local address; another text is resolved.
    CGameServer(CSession* session, const CString& address, unsigned short port, int peerCount,
                int incomingBandwidth, int outgoingBandwidth);
    // A numeric IPv4 address, in the library's byte order, without a look-up.
    CGameServer(CSession* session, unsigned int address, unsigned short port, int peerCount,
                int incomingBandwidth, int outgoingBandwidth);
    ~CGameServer() override;

    // False when the host could not be bound: no one can reach this game.
    bool Connect(bool flag, int number) override;
    // Asks every peer to leave and waits for their answers at most that long.
    void Disconnect(int wait) override;
    void PostCommand(CCommand* command) override;
    void Update(bool flag) override;
    CList<CCommand*>& GetReceivedCommands() override;
    int GetServerType() override;
    void DropMachine(int machineId) override;
    int GetMachineAddress(int machineId) override;
    unsigned short GetMachinePort(int machineId) override;
    unsigned int GetHostAddress() override;
    int GetLongestAcknowledgementWait() const override;

    // A packet from a peer of the host, as the update hands each on.
    void ReceivePacket(int peerIndex, int channel, const unsigned char* data, int length);

private:
    void CreateHost(const ENetAddress& address, int peerCount, int incomingBandwidth,
                    int outgoingBandwidth);
    void SendOwnCommands();
    void HandleEvent(const ENetEvent& event);
    void HandleControlRecord(ENetPeer& peer, const unsigned char* data, int length);
    void HandleConnectionRequest(ENetPeer& peer);
    void SendGameInfo(int peerIndex);
    void AcceptClient(ENetPeer& peer);
    void ResendUnexecutedCommands(ENetPeer& peer);
    void SetBackupHost(int machineId, unsigned int address);
    void RelayCommand(ENetPeer& peer, const unsigned char* data, int length);
    // The record of the machine whose id the peer carries; null, logged, for
    // a peer that was never admitted.
    CMachineRecord* FindSender(const ENetPeer& peer);
    void HandleDeparture(ENetPeer& peer);
    const CMachineRecord* FindFirstClient() const;
    void AdvanceTick();
    void ReleasePeerCells();

    CHashTable<CMachineRecord, CMachineIdOf> m_machines{kMachineBuckets};
    // Clones of the host's own commands, executed here when their batch goes out.
    CList<CCommand*> m_pendingOwnCommands;
    int m_backupHostId = 0;
    unsigned int m_commandCounter = 1;
    int m_heartbeatCounter = 0;
    bool m_peersDeparted = false;
};
