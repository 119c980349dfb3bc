#include <benchmark/benchmark.h>

#include "morvanelib/net/command.h"
#include "tests/morvanelib/net/networkpeers.h"
#include "tests/morvanelib/net/testcommands.h"

namespace
{

int CountCommands(CRawPeer& peer)
{
    int count = 0;
    for (const CPeerPacket& packet : peer.Take())
        count += packet.channel == CNetConnection::kCommandChannel ? 1 : 0;
    return count;
}

// A host on 127.0.0.1 relays the commands of one of its two clients to both:
// it reads, checks, numbers, executes and sends each on. One core drives
// all three machines, so the time per command is an upper bound of the
// host's share.
void BM_HostRelaysClientCommands(benchmark::State& state)
{
    constexpr int kBatch = 100;
    CTestCommandRegistration registration;
    CSession server(NetworkSessionParameters("Host", kSessionModeServer, 0));
    server.GetConnection().SetServiceWait(0);
    CRawPeer sender;
    CRawPeer other;
    for (CRawPeer* peer : {&sender, &other}) {
        peer->ConnectTo(server.GetPort());
        StepUntil([&] { server.Update(); peer->Service(0); }, [&] { return peer->connected; });
        peer->SendRecord(EControlType::ConnectionRequest);
    }
    StepUntil([&] { server.Update(); sender.Service(0); other.Service(0); },
              [&] { return server.GetMachines().GetSize() == 3; });
    sender.Take();
    other.Take();
    unsigned int identity = 2;
    for (auto _ : state) {
        for (int index = 0; index < kBatch; ++index) {
            CTestCommand command(index);
            command.SetIdentity(identity++);
            sender.SendCommand(command);
        }
        int atSender = 0;
        int atOther = 0;
        while (atSender < kBatch || atOther < kBatch) {
            server.Update();
            sender.Service(0);
            other.Service(0);
            atSender += CountCommands(sender);
            atOther += CountCommands(other);
        }
        CTestCommand::ExecutionLog().clear();
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_HostRelaysClientCommands)->Unit(benchmark::kMicrosecond);

} // namespace
