#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "morvanelib/core/list.h"
#include "morvanelib/core/observable.h"
#include "morvanelib/core/string.h"
#include "morvanelib/net/sessionconfiguration.h"
#include "morvanelib/net/sessioninfoobserver.h"
#include "morvanelib/net/version.h"

class CByteBuffer;
class CCommand;
class CMetaserverGame;
class CNetConnection;
struct CPeerAddress;

// The session modes, which choose the network role.
enum ESessionMode
{
    kSessionModeClient = 0,
    kSessionModeServer = 1,
    kSessionModeOffline = 2,
    kSessionModeLobbyHost = 3,
};

enum ESessionState
{
    kSessionNotConnected = 0,
    kSessionRunning = 4,
    kSessionJoined = 5,
    kSessionSynchronising = 6,
    kSessionNotMigrating = 7,
    kSessionRemoved = 8,
    kSessionBanned = 9,
    kSessionVersionMismatch = 10,
};

enum ESessionEvent
{
    kSessionEventRunning = 0,
    kSessionEventNotMigrating = 2,
    kSessionEventHostLost = 3,
    kSessionEventPeersDeparted = 5,
    kSessionEventPeerJoined = 6,
    kSessionEventSynchronising = 8,
    kSessionEventRemoved = 9,
    kSessionEventConnectionEnded = 11,
};

struct CSessionParameters
{
    CString name;
    CString address;
    int mode = kSessionModeOffline;
    int port = 0;
    int peerLimit = 0;
    int incomingBandwidth = 0;
    int outgoingBandwidth = 0;
    CVersion version;
    bool flag = false;
};

struct CDepartedPeer
{
    int machineId;
    unsigned int address;
    unsigned short port;
};

// The one queue through which every change of a game passes, alone, hosted
// or joined: commands posted here go to the network role, which stamps and
// numbers them and hands them back, on every machine in the same order; each
// frame's Update executes them in identity order. The session also keeps
// what the roles share with the screens: state, machine ids, tick, bans,
// versions and the set-up commands a joining machine replays. Main thread
// only.
class CSession : public CObservable<CSessionInfoObserver, CSessionClassObservable>
{
public:
    static constexpr int kHistoryLimit = 100;

    explicit CSession(const CSessionParameters& parameters);
    // The mode is the configuration's basic type, the name its session name.
    explicit CSession(const CSessionConfiguration& configuration);
    CSession(const CSession&) = delete;
    CSession& operator=(const CSession&) = delete;
    ~CSession() override;

    // Takes ownership; the role decides when the command comes back.
    void PostCommand(CCommand* command);
    // One message for several peers, which the role may write only once.
    void PostCommandToPeers(std::unique_ptr<CCommand> command, const std::vector<CPeerAddress>& peers);
    // The host's check of a command that a machine of the session posted,
    // made by the role before it stamps and relays the command: the command
    // learns its sender and says whether that machine may send it. A refused
    // command is logged; the role deletes it and relays nothing.
    bool AdmitCommand(CCommand& command, int senderMachineId);
    // The frame's step; false only while the host keeps this machine waiting
    // (state 7).
    bool Update();
    // A joining client replays the host's set-up commands once the game state
    // has arrived.
    void SynchronizeWithServer();
    void ClearExecuteList();

    int GetState() const { return m_state; }
    void SetState(int state);
    int GetSessionType() const { return m_sessionType; }
    bool IsHost() const { return m_isHost; }
    CString GetNameString() const { return m_name; }
    const CSessionConfiguration& GetConfiguration() const { return m_configuration; }

    int GetTick() const { return m_tick; }
    void SetTick(int tick) { m_tick = tick; }
    int GetLastIdentity() const { return m_lastIdentity; }

    int GetMachineId() const { return m_machineId; }
    void AssignMachineId(int machineId);
    int AllocateMachineId() { return m_nextMachineId++; }
    void SetNextMachineId(int machineId) { m_nextMachineId = machineId; }
    const CList<int>& GetMachines() const { return m_machines; }
    void AddMachine(int machineId) { m_machines.AddTail(machineId); }
    // The first machine still in the session, 0 when none is left.
    int RemoveMachine(int machineId);
    void TakeDepartedMachines(CList<int>& machines);
    void AddDepartedPeer(int machineId, unsigned int address, unsigned short port);
    const std::vector<CDepartedPeer>& GetDepartedPeers() const { return m_departedPeers; }
    // The peers departed since the last call, for a server that outlives many.
    std::vector<CDepartedPeer> TakeDepartedPeers() { return std::exchange(m_departedPeers, {}); }

