#pragma once

#include <enet/enet.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

#include "morvanelib/io/bytebuffer.h"
#include "morvanelib/log/logmanager.h"
#include "morvanelib/net/controlrecord.h"
#include "morvanelib/net/netconnection.h"
#include "morvanelib/net/session.h"
#include "morvanelib/net/sessionpayload.h"

// Helpers of the tests that run roles over 127.0.0.1: every wait is bounded.

struct CPeerPacket
{
    int channel;
    CByteBuffer bytes;

    ControlRecord GetRecord() const
    {
        ControlRecord record;
        CByteBuffer payload;
        if (!DecodeControlRecord(bytes.GetData(), bytes.GetSize(), record, payload))
            record.type = static_cast<EControlType>(-1);
        return record;
    }
};

using Record = std::pair<EControlType, int>;

// The control records among the packets, in order.
inline std::vector<Record> Records(const std::deque<CPeerPacket>& packets)
{
    std::vector<Record> records;
    for (const CPeerPacket& packet : packets) {
        if (packet.channel == CNetConnection::kControlChannel)
            records.emplace_back(packet.GetRecord().type, packet.GetRecord().value);
    }
    return records;
}

// Steps until done holds; false after five seconds.
inline bool StepUntil(const std::function<void()>& step, const std::function<bool()>& done)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        step();
    }
    return true;
}

// A bare ENet machine that speaks the protocol by hand: a client of a host
// role under test, or a host (bound to an ephemeral port of 127.0.0.1) for a
// client role.
class CRawPeer
{
public:
    // A bound peer takes the port given, or a free one for 0.
    explicit CRawPeer(bool bound = false, unsigned short port = 0)
    {
        ENetAddress address{};
        enet_address_set_host_ip(&address, "127.0.0.1");
        address.port = port;
        m_host = enet_host_create(bound ? &address : nullptr, 4, CNetConnection::kChannelCount, 0, 0);
        if (m_host == nullptr)
            throw std::runtime_error("no ENet host on 127.0.0.1");
    }
    ~CRawPeer() { enet_host_destroy(m_host); }
    CRawPeer(const CRawPeer&) = delete;
    CRawPeer& operator=(const CRawPeer&) = delete;

    void ConnectTo(unsigned short port)
    {
        ENetAddress address{};
        enet_address_set_host_ip(&address, "127.0.0.1");
        address.port = port;
        m_peer = enet_host_connect(m_host, &address, CNetConnection::kChannelCount, 0);
    }

    // Waits that long for the first event.
    void Service(int wait = 1)
    {
        ENetEvent event;
        while (enet_host_service(m_host, &event, wait) > 0) {
            wait = 0;
            if (event.type == ENET_EVENT_TYPE_CONNECT) {
                m_peer = event.peer;
                connected = true;
            } else if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
                disconnected = true;
            } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
                CByteBuffer bytes;
                bytes.Append(event.packet->data, static_cast<int>(event.packet->dataLength));
                received.push_back({event.channelID, bytes});
                enet_packet_destroy(event.packet);
            }
        }
    }

    void Send(int channel, const CByteBuffer& bytes)
    {
        enet_peer_send(m_peer, channel, enet_packet_create(bytes.GetData(), bytes.GetSize(),
                                                           ENET_PACKET_FLAG_RELIABLE));
        enet_host_flush(m_host);
    }
    void SendRecord(EControlType type, int value = 0)
    {
        Send(CNetConnection::kControlChannel, EncodeControlRecord({type, value}));
    }
    void SendCommand(CCommand& command) { Send(CNetConnection::kCommandChannel, WriteCommandPacket(command)); }
    void Disconnect()
    {
        enet_peer_disconnect(m_peer, 0);
        enet_host_flush(m_host);
    }

    unsigned short GetPort() const { return m_host->address.port; }
    // To learn when datagrams wait without servicing the host.
    ENetSocket GetSocket() const { return m_host->socket; }
    // Datagrams that came, copies included.
    unsigned int GetReceivedDatagrams() const { return m_host->totalReceivedPackets; }

    // The packets that came, oldest first, taken out.
    std::deque<CPeerPacket> Take() { return std::exchange(received, {}); }

    bool connected = false;
    bool disconnected = false;
    std::deque<CPeerPacket> received;

private:
    ENetHost* m_host;
    ENetPeer* m_peer = nullptr;
};

// Runs a step on a thread of its own until it is stopped, so that a role
// can answer while another blocks the test's thread (a client's Connect).
// Nothing else may touch what the step touches while it runs.
class CBackgroundLoop
{
public:
    // The log is made before the thread can write to it.
    explicit CBackgroundLoop(std::function<void()> step)
        : m_log(GetLogManager()), m_thread([this, step] {
              while (!m_stop)
                  step();
          })
    {
    }
    ~CBackgroundLoop() { Stop(); }
    CBackgroundLoop(const CBackgroundLoop&) = delete;
    CBackgroundLoop& operator=(const CBackgroundLoop&) = delete;

    void Stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    std::atomic<bool> m_stop{false};
    CLogManager* m_log;
    std::thread m_thread;
};

inline CSessionParameters NetworkSessionParameters(const CString& name, int mode, unsigned short port,
                                                   int peerLimit = 8)
{
    CSessionParameters parameters;
    parameters.name = name;
    parameters.address = "127.0.0.1";
    parameters.mode = mode;
    parameters.port = port;
    parameters.peerLimit = peerLimit;
    parameters.version = CVersion("test");
    return parameters;
}
