/*
 * Gives both ends of the link their socket primitives: creating, unblocking and closing sockets,
 * sorting errors, packing 32-bit words and reporting by log or exception.
 */
#include "morvanelib/net/tcplink.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "morvanelib/core/exception.h"
#include "morvanelib/io/bytebuffer.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/net/tcpsocket.h"

bool CTcpLink::SetSendData(std::unique_ptr<CByteBuffer>&, int)
{
    return false;
}

void ThrowTcpError(int line, int code, const char* doing)
{
    throw CTcpException(line, "tcp", code, doing);
}

bool IsWouldBlock(int code)
{
    // EINPROGRESS is what a non-blocking connect answers while under way; EINTR counts too, since
    // an interrupted call can be made again.
    return code == EAGAIN || code == EWOULDBLOCK || code == EINPROGRESS || code == EINTR;
}

bool MakeNonBlocking(int socket)
{
    const int flags = fcntl(socket, F_GETFL, 0);
    return flags != -1 && fcntl(socket, F_SETFL, flags | O_NONBLOCK) != -1;
}

void CloseSocket(int& socket)
{
    if (socket == -1)
        return;
    close(socket);
    // The mark makes a second call harmless, as the system may reuse the number.
    socket = -1;
}

int CreateStreamSocket()
{
    const int result = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (result == -1)
        ThrowTcpError(__LINE__, errno, " creating a socket.");
    return result;
}

int ReadWord(const unsigned char* bytes)
{
    // Widening to unsigned first keeps a top byte of 128 or more from overflowing a signed shift.
    // Hex bytes 10 27 00 00 give 10000.
    return static_cast<int>(static_cast<unsigned int>(bytes[0]) | static_cast<unsigned int>(bytes[1]) << 8 |
                            static_cast<unsigned int>(bytes[2]) << 16 | static_cast<unsigned int>(bytes[3]) << 24);
}

void WriteWord(unsigned int value, unsigned char* bytes)
{
    for (int index = 0; index < 4; ++index)
        bytes[index] = static_cast<unsigned char>(value >> (8 * index));
}

CLogStream LogTcp(int line)
{
    return CLogStream("tcp", line, LOG_MESSAGING_DEBUG);
}
