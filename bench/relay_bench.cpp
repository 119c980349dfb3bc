/*
 * Measures how fast a host takes in command packets from one client and passes them to two. A
 * session in server mode and two raw peers run in one thread, so nothing moves unless the loops
 * step each side in turn. Both peers are first connected and admitted as machines; then each round
 * builds a batch untimed, feeds it to the host timed, and drains both peers untimed.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "morvanelib/net/command.h"
#include "morvanelib/net/gameserver.h"
#include "tests/morvanelib/net/networkpeers.h"
#include "tests/morvanelib/net/testcommands.h"

namespace
{

// Callers add up the results of repeated calls, so this relies on Take handing over each packet
// once.
int CountCommands(CRawPeer& peer)
{
    int count = 0;
    for (const CPeerPacket& packet : peer.Take())
        count += packet.channel == CNetConnection::kCommandChannel ? 1 : 0;
    return count;
}

// A host on 127.0.0.1 relays the commands of one of its two clients to both:
// it reads, checks, numbers and sends on each command, then executes it in
// its session's update. The clients' own work (sending, receiving) is left
// out of the time, as it runs on their machines.
void BM_HostRelaysClientCommands(benchmark::State& state)
{
    constexpr int kBatch = 100;
    CTestCommandRegistration registration;
    CSession server(NetworkSessionParameters("Host", kSessionModeServer, 0));
    // Host and clients share this thread, so a host waiting for traffic would hold up the very
    // peers that are to send it.
    server.GetConnection().SetServiceWait(0);
    auto& host = static_cast<CGameServer&>(server.GetConnection());
    CRawPeer sender;
    CRawPeer other;
    for (CRawPeer* peer : {&sender, &other}) {
        peer->ConnectTo(server.GetPort());
        // The connection request is sent only once the peer is connected, which takes steps on
        // both sides.
        StepUntil([&] { server.Update(); peer->Service(0); }, [&] { return peer->connected; });
        peer->SendRecord(EControlType::ConnectionRequest);
    }
    // Three machines are the host and its two clients.
    StepUntil([&] { server.Update(); sender.Service(0); other.Service(0); },
              [&] { return server.GetMachines().GetSize() == 3; });
    const int senderPeer = host.FindConnectedPeer(static_cast<unsigned int>(server.GetMachineAddress(2)),
                                                  server.GetMachinePort(2));
    std::vector<CByteBuffer> packets;
    // Runs on across batches, so no two commands of a run carry the same identity.
    unsigned int identity = 2;
    for (auto _ : state) {
        state.PauseTiming();
        packets.clear();
        for (int index = 0; index < kBatch; ++index) {
            CTestCommand command(index);
            command.SetIdentity(identity++);
            packets.push_back(WriteCommandPacket(command));
        }
        state.ResumeTiming();
        // Packets are handed straight to the host, which keeps the sender's socket out of the
        // timed part.
        for (const CByteBuffer& packet : packets)
            host.ReceivePacket(senderPeer, CNetConnection::kCommandChannel, packet.GetData(), packet.GetSize());
        server.Update();
        state.PauseTiming();
        int atSender = 0;
        int atOther = 0;
        // Both peers must have the full batch before the next round, or late packets would be
        // counted towards that one.
        while (atSender < kBatch || atOther < kBatch) {
            server.Update();
            sender.Service(0);
            other.Service(0);
            atSender += CountCommands(sender);
            atOther += CountCommands(other);
        }
        // Emptied each round so that the log does not grow with the number of rounds.
        CTestCommand::ExecutionLog().clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_HostRelaysClientCommands)->Unit(benchmark::kMicrosecond);

} // namespace
