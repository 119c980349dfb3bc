// The unit agents' valuation on the generated world of 10,000 provinces
// (bench/theatreworld.h), at war across the theatre's front. Goals: the
// division need of a theatre of 2,000 provinces under 2 ms, a battle estimate
// of 10 against 10 divisions under 20 us, the daily recount of a theatre
// headquarters' plan with its 60 divisions well under 1 ms, the theatre's daily
// force needs, which count its division need once more, under 3 ms. The daily
// recount of every headquarters of the world's 150 countries under 20 ms, and
// on the sample world after its first day of all its countries' under 1 ms.

#include <benchmark/benchmark.h>

#include <vector>

#include "bench/loadedsampleworld.h"
#include "bench/theatreworld.h"
#include "source/ai/unitplan.h"
#include "source/country/country.h"
#include "source/country/countrydatabase.h"
#include "source/game/headlessgame.h"
#include "source/game/idcounters.h"
#include "source/game/kovdate.h"
#include "tests/source/units/unitbuilder.h"

namespace
{

constexpr int kTheatreProvinces = 2000;
constexpr int kBattleSide = 10;
constexpr int kCorpsPerCountry = 3;
constexpr int kDivisionsPerCorps = 3;
constexpr int kCorpsLevel = 3;

CTheatreWorld& GetValuationWorld()
{
    static CTheatreWorld world(kTheatreProvinces);
    static const bool atWar = [] {
        world.MakeWarAcrossTheFront();
        return true;
    }();
    (void)atWar;
    return world;
}

// The worth of a province asks its neighbours for a threat only when it has
// forts for the threat to count: three runs of each in turn at a load
// average of 6.5, 0.354, 0.365 and 0.395 ms before, 0.166, 0.144 and
// 0.167 ms after (the theatre's force needs 0.343 to 0.387 ms before, 0.164
// to 0.191 ms after). In perf samples of the generated world's week, two
// runs of each in turn at a load average of 8, CAIUnit::GetProvinceWorth
// held 0.80 and 0.65 % before, 0.05 and 0.06 % after; callgrind counts 40
// million instructions of the week in it before, 17 million after.
void BM_DivisionsNeeded(benchmark::State& state)
{
    CAITacticalUnit& agent = GetValuationWorld().Agent();
    int need = 0;
    for (auto _ : state) {
        float strength = 0.0f;
        need = agent.GetDivisionsNeeded(strength);
        benchmark::DoNotOptimize(strength);
    }
    state.counters["provinces"] = GetValuationWorld().Theatre().GetProvinces().GetSize();
    state.counters["need"] = need;
}
BENCHMARK(BM_DivisionsNeeded)->Unit(benchmark::kMillisecond);

void BM_EstimateBattleRatio(benchmark::State& state)
{
    CTheatreWorld& world = GetValuationWorld();
    CList<CUnit*> attackers;
    CList<CUnit*> defenders;
    for (const auto* node = world.Headquarters().GetChildren().GetHead(); node; node = node->next)
        (attackers.GetSize() < kBattleSide ? attackers : defenders).AddTail(node->value);
    while (defenders.GetSize() > kBattleSide)
        defenders.RemoveTail();
    const CProvince& target = *defenders.GetHeadData()->GetLocationProvince();
    for (auto _ : state)
        benchmark::DoNotOptimize(world.Agent().EstimateBattleRatio(attackers, defenders, target, nullptr, true));
}
BENCHMARK(BM_EstimateBattleRatio)->Unit(benchmark::kMicrosecond);

void BM_HeadquartersRecount(benchmark::State& state)
{
    CUnit& headquarters = GetValuationWorld().Headquarters();
    for (auto _ : state)
        headquarters.GetPlan().Recount(headquarters);
    state.counters["own"] = headquarters.GetPlan().GetOwnForce();
}
BENCHMARK(BM_HeadquartersRecount)->Unit(benchmark::kMicrosecond);

void BM_TheatreForces(benchmark::State& state)
{
    CAITacticalUnit& agent = GetValuationWorld().Agent();
    CAIUnit::CForceNeeds needs;
    for (auto _ : state)
        benchmark::DoNotOptimize(agent.WorkOutTheatreForces(needs));
    int brigades = 0;
    for (int count : needs.minimum)
        brigades += count;
    state.counters["wanted"] = brigades;
}
BENCHMARK(BM_TheatreForces)->Unit(benchmark::kMillisecond);

CArmy& PlaceArmy(CCountry& country, CProvince& province, int level, CUnit* parent)
{
    static const CSubUnitDefinition brigade = MakeSubUnitType({{kStatDefaultOrganisation, 30}});
    auto* army = new CArmy();
    army->SetLevel(level);
    army->SetOwner(country.GetCountryTag());
    if (level == kDivisionLevel)
        AddSubUnitOf(*army, brigade);
    army->SetLocation(&province);
    country.AddUnit(army);
    RegisterUnitIdentity(*army);
    if (parent != nullptr)
        army->AttachChild(*parent);
    return *army;
}

// Every country of the generated world gets a theatre headquarters over its
// land with three corps of three divisions: four headquarters each.
std::vector<CUnit*> MakeCountriesHeadquarters()
{
    PrepareCountryWorld();
    std::vector<CUnit*> headquarters;
    for (int index = 1; index < GetCountryDataBase().GetCount(); ++index) {
        CCountry& country = *GetCountryDataBase().GetCountry(index);
        if (country.GetOwnedProvinces().IsEmpty())
            continue;
        CProvince& home = *GetCurrentGameState().GetProvince(country.GetOwnedProvinces().GetHeadData());
        CArmy& theatre = PlaceArmy(country, home, 0, nullptr);
        theatre.GetPlan().SetOpsArea(country.GetOwnedProvinces());
        headquarters.push_back(&theatre);
        for (int corps = 0; corps < kCorpsPerCountry; ++corps) {
            CArmy& command = PlaceArmy(country, home, kCorpsLevel, &theatre);
            headquarters.push_back(&command);
            for (int division = 0; division < kDivisionsPerCorps; ++division)
                PlaceArmy(country, home, kDivisionLevel, &command);
        }
    }
    return headquarters;
}

void BM_CountriesHeadquartersRecount(benchmark::State& state)
{
    static const std::vector<CUnit*> headquarters = MakeCountriesHeadquarters();
    for (auto _ : state) {
        for (CUnit* unit : headquarters)
            unit->GetPlan().Recount(*unit);
    }
    state.counters["headquarters"] = static_cast<double>(headquarters.size());
}
BENCHMARK(BM_CountriesHeadquartersRecount)->Unit(benchmark::kMillisecond);

// What each headquarters runs in its daily update: the plan's recount and
// the shortfalls drawn from it.
void BM_SampleHeadquartersRecount(benchmark::State& state)
{
    const CLoadedSampleWorld world;
    CHeadlessGame game;
    game.StartNewGame();
    game.SetUp(4711);
    game.RunUntil(CKovDate(1936, 1, 2));
    std::vector<CUnit*> headquarters;
    for (int index = 1; index < GetCountryDataBase().GetCount(); ++index) {
        const CCountry* country = GetCountryDataBase().GetCountry(index);
        for (const auto* node = country ? country->GetUnits().GetHead() : nullptr; node; node = node->next) {
            if (node->value->IsArmy() && node->value->IsHeadquarters())
                headquarters.push_back(node->value);
        }
    }
    for (auto _ : state) {
        for (CUnit* unit : headquarters)
            unit->RecountSubUnitTypes();
    }
    state.counters["headquarters"] = static_cast<double>(headquarters.size());
}
BENCHMARK(BM_SampleHeadquartersRecount)->Unit(benchmark::kMicrosecond);

} // namespace
