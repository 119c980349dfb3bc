#pragma once

#include <deque>
#include <memory>
#include <vector>

#include "morvanelib/core/array.h"
#include "morvanelib/net/netconnection.h"

// The role of an offline session: no network, but every posted command
// takes the road of a multiplayer one. It is written in the binary token
// form and re-created from it, once, for the offline sessions of the process,
// numbered 1, 2, 3 ... and handed back at the next update.
class CLocalConnection : public CNetConnection
{
public:
    CLocalConnection(CSession* session, unsigned short port);
    ~CLocalConnection() override;

    bool Connect(bool flag, int number) override;
    void Disconnect(int wait) override;
    // Takes ownership; an invalid command, or one that the session does not
    // admit from this machine, is deleted and goes nowhere.
    void PostCommand(CCommand* command) override;
    void Update(bool flag) override;
    int GetServerType() override;
    std::vector<std::unique_ptr<CCommand>> CopyCommandsInFlight() const override;
    void DropCommandsInFlight() override;
    void ResumeCommandsInFlight(std::vector<std::unique_ptr<CCommand>> commands) override;

private:
    bool Admit(CCommand& command);
    // Stamps the command and queues on each of the connections a copy of
    // the one re-created from its written form.
    void Deliver(CCommand& command, const CArray<CLocalConnection*>& connections);

    // Re-created commands waiting for the next update, in arrival order.
    std::deque<std::unique_ptr<CCommand>> m_queue;
    int m_commandCounter = 1;
};

// Every live offline connection, in construction order.
extern CArray<CLocalConnection*> g_LocalConnections;
