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

// Germany's 50 convoys of 20 steps, half of them supply convoys, each on
// the way from its own first sea; the second ways start one sea further on.
class CBenchConvoys
{
public:
    explicit CBenchConvoys(CCurrentGameState& game) : m_germany(*game.GetPlayerCountry().GetCountry())
    {
        const std::vector<int> seas = SeaProvinces(game);
        for (int convoy = 0; convoy < kConvoys; ++convoy) {
            m_convoys.push_back(m_germany.CreateConvoy(CID::New(), *game.GetProvince(kKiel),
                                                       *game.GetProvince(kKonigsberg), 0, 0, convoy % 2 == 0));
            const auto first = static_cast<std::size_t>(convoy);
            m_ways[0].push_back(WalkTheSeas(game, seas[first % seas.size()]));
            m_ways[1].push_back(WalkTheSeas(game, seas[(first + 1) % seas.size()]));
            GiveRoute(*m_convoys.back(), m_ways[0].back());
            m_steps += static_cast<int>(m_ways[0].back().size());
        }
    }
    CBenchConvoys(const CBenchConvoys&) = delete;
    CBenchConvoys& operator=(const CBenchConvoys&) = delete;
    ~CBenchConvoys()
    {
        for (CConvoy* convoy : m_convoys)
            m_germany.DissolveConvoy(convoy);
    }

    // Every convoy on its other way.
    void ChangeEveryRoute()
    {
        m_second = !m_second;
        for (std::size_t convoy = 0; convoy < m_convoys.size(); ++convoy)
            GiveRoute(*m_convoys[convoy], m_ways[m_second ? 1 : 0][convoy]);
    }

    int GetSteps() const { return m_steps; }

private:
    CCountry& m_germany;
    std::vector<CConvoy*> m_convoys;
    std::vector<std::vector<int>> m_ways[2];
    bool m_second = false;
    int m_steps = 0;
};

// The screen's convoy arrows rebuilt after the change, which is timed apart.
template <typename TChange>
void TimeRebuilds(benchmark::State& state, TChange change)
{
    WithEnteredScreen(state, [&state, &change](CInGameIdler& idler) {
        CBenchConvoys convoys(GetCurrentGameState());
        idler.RebuildConvoyArrows();
        for (auto _ : state) {
            state.PauseTiming();
            change(convoys);
            state.ResumeTiming();
            idler.RebuildConvoyArrows();
        }
        state.counters["arrows"] = static_cast<double>(idler.GetConvoyArrows().size());
        state.counters["steps"] = convoys.GetSteps();
        idler.ClearConvoyArrows();
    });
}

// Goal: the in-game screen's daily rebuild of the player's convoy arrows,
// 50 convoys of 20 steps drawn the day before and unchanged since, on the
// null device: under 1 ms.
void BM_RebuildConvoyArrows(benchmark::State& state)
{
    TimeRebuilds(state, [](CBenchConvoys&) {});
}
BENCHMARK(BM_RebuildConvoyArrows)->Unit(benchmark::kMicrosecond);

// The same rebuild after every route changed, so that every arrow is built
// again: what a game's first drawing costs. No goal.
void BM_RebuildConvoyArrowsAfterRouteChanges(benchmark::State& state)
{
    TimeRebuilds(state, [](CBenchConvoys& convoys) { convoys.ChangeEveryRoute(); });
}
BENCHMARK(BM_RebuildConvoyArrowsAfterRouteChanges)->Unit(benchmark::kMicrosecond);

} // namespace
