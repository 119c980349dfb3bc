/*
 * Times the evaluation of scripted chances and weights, each over 10,000 separate blocks. Both
 * benchmarks parse the same text into their own block type before timing starts, then sum the
 * results under a single event scope.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "morvanelib/tokens/keywordregistry.h"
#include "source/events/meantimetohappen.h"
#include "source/script/eventscope.h"
#include "tests/source/common/tokentext.h"

namespace
{

// An iteration covers all the blocks, so 1 ms in the report means 100 ns a block.
constexpr int kBlocks = 10000;

// Blocks of three modifiers whose conditions all hold.
template <class TBlock>
std::vector<std::unique_ptr<TBlock>> MakeBlocks()
{
    // Set up before the first block is read from text.
    InitKeywordTree();
    std::vector<std::unique_ptr<TBlock>> blocks;
    for (int block = 0; block < kBlocks; ++block) {
        blocks.push_back(std::make_unique<TBlock>());
        // The last brace has no opening partner in the text: it closes the block itself, whose
        // contents start at days.
        ReadFromText(*blocks.back(), "days = 300\n"
                                     "modifier = { factor = 0.5 always = yes }\n"
                                     "modifier = { factor = 0.8 always = yes }\n"
                                     "modifier = { factor = 1.2 always = yes }\n}");
    }
    return blocks;
}

void BM_GetChanceOfTenThousandBlocks(benchmark::State& state)
{
    const auto blocks = MakeBlocks<CMeanTimeToHappen>();
    CEventScope scope(0);
    for (auto _ : state) {
        float sum = 0.0f;
        for (const auto& block : blocks)
            sum += block->GetChance(scope, 1);
        // Uses the sum, so that the compiler cannot drop the calls that feed it.
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_GetChanceOfTenThousandBlocks)->Unit(benchmark::kMillisecond);

void BM_CalculateTenThousandWeights(benchmark::State& state)
{
    const auto blocks = MakeBlocks<CAIMTTHChance>();
    CEventScope scope(0);
    for (auto _ : state) {
        int sum = 0;
        for (const auto& block : blocks)
            sum += block->Calculate(scope).GetRaw();
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_CalculateTenThousandWeights)->Unit(benchmark::kMillisecond);

} // namespace
