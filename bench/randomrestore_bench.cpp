#include <benchmark/benchmark.h>

#include <cstdint>

#include "morvanelib/core/random.h"

namespace
{

// A load brings the AI's generator, and the shared one of a save that does
// not hold its state, back to the saved count of draws by replaying them.
// A year of a 10,000-province world draws about 2^28 times; its whole load
// should stay under 100 ms, and a game as long as a replay allows
// (kMaxCount) should still load in seconds.
void BM_RestoreGeneratorAfterDraws(benchmark::State& state)
{
    const auto count = static_cast<uint32_t>(state.range(0));
    CCountedRandom random;
    for (auto _ : state) {
        random.Restore(4711, count);
        benchmark::DoNotOptimize(random);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(count));
}
BENCHMARK(BM_RestoreGeneratorAfterDraws)
    ->Arg(1 << 20)
    ->Arg(1 << 24)
    ->Arg(1 << 28)
    ->Arg(CCountedRandom::kMaxCount)
    ->Unit(benchmark::kMillisecond);

} // namespace
