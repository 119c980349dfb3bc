#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "morvanelib/io/bytebuffer.h"
#include "morvanelib/net/tcpclient.h"
#include "morvanelib/net/tcpserver.h"
#include "tests/morvanelib/net/networkpeers.h"
#include "tests/morvanelib/net/tcppeer.h"

namespace
{

// The host hands a 10 MB frame (a large compressed save) to each of two
// clients on 127.0.0.1 and both collect it, all on one thread: the bytes per
// second count the frames that arrived, so the goal of 100 MB/s holds for
// what the host sends and the clients read together.
void BM_FrameToTwoClients(benchmark::State& state)
{
    constexpr int kFrameSize = 10 * 1000 * 1000;
    CTcpServer server(0);
    server.Open();
    std::vector<std::unique_ptr<CTcpClient>> clients;
    for (unsigned int id : {2u, 3u}) {
        clients.push_back(std::make_unique<CTcpClient>(LoopbackAddress(), server.GetPort(), id));
        clients.back()->Open();
    }
    CByteBuffer frame;
    frame.Resize(kFrameSize);
    const auto step = [&] {
        server.Update();
        for (const std::unique_ptr<CTcpClient>& client : clients)
            client->Update();
    };
    for (auto _ : state) {
        for (int id : {2, 3}) {
            auto copy = std::make_unique<CByteBuffer>(frame);
            if (!StepUntil(step, [&] { return server.SetSendData(copy, id); })) {
                state.SkipWithError("a client did not connect");
                return;
            }
        }
        int arrived = 0;
        if (!StepUntil(step, [&] {
                for (const std::unique_ptr<CTcpClient>& client : clients)
                    arrived += client->TakeReceivedData() != nullptr ? 1 : 0;
                return arrived == 2;
            })) {
            state.SkipWithError("the frames did not arrive");
            return;
        }
    }
    state.SetBytesProcessed(state.iterations() * 2 * static_cast<std::int64_t>(kFrameSize));
}
BENCHMARK(BM_FrameToTwoClients)->Unit(benchmark::kMillisecond);

} // namespace
