/*
 * Times parsed script conditions over pairs of countries. The texts are read into triggers once,
 * before the timing, so a pass measures evaluation alone.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/countryworld.h"
#include "source/script/eventscope.h"
#include "source/script/trigger.h"
#include "tests/source/common/tokentext.h"

namespace
{

// Seven diplomacy conditions, each asked of every pair of the 150
// countries: the scope's country towards the FROM country.
void BM_DiplomacyLeavesOverAllPairs(benchmark::State& state)
{
    GetCountryWorld();
    const char* const texts[] = {
        "war_with = from",          "truce_with = from",      "alliance_with = from",
        "guarantee = from",         "non_aggression_pact = from", "military_access = from",
        "relation = { who = from value = -50 }",
    };
    std::vector<std::unique_ptr<CAndTrigger>> leaves;
    for (const char* text : texts) {
        // A trigger for each text, so that one condition failing doesn't keep the others from
        // being asked.
        leaves.push_back(std::make_unique<CAndTrigger>());
        ReadFromText(*leaves.back(), text);
    }
    for (auto _ : state) {
        int holding = 0;
        // Both loops run from 1 to 149 and a country also meets itself: 149 * 149 * 7 = 155,407
        // evaluations a pass.
        for (int own = 1; own < kCountryCount; ++own) {
            CEventScope scope(0);
            scope.SetCountry(GetCountryDataBase().GetTagOfIndex(own));
            for (int from = 1; from < kCountryCount; ++from) {
                scope.SetFromCountry(GetCountryDataBase().GetTagOfIndex(from));
                for (const auto& leaf : leaves)
                    holding += leaf->IsTrue(scope) ? 1 : 0;
            }
        }
        // Using the sum keeps the compiler from dropping the evaluations.
        benchmark::DoNotOptimize(holding);
    }
}
BENCHMARK(BM_DiplomacyLeavesOverAllPairs)->Unit(benchmark::kMillisecond);

} // namespace
