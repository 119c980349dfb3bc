/*
 * Times the scoring and theatre planning of CAIStrategy, first on strategies made for the purpose
 * and then on the countries of the shared generated world. The benchmarks on that world begin with
 * PrepareCountryWorld, which builds the owner areas, and end by destroying them. Those that plan
 * theatres also clear the strategies, before the areas go. The countries and their strategies
 * outlive each benchmark, so what is not cleared carries over to the next.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/countryworld.h"
#include "morvanelib/core/random.h"
#include "source/ai/aistrategy.h"
#include "source/country/countrytag.h"
#include "source/map/area.h"

namespace
{

constexpr int kStrategies = 150;
constexpr int kCalls = 1000000;

// The text is the same for every tag, and only the index tells them apart.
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
    // The fixed seed gives the same draws on every run, and drawing them ahead keeps the generator
    // out of the timed loop.
    random.Seed(7);
    std::vector<int> draws(kCalls);
    for (int& draw : draws)
        draw = random.GetInteger();
    for (auto _ : state) {
        for (int call = 0; call < kCalls; ++call) {
            // One draw supplies the strategy, the target, the kind of score and the amount, and
            // must not be negative, since it picks an index. A draw of 200000 takes
            // strategies[50], target 1 + 781 % 150 = 32, amount 3 - 5 = -2 and kind 48 % 4 = 0, a
            // threat.
            const int draw = draws[call];
            CAIStrategy& strategy = *strategies[draw % kStrategies];
            const CCountryTag target = TagOfIndex(1 + (draw >> 8) % kStrategies);
            // Amounts run from -5 to 15, so the scores tend to grow over the iterations, which
            // share the same strategies.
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

// The generated world of 150 countries with their owner areas, relation
// lists and capitals, as the daily update leaves them.
void PrepareCountryWorld()
{
    GetCountryWorld();
    GetCurrentGameState().SetDate(CKovDate(1936, 1, 1));
    BuildAllOwnerAreas();
    const CCountryDataBase& countries = GetCountryDataBase();
    for (int index = 1; index < countries.GetCount(); ++index) {
        CCountry& country = *countries.GetCountry(index);
        country.UpdateRelationLists();
        // A country without land has no head province to read, and its capital is left as it was.
        if (!country.GetOwnedProvinces().IsEmpty()) {
            country.SetCapital(country.GetOwnedProvinces().GetHeadData());
            country.SetActingCapitalId(country.GetOwnedProvinces().GetHeadData());
        }
    }
}

// Every country's evaluation of the world: goal under 300 ms.
void BM_AllStrategyUpdates(benchmark::State& state)
{
    PrepareCountryWorld();
    const CCountryDataBase& countries = GetCountryDataBase();
    for (auto _ : state) {
        for (int index = 0; index < countries.GetCount(); ++index)
            countries.GetCountry(index)->GetStrategy().Update();
    }
    // Read before the areas are destroyed, while the result of the last update still stands.
    state.counters["threats_of_first"] = countries.GetCountry(1)->GetStrategy().GetThreats().GetSize();
    DestroyAllOwnerAreas();
}
BENCHMARK(BM_AllStrategyUpdates)->Unit(benchmark::kMillisecond);

// The evaluation of the 2,000-province country: goal under 10 ms.
void BM_LargeCountryUpdate(benchmark::State& state)
{
    PrepareCountryWorld();
    CAIStrategy& strategy = GetCountryDataBase().GetCountry(1)->GetStrategy();
    for (auto _ : state)
        strategy.Update();
    DestroyAllOwnerAreas();
}
BENCHMARK(BM_LargeCountryUpdate)->Unit(benchmark::kMillisecond);

// The full theatre planning of the 2,000-province country, its old
// theatres matched: goal under 20 ms.
void BM_LargeCountryPlanTheatres(benchmark::State& state)
{
    PrepareCountryWorld();
    CAIStrategy& strategy = GetCountryDataBase().GetCountry(1)->GetStrategy();
    // The theatres stay from one iteration to the next, so from the second on each planning has
    // the last one's theatres to match.
    for (auto _ : state)
        strategy.PlanTheatres(true);
    state.counters["theatres"] = strategy.GetAreaTheatres().GetSize();
    // The theatres are cleared while the owner areas still exist; keep this order.
    strategy.Clear(true);
    DestroyAllOwnerAreas();
}
BENCHMARK(BM_LargeCountryPlanTheatres)->Unit(benchmark::kMillisecond);

// An hour's priorities of every country with planned theatres: goal under
// 1 ms.
void BM_HourlyTheatrePriorities(benchmark::State& state)
{
    PrepareCountryWorld();
    const CCountryDataBase& countries = GetCountryDataBase();
    // Planned outside the timed loop, so that only the hourly priorities are measured.
    for (int index = 0; index < countries.GetCount(); ++index)
        countries.GetCountry(index)->GetStrategy().PlanTheatres(true);
    for (auto _ : state) {
        for (int index = 0; index < countries.GetCount(); ++index)
            countries.GetCountry(index)->GetStrategy().UpdateTheatrePriorities(false);
    }
    for (int index = 0; index < countries.GetCount(); ++index)
        countries.GetCountry(index)->GetStrategy().Clear(true);
    DestroyAllOwnerAreas();
}
BENCHMARK(BM_HourlyTheatrePriorities)->Unit(benchmark::kMicrosecond);

} // namespace
