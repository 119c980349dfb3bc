// Hands arbitrary packets to a game server as if an admitted client had sent
// them: commands to check, number and relay, and control records. Nothing
// may crash, overflow or leak, and the host's numbering stays without gaps.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "morvanelib/net/command.h"
#include "morvanelib/net/gameserver.h"
#include "morvanelib/net/session.h"
#include "tests/fuzz/networkroles_fuzz.h"
#include "tests/morvanelib/net/networkpeers.h"
#include "tests/morvanelib/net/testcommands.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const CTestCommandRegistration registration;
    CSession session(NetworkSessionParameters("Fuzz", kSessionModeServer, 0));
    auto& server = static_cast<CGameServer&>(session.GetConnection());
    const CByteBuffer request = EncodeControlRecord({EControlType::ConnectionRequest, 0});
    server.ReceivePacket(0, CNetConnection::kControlChannel, request.GetData(), request.GetSize());
    ForEachPacket(data, size, [&](int channel, const unsigned char* bytes, int length) {
        server.ReceivePacket(0, channel, bytes, length);
    });
    unsigned int previous = 0;
    for (auto* node = server.GetReceivedCommands().GetHead(); node != nullptr; node = node->next) {
        const CCommand& command = *node->value;
        if (command.IsTargetAsynchronous())
            continue;
        if (previous != 0 && command.GetIdentity() != previous + 1)
            std::abort();
        previous = command.GetIdentity();
    }
    return 0;
}
