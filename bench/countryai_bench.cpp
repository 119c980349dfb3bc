// A game hour of the country AI in a world of 150 countries with the sample
// AI script: every country's update with its five ministers, the Lua calls
// of their ticks and the jobs of the hour. The goal is below 1 ms an hour.
// And the ratings that choose where a finished unit is deployed, over a
// theatre headquarters with 60 divisions: goal under 10 us a unit. The
// hours of a day of the AI of the country of 2,000 provinces with a theatre
// over all of them, at war across its front, each in the thread's processor
// time: goals its phase-A hour under 20 ms, its agents' planning hour under
// 50 ms, the others under 1 ms.
// A day of every country's AI in the sample game at war, unit agents'
// planners included: goal under 30 ms with the planners left out.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

#include "bench/countryworld.h"
#include "bench/processorclock.h"
#include "bench/samplewargame.h"
#include "bench/theatreworld.h"
#include "source/ai/aideploymentrating.h"
#include "source/ai/aiunit.h"
#include "morvanelib/lua/luainterface.h"
#include "morvanelib/net/session.h"
#include "source/ai/aistrategy.h"
#include "source/ai/kovai.h"
#include "source/ai/luaai.h"
#include "source/ai/luaapi.h"
#include "source/app/kovidler.h"
#include "tests/morvanelib/net/offlinesession.h"
#include "tests/support/fixturepath.h"

namespace
{

constexpr int kDayHours = 24;

// The script loads the ministers' files from the game folder.
void LoadSampleScript()
{
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(FixturePath("/../../game"));
    RegisterLuaAPI(0);
    PrepareAILuaState(GetLuaState(0)->m_state);
    GetLuaState(0)->RunString("dofile('script/ai_country.lua')");
    std::filesystem::current_path(previous);
}

// The computer countries' ministers work where the clock runs: an offline
// session with the game's idler, for as long as the benchmark lasts.
class CAIClock
{
public:
    CAIClock()
    {
        LoadSampleScript();
        m_idler.SetSession(&m_session);
        SetCurrentIdler(&m_idler);
    }
    ~CAIClock() { SetCurrentIdler(nullptr); }
    CAIClock(const CAIClock&) = delete;
    CAIClock& operator=(const CAIClock&) = delete;

private:
    CSession m_session{OfflineSessionParameters("BENCH")};
    CKovIdler m_idler;
};

void BM_CountryAIHour(benchmark::State& state)
{
    GetCountryWorld();
    const CAIClock clock;
    CCurrentGameState& game = GetCurrentGameState();
    game.GetAIRandom().Seed(1);
    std::vector<std::unique_ptr<CKovAI>> ais;
    for (int index = 1; index < game.GetNumCountries(); ++index) {
        CCountry* country = game.GetCountryByIndex(index);
        country->GetStrategy().SetTheatresDirty(false);
        ais.push_back(std::make_unique<CKovAI>(country->GetCountryTag().GetLetters(), index));
    }
    CKovDate date(1936, 1, 1);
    for (auto _ : state) {
        date.AddHours(1);
        game.SetDate(date);
        for (const std::unique_ptr<CKovAI>& ai : ais)
            ai->Update();
    }
    state.SetItemsProcessed(state.iterations());
    ais.clear();
}
BENCHMARK(BM_CountryAIHour)->Unit(benchmark::kMicrosecond);

void BM_LargeCountryAIDay(benchmark::State& state)
{
    static CTheatreWorld world(kLargeArea);
    static const bool atWar = [] {
        world.MakeWarAcrossTheFront();
        return true;
    }();
    (void)atWar;
    const CAIClock clock;
    CCurrentGameState& game = GetCurrentGameState();
    CCountry& country = *GetCountryDataBase().GetCountry(1);
    CTheatre& theatre = world.Theatre();
    theatre.SetHeadquartersId(world.Headquarters().GetID());
    if (!country.GetStrategy().GetAreaTheatres().Contains(&theatre))
        country.GetStrategy().AddAreaTheatre(&theatre);
    country.GetStrategy().SetTheatresDirty(false);
    CKovAI ai(country.GetCountryTag().GetLetters(), country.GetCountryTag().GetIndex());
    const int phaseA = country.GetCountryTag().GetIndex() % kDayHours;
    const int planningHour = CAITacticalUnit::GetPlanningHour(country.GetCountryTag().GetIndex());
    CKovDate date(1936, 1, 1);
    // The first day sets the agents up; the days timed plan with them.
    auto runHour = [&] {
        date.AddHours(1);
        game.SetDate(date);
        const double start = ProcessorSeconds();
        ai.Update();
        return ProcessorSeconds() - start;
    };
    for (int hour = 0; hour < kDayHours; ++hour)
        runHour();
    double phaseHour = 0.0;
    double planningTime = 0.0;
    double worstOther = 0.0;
    double otherTotal = 0.0;
    int worstHour = -1;
    for (auto _ : state) {
        for (int hour = 0; hour < kDayHours; ++hour) {
            const double seconds = runHour();
            if (date.GetHour() == phaseA) {
                phaseHour = std::max(phaseHour, seconds);
                continue;
            }
            if (date.GetHour() == planningHour) {
                planningTime = std::max(planningTime, seconds);
                continue;
            }
            otherTotal += seconds;
            if (seconds > worstOther) {
                worstOther = seconds;
                worstHour = date.GetHour();
            }
        }
    }
    state.counters["phase_a_hour_ms"] = 1000.0 * phaseHour;
    state.counters["planning_hour_ms"] = 1000.0 * planningTime;
    state.counters["worst_other_hour_ms"] = 1000.0 * worstOther;
    state.counters["worst_other_hour"] = worstHour;
    state.counters["mean_other_hour_ms"] = 1000.0 * otherTotal / ((kDayHours - 2) * state.iterations());
    country.GetStrategy().RemoveAreaTheatre(&theatre);
}
BENCHMARK(BM_LargeCountryAIDay)->Unit(benchmark::kMillisecond)->Iterations(5);

// Each hour is played untimed, then every country's AI updates once more
// in the same hour, timed.
void BM_SampleWarAIDay(benchmark::State& state)
{
    CSampleWarGame game;
    for (auto _ : state) {
        for (int hour = 0; hour < kDayHours; ++hour) {
            state.PauseTiming();
            game.RunHour();
            state.ResumeTiming();
            for (int index = 1; index < GetCountryDataBase().GetCount(); ++index) {
                const CCountry* country = GetCountryDataBase().GetCountry(index);
                if (country != nullptr && country->GetAI() != nullptr)
                    country->GetAI()->Update();
            }
        }
    }
}
BENCHMARK(BM_SampleWarAIDay)->Unit(benchmark::kMillisecond)->Iterations(4);

// A finished division rated for the headquarters' tree both ways: as a
// division looking for a headquarters with room, and as a single sub-unit
// looking for a unit to join.
void BM_DeploymentRatings(benchmark::State& state)
{
    static CTheatreWorld world(200);
    CUnit& headquarters = world.Headquarters();
    const CUnit& finished = *headquarters.GetChildren().GetHeadData();
    for (auto _ : state) {
        benchmark::DoNotOptimize(RateHeadquartersForDeployment(headquarters, finished));
        benchmark::DoNotOptimize(RateUnitForSingleSubUnit(headquarters, finished));
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["rated_units"] = 1 + headquarters.GetChildren().GetSize();
}
BENCHMARK(BM_DeploymentRatings)->Unit(benchmark::kMicrosecond);

} // namespace
