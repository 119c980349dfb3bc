/*
 * Runs the hosting side of a game: it admits clients, puts all shared commands into one numbered
 * order and tells the clients about machines and ticks. Update drives it, sending the host's own
 * commands first, then handling network events, then advancing the tick and reporting departures.
 * A connection request leads to AcceptClient, which stores a machine id in a cell on the ENet
 * peer; that cell later decides whether the peer's commands are taken and under which machine. Own
 * and relayed commands draw their numbers from m_commandCounter and meet in m_receivedCommands,
 * from which they are run.
 */
#include "morvanelib/net/gameserver.h"

#include <enet/enet.h>
#include <enet/time.h>

#include <algorithm>
#include <chrono>
#include <memory>

#include "morvanelib/io/bytebuffer.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/net/command.h"
#include "morvanelib/net/localaddress.h"
#include "morvanelib/net/session.h"
#include "morvanelib/net/sessionpayload.h"

namespace {

constexpr int kServerSessionType = 3;

CLogStream Log(int line)
{
    return CLogStream(__FILE__, line, LOG_MESSAGING_DEBUG);
}

// The machine id that the host gave the peer when it admitted it.
const int* GetMachineCell(const ENetPeer& peer)
{
    // Null until AcceptClient stores a cell, so a null also means "not admitted". The peer owns
    // the cell; HandleDeparture or ReleasePeerCells frees it.
    return static_cast<const int*>(peer.data);
}

} // namespace

CGameServer::CGameServer(CSession* session, const CString& address, unsigned short port,
                         int peerCount, int incomingBandwidth, int outgoingBandwidth)
    : CNetConnection(session, port)
{
    CreateHost(ResolveBindAddress(address, port), peerCount, incomingBandwidth, outgoingBandwidth);
}

CGameServer::CGameServer(CSession* session, unsigned int address, unsigned short port,
                         int peerCount, int incomingBandwidth, int outgoingBandwidth)
    : CNetConnection(session, port)
{
    CreateHost(ENetAddress{address, port}, peerCount, incomingBandwidth, outgoingBandwidth);
}

// A host that cannot be bound serves no one: it is logged, and Connect
// answers false, rather than standing in with an unbound host.
void CGameServer::CreateHost(const ENetAddress& address, int peerCount, int incomingBandwidth,
                             int outgoingBandwidth)
{
    // The qualified name is needed, since this class's own CreateHost hides the one in the base
    // class.
    if (!CNetConnection::CreateHost(&address, peerCount, incomingBandwidth, outgoingBandwidth))
        CLogStream(__FILE__, __LINE__, LOG_ERROR)
            << "Could not host a game on port " << address.port << "\n";
}

CGameServer::~CGameServer()
{
    // Must come before the host is destroyed: the peers that hold the cells are part of the host's
    // memory.
    ReleasePeerCells();
    if (m_host != nullptr) {
        enet_host_destroy(m_host);
        m_host = nullptr;
    }
    // The container holds plain pointers, so the records are deleted first and the emptied list of
    // pointers is dropped after.
    m_machines.ForEach([](CMachineRecord* record) { delete record; });
    m_machines.RemoveAll();
    m_pendingOwnCommands.DeleteAll();
}

void CGameServer::ReleasePeerCells()
{
    for (size_t index = 0; m_host != nullptr && index < m_host->peerCount; ++index) {
        ENetPeer& peer = m_host->peers[index];
        delete GetMachineCell(peer);
        // Cleared so that a second call finds nothing to free, as when the destructor runs after
        // Disconnect.
        peer.data = nullptr;
    }
}

bool CGameServer::Connect(bool, int)
{
    // The host has nobody to join, so success depends only on whether the constructor could bind
    // it.
    return m_host != nullptr;
}

// The requests go out first; resetting the peers at once would leave the
// clients to find out only at their time-out.
void CGameServer::Disconnect(int wait)
{
    if (m_host == nullptr)
        return;
    for (size_t index = 0; index < m_host->peerCount; ++index) {
        if (m_host->peers[index].state == ENET_PEER_STATE_CONNECTED)
            enet_peer_disconnect(&m_host->peers[index], 0);
    }
    enet_host_flush(m_host);
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(wait);
    ENetEvent event;
    // Waits in steps of one millisecond until every client has confirmed, the given time is over
    // or the service call fails. With wait 0 the requests are still flushed, but no confirmation
    // is awaited.
    while (m_host->connectedPeers > 0 && std::chrono::steady_clock::now() < end &&
           enet_host_service(m_host, &event, 1) >= 0) {
        // Packets still arriving are released unread. Disconnect events are not passed to
        // HandleDeparture here, which is why the cells are freed together after the loop.
        if (event.type == ENET_EVENT_TYPE_RECEIVE)
            enet_packet_destroy(event.packet);
    }
    ReleasePeerCells();
}

