#include <benchmark/benchmark.h>

#include "bench/loadedsampleworld.h"
#include "source/country/country.h"
#include "source/game/gamestate.h"
#include "source/game/kovdate.h"
#include "source/map/province.h"
#include "source/views/politicsview.h"
#include "tests/source/views/viewscreen.h"

namespace
{

// Germany owns and holds every land province, each a core of every
// country: the puppet and liberation tests of each frame walk them all.
void GiveGermanyTheWorld()
{
    const CCurrentGameState& state = GetCurrentGameState();
    const CCountryTag germany = state.GetPlayerCountry();
    for (int id = 1; id < state.GetNumProvinces(); ++id) {
        CProvince& province = *state.GetProvince(id);
        if (!province.IsLand())
            continue;
        province.SetOwner(germany, CKovDate(), false, false);
        province.SetController(germany, CKovDate(), false, false);
        for (int index = 1; index < state.GetNumCountries(); ++index)
            province.AddCore(state.GetCountryByIndex(index)->GetCountryTag(), false);
    }
}

// One frame of the open view: minister rows, mobilisation, warfare figures
// and the puppet and liberation buttons.
void RefreshView(benchmark::State& state, bool wholeWorld)
{
    const CLoadedSampleWorld world;
    CViewScreen screen;
    if (wholeWorld)
        GiveGermanyTheWorld();
    CPoliticsView view(screen.owner);
    view.Show();
    for (auto _ : state) {
        view.Refresh();
        benchmark::ClobberMemory();
    }
}

void BM_PoliticsViewRefresh(benchmark::State& state)
{
    RefreshView(state, false);
}
BENCHMARK(BM_PoliticsViewRefresh)->Unit(benchmark::kMicrosecond);

void BM_PoliticsViewRefreshOwningTheWorld(benchmark::State& state)
{
    RefreshView(state, true);
}
BENCHMARK(BM_PoliticsViewRefreshOwningTheWorld)->Unit(benchmark::kMicrosecond);

// Opening the view and its puppet choice with the world held: the laws and
// occupation lists walk every country's provinces, the puppets every core.
void BM_PoliticsViewShowOwningTheWorld(benchmark::State& state)
{
    const CLoadedSampleWorld world;
    CViewScreen screen;
    GiveGermanyTheWorld();
    CPoliticsView view(screen.owner);
    for (auto _ : state) {
        view.Show();
        view.OpenPuppetSelection();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PoliticsViewShowOwningTheWorld)->Unit(benchmark::kMicrosecond);

} // namespace
