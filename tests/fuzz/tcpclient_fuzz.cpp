// Feeds arbitrary bytes, as a host would send them, to the client end of the
// large-file link over 127.0.0.1: frame sizes, frame data and a connection
// that ends anywhere may only end in a CTcpException or a dropped frame,
// never in a crash, an overflow, a leak or a buffer beyond the limit.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>

#include "morvanelib/core/exception.h"
#include "morvanelib/io/bytebuffer.h"
#include "morvanelib/net/tcpclient.h"

namespace {

constexpr int kUpdates = 64;

int g_listener = -1;
unsigned short g_port = 0;

void Listen()
{
    g_listener = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = inet_addr("127.0.0.1");
    socklen_t length = sizeof address;
    if (bind(g_listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        listen(g_listener, 64) != 0 || getsockname(g_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        __builtin_trap();
    g_port = ntohs(address.sin_port);
}

// The next connection within a second, or -1.
int AcceptConnection()
{
    pollfd polled{g_listener, POLLIN, 0};
    return poll(&polled, 1, 1000) == 1 ? accept(g_listener, nullptr, nullptr) : -1;
}

// Connections that the client made again after the host closed.
void CloseWaitingConnections()
{
    for (int connection = accept(g_listener, nullptr, nullptr); connection != -1;
         connection = accept(g_listener, nullptr, nullptr))
        close(connection);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool listening = (Listen(), true);
    (void)listening;
    CTcpClient client(inet_addr("127.0.0.1"), g_port, 2);
    client.Open();
    const int connection = AcceptConnection();
    if (connection == -1)
        return 0;
    for (std::size_t sent = 0; sent < size;) {
        const ssize_t count = send(connection, data + sent, size - sent, MSG_NOSIGNAL);
        if (count <= 0)
            break;
        sent += static_cast<std::size_t>(count);
    }
    close(connection);
    for (int update = 0; update < kUpdates; ++update) {
        try {
            client.Update();
        } catch (const CTcpException&) {
        }
        if (const CByteBuffer* frame = client.TakeReceivedData()) {
            if (frame->GetSize() > CTcpLink::kMaxFrameSize)
                __builtin_trap();
        }
    }
    CloseWaitingConnections();
    return 0;
}
