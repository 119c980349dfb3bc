#pragma once

#include <memory>
#include <vector>

#include "morvanelib/net/command.h"
#include "morvanelib/net/netconnection.h"
#include "morvanelib/net/session.h"
#include "tests/morvanelib/net/offlinesession.h"

// An offline session beside the one a test runs: the loop-back hands it a
// copy of every command posted to any offline session of the process. It
// runs none of them and gives them up in the order they were posted.
class CCommandWatch
{
public:
    std::vector<std::unique_ptr<CCommand>> TakePosted()
    {
        CNetConnection& connection = m_session.GetConnection();
        connection.Update(false);
        std::vector<std::unique_ptr<CCommand>> posted;
        CList<CCommand*>& received = connection.GetReceivedCommands();
        for (const auto* node = received.GetHead(); node; node = node->next)
            posted.emplace_back(node->value);
        received.RemoveAll();
        return posted;
    }

private:
    CSession m_session{OfflineSessionParameters("WATCH")};
};
