#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "bench/quickstartedgame.h"
#include "morvanelib/tokens/id.h"
#include "source/app/convoyarrows.h"
#include "source/country/country.h"
#include "source/economy/convoy.h"
#include "source/game/gamestate.h"
#include "source/map/province.h"
#include "source/map/provincetemplate.h"
#include "tests/morvanelib/tokens/readertestsupport.h"

namespace
{

constexpr int kConvoys = 50;
constexpr int kSteps = 20;
constexpr int kMapWidth = 4096;
constexpr int kKiel = 93;
constexpr int kKonigsberg = 113;

// Goal: the arrows of 50 convoys of 20 steps each, some over the map's
// edge, under 1 ms.
void BM_ConvoyArrowPieces(benchmark::State& state)
{
    std::vector<std::vector<CConvoyStop>> routes(kConvoys);
    for (int convoy = 0; convoy < kConvoys; ++convoy) {
        for (int step = 1; step <= kSteps; ++step)
            routes[convoy].push_back({step, {(convoy * 80 + step * 60) % kMapWidth, 500 + step * 7}, {0, 0}, false});
    }
    const CConvoyStop start{0, {0, 500}, {0, 0}, true};
    for (auto _ : state) {
        for (int convoy = 0; convoy < kConvoys; ++convoy)
            benchmark::DoNotOptimize(BuildConvoyPieces(start, routes[convoy], convoy % 2 == 0, kMapWidth));
    }
}
BENCHMARK(BM_ConvoyArrowPieces)->Unit(benchmark::kMicrosecond);

bool IsSea(const CGameState& state, int id)
{
    const CProvince* province = state.GetProvince(id);
    return province != nullptr && province->GetTemplate() != nullptr && !province->GetTemplate()->IsLand();
}

std::vector<int> SeaProvinces(const CGameState& state)
{
    std::vector<int> seas;
    for (int id = 1; id < state.GetNumProvinces(); ++id) {
        if (IsSea(state, id))
            seas.push_back(id);
    }
    return seas;
}

// A way of 20 seas from the first, each a neighbour of the one before: the
// first neighbour not yet on it, else one already on it.
std::vector<int> WalkTheSeas(const CGameState& state, int first)
{
    std::vector<int> way{first};
    while (way.size() < static_cast<std::size_t>(kSteps)) {
        int next = 0;
        for (const CAdjacency& adjacency : state.GetProvince(way.back())->GetTemplate()->GetAdjacencies()) {
            if (!IsSea(state, adjacency.province))
                continue;
            if (next == 0 || std::find(way.begin(), way.end(), next) != way.end())
                next = adjacency.province;
        }
        if (next == 0)
            break;
        way.push_back(next);
    }
    return way;
}

// The convoy's route replaced by the way, read as a save holds it.
void GiveRoute(CConvoy& convoy, const std::vector<int>& way)
{
    std::string text = "path = {";
    for (const int province : way)
        text += " " + std::to_string(province);
    convoy.Read(*MakeTextReader(text + " }"));
}

// Goal: the in-game screen's rebuild of the player's convoy arrows, 50
// convoys of 20 steps, half of them supply convoys, on the null device:
// under 1 ms.
void BM_RebuildConvoyArrows(benchmark::State& state)
{
    WithEnteredScreen(state, [&state](CInGameIdler& idler) {
        CCurrentGameState& game = GetCurrentGameState();
        CCountry& germany = *game.GetPlayerCountry().GetCountry();
        const std::vector<int> seas = SeaProvinces(game);
        std::vector<CConvoy*> convoys;
        int steps = 0;
        for (int convoy = 0; convoy < kConvoys; ++convoy) {
            convoys.push_back(germany.CreateConvoy(CID::New(), *game.GetProvince(kKiel),
                                                   *game.GetProvince(kKonigsberg), 0, 0, convoy % 2 == 0));
            const std::vector<int> way = WalkTheSeas(game, seas[static_cast<std::size_t>(convoy) % seas.size()]);
            GiveRoute(*convoys.back(), way);
            steps += static_cast<int>(way.size());
        }
        for (auto _ : state)
            idler.RebuildConvoyArrows();
        state.counters["arrows"] = static_cast<double>(idler.GetConvoyArrows().size());
        state.counters["steps"] = steps;
        idler.ClearConvoyArrows();
        for (CConvoy* convoy : convoys)
            germany.DissolveConvoy(convoy);
    });
}
BENCHMARK(BM_RebuildConvoyArrows)->Unit(benchmark::kMicrosecond);

} // namespace
