/*
 * Moves a blob either as queued chunks inside session commands or as one frame over a TCP link
 * that the TCP transfers share. SendBlob sets the total and posts the announcement through the
 * session; the receiving transfer counts what arrives against that total in m_done and posts its
 * progress the same way. The unit differs: chunks in the one case, bytes in the other. Name and
 * digest must be set before SendBlob, since the announcement copies them then. TCP errors caught
 * here stay in the transfer for its owner to poll.
 */
#include "morvanelib/net/largefile.h"

#include <algorithm>
#include <cerrno>

#include "morvanelib/core/exception.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/net/largefilecommands.h"
#include "morvanelib/net/session.h"
#include "morvanelib/net/tcpclient.h"
#include "morvanelib/net/tcpserver.h"
#include "morvanelib/tokens/id.h"

namespace {

// The process's link and the transfers that use it; main thread only.
std::unique_ptr<CTcpLink> g_link;
// Counts the transfers whose m_usesLink is set; CloseUnusedLink reads it together with the flag
// below.
int g_linkUsers = 0;
bool g_keepLinkOpen = false;
unsigned short g_linkPort = CTcpLink::kDefaultPort;
unsigned int g_transferCounter = 0;

// Reports rise in steps above this share of the whole.
constexpr float kReportStep = 0.01f;

CLogStream Log(int line)
{
    return CLogStream("largefile", line, LOG_MESSAGING_DEBUG);
}

CID MakeTransferId(const CID& id)
{
    // The first null id becomes {0xFFF0, 1}, the next {0xFFF0, 2}. The receiving twin passes the
    // announced id, which is kept so that both sides find their transfer under the same one.
    if (!(id == CID{}))
        return id;
    return CID{CLargeFileTransfer::kIdType, ++g_transferCounter};
}

void CloseUnusedLink()
{
    if (g_linkUsers < 1 && !g_keepLinkOpen)
        g_link.reset();
}

// The host hands data only to another machine of the handler's session, at
// the address the session knows it by.
bool AdmitMachinesOfTheGame(unsigned int address, int id)
{
    CLargefileHandlerInterface* handler = FindLargefileHandler();
    CSession* session = handler != nullptr ? handler->GetSession() : nullptr;
    // The session gives the address as an int, so the cast compares the same 32 bits; an address
    // with the top bit set would be negative there. Without a handler or a session nobody is
    // admitted.
    return session != nullptr && id != session->GetMachineId() &&
           session->GetMachineAddress(id) == static_cast<int>(address);
}

} // namespace

CLargefileHandlerInterface* FindLargefileHandler()
{
    return dynamic_cast<CLargefileHandlerInterface*>(LookupPersistentObject(CLargefileHandlerInterface::kID));
}

CLargeFileTransfer::CLargeFileTransfer(const CID& id, int targetMachineId)
    : CReferenceObject(MakeTransferId(id)), m_targetMachineId(targetMachineId)
{
}

CLargeFileTransfer::~CLargeFileTransfer() = default;

float CLargeFileTransfer::GetProgress() const
{
    // Without a total the division would be by zero. A chunked transfer with 1 of 4 chunks gives
    // 0.25.
    return m_total > 0 ? static_cast<float>(m_done) / static_cast<float>(m_total) : 0.0f;
}

void CLargeFileTransfer::SetName(const CString& name, int dataValue)
{
    m_name = name;
    m_dataValue = dataValue;
}

bool CLargeFileTransfer::TakeFirstReport()
{
    const bool reported = m_errorReported;
    m_errorReported = true;
    return reported;
}

void CLargeFileTransfer::SetError(const CTcpException& error)
{
    // The comparison needs the old text, so it comes before the assignment. An error that repeats
    // with the same text is not shown again, while a different one is; m_ok stays false from the
    // first error on.
    if (error.GetDescription() != m_errorText)
        m_errorReported = false;
    m_errorText = error.GetDescription();
    m_ok = false;
}

void CLargeFileTransfer::SendBlob(const CByteBuffer& blob)
{
    // Rounds up without adding to the size: 2500 bytes give 2 full chunks and a rest of 452, so 3;
    // 2048 bytes give exactly 2. An empty blob gives 0 and is still announced.
    m_total = blob.GetSize() / kChunkSize + (blob.GetSize() % kChunkSize != 0 ? 1 : 0);
    if (m_session != nullptr)
        m_session->Update();
    for (int index = 0; index < m_total; ++index) {
        m_chunks.AddTail(blob.CopyRange(index * kChunkSize, (index + 1) * kChunkSize));
        Log(__LINE__) << "Appending #" << index << " size: " << m_chunks.GetTail()->value.GetSize() << "\n";
    }
    PostStart(CStartFileTransfer::kChunkedMode);
}

