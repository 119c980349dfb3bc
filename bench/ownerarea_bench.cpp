// Owner areas on the generated world of 10,000 provinces shared by 150
// countries: building them all, and a controller that moves back and forth
// along the front of a large area, which splits and merges it.

#include <benchmark/benchmark.h>

#include <utility>
#include <vector>

#include "bench/countryworld.h"
#include "source/country/country.h"
#include "source/country/countrydatabase.h"
#include "source/map/area.h"
#include "source/map/neighbours.h"

namespace {

void BM_BuildAllOwnerAreas(benchmark::State& state)
{
    GetCountryWorld();
    for (auto _ : state)
        BuildAllOwnerAreas();
    DestroyAllOwnerAreas();
}
BENCHMARK(BM_BuildAllOwnerAreas)->Unit(benchmark::kMillisecond);

// The first country's largest area and the provinces of its edge that touch
// another country; each change hands one of them over or back.
void BM_FrontLineControllerChange(benchmark::State& state)
{
    GetCountryWorld();
    BuildAllOwnerAreas();
    const CCountry& first = *GetCountryDataBase().GetCountry(1);
    const COwnerArea* largest = nullptr;
    for (const auto* node = first.GetOwnerAreas().GetHead(); node; node = node->next) {
        if (!largest || node->value->GetSize() > largest->GetSize())
            largest = node->value;
    }
    std::vector<std::pair<CProvince*, CCountryTag>> front;
    for (const auto* node = largest->GetProvinces().GetHead(); node; node = node->next) {
        ForEachNeighbour(*node->value, false, [&](CProvince& neighbour) {
            if (neighbour.IsLand() && !(neighbour.GetController() == first.GetCountryTag()))
                front.emplace_back(node->value, neighbour.GetController());
        });
    }
    state.counters["largest_area"] = largest->GetSize();
    size_t next = 0;
    bool out = true;
    for (auto _ : state) {
        auto& [province, other] = front[next];
        province->SetController(out ? other : first.GetCountryTag(), CKovDate(), false, false);
        if (++next == front.size()) {
            next = 0;
            out = !out;
        }
    }
    DestroyAllOwnerAreas();
}
BENCHMARK(BM_FrontLineControllerChange)->Unit(benchmark::kMicrosecond)->Iterations(1000);

}  // namespace
