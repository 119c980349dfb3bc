// A generated unit name when the country has used the first 300 of the
// pattern already, as a country long at war has: each search renders every
// taken name again before it finds the free one.

#include <benchmark/benchmark.h>

#include "bench/loadedsampleworld.h"
#include "source/country/country.h"
#include "source/country/countrydatabase.h"
#include "source/units/subunitdatabase.h"
#include "source/units/unit.h"

namespace
{

constexpr int kTakenNames = 300;
constexpr int kCorpsLevel = kDivisionLevel - 1;

void BM_GeneratedNameAfterManyTaken(benchmark::State& state)
{
    const CLoadedSampleWorld world;
    CCountry& country = *CCountryDataBase::GetTag("GER").GetCountry();
    const CSubUnitDefinition* type = GetSubUnitDataBase().FindByKey("infantry_brigade");
    for (int taken = 0; taken < kTakenNames; ++taken)
        country.AddUsedName(country.GetUnitNameByType(type, kCorpsLevel, nullptr));
    for (auto _ : state)
        benchmark::DoNotOptimize(country.GetUnitNameByType(type, kCorpsLevel, nullptr));
    state.counters["renders_per_s"] =
        benchmark::Counter(static_cast<double>(kTakenNames + 1) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GeneratedNameAfterManyTaken)->Unit(benchmark::kMicrosecond);

} // namespace