    // The lobby's record of the game this session plays or talks about;
    // the session owns it and deletes the one before.
    void SetLobbyGame(std::unique_ptr<CMetaserverGame> game);
    const CMetaserverGame* GetLobbyGame() const { return m_lobbyGame.get(); }

    const CVersion& GetLocalVersion() const { return m_localVersion; }
    void SetLocalVersion(const CVersion& version) { m_localVersion = version; }
    const CVersion& GetPeerVersion() const { return m_peerVersion; }
    void SetPeerVersion(const CVersion& version) { m_peerVersion = version; }

    unsigned int GetBackupHostAddress() const { return m_backupHostAddress; }
    void SetBackupHostAddress(unsigned int address) { m_backupHostAddress = address; }
    // The client role's report; the next update raises events 3 and 11.
    void SetHostLost() { m_hostLost = true; }
    // The host roles' reports: a peer was admitted (event 6), or peers left
    // during the update (event 5).
    void NotifyPeerJoined(int peerIndex);
    void NotifyPeersDeparted();
    int GetLastJoinedPeer() const { return m_lastJoinedPeer; }
    // Set by the client role when the host names this machine its backup.
    void SetBecomeBackupHost() { m_becomeBackupHost = true; }
    bool IsBackupHost() const { return m_becomeBackupHost; }

    // Takes ownership of the buffer.
    void AddApplicationMessage(CByteBuffer* message);
    // The set-up commands, owned, in execution order.
    CList<CCommand*>& GetSessionCommands() { return m_sessionCommands; }
    // The host's session commands for a joining client; takes ownership.
    void SetReceivedGameState(CByteBuffer* gameState);

    void BanMachine(int machineId);
    bool IsBanned(unsigned int address) const { return m_bannedAddresses.Contains(address); }

    // The network role; the operations below forward to it.
    CNetConnection& GetConnection() { return *m_connection; }
    bool Connect(int number);
    void Disconnect(int wait);
    int QueryRemoteType();
    void StartGameSearch(int type);
    void StopGameSearch();
    // The found sessions of the wanted type.
    CList<CSessionConfiguration> GetFoundSessions();
    bool IsSearching();
    void KickMachine(int machineId);
    int GetMachineAddress(int machineId);
    unsigned short GetMachinePort(int machineId);
    unsigned int GetHostAddress();
    unsigned short GetPort();

private:
    void Init(const CString& name, int mode, int sessionType);
    // Events 3 and 11: the host is gone, and with it this connection.
    void HandleHostLoss();
    void RunTickCommands();
    void ExecuteTickCommand(CCommand& command);
    void RunAsynchronousCommands();
    void RunPreSynchCommands();
    // Invalid commands are logged with their tick stamp and not executed.
    bool ExecuteIfValid(CCommand& command);
    void ExecuteMarked(CCommand& command);
    void RememberExecuted(int identity);
    bool WasExecuted(int identity) const;
    void Notify(int event);

    int m_wantedSessionType = 0;
    int m_state = kSessionNotConnected;
    int m_sessionType = 0;
    bool m_isHost = false;
    std::unique_ptr<CNetConnection> m_connection;
    unsigned int m_backupHostAddress = 0;
    bool m_becomeBackupHost = false;
    int m_lastJoinedPeer = -1;
    CList<CCommand*> m_executeList;
    int m_tick = 0;
    CList<int> m_machines;
    int m_nextMachineId = 2;
    int m_machineId = 1;
    CList<int> m_departedMachines;
    std::vector<CDepartedPeer> m_departedPeers;
    CString m_name;
    CList<CCommand*> m_sessionCommands;
    CList<unsigned int> m_bannedAddresses;
    CList<CByteBuffer*> m_applicationMessages;
    std::unique_ptr<CByteBuffer> m_receivedGameState;
    CSessionConfiguration m_configuration;
    CVersion m_localVersion;
    CVersion m_peerVersion;
    CList<int> m_executedIdentities;
    bool m_executing = false;
    int m_lastIdentity = 0;
    bool m_hostLost = false;
    std::unique_ptr<CMetaserverGame> m_lobbyGame;
};
