// The land deployment and attack planners of a theatre agent with 60
// divisions on a 200-province theatre of the generated world of 10,000
// provinces (bench/theatreworld.h). Goal: a planning hour of both under
// 50 ms.

#include <benchmark/benchmark.h>

#include "bench/theatreworld.h"

namespace
{

constexpr int kTheatreProvinces = 200;

CAITacticalUnit& GetPlanningAgent()
{
    static CTheatreWorld world(kTheatreProvinces);
    static const bool prepared = [] {
        CAITacticalUnit& agent = world.Agent();
        agent.SetUpFromTheatre(&world.Theatre());
        agent.SortUnits();
        agent.ValueProvinces();
        return true;
    }();
    (void)prepared;
    return world.Agent();
}

void BM_PlanDeployment(benchmark::State& state)
{
    CAITacticalUnit& agent = GetPlanningAgent();
    for (auto _ : state)
        benchmark::DoNotOptimize(agent.PlanDeployment(true));
    state.counters["divisions"] = agent.GetAvailableDivisions().GetSize();
}
BENCHMARK(BM_PlanDeployment)->Unit(benchmark::kMillisecond);

void BM_PlanAttacks(benchmark::State& state)
{
    CAITacticalUnit& agent = GetPlanningAgent();
    for (auto _ : state)
        benchmark::DoNotOptimize(agent.PlanAttacks(true));
    state.counters["facing"] = agent.GetFacingProvinces().GetSize();
}
BENCHMARK(BM_PlanAttacks)->Unit(benchmark::kMillisecond);

} // namespace