// Takes ownership of the command in every case; one that is null or not admitted ends here. An
// asynchronous one goes straight to its target peer without a number and is not run on the host.
// Any other is numbered and queued, and leaves with the next Update.
void CGameServer::PostCommand(CCommand* posted)
{
    std::unique_ptr<CCommand> command(posted);
    if (!command || !m_session->AdmitCommand(*command, m_session->GetMachineId()))
        return;
    command->StampTick(m_session->GetTick());
    if (command->IsTargetAsynchronous()) {
        // The target is looked up by address and port among the peers; if none matches, the
        // command is dropped.
        const int peer = FindPeer(command->GetTargetAddress(), command->GetTargetPort());
        if (peer != -1)
            SendCommandPacket(*GetPeer(peer), WriteCommandPacket(*command));
        return;
    }
    // The host runs what the clients read from the packet, not the object
    // it posted, so that a field the packet leaves out is missing everywhere.
    command->SetIdentity(m_commandCounter + 1);
    CByteBuffer packet = WriteCommandPacket(*command);
    std::unique_ptr<CCommand> sent = ReadCommandPacket(packet.GetData(), packet.GetSize(), m_session->GetNameString());
    if (!sent) {
        CLogStream(__FILE__, __LINE__, LOG_ERROR)
            << "Own command " << command->GetType() << " not sent: its packet does not read back\n";
        return;
    }
    // Now the number is really taken, and it equals the one already written into the packet.
    sent->SetIdentity(++m_commandCounter);
    m_outgoingBatch.AddTail(new CByteBuffer(packet));
    m_pendingOwnCommands.AddTail(sent.release());
}

// Own commands go out before the network is read, so they precede whatever clients send in this
// update. The tick advances last, and does so even when no host could be bound.
void CGameServer::Update(bool)
{
    SendOwnCommands();
    if (m_host != nullptr) {
        ENetEvent event;
        int result = 0;
        // Handles events until a wait of m_serviceWait passes without one; a negative result is a
        // failure and ends the loop as well.
        while ((result = enet_host_service(m_host, &event, m_serviceWait)) > 0)
            HandleEvent(event);
        if (result < 0)
            Log(__LINE__) << "Network service call failed\n";
        enet_host_flush(m_host);
    }
    AdvanceTick();
    if (m_peersDeparted) {
        // Departures are only flagged while events are handled, so the session is told once per
        // update, however many clients left. The flag is cleared before the call, so a departure
        // flagged during it is kept for the next update.
        m_peersDeparted = false;
        m_session->NotifyPeersDeparted();
    }
}

// The host executes its own commands in the update that sends them.
void CGameServer::SendOwnCommands()
{
    if (m_outgoingBatch.IsEmpty())
        return;
    m_receivedCommands.AppendAll(m_pendingOwnCommands);
    // The commands now belong to m_receivedCommands, so this list lets go of the pointers without
    // deleting them.
    m_pendingOwnCommands.RemoveAll();
    SendTickCommands();
}

void CGameServer::HandleEvent(const ENetEvent& event)
{
    switch (event.type) {
    case ENET_EVENT_TYPE_CONNECT:
        OnConnectionDetected(event);
        return;
    case ENET_EVENT_TYPE_DISCONNECT:
        OnPeerDeparted(*event.peer);
        // Comes last because it frees the peer's cell, after which the peer can no longer be tied
        // to a machine.
        HandleDeparture(*event.peer);
        return;
    case ENET_EVENT_TYPE_RECEIVE:
        // The data belongs to the packet, which is destroyed right after, so a handler that needs
        // the bytes later has to copy them.
        ReceivePacket(GetPeerIndex(*event.peer), event.channelID, event.packet->data,
                      static_cast<int>(event.packet->dataLength));
        enet_packet_destroy(event.packet);
        return;
    default:
        Log(__LINE__) << "Unhandled network event\n";
        return;
    }
}

