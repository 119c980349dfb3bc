// The daily relation lists of all 150 countries of the generated world of
// 10,000 provinces: neighbours and border shares, allies, threat, ports and
// the province totals.

#include <benchmark/benchmark.h>

#include "bench/countryworld.h"
#include "source/country/country.h"
#include "source/country/countrydatabase.h"
#include "source/map/area.h"

namespace
{

void BM_AllCountriesRelationLists(benchmark::State& state)
{
    GetCountryWorld();
    BuildAllOwnerAreas();
    const CCountryDataBase& database = GetCountryDataBase();
    for (auto _ : state) {
        for (int index = 0; index < database.GetCount(); ++index)
            database.GetCountry(index)->UpdateRelationLists();
    }
    state.counters["neighbours_of_first"] = database.GetCountry(1)->GetNeighbours().GetSize();
    DestroyAllOwnerAreas();
}
BENCHMARK(BM_AllCountriesRelationLists)->Unit(benchmark::kMillisecond);

} // namespace
