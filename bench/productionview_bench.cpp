/*
 * Times repeated refreshes of an open production view for Germany, once with a long queue and once
 * with convoys, trade routes and AI needs added. Each benchmark loads its own sample world and
 * screen, fills the country through the global game state and only then calls RefreshOpenView,
 * which opens the view and holds the timed loop. The world is declared first and so outlives the
 * screen and the view.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/loadedsampleworld.h"
#include "morvanelib/tokens/cid.h"
#include "source/ai/kovai.h"
#include "source/country/country.h"
#include "source/country/countrytag.h"
#include "source/diplomacy/diplomacy.h"
#include "source/diplomacy/traderoute.h"
#include "source/economy/construction.h"
#include "source/economy/goodspool.h"
#include "source/game/gamestate.h"
#include "source/units/subunitdatabase.h"
#include "source/units/unit.h"
#include "source/views/productionview.h"
#include "tests/source/views/viewscreen.h"

namespace
{

constexpr int kQueueRows = 50;
constexpr int kIndustry = 90;

// Germany with the IC and the transports on its queue.
CCountry& PrepareGermany(int items)
{
    CCountry& germany = *LookupCountryTag("GER").GetCountry();
    germany.SetIndustry(kIndustry, kIndustry);
    for (int row = 0; row < items; ++row) {
        // Handed to the queue as a raw pointer and not deleted here; each item has its id and
        // country before it is added.
        auto* item = new CConvoyConstruction();
        item->SetID(CID::New());
        item->SetCountry(germany.GetCountryTag());
        germany.AddToProductionQueue(item);
    }
    return germany;
}

void RefreshOpenView(benchmark::State& state, CViewScreen& screen)
{
    CProductionView view(screen.owner);
    view.Show();
    // The first refresh after Show stays outside the timed loop, which then measures only repeated
    // ones.
    view.Refresh();
    for (auto _ : state) {
        view.Refresh();
        benchmark::ClobberMemory();
    }
}

// One frame of the open screen with a long production queue: goods,
// sliders, buttons and the lists.
void BM_ProductionViewRefresh(benchmark::State& state)
{
    const CLoadedSampleWorld world;
    CViewScreen screen;
    PrepareGermany(kQueueRows);
    RefreshOpenView(state, screen);
}
BENCHMARK(BM_ProductionViewRefresh)->Unit(benchmark::kMicrosecond);

constexpr int kListItems = 100;
constexpr int kListConvoys = 50;
constexpr int kListRoutes = 30;
constexpr int kListNeeds = 20;

void AddTradeRoutes(const CCountry& germany)
{
    CCurrentGameState& game = GetCurrentGameState();
    // index moves on with each try, route only when a route is made. The country index wraps
    // within 1 to count minus 1: with 5 countries the tries give 2, 3, 4, 1, 2. Countries can thus
    // repeat, and at least one besides Germany must exist for the loop to end.
    for (int route = 0, index = 1; route < kListRoutes; ++index) {
        const CCountry* other = game.GetCountryByIndex(1 + index % (game.GetNumCountries() - 1));
        if (other == nullptr || other == &germany)
            continue;
        auto* relation = new CTradeRoute();
        relation->Init(other->GetCountryTag(), germany.GetCountryTag(), CKovDate(1936, 1, 1));
        game.GetDiplomacy().AddRelation(relation);
        relation->Register();
        relation->SetTrading(kGoodsMetal, CFixedPoint(5), other->GetCountryTag(), false);
        relation->SetTrading(kGoodsMoney, CFixedPoint(2), germany.GetCountryTag(), false);
        ++route;
    }
}

// One frame of the open screen with every list long: queue items, convoys,
// trade agreements and the AI's needs, each row refreshed in place.
void BM_ProductionListsRefresh(benchmark::State& state)
{
    const CLoadedSampleWorld world;
    CViewScreen screen;
    CCountry& germany = PrepareGermany(kListItems);
    const CList<int>& provinces = germany.GetControlledProvinces();
    // Germany must control at least two provinces; the first two in the list serve all the
    // convoys.
    CProvince* from = GetCurrentGameState().GetProvince(provinces.GetHead()->value);
    CProvince* to = GetCurrentGameState().GetProvince(provinces.GetHead()->next->value);
    for (int convoy = 0; convoy < kListConvoys; ++convoy)
        germany.CreateConvoy(CID::New(), *from, *to, 0, 0, false);
    AddTradeRoutes(germany);
    CKovAI ai(germany.GetCountryTag().GetLetters(), germany.GetCountryTag().GetIndex());
    CKovAI* previous = germany.GetAI();
    germany.SetAI(&ai);
    int needs = 0;
    // One need for each unit, asking for one of each sub-unit type; with fewer than kListNeeds
    // units the list is shorter.
    for (const auto* node = germany.GetUnits().GetHead(); node && needs < kListNeeds; node = node->next, ++needs)
        ai.AddProductionNeed({node->value->GetID(), std::vector<int>(GetSubUnitDataBase().GetCount(), 1)});
    RefreshOpenView(state, screen);
    // ai is a local destroyed before world, so Germany must have its former AI back before the
    // function ends.
    germany.SetAI(previous);
}
BENCHMARK(BM_ProductionListsRefresh)->Unit(benchmark::kMicrosecond);

} // namespace