// A packet on another channel is dropped unread.
void CGameServer::ReceivePacket(int peerIndex, int channel, const unsigned char* data, int length)
{
    ENetPeer* peer = GetPeer(peerIndex);
    if (peer == nullptr)
        return;
    if (channel == kControlChannel)
        HandleControlRecord(*peer, data, length);
    else if (channel == kCommandChannel)
        RelayCommand(*peer, data, length);
}

void CGameServer::HandleControlRecord(ENetPeer& peer, const unsigned char* data, int length)
{
    ControlRecord record;
    CByteBuffer payload;
    // A packet that does not decode as a control record gets no answer.
    if (!DecodeControlRecord(data, length, record, payload))
        return;
    const int peerIndex = GetPeerIndex(peer);
    switch (record.type) {
    case EControlType::ConnectionRequest:
        HandleConnectionRequest(peer);
        return;
    case EControlType::Rejoin:
        SendRecord(EControlType::NotMigrating, 0, peerIndex, nullptr);
        return;
    case EControlType::VersionRequest:
        SendVersion(peerIndex);
        // A version request is answered with the version and then also with the session type.
        [[fallthrough]];
    case EControlType::TypeRequest:
        Log(__LINE__) << "Type request received.\n";
        SendRecord(EControlType::TypeReply, m_session->GetSessionType(), peerIndex,
                   "Failed to send type to ");
        return;
    case EControlType::GameInfoRequest:
        SendGameInfo(peerIndex);
        return;
    default:
        Log(__LINE__) << "Unknown message received\n";
        return;
    }
}

void CGameServer::HandleConnectionRequest(ENetPeer& peer)
{
    // The ban goes by address alone, so a new port does not lift it. The refused peer gets no
    // cell, and FindSender therefore drops any commands it sends.
    if (m_session->IsBanned(peer.address.host)) {
        Log(__LINE__) << "Banned client attempt\n";
        SendRecord(EControlType::Banned, 0, GetPeerIndex(peer), "Failed to send ban to ");
        return;
    }
    // An admitted machine keeps its one id.
    if (GetMachineCell(peer) != nullptr) {
        Log(__LINE__) << "Repeated connection request from machine " << *GetMachineCell(peer)
                      << " ignored\n";
        return;
    }
    Log(__LINE__) << "Connection request received\n";
    AcceptClient(peer);
}

// The name has to go last: the client's search lists a game when the name arrives, using the type
// and status it has read by then.
void CGameServer::SendGameInfo(int peerIndex)
{
    Log(__LINE__) << "Gameinfo request received.\n";
    const CSessionConfiguration& configuration = m_session->GetConfiguration();
    SendRecord(EControlType::TypeReply, m_session->GetSessionType(), peerIndex,
               "Failed to send game info to ");
    SendRecord(EControlType::GameStatus, configuration.GetStatus(), peerIndex, nullptr);
    const CByteBuffer name = EncodeGameNamePacket(configuration.GetGameText());
    SendToPeer(name.GetData(), name.GetSize(), peerIndex, true, "Failed to send game info to ");
}

// Admits a peer in a fixed order: its id, the machines already there, the backup host, the tick,
// the game state and then the commands that state does not yet contain. Called only for a peer
// without a cell, as a second cell would replace the first and leak it.
void CGameServer::AcceptClient(ENetPeer& peer)
{
    const int machineId = m_session->AllocateMachineId();
    const int peerIndex = GetPeerIndex(peer);
    SendRecord(EControlType::MachineId, machineId, peerIndex, nullptr);
    // Runs before AddMachine, so the newcomer is not in this list. With machines 1 and 2 present
    // and id 3 given, it is sent 1 and 2 here, and 3 is announced by the broadcast below.
    for (auto* node = m_session->GetMachines().GetHead(); node != nullptr; node = node->next)
        SendRecord(EControlType::MachineJoined, node->value, peerIndex, nullptr);
    auto* record = new CMachineRecord;
    record->address = peer.address.host;
    record->port = peer.address.port;
    record->machineId = machineId;
    m_machines.Insert(record);
    m_session->AddMachine(machineId);
    BroadcastRecord(EControlType::MachineJoined, machineId);
    // 0 means no backup host has been named, so the first client becomes it. Otherwise the present
    // one is announced again unchanged, because the newcomer has not heard of it.
    if (m_backupHostId == 0)
        SetBackupHost(machineId, peer.address.host);
    else
        SetBackupHost(m_backupHostId, m_session->GetBackupHostAddress());
    SendRecord(EControlType::TickReset, m_session->GetTick(), peerIndex, nullptr);
    // From here on the peer counts as admitted: its commands are accepted and a repeated
    // connection request is ignored.
    peer.data = new int(machineId);
    enet_host_flush(m_host);
    SendGameState(peerIndex);
    ResendUnexecutedCommands(peer);
    m_session->NotifyPeerJoined(peerIndex);
    enet_host_flush(m_host);
    Log(__LINE__) << "New Client Connected\n";
}

