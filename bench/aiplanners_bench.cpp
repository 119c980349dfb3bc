// The land deployment and attack planners of a theatre agent with 60 divisions
// on a 200-province theatre of the generated world of 10,000 provinces
// (bench/theatreworld.h), at war across its front. Goal: a planning hour of
// both under 50 ms. And every unit agent's hour on the sample world at war,
// Hungary against Czechoslovakia, in the thread's processor time: goals a mean
// under 0.2 ms per country-hour, the worst hour of one country under 10 ms.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <vector>

#include "bench/processorclock.h"
#include "bench/samplewargame.h"
#include "bench/theatreworld.h"
#include "source/ai/kovai.h"
#include "source/country/country.h"
#include "source/country/countrydatabase.h"
#include "source/game/gamestate.h"

namespace
{

constexpr int kTheatreProvinces = 200;

CAITacticalUnit& GetPlanningAgent()
{
    static CTheatreWorld world(kTheatreProvinces);
    static const bool prepared = [] {
        CAITacticalUnit& agent = world.Agent();
        world.MakeWarAcrossTheFront();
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
    bool launched = false;
    for (auto _ : state) {
        launched = agent.PlanAttacks(true);
        benchmark::DoNotOptimize(launched);
    }
    state.counters["facing"] = agent.GetFacingProvinces().GetSize();
    state.counters["launched"] = launched ? 1 : 0;
}
BENCHMARK(BM_PlanAttacks)->Unit(benchmark::kMillisecond);

void CollectUnitAgents(const CList<CAIAgent*>& agents, std::vector<CAIUnit*>& found)
{
    for (const auto* node = agents.GetHead(); node; node = node->next) {
        if (node->value->IsUnitAgent())
            found.push_back(static_cast<CAIUnit*>(node->value));
        CollectUnitAgents(node->value->GetChildren(), found);
    }
}

// The unit agents of every country the AI leads, by country.
std::map<int, std::vector<CAIUnit*>> CollectCountriesAgents()
{
    std::map<int, std::vector<CAIUnit*>> byCountry;
    for (int index = 1; index < GetCountryDataBase().GetCount(); ++index) {
        const CCountry* country = GetCountryDataBase().GetCountry(index);
        if (country == nullptr || country->GetAI() == nullptr)
            continue;
        std::vector<CAIUnit*> agents;
        CollectUnitAgents(country->GetAI()->GetTheatreAgents(), agents);
        if (!agents.empty())
            byCountry[index] = agents;
    }
    return byCountry;
}

// Each iteration plays an hour of the game untimed, then times each
// country's unit agents planning that hour once more.
void BM_SampleWarCountryHour(benchmark::State& state)
{
    CSampleWarGame game;
    double worst = 0.0;
    double total = 0.0;
    int countryHours = 0;
    for (auto _ : state) {
        state.PauseTiming();
        game.RunHour();
        const std::map<int, std::vector<CAIUnit*>> countries = CollectCountriesAgents();
        state.ResumeTiming();
        for (const auto& [index, agents] : countries) {
            const double start = ProcessorSeconds();
            for (CAIUnit* agent : agents)
                agent->RunPlanningCycle();
            const double seconds = ProcessorSeconds() - start;
            worst = std::max(worst, seconds);
            total += seconds;
            ++countryHours;
        }
    }
    state.counters["country_hour_ms"] = countryHours > 0 ? 1000.0 * total / countryHours : 0.0;
    state.counters["worst_country_hour_ms"] = 1000.0 * worst;
}
BENCHMARK(BM_SampleWarCountryHour)->Unit(benchmark::kMillisecond)->Iterations(96);

} // namespace
