#pragma once

#include <deque>
#include <memory>
#include <vector>

#include "morvanelib/net/command.h"
#include "morvanelib/net/controlrecord.h"
#include "morvanelib/net/netconnection.h"
#include "morvanelib/net/sessionpayload.h"
#include "tests/morvanelib/net/networkpeers.h"

// A bare machine on 127.0.0.1 that joins a hosting set-up by hand, keeps
// what it hears and sends commands under its own identities.
class CJoinedPeer
{
public:
    // Takes in what came; the test steps the host between calls.
    void Service()
    {
        peer.Service();
        for (CPeerPacket& packet : peer.Take())
            packets.push_back(packet);
    }

    // The id the host gave, 0 before.
    int MachineId() const { return FindRecord(EControlType::MachineId); }

    // The value of the first control record of the type, 0 when none came.
    int FindRecord(EControlType type) const
    {
        for (const Record& record : Records(packets)) {
            if (record.first == type)
                return record.second;
        }
        return 0;
    }

    void Send(CCommand&& command)
    {
        command.SetIdentity(++m_identity);
        peer.SendCommand(command);
    }

    // The commands relayed to this machine, oldest first.
    std::vector<std::unique_ptr<CCommand>> Commands() const
    {
        std::vector<std::unique_ptr<CCommand>> commands;
        for (const CPeerPacket& packet : packets) {
            if (packet.channel != CNetConnection::kCommandChannel)
                continue;
            if (std::unique_ptr<CCommand> command = ReadCommandPacket(packet.bytes.GetData(), packet.bytes.GetSize(), "Peer"))
                commands.push_back(std::move(command));
        }
        return commands;
    }

    CRawPeer peer;
    std::deque<CPeerPacket> packets;

private:
    unsigned int m_identity = 0;
};
