// The country steps of the generated world of 10,000 provinces and 150
// countries: the daily rebuild of every national modifier, the day's modifier
// totals, the hour's refresh of a few marked provinces' totals, and the
// hourly step of every country, which the clock runs 24 times a day.

#include <benchmark/benchmark.h>

#include "bench/countryworld.h"
#include "source/country/country.h"
#include "source/country/countrydatabase.h"
#include "source/game/gamestate.h"

namespace
{

template <typename TStep>
void RunForAllCountries(TStep step)
{
    const CCountryDataBase& database = GetCountryDataBase();
    for (int index = 0; index < database.GetCount(); ++index)
        step(*database.GetCountry(index));
}

// A total's sources in an array whose room its clear keeps, rather than a
// list's node for each made and freed again (the first country sums 2,002):
// medians of three runs, two rounds in turn at a load average of 6, 0.32 and
// 0.45 ms before, 0.25 and 0.23 ms after; BM_MarkedModifierTotals 79 and
// 119 us before, 38 and 45 us after; BM_DailyModifierTotals 5.8 and 7.8 ms
// before, 6.2 and 8.6 ms after, within the noise.
// Each country then kept the sum of its provinces' totals until one of them
// or its list changes: this benchmark, whose world does not change between
// rebuilds, side by side in turn at a load average of 20 to 22, medians of
// three runs twice: 0.205 and 0.233 ms before, 0.117 and 0.117 ms after
// (what is left copies the 2,002 sources); BM_DailyModifierTotals, which
// rebuilds every sum, 9.7 and 10.0 ms before, 9.6 and 8.2 ms after;
// BM_MarkedModifierTotals, whose marked provinces leave their controllers
// to sum afresh and then copy the sources, 42 and 60 us before, 79 and 75 us
// after.
void BM_AllCountriesModifierRebuild(benchmark::State& state)
{
    GetCountryWorld();
    for (auto _ : state)
        RunForAllCountries([](CCountry& country) { country.UpdateGlobalModifier(); });
    state.counters["sources_of_first"] = GetCountryDataBase().GetCountry(1)->GetGlobalModifier().GetSources().GetSize();
}
BENCHMARK(BM_AllCountriesModifierRebuild)->Unit(benchmark::kMillisecond);

// The day's modifier totals: every national modifier, then every province's
// totals, then the national modifiers again, which read them.
void BM_DailyModifierTotals(benchmark::State& state)
{
    GetCountryWorld();
    for (auto _ : state)
        GetCurrentGameState().RefreshModifierTotals();
}
BENCHMARK(BM_DailyModifierTotals)->Unit(benchmark::kMillisecond);

// The refresh at an hour's end after ten provinces' totals were rebuilt
// alone (a building repaired or bombed, a decision's effects): those
// provinces and their controllers' national modifiers, where a whole
// rebuild takes BM_DailyModifierTotals.
void BM_MarkedModifierTotals(benchmark::State& state)
{
    GetCountryWorld();
    CCurrentGameState& game = GetCurrentGameState();
    game.RefreshModifierTotals();
    constexpr int kMarkedProvinces = 10;
    for (auto _ : state) {
        for (int mark = 1; mark <= kMarkedProvinces; ++mark)
            game.MarkProvinceTotalsStale(mark * game.GetNumProvinces() / (kMarkedProvinces + 1));
        game.RefreshStaleModifierTotals();
    }
}
BENCHMARK(BM_MarkedModifierTotals)->Unit(benchmark::kMicrosecond);

void BM_AllCountriesHourlyStep(benchmark::State& state)
{
    GetCountryWorld();
    for (auto _ : state)
        RunForAllCountries([](CCountry& country) { country.HourlyUpdate(); });
}
BENCHMARK(BM_AllCountriesHourlyStep)->Unit(benchmark::kMicrosecond);

} // namespace