// Commands numbered before this machine had an id reached it too early to
// be kept, and are in the game state only once they have run here: those
// still waiting to run go to it again, to follow the game state.
void CGameServer::ResendUnexecutedCommands(ENetPeer& peer)
{
    for (auto* node = m_receivedCommands.GetHead(); node != nullptr; node = node->next) {
        // Asynchronous commands are left out, since they carry no number from the host and are run
        // only here.
        if (!node->value->IsTargetAsynchronous())
            SendCommandPacket(peer, WriteCommandPacket(*node->value));
    }
}

void CGameServer::SetBackupHost(int machineId, unsigned int address)
{
    // The record carries the low 16 bits of the id, while the member below keeps it whole.
    BroadcastRecord(EControlType::BackupHost, machineId & 0xFFFF);
    m_backupHostId = machineId;
    m_session->SetBackupHostAddress(address);
    BroadcastRecord(EControlType::BackupHostAddress, static_cast<int>(address));
}

// Only what the sending machine may do enters the game, checked under the
// machine id the host gave that peer, whatever the packet says; a command
// refused or out of sequence takes no number.
void CGameServer::RelayCommand(ENetPeer& peer, const unsigned char* data, int length)
{
    Log(__LINE__) << "COMMAND RECEIVED\n";
    std::unique_ptr<CCommand> command = ReadCommandPacket(data, length, m_session->GetNameString());
    if (!command)
        return;
    CMachineRecord* sender = FindSender(peer);
    if (sender == nullptr)
        return;
    if (!command->IsValid()) {
        Log(__LINE__) << "COMMAND LOST! " << command->GetType() << "; Sent: " << command->GetTickstamp()
                      << "; Received: " << m_session->GetTick() << "\n";
        return;
    }
    const int identity = static_cast<int>(command->GetIdentity());
    // Identities must rise for each sender but may skip. After 5, another 5 or a 4 is dropped,
    // while 8 is accepted.
    if (identity <= sender->lastIdentity) {
        Log(__LINE__) << "Out of order message with id " << identity << " Last id processed from client "
                      << sender->machineId << " was " << sender->lastIdentity << "\n";
        return;
    }
    if (!m_session->AdmitCommand(*command, sender->machineId))
        return;
    // Reached only by admitted commands, so a refused one leaves the sender's record unchanged.
    sender->RememberIdentity(identity);
    if (command->IsTargetAsynchronous()) {
        // Executed here only: a number would leave a gap on every client.
        m_receivedCommands.AddTail(command.release());
        return;
    }
    // Keeps the client's own number, because the next line replaces it in the command. A command
    // sent as 4 may go out as 12, and the sender's next one is still compared with 4.
    sender->lastIdentity = identity;
    command->SetIdentity(++m_commandCounter);
    Log(__LINE__) << "New Command to all\n";
    BroadcastCommandPacket(WriteCommandPacket(*command));
    // The packet is written before this, as the list takes over the command here and the local
    // pointer becomes empty.
    m_receivedCommands.AddTail(command.release());
}

CMachineRecord* CGameServer::FindSender(const ENetPeer& peer)
{
    const int* cell = GetMachineCell(peer);
    CMachineRecord* record = cell != nullptr ? m_machines.Find({*cell}) : nullptr;
    if (record == nullptr)
        Log(__LINE__) << "Command from a peer without a machine id dropped\n";
    return record;
}

// Undoes AcceptClient for a peer whose link has ended; a peer that was never admitted has nothing
// to undo.
void CGameServer::HandleDeparture(ENetPeer& peer)
{
    const int* cell = GetMachineCell(peer);
    if (cell == nullptr)
        return;
    const int machineId = *cell;
    // The machine leaves the session's list before a successor is sought. FindFirstClient walks
    // that list, and the departing machine's record still exists, so it could otherwise be chosen
    // again.
    m_session->RemoveMachine(machineId);
    CMachineRecord* record = m_machines.Find({machineId});
    if (record != nullptr)
        m_session->AddDepartedPeer(machineId, record->address, record->port);
    if (machineId == m_backupHostId) {
        if (const CMachineRecord* successor = FindFirstClient())
            SetBackupHost(successor->machineId, successor->address);
    }
    BroadcastRecord(EControlType::MachineLeft, machineId);
    // Taken out of the container before it is deleted, so that no dangling pointer stays behind.
    m_machines.Remove({machineId});
    delete record;
    delete cell;
    // ENet reuses peer slots. A pointer left here would make the next client in this slot look
    // already admitted, and its connection request would be ignored.
    peer.data = nullptr;
    Log(__LINE__) << "Client Dissconnneced\n";
    m_peersDeparted = true;
}

