#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>
#include <vector>

// Helpers of the tests of the large-file link on 127.0.0.1: every wait ends.

inline unsigned int LoopbackAddress()
{
    return inet_addr("127.0.0.1");
}

// A plain blocking socket that plays the other end of the link by hand, with
// a receive time-out so that no read hangs.
class CTcpPeer
{
public:
    CTcpPeer() : m_socket(socket(AF_INET, SOCK_STREAM, 0))
    {
        const timeval wait{2, 0};
        setsockopt(m_socket, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    }
    explicit CTcpPeer(int socket) : m_socket(socket)
    {
        const timeval wait{2, 0};
        setsockopt(m_socket, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    }
    ~CTcpPeer()
    {
        if (m_socket != -1)
            close(m_socket);
    }
    CTcpPeer(const CTcpPeer&) = delete;
    CTcpPeer& operator=(const CTcpPeer&) = delete;

    bool ConnectTo(unsigned short port)
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = LoopbackAddress();
        address.sin_port = htons(port);
        return connect(m_socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    }

    // Listens on an ephemeral port of 127.0.0.1 and tells which.
    unsigned short Listen()
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = LoopbackAddress();
        socklen_t length = sizeof address;
        if (bind(m_socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
            listen(m_socket, 5) != 0 || getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            throw std::runtime_error("no listening socket on 127.0.0.1");
        return ntohs(address.sin_port);
    }

    // The connection waiting on a listening peer, or -1 after the time-out.
    int Accept()
    {
        pollfd polled{m_socket, POLLIN, 0};
        return poll(&polled, 1, 2000) == 1 ? accept(m_socket, nullptr, nullptr) : -1;
    }

    void Send(const std::vector<unsigned char>& bytes) { send(m_socket, bytes.data(), bytes.size(), MSG_NOSIGNAL); }

    // Exactly count bytes, or fewer when the other end closed or went quiet.
    std::vector<unsigned char> Receive(std::size_t count)
    {
        std::vector<unsigned char> bytes(count);
        std::size_t received = 0;
        while (received < count) {
            const ssize_t result = recv(m_socket, bytes.data() + received, count - received, 0);
            if (result <= 0)
                break;
            received += static_cast<std::size_t>(result);
        }
        bytes.resize(received);
        return bytes;
    }

    // True when the other end closed the connection.
    bool IsClosedByPeer()
    {
        unsigned char byte;
        return recv(m_socket, &byte, 1, 0) == 0;
    }

private:
    int m_socket;
};

inline std::vector<unsigned char> LittleEndianWords(std::initializer_list<unsigned int> words)
{
    std::vector<unsigned char> bytes;
    for (const unsigned int word : words) {
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<unsigned char>(word >> shift));
    }
    return bytes;
}
