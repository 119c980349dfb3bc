// One naval combat hour on the generated world: a battle of two fleets of
// ten ships in each of up to 500 sea zones, every shot hitting. The damage
// modifiers are 0 so that the same battles are fought hour after hour, and
// the break-off counts are cleared between hours so that none ends.

#include <benchmark/benchmark.h>

#include "bench/battlesendfirst.h"
#include "bench/countryworld.h"
#include "source/combat/combat.h"
#include "source/combat/combatmanager.h"
#include "source/config/defines.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/diplomacy/war.h"
#include "source/units/subunit.h"
#include "source/units/subunitdefinition.h"
#include "source/units/unit.h"
#include "tests/source/units/unitbuilder.h"

namespace
{

constexpr int kBattles = 500;
// A full run has 500 battles of two fleets with 10 ships each, so one timed hour covers 10,000
// ships.
constexpr int kShipsPerFleet = 10;
// Countries of their own, apart from the other combat benchmarks'.
constexpr int kAttackerCountry = 7;
constexpr int kDefenderCountry = 8;

class CNavalBattleWorld
{
public:
    CNavalBattleWorld()
        : m_type(MakeSubUnitType({{kStatMaxStrength, 100},
                                  {kStatDefaultOrganisation, 30},
                                  {kStatSeaAttack, 2.5f},
                                  {kStatSeaDefence, 3},
                                  {kStatHull, 1},
                                  {kStatDistance, 20},
                                  {kStatMaximumSpeed, 20},
                                  {kStatPositioning, 0.2f}},
                                 "bench_ship"))
    {
        GetCountryWorld();
        GetCurrentGameState().SetFogOfWar(false);
        const CCountryTag attacker = GetCountryDataBase().GetTagOfIndex(kAttackerCountry);
        const CCountryTag defender = GetCountryDataBase().GetTagOfIndex(kDefenderCountry);
        // Both directions of the relation point at the one war this object owns, so it has to live
        // as long as the two countries refer to it.
        CountryOf(attacker)->GetRelation(defender)->SetWar(&m_war);
        CountryOf(defender)->GetRelation(attacker)->SetWar(&m_war);
        const CMap& map = *GetMap();
        CCombatManager& manager = GetCurrentGameState().GetCombatManager();
        // The limit counts the manager's combats, not the provinces visited, so a zone where no
        // battle starts uses up none of the 500. With too few free sea zones the loop ends at the
        // last province with fewer battles.
        for (int id = 1; id < map.GetNumProvinces() && manager.GetCombats().GetSize() < kBattles; ++id) {
            CProvince* province = map.GetProvince(id);
            // Zones that already hold units are passed over, so each battle starts with just the
            // two fleets placed here.
            if (!province || province->IsLand() || !province->GetUnits().IsEmpty())
                continue;
            CUnit& first = Place(attacker, *province);
            // The second fleet must be in the zone before the engage call, which is given only the
            // first fleet and the province.
            Place(defender, *province);
            manager.EngageUnitsInProvince(first, province);
        }
    }

private:
    CUnit& Place(const CCountryTag& owner, CProvince& province)
    {
        auto* fleet = new CNavy();
        fleet->SetOwner(owner);
        for (int ship = 0; ship < kShipsPerFleet; ++ship)
            AddSubUnitOf(*fleet, m_type);
        fleet->SetLocation(&province);
        fleet->SetSupplies(CFixedPoint(1));
        CountryOf(owner)->AddUnit(fleet);
        return *fleet;
    }

    CWar m_war;
    CSubUnitDefinition m_type;
    // Members are destroyed in reverse order, so this one, declared last, goes before the ship
    // type and the war.
    CBattlesEndFirst m_battlesEnd;
};

void ClearBreakOffCounts(const CCombatManager& manager)
{
    for (const auto* node = manager.GetCombats().GetHead(); node; node = node->next) {
        for (CCombatant* side : {node->value->GetAttacker(), node->value->GetDefender()}) {
            for (const auto* unit = side->GetUnits().GetHead(); unit; unit = unit->next)
                unit->value->SetDisengageCounter(0);
        }
    }
}

void BM_NavalCombatHour(benchmark::State& state)
{
    // The library may call this function several times while it settles the iteration count. Being
    // static, the world is built once, and later calls go on with the same battles instead of
    // placing more fleets.
    static CNavalBattleWorld world;
    CCombatManager& manager = GetCurrentGameState().GetCombatManager();
    for (auto _ : state) {
        // The walk over both sides of every battle is kept out of the measured hour.
        state.PauseTiming();
        ClearBreakOffCounts(manager);
        state.ResumeTiming();
        manager.HourlyCombatUpdate();
    }
    // Read after the last hour, this shows how many battles the timing really covered.
    state.counters["battles"] = manager.GetCombats().GetSize();
}
BENCHMARK(BM_NavalCombatHour)->Unit(benchmark::kMillisecond);

} // namespace