// The host itself, first in the session's list, has no record: the backup
// host is the first client still there.
const CMachineRecord* CGameServer::FindFirstClient() const
{
    for (auto* node = m_session->GetMachines().GetHead(); node != nullptr; node = node->next) {
        if (const CMachineRecord* record = m_machines.Find({node->value}))
            return record;
    }
    return nullptr;
}

// The tick grows on every update; the clients hear it on every eleventh.
void CGameServer::AdvanceTick()
{
    // The counter runs from 0 to kHeartbeatPeriod inclusive, so a round takes one update more than
    // the constant. The tick is sent before it is raised.
    if (m_heartbeatCounter == kHeartbeatPeriod)
        BroadcastRecord(EControlType::TickHeartbeat, m_session->GetTick());
    // Added as unsigned because signed overflow is undefined: 2147483647 becomes 2147483648, which
    // converts back to -2147483648.
    m_session->SetTick(static_cast<int>(static_cast<unsigned int>(m_session->GetTick()) + 1));
    m_heartbeatCounter = m_heartbeatCounter == kHeartbeatPeriod ? 0 : m_heartbeatCounter + 1;
}

// Gives the caller the list itself, not a copy. Commands that were queued under another name first
// get the session's present one, so all of them carry the same sender name.
CList<CCommand*>& CGameServer::GetReceivedCommands()
{
    const CString name = m_session->GetNameString();
    for (auto* node = m_receivedCommands.GetHead(); node != nullptr; node = node->next) {
        if (node->value->GetSenderName() != name)
            node->value->SetSenderName(name);
    }
    return m_receivedCommands;
}

// A fixed answer; clients that ask over the network are sent the session's own type instead.
int CGameServer::GetServerType()
{
    return kServerSessionType;
}

void CGameServer::DropMachine(int machineId)
{
    BroadcastRecord(EControlType::DropMachine, machineId);
    // Sends the notice now instead of leaving it for the next update.
    if (m_host != nullptr)
        enet_host_flush(m_host);
    // Only the session forgets the machine here. Its record and the peer's cell stay until the
    // link ends and HandleDeparture removes them.
    m_session->RemoveMachine(machineId);
}

int CGameServer::GetMachineAddress(int machineId)
{
    const CMachineRecord* record = m_machines.Find({machineId});
    // -1 stands for a machine without a record, the host itself included. The cast makes addresses
    // with the top bit set negative too, so callers should compare with -1 and not test for a
    // negative value.
    return record != nullptr ? static_cast<int>(record->address) : -1;
}

unsigned short CGameServer::GetMachinePort(int machineId)
{
    const CMachineRecord* record = m_machines.Find({machineId});
    // 0xFFFF marks an unknown machine.
    return record != nullptr ? record->port : 0xFFFF;
}

unsigned int CGameServer::GetHostAddress()
{
    return GetLocalAddress();
}

// The library notes when a peer's earliest unacknowledged reliable send
// outlived its resend time, and forgets it with the peer's next
// acknowledgement: the peer's time-outs count from the same moment.
int CGameServer::GetLongestAcknowledgementWait() const
{
    enet_uint32 longest = 0;
    for (size_t index = 0; m_host != nullptr && index < m_host->peerCount; ++index) {
        const ENetPeer& peer = m_host->peers[index];
        // Peers that were not admitted do not count, and an earliestTimeout of 0 means nothing is
        // overdue. With a service time of 10500 and timeouts noted at 10200 and 9000, the waits
        // are 300 and 1500 milliseconds, and 1500 is returned. The macro keeps the difference
        // right when the 32-bit clock wraps.
        if (GetMachineCell(peer) != nullptr && peer.earliestTimeout != 0)
            longest = std::max(longest, ENET_TIME_DIFFERENCE(m_host->serviceTime, peer.earliestTimeout));
    }
    return static_cast<int>(longest);
}
