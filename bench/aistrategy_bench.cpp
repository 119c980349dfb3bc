#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "morvanelib/core/random.h"
#include "source/ai/aistrategy.h"
#include "source/country/countrytag.h"

namespace
{

constexpr int kStrategies = 150;
constexpr int kCalls = 1000000;

CCountryTag TagOfIndex(int index)
{
    return CCountryTag("QAA", index);
}

// A million adds of scores, of both signs, spread over 150 strategies and
// their country lists.
void BM_StrategyAdders(benchmark::State& state)
{
    std::vector<std::unique_ptr<CAIStrategy>> strategies;
    for (int index = 1; index <= kStrategies; ++index)
        strategies.push_back(std::make_unique<CAIStrategy>(TagOfIndex(index)));
    CSimpleRandom random;
    random.Seed(7);
    std::vector<int> draws(kCalls);
    for (int& draw : draws)
        draw = random.GetInteger();
    for (auto _ : state) {
        for (int call = 0; call < kCalls; ++call) {
            const int draw = draws[call];
            CAIStrategy& strategy = *strategies[draw % kStrategies];
            const CCountryTag target = TagOfIndex(1 + (draw >> 8) % kStrategies);
            const int amount = (draw >> 16) % 21 - 5;
            switch ((draw >> 12) % 4) {
            case 0:
                strategy.AddThreat(target, amount);
                break;
            case 1:
                strategy.AddAntagonize(target, amount);
                break;
            case 2:
                strategy.AddBefriend(target, amount);
                break;
            default:
                strategy.AddRival(target, amount);
                break;
            }
        }
        benchmark::DoNotOptimize(strategies.front()->GetThreats().GetSize());
    }
}
BENCHMARK(BM_StrategyAdders)->Unit(benchmark::kMillisecond);

} // namespace
