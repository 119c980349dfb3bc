// A game hour of the country AI in a world of 150 countries with the sample
// AI script: every country's update with its five ministers, the Lua calls
// of their ticks and the jobs of the hour. The goal is below 1 ms an hour.
// And the ratings that choose where a finished unit is deployed, over a
// theatre headquarters with 60 divisions: goal under 10 us a unit.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "bench/countryworld.h"
#include "bench/theatreworld.h"
#include "source/ai/aideploymentrating.h"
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

void BM_CountryAIHour(benchmark::State& state)
{
    GetCountryWorld();
    LoadSampleScript();
    // The computer countries' ministers work where the clock runs.
    CSession session(OfflineSessionParameters("BENCH"));
    CKovIdler idler;
    idler.SetSession(&session);
    SetCurrentIdler(&idler);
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
    SetCurrentIdler(nullptr);
}
BENCHMARK(BM_CountryAIHour)->Unit(benchmark::kMicrosecond);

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