void CLargeFileTransfer::SendNextChunk()
{
    if (m_chunks.IsEmpty() || m_session == nullptr)
        return;
    // The command copies the chunk, so the head may be removed afterwards; removing it first would
    // leave the reference without its element.
    auto* command = new CSendChunk(GetID(), m_chunks.GetHead()->value);
    command->SetTarget(static_cast<unsigned int>(m_session->GetMachineAddress(m_targetMachineId)));
    command->SetTargetPort(m_session->GetMachinePort(m_targetMachineId));
    m_chunks.RemoveHead();
    m_session->PostCommand(command);
}

// A chunk past the total is refused: the transfer has all it announced.
void CLargeFileTransfer::AcceptChunk(const CByteBuffer& chunk)
{
    // Before the announcement has set a total, 0 of 0 also counts as complete, so a chunk that
    // comes too early is refused as well.
    if (IsComplete()) {
        Log(__LINE__) << "Refused a chunk beyond the " << m_total << " announced\n";
        return;
    }
    m_blob.AppendBuffer(chunk);
    ++m_done;
    Log(__LINE__) << "Accepting chunk " << m_done << " progress: " << GetProgress() << "\n";
    // Only a transfer that still holds queued chunks sends the next one, so each accepted chunk
    // draws out one more.
    if (!m_chunks.IsEmpty())
        SendNextChunk();
    // Done stays false even for the last chunk; SendChunkReceived is what reports the blob as
    // finished.
    PostProgress(GetProgress(), false);
}

void CLargeFileTransfer::SendChunkReceived()
{
    PostProgress(1.0f, true);
}

void CLargeFileTransfer::Refuse()
{
    if (m_refused)
        return;
    // Set before posting, so that later calls return early and ReportReceived stops looking at the
    // link.
    m_refused = true;
    if (m_session != nullptr)
        m_session->PostCommand(new CChunkReceived(m_session->GetMachineId(), GetProgress(), false, true));
}

void CLargeFileTransfer::PostProgress(float progress, bool done)
{
    if (m_session != nullptr)
        m_session->PostCommand(new CChunkReceived(m_session->GetMachineId(), progress, done));
}

void CLargeFileTransfer::PostStart(int mode)
{
    if (m_session == nullptr)
        return;
    // The total means chunks or bytes according to the mode, which travels with it so that the
    // receiver reads it in the right unit.
    auto* command = new CStartFileTransfer(GetID(), m_total, m_name, m_dataValue, mode, m_targetMachineId);
    command->SetDigest(m_digest);
    command->SetTarget(static_cast<unsigned int>(m_session->GetMachineAddress(m_targetMachineId)));
    command->SetTargetPort(m_session->GetMachinePort(m_targetMachineId));
    m_session->PostCommand(command);
}

CTcpFileTransfer::~CTcpFileTransfer()
{
    m_receivedData.reset();
    if (!g_link)
        return;
    g_link->CloseConnection(GetTargetMachineId());
    if (m_usesLink)
        g_linkUsers = std::max(g_linkUsers - 1, 0);
    CloseUnusedLink();
}

// Every transfer that opens the link or shares it counts as one of its
// users, so that the link lives as long as the last of them.
void CTcpFileTransfer::SetSession(CSession* session)
{
    CLargeFileTransfer::SetSession(session);
    if (session == nullptr || m_usesLink)
        return;
    // Counted before the opening, because a link whose Open throws is kept and the destructor
    // takes this user off again. The flag keeps a second call with another session from counting
    // twice.
    m_usesLink = true;
    ++g_linkUsers;
    try {
        OpenLargeFileLink(*session);
    } catch (const CTcpException& error) {
        HandleTcpError(error, "Large file: Server connection error.");
    }
}

void CTcpFileTransfer::SendBlob(const CByteBuffer& blob)
{
    // Checked before the copy is made; a blob above the limit is neither queued nor announced, and
    // only the error state tells the owner.
    if (blob.GetSize() > kMaxBlobSize) {
        HandleTcpError(CTcpException(__LINE__, "largefile", EMSGSIZE, " sending a blob above the limit."),
                       "Large file: Tcp error error.");
        return;
    }
    m_pendingSends.push_back(std::make_unique<CByteBuffer>(blob));
    RetryPendingSends();
    m_total = blob.GetSize();
    if (GetSession() == nullptr)
        return;
    GetSession()->Update();
    PostStart(CStartFileTransfer::kTcpMode);
}

