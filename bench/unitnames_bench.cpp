// A generated unit name when the country has used the first 300 of the
// pattern already, as a country long at war has: each search renders every
// taken name again before it finds the free one. A sub-unit's search starts
// past the numbers it found in use, as long as no name is let go for good.

#include <benchmark/benchmark.h>

#include "bench/loadedsampleworld.h"
#include "source/country/country.h"
#include "source/country/countrydatabase.h"
#include "source/units/subunitdatabase.h"
#include "source/map/province.h"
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

// A regiment's name searched each time a finished item has handed its name to
// the unit it made, as the production queue does all year. At a load average
// of 7: 422 us a search before the name stayed used through the hand-over
// (all 300 rendered again), 4.6 us after. The sample's year renders 8,011
// names for its 2,724 searches instead of 213,049, about 5 % of its time.
void BM_SubUnitNameAfterAHandedOverName(benchmark::State& state)
{
    const CLoadedSampleWorld world;
    CCountry& country = *CCountryDataBase::GetTag("GER").GetCountry();
    const CSubUnitDefinition& type = *GetSubUnitDataBase().FindByKey("infantry_brigade");
    const CProvince* home = country.GetCapitalLocation();
    for (int taken = 0; taken < kTakenNames; ++taken)
        country.AddUsedName(country.GetSubUnitName(type, home, nullptr));
    const CString handedOver = country.GetSubUnitName(type, home, nullptr);
    country.AddUsedName(handedOver);
    for (auto _ : state) {
        country.AddUsedName(handedOver);
        country.RemoveUsedName(handedOver);
        benchmark::DoNotOptimize(country.GetSubUnitName(type, home, nullptr));
    }
}
BENCHMARK(BM_SubUnitNameAfterAHandedOverName)->Unit(benchmark::kMicrosecond);

} // namespace
