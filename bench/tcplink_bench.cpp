#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "bench/twoclientlink.h"

namespace
{

// The host hands a 10 MB frame (a large compressed save) to each of two
// clients on 127.0.0.1 and both collect it, all on one thread: the bytes per
// second count the frames that arrived, so the goal of 100 MB/s holds for
// what the host sends and the clients read together.
void BM_FrameToTwoClients(benchmark::State& state)
{
    constexpr int kFrameSize = 10 * 1000 * 1000;
    CTwoClientLink link;
    CByteBuffer frame;
    frame.Resize(kFrameSize);
    for (auto _ : state) {
        if (!link.SendToBoth(frame)) {
            state.SkipWithError("a client did not connect");
            return;
        }
        int arrived = 0;
        if (!StepUntil([&] { link.Step(); }, [&] {
                for (const std::unique_ptr<CTcpClient>& client : link.GetClients())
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
