#include "morvanelib/net/localconnection.h"

#include "morvanelib/net/command.h"
#include "morvanelib/net/session.h"
#include "morvanelib/net/sessionpayload.h"

namespace {

constexpr int kServerSessionType = 3;

} // namespace

CArray<CLocalConnection*> g_LocalConnections;

CLocalConnection::CLocalConnection(CSession* session, unsigned short port)
    : CNetConnection(session, port)
{
    g_LocalConnections.Add(this);
}

CLocalConnection::~CLocalConnection()
{
    for (int index = 0; index < g_LocalConnections.GetSize(); ++index) {
        if (g_LocalConnections.GetAt(index) == this) {
            g_LocalConnections.RemoveAt(index);
            break;
        }
    }
}

bool CLocalConnection::Connect(bool, int)
{
    m_session->SetState(kSessionRunning);
    return true;
}

void CLocalConnection::Disconnect(int)
{
    m_session->SetState(kSessionNotConnected);
}

void CLocalConnection::PostCommand(CCommand* posted)
{
    std::unique_ptr<CCommand> command(posted);
    // Offline, the posting session's own machine is the sender and the host.
    if (!command || !command->IsValid() || !m_session->AdmitCommand(*command, m_session->GetMachineId()))
        return;
    command->StampTick(m_session->GetTick());
    if (!command->IsTargetAsynchronous())
        command->SetIdentity(m_commandCounter++);
    const CByteBuffer packet = WriteCommandPacket(*command);
    for (CLocalConnection* connection : g_LocalConnections) {
        std::unique_ptr<CCommand> copy = ReadCommandPacket(
            packet.GetData(), packet.GetSize(), connection->m_session->GetNameString());
        if (copy)
            connection->m_queue.push_back(std::move(copy));
    }
}

void CLocalConnection::Update(bool)
{
    for (std::unique_ptr<CCommand>& taken : m_queue) {
        std::unique_ptr<CCommand> clone = taken->Clone(m_session->GetNameString());
        clone->SetIdentity(taken->GetIdentity());
        m_receivedCommands.AddTail(clone.release());
    }
    m_queue.clear();
    // Wraps rather than overflows in a session left running for years.
    m_session->SetTick(static_cast<int>(static_cast<unsigned int>(m_session->GetTick()) + 1));
}

int CLocalConnection::GetServerType()
{
    return kServerSessionType;
}
