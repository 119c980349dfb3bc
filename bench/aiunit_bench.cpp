// A theatre agent of the 2,000-province country of the generated world of
// 10,000 provinces (bench/countryworld.h), with 60 divisions under its
// theatre headquarters and a front of 60 of its provinces. Goals: the
// set-up under 10 ms, an hour's sorting, structure and headquarters move
// under 0.3 ms, the organisation under 2 ms.

#include <benchmark/benchmark.h>

#include <optional>

#include "bench/countryworld.h"
#include "source/ai/aiunit.h"
#include "source/ai/kovai.h"
#include "source/country/country.h"
#include "source/game/gamestate.h"
#include "source/game/idcounters.h"
#include "source/map/area.h"
#include "source/map/areaborder.h"
#include "source/map/province.h"
#include "source/map/theatre.h"
#include "source/units/unit.h"
#include "tests/source/units/unitbuilder.h"

namespace
{

constexpr int kDivisions = 60;
constexpr int kFrontProvinces = 60;
constexpr int kTheatreProvinces = 200;

class CTheatreWorld
{
public:
    CTheatreWorld()
    {
        GetCountryWorld();
        GetCurrentGameState().SetDate(CKovDate(1936, 1, 1));
        BuildAllOwnerAreas();
        m_country = GetCountryDataBase().GetCountry(1);
        m_ai.emplace(m_country->GetCountryTag().GetLetters(), m_country->GetCountryTag().GetIndex());
        m_theatre.emplace(m_country->GetCountryTag());
        m_theatre->AssignNewID();
        auto* front = new CAreaBorder();
        front->isFront = true;
        front->localEnemy = GetCountryDataBase().GetCountry(2)->GetCountryTag();
        for (const auto* node = m_country->GetOwnedProvinces().GetHead(); node; node = node->next) {
            CProvince* province = GetCurrentGameState().GetProvince(node->value);
            if (province == nullptr || !province->IsLand())
                continue;
            if (m_theatre->GetProvinces().GetSize() < kTheatreProvinces)
                m_theatre->AddProvince(province);
            if (front->GetSize() < kFrontProvinces)
                front->AddTail(province);
        }
        m_theatre->AddFront(front, false);
        m_headquarters = Place(nullptr, 0);
        for (int index = 0; index < kDivisions; ++index)
            Place(m_headquarters, index + 1);
        m_agent.emplace(*m_ai);
        m_agent->SetTheatreId(m_theatre->GetID());
        m_agent->AttachUnit(m_headquarters);
    }

    CAITacticalUnit& Agent() { return *m_agent; }
    CTheatre& Theatre() { return *m_theatre; }

private:
    CUnit* Place(CUnit* parent, int index)
    {
        const CList<CProvince*>& provinces = m_theatre->GetProvinces();
        CProvince* province = provinces.GetHeadData();
        int step = 0;
        for (const auto* node = provinces.GetHead(); node && step <= index; node = node->next, ++step)
            province = node->value;
        auto* army = new CArmy();
        army->SetLevel(parent == nullptr ? 0 : kDivisionLevel);
        army->SetOwner(m_country->GetCountryTag());
        AddSubUnitOf(*army, m_brigade);
        army->SetLocation(province);
        m_country->AddUnit(army);
        RegisterUnitIdentity(*army);
        if (parent != nullptr)
            army->AttachChild(*parent);
        return army;
    }

    CSubUnitDefinition m_brigade = MakeSubUnitType({{kStatDefaultOrganisation, 30}});
    CCountry* m_country = nullptr;
    std::optional<CKovAI> m_ai;
    std::optional<CTheatre> m_theatre;
    CUnit* m_headquarters = nullptr;
    std::optional<CAITacticalUnit> m_agent;
};

CTheatreWorld& GetTheatreWorld()
{
    static CTheatreWorld world;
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

void BM_OrganiseUnits(benchmark::State& state)
{
    CAITacticalUnit& agent = GetTheatreWorld().Agent();
    agent.SortUnits();
    for (auto _ : state)
        benchmark::DoNotOptimize(agent.OrganiseUnits());
}
BENCHMARK(BM_OrganiseUnits)->Unit(benchmark::kMillisecond);

} // namespace
