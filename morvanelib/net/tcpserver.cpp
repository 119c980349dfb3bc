/*
 * Accepts clients, learns their ids and sends each the buffer queued for it, all from Update and
 * without waiting. An accepted socket goes into a free record (socket -1) and stays unnamed
 * (clientId -1) until its id message is whole and admitted. From then on SetSendData can queue a
 * buffer on the record, and later updates send its size and then its data. Update does nothing
 * until Open has succeeded. The constructor makes the listening socket and CloseAll closes it, so
 * a server that was closed cannot be opened again.
 */
#include "morvanelib/net/tcpserver.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "morvanelib/io/bytebuffer.h"
#include "morvanelib/net/tcpsocket.h"

namespace {

constexpr int kListenBacklog = 5;

} // namespace

CTcpServer::CTcpServer(unsigned short port, CAdmitId admit)
    : m_port(port), m_admit(std::move(admit))
{
    m_listeningSocket = CreateStreamSocket();
}

CTcpServer::~CTcpServer()
{
    CloseAll();
}

void CTcpServer::Open()
{
    const int reuse = 1;
    // Lets bind take the port while connections of an earlier run still linger on it.
    setsockopt(m_listeningSocket, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    address.sin_port = htons(m_port);
    if (bind(m_listeningSocket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == -1)
        ThrowTcpError(__LINE__, errno, " calling client receiving data.");
    if (listen(m_listeningSocket, kListenBacklog) == -1)
        ThrowTcpError(__LINE__, errno, " calling server listen.");
    // AcceptConnections loops until accept finds nothing, so on a blocking socket it would hang
    // there.
    if (!MakeNonBlocking(m_listeningSocket))
        ThrowTcpError(__LINE__, errno, " setting server option.");
    socklen_t length = sizeof address;
    // With port 0 the system picks the port during bind, so the real one has to be read back.
    if (getsockname(m_listeningSocket, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        m_port = ntohs(address.sin_port);
    LogTcp(__LINE__) << "TCP: Server listening socket setup.\n";
    m_state = 1;
}

void CTcpServer::Update()
{
    if (m_state != 1)
        return;
    // Comes before the poll list is built, so that no closed socket is polled and the freed
    // records can take new connections in this same update.
    CloseIdleRecords();
    // The two vectors run in parallel: slot 0 is the listening socket, with -1 as its filler
    // index, and each later slot belongs to the record at indexes[slot].
    std::vector<pollfd> polled{{m_listeningSocket, POLLIN, 0}};
    std::vector<int> indexes{-1};
    for (int index = 0; index < kRecordCount; ++index) {
        const CClientRecord& record = m_records[index];
        // A named client is polled only while it has a buffer, because SendPieces uses the buffer
        // without testing it.
        if (record.socket == -1 || (record.clientId != -1 && !record.sendBuffer))
            continue;
        polled.push_back({record.socket, static_cast<short>(record.clientId == -1 ? POLLIN : POLLOUT), 0});
        indexes.push_back(index);
    }
    // A timeout of 0 makes poll answer at once, which keeps Update from waiting.
    if (poll(polled.data(), polled.size(), 0) == -1) {
        if (IsWouldBlock(errno))
            return;
        ThrowTcpError(__LINE__, errno, " calling server select.");
    }
    if (polled[0].revents != 0)
        AcceptConnections();
    for (std::size_t slot = 1; slot < polled.size(); ++slot) {
        // Any event leads on to the read or send, errors and hang-ups included, since that call
        // then reports what happened. The socket is compared again so that a record changed since
        // the poll is left alone.
        if (polled[slot].revents == 0 || m_records[indexes[slot]].socket != polled[slot].fd)
            continue;
        if (m_records[indexes[slot]].clientId == -1)
            ReadClientId(indexes[slot]);
        else
            SendPieces(indexes[slot]);
    }
}

// Every waiting connection; one beyond the records is closed at once.
void CTcpServer::AcceptConnections()
{
    for (;;) {
        sockaddr_in address{};
        socklen_t length = sizeof address;
        const int socket = accept4(m_listeningSocket, reinterpret_cast<sockaddr*>(&address), &length,
                                   SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (socket == -1) {
            // A connection that its peer gave up before the accept also ends the round; others
            // still waiting are taken on the next update.
            if (IsWouldBlock(errno) || errno == ECONNABORTED)
                return;
            ThrowTcpError(__LINE__, errno, " when accepting a client.");
        }
        LogTcp(__LINE__) << "TCP: Accepting connection.\n";
        StoreSocket(socket, address.sin_addr.s_addr);
    }
}

void CTcpServer::StoreSocket(int socket, unsigned int address)
{
    // Takes the first free record. When all 32 are in use the new socket is closed, and clients
    // already connected are not disturbed.
    const auto free = std::find_if(m_records.begin(), m_records.end(),
                                   [](const CClientRecord& record) { return record.socket == -1; });
    if (free == m_records.end()) {
        CloseSocket(socket);
        return;
    }
    LogTcp(__LINE__) << "TCP: Saving socket " << free - m_records.begin() << "\n";
    *free = CClientRecord();
    free->socket = socket;
    free->address = address;
    // Starts the time that CloseIdleRecords measures.
    free->accepted = std::chrono::steady_clock::now();
}

void CTcpServer::CloseRecord(CClientRecord& record)
{
    // The socket must be closed before the record is reset, or its number would be lost while
    // still open. The reset also drops an unsent buffer and frees the id for a new connection.
    CloseSocket(record.socket);
    record = CClientRecord();
}

void CTcpServer::CloseIdleRecords()
{
    const auto now = std::chrono::steady_clock::now();
    for (int index = 0; index < kRecordCount; ++index) {
        CClientRecord& record = m_records[index];
        // Only unnamed connections run out of time. With the default wait of 10 seconds, one
        // accepted at second 5 is closed by the first update after second 15.
        if (record.socket != -1 && record.clientId == -1 && now - record.accepted > m_idWait) {
            LogTcp(__LINE__) << "TCP: Socket " << index << " named no id in time. Disconnecting.\n";
            CloseRecord(record);
        }
    }
}

// The 8 bytes of the id message may come in several reads.
void CTcpServer::ReadClientId(int index)
{
    CClientRecord& record = m_records[index];
    // Reads only what the message still lacks: after a first read of 3 bytes, the next one starts
    // at offset 3 and asks for 5. Bytes beyond the eighth are never read.
    const ssize_t count = recv(record.socket, record.idMessage + record.idBytesRead,
                               sizeof record.idMessage - record.idBytesRead, 0);
    // At least one byte is asked for here, so a count of 0 means that the peer has closed its end.
    if (count == 0) {
        CloseRecord(record);
        LogTcp(__LINE__) << "Socket " << index << " lost during read. Disconnecting.\n";
        return;
    }
    if (count < 0) {
        if (IsWouldBlock(errno))
            return;
        // Kept before CloseRecord, because closing the socket may change errno.
        const int code = errno;
        CloseRecord(record);
        ThrowTcpError(__LINE__, code, " calling client receiving data.");
    }
    record.idBytesRead += static_cast<int>(count);
    if (record.idBytesRead == static_cast<int>(sizeof record.idMessage))
        TakeClientId(index);
}

// An id is taken once, for a machine of the game at the connection's
// address; any other claim closes the connection.
void CTcpServer::TakeClientId(int index)
{
    CClientRecord& record = m_records[index];
    const int marker = ReadWord(record.idMessage);
    const int id = ReadWord(record.idMessage + 4);
    // Refusing negative ids also keeps out -1, which marks an unnamed record. A second claim to an
    // id loses and the first holder keeps it. Without an admit function any free id passes: bytes
    // 0 0 0 0 5 0 0 0 give marker 0 and id 5.
    if (marker != 0 || id < 0 || IsIdInUse(id) || (m_admit && !m_admit(record.address, id))) {
        LogTcp(__LINE__) << "TCP: Refused id " << id << " for socket " << index << "\n";
        CloseRecord(record);
        return;
    }
    LogTcp(__LINE__) << "TCP: Receiving id " << id << " for socket " << index << "\n";
    record.clientId = id;
}

bool CTcpServer::IsIdInUse(int id) const
{
    return std::any_of(m_records.begin(), m_records.end(),
                       [id](const CClientRecord& record) { return record.socket != -1 && record.clientId == id; });
}

bool CTcpServer::SendFrameSize(CClientRecord& record)
{
    if (record.sizeBytesSent == 0)
        LogTcp(__LINE__) << "TCP: Sending datasize " << record.sendBuffer->GetSize() << "\n";
    // The size is packed afresh on each call, yet a size sent in parts stays consistent, because
    // SetSendData changes no buffer once a size byte has gone out.
    const int size = record.sendBuffer->GetSize();
    unsigned char bytes[4];
    WriteWord(static_cast<unsigned int>(size), bytes);
    // MSG_NOSIGNAL turns a send to a closed peer into an error; otherwise SIGPIPE could end the
    // process.
    const ssize_t count = send(record.socket, bytes + record.sizeBytesSent, 4 - record.sizeBytesSent, MSG_NOSIGNAL);
    if (count < 0) {
        if (IsWouldBlock(errno))
            return false;
        const int code = errno;
        CloseRecord(record);
        ThrowTcpError(__LINE__, code, " when sending filesize.");
    }
    record.sizeBytesSent += static_cast<int>(count);
    return record.sizeBytesSent == 4;
}

// The frame's size, then at most kPiecesPerUpdate pieces of its data; what
// the socket does not take now goes on the next update.
void CTcpServer::SendPieces(int index)
{
    CClientRecord& record = m_records[index];
    if (record.sizeBytesSent < 4 && !SendFrameSize(record))
        return;
    // At most 100 pieces of 1500 bytes, 150000 bytes, go to a client per update, so a frame of
    // 200000 bytes takes two updates or more.
    for (int piece = 0; piece < kPiecesPerUpdate && record.bytesSent < record.sendBuffer->GetSize(); ++piece) {
        // The last piece may be shorter: 4000 bytes go as 1500, 1500 and 1000 when the socket
        // takes each whole.
        const int length = std::min(kPieceSize, record.sendBuffer->GetSize() - record.bytesSent);
        const ssize_t count = send(record.socket, record.sendBuffer->GetData() + record.bytesSent, length, MSG_NOSIGNAL);
        if (count < 0) {
            if (IsWouldBlock(errno))
                return;
            const int code = errno;
            CloseRecord(record);
            ThrowTcpError(__LINE__, code, " when sending data.");
        }
        record.bytesSent += static_cast<int>(count);
    }
    // An empty buffer gets here right after its size. Clearing the counters lets SetSendData take
    // the next buffer, and without a buffer Update stops polling the client for output.
    if (record.bytesSent == record.sendBuffer->GetSize()) {
        record.sendBuffer.reset();
        record.sizeBytesSent = 0;
        record.bytesSent = 0;
    }
}

bool CTcpServer::SetSendData(std::unique_ptr<CByteBuffer>& buffer, int clientId)
{
    for (CClientRecord& record : m_records) {
        // Id -1 is turned away, as it would match connections that have not named themselves.
        if (record.socket == -1 || record.clientId != clientId || clientId == -1)
            continue;
        if (record.sizeBytesSent > 0)
            return false;
        // A buffer that was queued but not begun is replaced and destroyed. On the paths that
        // return false the caller's pointer is untouched.
        record.sendBuffer = std::move(buffer);
        record.bytesSent = 0;
        return true;
    }
    return false;
}

void CTcpServer::CloseConnection(int clientId)
{
    LogTcp(__LINE__) << "TCP: Atempting to close socket id " << clientId << "\n";
    for (CClientRecord& record : m_records) {
        // Closes at once, even in the middle of a frame; what was not sent is dropped.
        if (record.socket != -1 && record.clientId == clientId) {
            LogTcp(__LINE__) << "TCP: Succeded in closing socket " << clientId << "\n";
            CloseRecord(record);
        }
    }
}

void CTcpServer::CloseAll()
{
    // May run again, as the destructor does after an explicit call, because CloseSocket ignores
    // -1.
    CloseSocket(m_listeningSocket);
    for (int index = 0; index < kRecordCount; ++index) {
        if (m_records[index].socket != -1)
            LogTcp(__LINE__) << "TCP: Closing socket" << index << "\n";
        CloseRecord(m_records[index]);
    }
    m_state = 0;
}

int CTcpServer::GetConnectionCount() const
{
    // Connections that have not named their id yet are counted too.
    return static_cast<int>(std::count_if(m_records.begin(), m_records.end(),
                                          [](const CClientRecord& record) { return record.socket != -1; }));
}
