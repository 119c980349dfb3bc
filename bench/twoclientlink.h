#pragma once

#include <memory>
#include <vector>

#include "morvanelib/io/bytebuffer.h"
#include "morvanelib/net/tcpclient.h"
#include "morvanelib/net/tcpserver.h"
#include "tests/morvanelib/net/networkpeers.h"
#include "tests/morvanelib/net/tcppeer.h"

// A host's file link on 127.0.0.1 with two clients (machine ids 2 and 3),
// all worked on one thread.
class CTwoClientLink
{
public:
    static constexpr int kClientIds[] = {2, 3};

    CTwoClientLink()
    {
        m_server.Open();
        for (int id : kClientIds) {
            m_clients.push_back(std::make_unique<CTcpClient>(LoopbackAddress(), m_server.GetPort(),
                                                             static_cast<unsigned int>(id)));
            m_clients.back()->Open();
        }
    }

    void Step()
    {
        m_server.Update();
        for (const std::unique_ptr<CTcpClient>& client : m_clients)
            client->Update();
    }

    // Each client gets a copy of the frame; false when one did not connect.
    bool SendToBoth(const CByteBuffer& frame)
    {
        for (int id : kClientIds) {
            auto copy = std::make_unique<CByteBuffer>(frame);
            if (!StepUntil([this] { Step(); }, [&] { return m_server.SetSendData(copy, id); }))
                return false;
        }
        return true;
    }

    const std::vector<std::unique_ptr<CTcpClient>>& GetClients() const { return m_clients; }

private:
    CTcpServer m_server{0};
    std::vector<std::unique_ptr<CTcpClient>> m_clients;
};
