// A theatre agent of the 2,000-province country of the generated world of
// 10,000 provinces (bench/countryworld.h), with 60 divisions under its
// theatre headquarters and a front of 60 of its provinces. Goals: the
// set-up under 10 ms, an hour's sorting, structure and headquarters move
// under 0.3 ms, the look for divisions to lend under 0.01 ms, the
// organisation under 2 ms.

#include <benchmark/benchmark.h>

#include "bench/theatreworld.h"

namespace
{

constexpr int kTheatreProvinces = 200;

CTheatreWorld& GetTheatreWorld()
{
    static CTheatreWorld world(kTheatreProvinces);
    return world;
}

void BM_SetUpFromTheatre(benchmark::State& state)
{
    CTheatreWorld& world = GetTheatreWorld();
    for (auto _ : state)
        world.Agent().SetUpFromTheatre(&world.Theatre());
    state.counters["area"] = world.Agent().GetAreaProvinces().GetSize();
}
BENCHMARK(BM_SetUpFromTheatre)->Unit(benchmark::kMillisecond);

// Sorting asks for each unit's lines of its kind, sub-units, place and
// path ahead of it, and for the army's province only once the agent has a
// theatre: 31.1 and 31.7 us before, 28.5 and 30.5 us after, at a load
// average of 19 to 20 (its 60 divisions stay in the cache here; in a played
// game's week the army's province is most of what is left of its time).
// The nine working lists then kept their nodes for the next hour instead of
// freeing them (a walk over nodes all over memory in a played game): two
// runs of each in turn at a load average of 17 to 20, 31.7 and 28.9 us
// before, 24.6 and 22.3 us after.
// The army's province, which the hand-over check reads, is then asked for
// four units ahead, once the unit's own lines are in: in perf samples of
// the generated world's week, two runs of each in turn at a load average of
// 8, CAIUnit::SortUnits held 2.3 and 2.0 % before, 1.1 and 1.2 % after;
// here, with every line in the cache, 22.5 and 24.5 us before, 25.1 and
// 24.7 us after. Instructions of the week's sorting as callgrind counts
// them: 89 million before, 96 million after (the prefetches' own).
void BM_HourlySortingAndStructure(benchmark::State& state)
{
    CAITacticalUnit& agent = GetTheatreWorld().Agent();
    for (auto _ : state) {
        agent.SortUnits();
        agent.UpdateCommandStructure(false);
        agent.MoveToTargetProvince();
    }
    state.counters["divisions"] = agent.GetAvailableDivisions().GetSize();
}
BENCHMARK(BM_HourlySortingAndStructure)->Unit(benchmark::kMicrosecond);

// The hour's look for divisions to lend to a friend's front, over divisions
// that all stand on their own land. Asking first whether a division stands
// on its own side's land, before its heading: three runs of each in turn
// at a load average of 10 to 11, 0.855, 0.879 and 0.989 us before, 0.406,
// 0.559 and 0.493 us after. In perf samples of the generated world's week,
// one run of each at a load average of 13, CKovAI::GetOrderTargetProvince
// (the heading) held 0.91 % before, 0.10 % after, CAIUnit::LendIfWanted
// 0.15 % and 0.03 %; callgrind counts 81 million instructions of the week
// in CAIUnit::ManageExpeditionaryForces before, 53 million after.
void BM_ExpeditionaryForces(benchmark::State& state)
{
    CAITacticalUnit& agent = GetTheatreWorld().Agent();
    agent.SortUnits();
    for (auto _ : state)
        agent.ManageExpeditionaryForces();
    state.counters["divisions"] = agent.GetLandUnits().GetSize();
}
BENCHMARK(BM_ExpeditionaryForces)->Unit(benchmark::kMicrosecond);

void BM_OrganiseUnits(benchmark::State& state)
{
    CAITacticalUnit& agent = GetTheatreWorld().Agent();
    agent.SortUnits();
    for (auto _ : state)
        benchmark::DoNotOptimize(agent.OrganiseUnits());
}
BENCHMARK(BM_OrganiseUnits)->Unit(benchmark::kMillisecond);

} // namespace
