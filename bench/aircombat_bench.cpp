// One combat hour of 200 air battles on the generated world, each of two
// air groups of ten fighter wings, every wing firing at an enemy wing; the
// wings are restored between hours so that every hour fights in full.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/countryworld.h"
#include "source/combat/aircombat.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/diplomacy/war.h"
#include "source/units/subunit.h"
#include "source/units/subunitdefinition.h"
#include "source/units/unit.h"
#include "tests/source/units/unitbuilder.h"

namespace
{

constexpr int kAirBattles = 200;
constexpr int kWings = 10;
// Countries of their own, so that the land battles' benchmark is not touched.
constexpr int kAttackerIndex = 4;
constexpr int kDefenderIndex = 5;

class CAirBattleWorld
{
public:
    CAirBattleWorld()
        : m_type(MakeSubUnitType({{kStatAirAttack, 2.5f}, {kStatAirDefence, 3}, {kStatDefaultOrganisation, 60},
                                  {kStatMaxStrength, 100}}, "bench_fighter"))
    {
        GetCountryWorld();
        const CCountryTag attacker = GetCountryDataBase().GetTagOfIndex(kAttackerIndex);
        const CCountryTag defender = GetCountryDataBase().GetTagOfIndex(kDefenderIndex);
        CountryOf(attacker)->GetRelation(defender)->SetWar(&m_war);
        CountryOf(defender)->GetRelation(attacker)->SetWar(&m_war);
        const CMap& map = *GetMap();
        for (int id = map.GetNumProvinces() - 1; id > 0 && static_cast<int>(m_battles.size()) < kAirBattles; --id) {
            CProvince* province = map.GetProvince(id);
            if (!province || !province->IsLand())
                continue;
            auto battle = std::make_unique<CAirCombat>();
            battle->CreateCombatants();
            battle->SetProvince(province);
            battle->AddAttackerUnit(Place(attacker, *province));
            battle->AddDefenderUnit(&Place(defender, *province));
            m_battles.push_back(std::move(battle));
        }
    }

    void FightHour()
    {
        for (const auto& battle : m_battles)
            battle->HourlyRound();
    }

    // Every wing back to full strength and organisation, without targets.
    void Restore()
    {
        for (CSubUnit* wing : m_wings) {
            wing->SetStrength(CFixedPoint(100));
            wing->SetOrganisation(CFixedPoint(60));
            wing->SetTargetUnit(nullptr);
        }
    }

    int GetBattleCount() const { return static_cast<int>(m_battles.size()); }

private:
    CUnit& Place(const CCountryTag& owner, CProvince& province)
    {
        auto* unit = new CAir();
        unit->SetOwner(owner);
        for (int wing = 0; wing < kWings; ++wing)
            m_wings.push_back(&AddSubUnitOf(*unit, m_type));
        unit->SetLocation(&province);
        CountryOf(owner)->AddUnit(unit);
        return *unit;
    }

    CWar m_war;
    CSubUnitDefinition m_type;
    std::vector<CSubUnit*> m_wings;
    std::vector<std::unique_ptr<CAirCombat>> m_battles;
};

CAirBattleWorld& GetAirBattleWorld()
{
    static CAirBattleWorld world;
    return world;
}

void BM_AirCombatHourOfTwoHundredBattles(benchmark::State& state)
{
    CAirBattleWorld& world = GetAirBattleWorld();
    for (auto _ : state) {
        state.PauseTiming();
        world.Restore();
        state.ResumeTiming();
        world.FightHour();
    }
    state.counters["battles"] = world.GetBattleCount();
}
BENCHMARK(BM_AirCombatHourOfTwoHundredBattles)->Unit(benchmark::kMicrosecond);

} // namespace
