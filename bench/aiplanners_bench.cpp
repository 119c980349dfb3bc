// The land deployment and attack planners of a theatre agent with 60 divisions
// on a 200-province theatre of the generated world of 10,000 provinces
// (bench/theatreworld.h), at war across its front. Goals: a planning hour of
// both under 50 ms, each other hour of the agent's whole cycle under 2 ms. And every unit agent's hour on the sample world at war,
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
#include "source/game/kovdate.h"

namespace
{

constexpr int kTheatreProvinces = 200;

// The mean and worst of timed hours, in the thread's processor time.
class CHourTimes
{
public:
    template <typename TCall>
    void Time(TCall call)
    {
        const double start = ProcessorSeconds();
        call();
        const double seconds = ProcessorSeconds() - start;
        m_worst = std::max(m_worst, seconds);
        m_total += seconds;
        ++m_hours;
    }

    void Report(benchmark::State& state, const char* mean, const char* worst) const
    {
        state.counters[mean] = m_hours > 0 ? 1000.0 * m_total / m_hours : 0.0;
        state.counters[worst] = 1000.0 * m_worst;
    }

private:
    double m_worst = 0.0;
    double m_total = 0.0;
    int m_hours = 0;
};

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

// A province's land neighbour is found by its adjacency entry rather than
// by a visit to every neighbour (each filler candidate asks it of each of
// its province's neighbours): two runs of each in turn at a load average of
// 17 to 20, 0.83 and 0.81 ms before, 0.65 and 0.60 ms after.
// A filler candidate's surplus is then asked before its way to the target
// province, so that most candidates, which have none, ask no neighbour for
// the way: in the generated world's week, callgrind counts 392 million
// instructions in CAITacticalUnit::PlanDeployment before, 306 million after.
// Here, three runs of each in turn at a load average of 18 to 25, 0.372,
// 0.384 and 0.570 ms before, 0.337, 0.433 and 0.459 ms after: within the
// noise.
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

// The agent's whole cycle in each hour of a day but its planning hour, the
// worst of them in the thread's processor time.
void BM_TheatreOtherHours(benchmark::State& state)
{
    CAITacticalUnit& agent = GetPlanningAgent();
    const int planningHour = CAITacticalUnit::GetPlanningHour(agent.GetCountryTag().GetIndex());
    // The first cycle after the set-up plans whatever the hour.
    agent.RunPlanningCycle();
    CHourTimes times;
    for (auto _ : state) {
        for (int hour = 0; hour < 24; ++hour) {
            if (hour == planningHour)
                continue;
            GetCurrentGameState().SetDate(CKovDate(1936, 1, 2, hour));
            times.Time([&] { agent.RunPlanningCycle(); });
        }
    }
    times.Report(state, "hour_ms", "worst_hour_ms");
}
BENCHMARK(BM_TheatreOtherHours)->Unit(benchmark::kMillisecond);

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
// country's unit agents planning that hour once more. The deployment's
// filling asking each division's province once a run whether an enemy holds
// a neighbour, rather than once for every target the division might fill:
// by callgrind over the whole run (the war game's start and its 96 hours),
// CDeploymentRun::ChooseFiller took 43.2 million instructions before, 39.5
// million after, PlanDeployment 163.8 and 160.7 million.
void BM_SampleWarCountryHour(benchmark::State& state)
{
    CSampleWarGame game;
    CHourTimes times;
    for (auto _ : state) {
        state.PauseTiming();
        game.RunHour();
        const std::map<int, std::vector<CAIUnit*>> countries = CollectCountriesAgents();
        state.ResumeTiming();
        for (const auto& [index, agents] : countries) {
            times.Time([&] {
                for (CAIUnit* agent : agents)
                    agent->RunPlanningCycle();
            });
        }
    }
    times.Report(state, "country_hour_ms", "worst_country_hour_ms");
}
BENCHMARK(BM_SampleWarCountryHour)->Unit(benchmark::kMillisecond)->Iterations(96);

} // namespace
