// The sea transport, air and naval planners of a theatre agent of the
// 2,000-province country of the generated world (bench/theatreworld.h):
// 60 divisions, a 200-province theatre, and ten air groups and ten fleets
// at its headquarters. Goal: each planner's hour under 2 ms.

#include <benchmark/benchmark.h>

#include "bench/theatreworld.h"
#include "source/ai/aiunitair.h"
#include "source/ai/aiunitnavy.h"

namespace
{

constexpr int kTheatreProvinces = 200;
constexpr int kGroups = 10;

CTheatreWorld& GetAirNavalWorld()
{
    // The lambda runs on the first call only, so the benchmarks here share one world and one
    // agent, and what one of them changes is still there for the next.
    static CTheatreWorld* world = [] {
        static CTheatreWorld made(kTheatreProvinces);
        // Static, like the world itself, so that the two types outlast the lambda along with the
        // groups built from them.
        static CSubUnitDefinition wing = MakeSubUnitType({{kStatDefaultOrganisation, 30}});
        static CSubUnitDefinition ship =
            MakeSubUnitType({{kStatDefaultOrganisation, 30}, {kStatTransportCapability, 30}});
        CUnit& headquarters = made.Headquarters();
        CCountry& country = *headquarters.GetOwnerCountry();
        // Indices 0 to 9 make air groups of two wings, and 10 to 19 make fleets of two ships.
        for (int index = 0; index < 2 * kGroups; ++index) {
            CUnit* group = index < kGroups ? static_cast<CUnit*>(new CAir()) : new CNavy();
            group->SetLevel(index < kGroups ? 6 : 5);
            group->SetOwner(country.GetCountryTag());
            const CSubUnitDefinition& type = index < kGroups ? wing : ship;
            AddSubUnitOf(*group, type);
            AddSubUnitOf(*group, type);
            group->SetLocation(headquarters.GetLocationProvince());
            country.AddUnit(group);
            RegisterUnitIdentity(*group);
            group->AttachChild(headquarters);
        }
        // Sorted once, after the last group is attached, so that the agent takes the new groups
        // in. The planners' loops below do not sort again.
        made.Agent().SortUnits();
        return &made;
    }();
    return *world;
}

// Times the planner on the shared agent. Nothing is put back between iterations, so each run
// starts from what the one before it left.
void BM_PlanSeaTransport(benchmark::State& state)
{
    CAITacticalUnit& agent = GetAirNavalWorld().Agent();
    for (auto _ : state)
        benchmark::DoNotOptimize(agent.PlanSeaTransport(true));
}
BENCHMARK(BM_PlanSeaTransport)->Unit(benchmark::kMicrosecond);

void BM_PlanAir(benchmark::State& state)
{
    CAITacticalUnit& agent = GetAirNavalWorld().Agent();
    for (auto _ : state)
        benchmark::DoNotOptimize(agent.PlanAir(true));
    // Shows how many air groups the agent holds, as a check that the planner had work to do.
    state.counters["groups"] = agent.GetAirUnits().GetSize();
}
BENCHMARK(BM_PlanAir)->Unit(benchmark::kMicrosecond);

void BM_PlanNavy(benchmark::State& state)
{
    CAITacticalUnit& agent = GetAirNavalWorld().Agent();
    for (auto _ : state)
        benchmark::DoNotOptimize(agent.PlanNavy(true));
    state.counters["fleets"] = agent.GetFleets().GetSize();
}
BENCHMARK(BM_PlanNavy)->Unit(benchmark::kMicrosecond);

// Times the split and join rules on one group, the tail of the headquarters' children. The order
// in which GetAirNavalWorld attaches the groups therefore bears on which kind is measured. The
// join rule is asked with the same ship count on both sides.
void BM_SplitAndJoinRules(benchmark::State& state)
{
    CUnit& headquarters = GetAirNavalWorld().Headquarters();
    const CUnit& group = *headquarters.GetChildren().GetTailData();
    for (auto _ : state) {
        benchmark::DoNotOptimize(ChooseShipsToSplit(group, true));
        benchmark::DoNotOptimize(ChooseWingsToSplit(group));
        benchmark::DoNotOptimize(MayJoinFleets(CountShips(group), CountShips(group)));
    }
}
BENCHMARK(BM_SplitAndJoinRules);

} // namespace
