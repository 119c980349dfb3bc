#include "morvanelib/net/localconnection.h"

#include "morvanelib/net/command.h"
#include "morvanelib/net/session.h"
#include "morvanelib/net/sessionpayload.h"

namespace {

constexpr int kServerSessionType = 3;

// A class's Clone may make the command anew from its own fields: the
// number the session runs it by is given again.
std::unique_ptr<CCommand> CopyForSession(const CCommand& command, CSession& session)
{
    std::unique_ptr<CCommand> copy = command.Clone(session.GetNameString());
    copy->SetIdentity(command.GetIdentity());
    return copy;
}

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
    if (command && command->IsValid() && Admit(*command))
        Deliver(*command, g_LocalConnections);
}

// Offline, the posting session's own machine is the sender and the host.
bool CLocalConnection::Admit(CCommand& command)
{
    return m_session->AdmitCommand(command, m_session->GetMachineId());
}

void CLocalConnection::Deliver(CCommand& command, const CArray<CLocalConnection*>& connections)
{
    command.StampTick(m_session->GetTick());
    if (!command.IsTargetAsynchronous())
        command.SetIdentity(m_commandCounter++);
    if (connections.GetSize() == 0)
        return;
    const CByteBuffer packet = WriteCommandPacket(command);
    const CString& firstName = connections.GetAt(0)->m_session->GetNameString();
    std::unique_ptr<CCommand> read = ReadCommandPacket(packet.GetData(), packet.GetSize(), firstName);
    if (!read)
        return;
    // The other sessions' copies are made as Update makes the command it
    // hands back, which keeps no more of them: reading the packet again for
    // each costs as much as writing it.
    for (int index = 1; index < connections.GetSize(); ++index) {
        CLocalConnection* connection = connections.GetAt(index);
        connection->m_queue.push_back(CopyForSession(*read, *connection->m_session));
    }
    connections.GetAt(0)->m_queue.push_back(std::move(read));
}

// Without the machine's stamps, which a resumed game gives anew.
std::vector<std::unique_ptr<CCommand>> CLocalConnection::CopyCommandsInFlight() const
{
    std::vector<std::unique_ptr<CCommand>> copies;
    for (const std::unique_ptr<CCommand>& queued : m_queue) {
        if (queued->IsTargetAsynchronous())
            continue;
        copies.push_back(queued->Clone(CString()));
        copies.back()->SetTickstamp(CCommand::kUnstamped);
        copies.back()->SetIdentity(0);
    }
    return copies;
}

// The numbers they took are given out again: the session runs only the
// next one in sequence.
void CLocalConnection::DropCommandsInFlight()
{
    for (const std::unique_ptr<CCommand>& queued : m_queue) {
        if (!queued->IsTargetAsynchronous()) {
            m_commandCounter = static_cast<int>(queued->GetIdentity());
            break;
        }
    }
    m_queue.clear();
}

// Only this session's game takes them: the other offline sessions of the
// process never saw the save. Their validity is asked when they run, as for
// the unbroken game, whose world had moved on since they were posted.
void CLocalConnection::ResumeCommandsInFlight(std::vector<std::unique_ptr<CCommand>> commands)
{
    CArray<CLocalConnection*> self;
    self.Add(this);
    for (std::unique_ptr<CCommand>& command : commands) {
        if (command && !command->IsTargetAsynchronous() && Admit(*command))
            Deliver(*command, self);
    }
}

void CLocalConnection::Update(bool)
{
    for (std::unique_ptr<CCommand>& taken : m_queue)
        m_receivedCommands.AddTail(CopyForSession(*taken, *m_session).release());
    m_queue.clear();
    // Wraps rather than overflows in a session left running for years.
    m_session->SetTick(static_cast<int>(static_cast<unsigned int>(m_session->GetTick()) + 1));
}

int CLocalConnection::GetServerType()
{
    return kServerSessionType;
}
