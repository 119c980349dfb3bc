/*
 * Empties the host's inbox by parsing, addressing and executing each packet in turn; a CException
 * from one message is logged and does not hold up the next.
 */
#include "morvanelib/lobby/lobbyrequestpump.h"

#include <memory>

#include "morvanelib/core/exception.h"
#include "morvanelib/lobby/metaserverhost.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/net/command.h"
#include "morvanelib/net/sessionpayload.h"

int CLobbyRequestPump::Run()
{
    int executed = 0;
    while (std::unique_ptr<CLobbyInboxEntry> entry = m_host.TakeInboxEntry()) {
        std::unique_ptr<CCommand> message =
            ReadCommandPacket(entry->data.GetData(), entry->data.GetSize(), entry->sessionName);
        if (!message) {
            CLogStream(__FILE__, __LINE__, LOG_METASERVER)
                << "Dropped an unreadable lobby message from " << entry->senderAddress << " "
                << entry->senderPort << "\n";
            continue;
        }
        // Must precede Execute, because handlers such as VerifyLobbyRequest take the requesting
        // peer from the target.
        message->SetTarget(entry->senderAddress);
        message->SetTargetPort(static_cast<unsigned short>(entry->senderPort));
        try {
            message->Execute();
        } catch (const CException& exception) {
            CLogStream(__FILE__, __LINE__, LOG_METASERVER) << "Executing exception: " << exception.GetText() << "\n";
        }
        // Messages whose Execute threw count too: three entries, one unreadable and one throwing,
        // return 2.
        ++executed;
    }
    return executed;
}
