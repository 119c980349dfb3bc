#pragma once

class CMetaserverHost;

// The lobby server's processing of what its host received: each inbox
// entry, oldest first, is read back into its lobby message, addressed to
// the peer that sent it, so that answers go back there, executed and freed.
class CLobbyRequestPump
{
public:
    explicit CLobbyRequestPump(CMetaserverHost& host) : m_host(host) {}

    // Runs every entry waiting now; returns how many were executed. An
    // entry that reads as no lobby message is logged and dropped.
    int Run();

private:
    CMetaserverHost& m_host;
};
