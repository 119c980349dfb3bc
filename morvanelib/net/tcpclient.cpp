/*
 * Runs one outgoing TCP connection without blocking, moved along by repeated calls to Update. Open
 * starts the connection; Update then sends an eight-byte id message and after that reads frames,
 * each a four-byte size followed by that many bytes. Progress is kept in byte counters, so any
 * step can stop partway and go on in a later call. A finished frame has to be fetched with
 * TakeReceivedData before a later Update starts the next one and replaces the buffer.
 */
#include "morvanelib/net/tcpclient.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>

#include "morvanelib/io/bytebuffer.h"
#include "morvanelib/net/tcpsocket.h"

CTcpClient::CTcpClient(unsigned int serverAddress, unsigned short port, unsigned int id)
    : m_port(port), m_serverAddress(serverAddress), m_id(id)
{
    m_socket = CreateStreamSocket();
}

CTcpClient::~CTcpClient()
{
    m_receiveBuffer.reset();
    CloseAll();
}

void CTcpClient::Open()
{
    LogTcp(__LINE__) << "TCP: Connecting to Adress: " << m_serverAddress << " Port: " << m_port << "\n";
    if (m_socket == -1)
        m_socket = CreateStreamSocket();
    if (!MakeNonBlocking(m_socket))
        ThrowTcpError(__LINE__, errno, " when setting socket option.");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // The address is used as it stands and so must already be in network byte order, while the
    // port is held in host order and converted below.
    address.sin_addr.s_addr = m_serverAddress;
    address.sin_port = htons(m_port);
    if (connect(m_socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
        LogTcp(__LINE__) << "TCP: Client connect called.\n";
        return;
    }
    // A connect still under way is no error; Update learns of its outcome when the socket polls as
    // ready.
    if (!IsWouldBlock(errno))
        ThrowTcpError(__LINE__, errno, " when calling connect.");
    LogTcp(__LINE__) << "TCP: Client connect called. Would block.\n";
}

void CTcpClient::CloseConnection(int)
{
    CloseAll();
}

void CTcpClient::CloseAll()
{
    if (m_socket == -1)
        return;
    LogTcp(__LINE__) << "TCP: Closing client socket.\n";
    CloseSocket(m_socket);
    m_state = 0;
}

void CTcpClient::Update()
{
    if (m_socket == -1)
        return;
    const bool idSent = m_idBytesSent == 8;
    // Until all eight id bytes are out the socket is polled for writing, and after that for
    // reading, since an idle connected socket is nearly always writable and would report ready on
    // every call.
    pollfd polled{m_socket, static_cast<short>(idSent ? POLLIN : POLLOUT), 0};
    const int result = poll(&polled, 1, 0);
    if (result == -1) {
        if (IsWouldBlock(errno))
            return;
        ThrowTcpError(__LINE__, errno, " calling client select.");
    }
    if (result == 0)
        return;
    m_state = 1;
    if (!idSent) {
        SendId();
        return;
    }
    // Missing bytes mean a frame is half read, so its data goes on; otherwise the next bytes on
    // the stream are a size.
    if (m_bytesMissing > 0 || ReadFrameSize())
        ReadFrameData();
}

// The id message may go out in several sends; a failed connection is made
// again before the failure is reported.
void CTcpClient::SendId()
{
    if (m_idBytesSent == 0)
        LogTcp(__LINE__) << "TCP: Client sending id.\n";
    // The first four bytes stay zero and the id fills the last four. The message is rebuilt on
    // each call and sent from where the last send stopped: after 3 bytes, the next call offers the
    // 5 from offset 3.
    unsigned char message[8] = {};
    WriteWord(m_id, message + 4);
    const ssize_t count = send(m_socket, message + m_idBytesSent, 8 - m_idBytesSent, MSG_NOSIGNAL);
    if (count >= 0) {
        m_idBytesSent += static_cast<int>(count);
        return;
    }
    if (IsWouldBlock(errno)) {
        LogTcp(__LINE__) << "Client sending id would block\n";
        return;
    }
    // Saved first, because the calls inside Reconnect may change errno.
    const int code = errno;
    Reconnect();
    ThrowTcpError(__LINE__, code, " calling client select.");
}

bool CTcpClient::ReadFrameSize()
{
    const ssize_t count = recv(m_socket, m_sizeBytes + m_sizeBytesRead, 4 - m_sizeBytesRead, 0);
    // A count of 0 means the server closed its side, which leads to a new connection just as a
    // real error does.
    if (count <= 0) {
        const int code = errno;
        if (count < 0 && IsWouldBlock(code))
            return false;
        if (count == 0)
            LogTcp(__LINE__) << "TCP: Received no message.\n";
        else
            LogTcp(__LINE__) << "TCP: Error " << code << " Reconnecting\n";
        Reconnect();
        return false;
    }
    m_sizeBytesRead += static_cast<int>(count);
    // The size may arrive in pieces: after 2 bytes this returns false, and the next call reads the
    // other 2 behind them.
    if (m_sizeBytesRead < 4)
        return false;
    m_sizeBytesRead = 0;
    const int size = ReadWord(m_sizeBytes);
    LogTcp(__LINE__) << "TCP: Received datasize " << size << "\n";
    // Checked before StartFrame allocates, since the number comes from the network.
    if (size < 0 || size > kMaxFrameSize) {
        CloseAll();
        ThrowTcpError(__LINE__, EMSGSIZE, " receiving a frame size out of range.");
    }
    StartFrame(size);
    // An empty frame is already marked complete by StartFrame and has no data to read.
    return size > 0;
}

// The size is within the limit, so the buffer may be made whole at once.
void CTcpClient::StartFrame(int size)
{
    m_receiveBuffer = std::make_unique<CByteBuffer>();
    m_receiveBuffer->Resize(size);
    m_frameSize = size;
    m_bytesMissing = size;
    m_frameComplete = size == 0;
}

void CTcpClient::ReadFrameData()
{
    while (m_bytesMissing > 0) {
        // New data goes behind what has arrived: with a frame of 10 bytes and 4 missing, it is
        // written at offset 6.
        unsigned char* end = m_receiveBuffer->GetData() + (m_frameSize - m_bytesMissing);
        const ssize_t count = recv(m_socket, end, std::min(kPieceSize, m_bytesMissing), 0);
        if (count < 0) {
            if (IsWouldBlock(errno))
                return;
            ThrowTcpError(__LINE__, errno, " calling client receiving data.");
        }
        if (count == 0) {
            LogTcp(__LINE__) << "TCP: Received no message.\n";
            Reconnect();
            return;
        }
        m_bytesMissing -= static_cast<int>(count);
    }
    m_frameComplete = true;
}

// A new connection begins again with the id message and a fresh size, so all progress is cleared
// before Open, and a half-read or unfetched frame is dropped.
void CTcpClient::Reconnect()
{
    CloseAll();
    m_idBytesSent = 0;
    m_sizeBytesRead = 0;
    m_frameSize = 0;
    m_bytesMissing = 0;
    m_frameComplete = false;
    Open();
}

// Hands out each frame once; null means no new frame, while an empty frame gives a buffer of size
// 0. The client keeps ownership, and the pointer is valid until the next frame starts or the
// client is destroyed.
const CByteBuffer* CTcpClient::TakeReceivedData()
{
    if (!m_frameComplete)
        return nullptr;
    m_frameComplete = false;
    return m_receiveBuffer.get();
}
