// The country steps of the generated world of 10,000 provinces and 150
// countries: the daily rebuild of every national modifier, the day's modifier
// totals, and the hourly step of every country, which the clock runs 24 times
// a day.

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

void BM_AllCountriesHourlyStep(benchmark::State& state)
{
    GetCountryWorld();
    for (auto _ : state)
        RunForAllCountries([](CCountry& country) { country.HourlyUpdate(); });
}
BENCHMARK(BM_AllCountriesHourlyStep)->Unit(benchmark::kMicrosecond);

} // namespace
