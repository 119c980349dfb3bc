// The daily relation lists of all 150 countries of the generated world of
// 10,000 provinces: neighbours and border shares, allies, threat, ports and
// the province totals; and the same with cores claimed across borders.

#include <benchmark/benchmark.h>

#include "bench/countryworld.h"
#include "source/country/country.h"
#include "source/country/countrydatabase.h"
#include "source/game/gamestate.h"
#include "source/map/area.h"
#include "source/map/province.h"

namespace
{

// Every owned province a core of its owner and of another country, as
// claims across borders stand in a game of the period; taken back after.
class CCoresOfTwo
{
public:
    CCoresOfTwo()
    {
        ForEachOwned([](CProvince& province, const CCountryTag& owner, const CCountryTag& claimant) {
            province.AddCore(owner, false);
            province.AddCore(claimant, false);
        });
    }
    ~CCoresOfTwo()
    {
        ForEachOwned([](CProvince& province, const CCountryTag& owner, const CCountryTag& claimant) {
            province.RemoveCore(owner, false);
            province.RemoveCore(claimant, false);
        });
    }
    CCoresOfTwo(const CCoresOfTwo&) = delete;
    CCoresOfTwo& operator=(const CCoresOfTwo&) = delete;

private:
    template <typename TChange>
    static void ForEachOwned(TChange change)
    {
        const CCurrentGameState& state = GetCurrentGameState();
        for (int id = 1; id < state.GetNumProvinces(); ++id) {
            CProvince* province = state.GetProvince(id);
            if (province == nullptr || province->GetOwner().IsNull())
                continue;
            const CCountryTag owner = province->GetOwner();
            change(*province, owner, GetCountryDataBase().GetTagOfIndex(1 + owner.GetIndex() % (kCountryCount - 1)));
        }
    }
};

void RunRelationLists(benchmark::State& state)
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

void BM_AllCountriesRelationLists(benchmark::State& state)
{
    RunRelationLists(state);
}
BENCHMARK(BM_AllCountriesRelationLists)->Unit(benchmark::kMillisecond);

// Goal: within 1.5x of the lists without cores. Whether another country
// owns one of a country's cores is one walk of its cores, not one a country.
void BM_AllCountriesRelationListsWithCores(benchmark::State& state)
{
    GetCountryWorld();
    const CCoresOfTwo cores;
    RunRelationLists(state);
}
BENCHMARK(BM_AllCountriesRelationListsWithCores)->Unit(benchmark::kMillisecond);

} // namespace