// The data waits until the target has connected and named itself, and
// until its previous frame has gone out.
void CTcpFileTransfer::RetryPendingSends()
{
    try {
        // The front is erased only once the link has accepted it, so the blobs keep their order. A
        // false answer ends the loop, and a later Update tries the same blob again.
        while (g_link && !m_pendingSends.empty() && g_link->SetSendData(m_pendingSends.front(), GetTargetMachineId()))
            m_pendingSends.erase(m_pendingSends.begin());
    } catch (const CTcpException& error) {
        HandleTcpError(error, "Large file: Tcp error error.");
    }
}

void CTcpFileTransfer::Update()
{
    if (!g_link)
        return;
    try {
        g_link->Update();
    } catch (const CTcpException& error) {
        HandleTcpError(error, "Large file: Tcp error error.");
    }
    RetryPendingSends();
    // The host only sends over the link, so the reports below concern the clients.
    if (GetSession() == nullptr || GetSession()->IsHost() || !g_link)
        return;
    ReportReceived();
}

// A frame larger than the announced total ends the transfer: the link is
// closed, so nothing of it is taken, and the sender hears of it. Other
// errors leave it running, as the link connects again.
void CTcpFileTransfer::ReportReceived()
{
    if (IsRefused())
        return;
    // This comes before any bytes are counted, so m_done cannot pass the total through such a
    // frame and the refusal still reports a share within 0..1.
    if (g_link->GetAnnouncedSize() > m_total) {
        g_link->CloseAll();
        Refuse();
        HandleTcpError(CTcpException(__LINE__, "largefile", EMSGSIZE, " receiving a frame above the announced size."),
                       "Large file: Tcp error error.");
        return;
    }
    const int received = g_link->GetReceivedSize();
    // A lower count is taken too; reports then resume once the count passes the last reported one
    // by the step.
    if (received != m_done) {
        m_done = received;
        // Completion is reported even below the step: from 995 to 1000 of 1000 is only 0.5 %, yet
        // the receiver must be heard as done.
        if (IsReportDue(m_done, m_lastReported, m_total) || IsComplete()) {
            PostProgress(GetProgress(), IsComplete());
            m_lastReported = m_done;
        }
    }
    if (IsComplete() && !m_receivedData) {
        // The frame is copied into the transfer's own buffer, which GetBlob hands out; filling it
        // also ends the asking on later updates.
        if (const CByteBuffer* frame = g_link->TakeReceivedData())
            m_receivedData = std::make_unique<CByteBuffer>(*frame);
    }
}

void CTcpFileTransfer::HandleTcpError(const CTcpException& error, const char* text)
{
    SetError(error);
    Log(__LINE__) << text << "\n";
    Log(__LINE__) << error.GetDescription() << "\n";
}

bool IsReportDue(int done, int lastReported, int total)
{
    if (total <= 0)
        return false;
    // With a total of 1000 and a last report at 100, 105 adds 0.005 and is not due, while 111 adds
    // 0.011 and is.
    return static_cast<float>(done) / static_cast<float>(total) -
               static_cast<float>(lastReported) / static_cast<float>(total) >
           kReportStep;
}

void KeepLargeFileServer()
{
    // Opens nothing by itself; it only keeps CloseUnusedLink from closing a link that exists or is
    // opened later.
    g_keepLinkOpen = true;
}

void ReleaseLargeFileServer()
{
    g_keepLinkOpen = false;
    CloseUnusedLink();
}

void SetLargeFilePort(unsigned short port)
{
    // Read when a link is made, so a link already open keeps its old port.
    g_linkPort = port;
}

unsigned short GetLargeFilePort()
{
    return g_linkPort;
}

// A link whose Open fails stays the process's link, so that the transfers
// report the failure and no other one is made.
CTcpLink& OpenLargeFileLink(CSession& session)
{
    if (g_link)
        return *g_link;
    if (session.IsHost()) {
        g_link = std::make_unique<CTcpServer>(g_linkPort, AdmitMachinesOfTheGame);
    } else {
        g_link = std::make_unique<CTcpClient>(session.GetHostAddress(), g_linkPort,
                                              static_cast<unsigned int>(session.GetMachineId()));
        Log(__LINE__) << "Large file: Creating client with id " << session.GetMachineId() << "\n";
    }
    g_link->Open();
    return *g_link;
}

CTcpLink* GetLargeFileLink()
{
    return g_link.get();
}
