// Hands arbitrary packets to a client role as if its host had sent them:
// control records and commands in every state a host can lead it through,
// with the synchronisation run whenever a game state has come. Nothing may
// crash, overflow or leak.

#include <cstddef>
#include <cstdint>

#include "morvanelib/net/gameclient.h"
#include "morvanelib/net/session.h"
#include "tests/fuzz/networkroles_fuzz.h"
#include "tests/morvanelib/net/networkpeers.h"
#include "tests/morvanelib/net/testcommands.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const CTestCommandRegistration registration;
    CSession session(NetworkSessionParameters("Fuzz", kSessionModeClient, 1));
    auto& client = static_cast<CGameClient&>(session.GetConnection());
    ForEachPacket(data, size, [&](int channel, const unsigned char* bytes, int length) {
        client.ReceivePacket(channel, bytes, length);
        if (session.GetState() == kSessionSynchronising)
            session.SynchronizeWithServer();
        session.ClearExecuteList();
    });
    return 0;
}
