// Demobilising a country of 2,500 four-brigade divisions on the generated
// world: every reserve brigade filled up while mobilised stands above its
// peace strength, and its manpower is refunded.

#include <benchmark/benchmark.h>

#include "bench/countryworld.h"
#include "source/country/mobilizecommand.h"
#include "source/modifiers/modifier.h"
#include "source/units/subunit.h"
#include "source/units/unit.h"

namespace {

constexpr int kDivisions = 2500;
constexpr int kBrigadesPerDivision = 4;

// The divisions join the first country once, however often the benchmark
// is run.
CCountry& MakeDemobilizedCountry()
{
    GetCountryWorld();
    CCountry& country = *GetCountryDataBase().GetCountry(1);
    if (country.GetUnits().GetSize() >= kDivisions)
        return country;
    const CSubUnitDefinition& brigade = *GetSubUnitDataBase().GetSubUnit("bench_brigade");
    country.SetMobilized(true);
    for (int division = 0; division < kDivisions; ++division) {
        auto* army = new CArmy(kDivisionLevel);
        country.AddUnit(army);
        for (int index = 0; index < kBrigadesPerDivision; ++index) {
            auto* regiment = new CRegiment();
            regiment->SetDefinition(brigade);
            regiment->SetReserve(true);
            army->AddSubUnit(regiment);
            regiment->SetStrength(regiment->GetMaxStrength(false));
        }
    }
    country.SetMobilized(false);
    country.GetGlobalModifier().AddValue(
        CModifierEntry(CFixedPoint::FromRawSaturated(-500), GetModifierDefinition(kModifierReservesPenaltySize)));
    return country;
}

void BM_DemobilizeRefund(benchmark::State& state)
{
    CCountry& country = MakeDemobilizedCountry();
    for (auto _ : state) {
        RefundExcessStrength(country);
        benchmark::DoNotOptimize(country.GetManpower());
    }
    state.counters["divisions"] = country.GetUnits().GetSize();
}
BENCHMARK(BM_DemobilizeRefund)->Unit(benchmark::kMillisecond);

}  // namespace
