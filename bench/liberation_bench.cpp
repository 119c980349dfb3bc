// Liberating an exiled country on the generated world of 10,000 provinces:
// 200 of its provinces, held by the liberator, go back to it, the owner
// areas are rebuilt and it becomes the liberator's vassal.

#include <benchmark/benchmark.h>

#include <vector>

#include "bench/countryworld.h"
#include "source/country/vassalcommands.h"
#include "source/diplomacy/diplomacy.h"
#include "source/map/area.h"

namespace {

constexpr int kReturnedProvinces = 200;

// The liberator is the country of the large area; the exiled one owns 200
// provinces of that area, all held by the liberator.
struct CLiberation
{
    CCountry* liberator = nullptr;
    CCountry* exiled = nullptr;
    std::vector<CProvince*> returned;
};

CLiberation MakeLiberation()
{
    GetCountryWorld();
    CLiberation liberation;
    liberation.liberator = GetCountryDataBase().GetCountry(1);
    liberation.exiled = GetCountryDataBase().GetCountry(2);
    const CList<int> owned = liberation.liberator->GetOwnedProvinces();
    for (const auto* node = owned.GetHead(); node && liberation.returned.size() < kReturnedProvinces;
         node = node->next) {
        CProvince* province = GetCurrentGameState().GetProvince(node->value);
        province->SetOwner(liberation.exiled->GetCountryTag(), CKovDate(), false, false);
        liberation.returned.push_back(province);
    }
    BuildAllOwnerAreas();
    return liberation;
}

// The provinces back in the liberator's hands, the country in exile again
// and the vassal relation of the previous run gone.
void Occupy(const CLiberation& liberation, int relationsBefore)
{
    for (CProvince* province : liberation.returned)
        province->SetController(liberation.liberator->GetCountryTag(), CKovDate(), false, false);
    CDiplomacy& diplomacy = GetCurrentGameState().GetDiplomacy();
    while (diplomacy.GetRelations().GetSize() > relationsBefore)
        diplomacy.EndRelation(diplomacy.GetRelations().GetTailData());
    RebuildAreaGroups();
    liberation.exiled->SetGovernmentInExileFlag(true);
}

void BM_LiberateCountry(benchmark::State& state)
{
    static const CLiberation liberation = MakeLiberation();
    const int relationsBefore = GetCurrentGameState().GetDiplomacy().GetRelations().GetSize();
    for (auto _ : state) {
        state.PauseTiming();
        Occupy(liberation, relationsBefore);
        CLiberateCountryCommand command(liberation.exiled->GetCountryTag(), liberation.liberator->GetCountryTag());
        state.ResumeTiming();
        command.Execute();
    }
    state.counters["returned"] = static_cast<double>(liberation.returned.size());
    state.counters["exiled_controls"] = liberation.exiled->GetControlledProvinces().GetSize();
}
BENCHMARK(BM_LiberateCountry)->Unit(benchmark::kMillisecond);

}  // namespace
