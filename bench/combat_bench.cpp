// The hourly battle step on the generated world: 500 land battles, each of
// two divisions of three regiments against one such division, fought hour
// after hour; and the hourly engagement walk of a country of 1,000
// divisions standing idle in its own land.

#include <benchmark/benchmark.h>

#include <memory>

#include "bench/battlesendfirst.h"
#include "bench/countryworld.h"
#include "source/combat/combat.h"
#include "source/combat/combatmanager.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/diplomacy/war.h"
#include "source/units/subunit.h"
#include "source/units/subunitdefinition.h"
#include "source/units/unit.h"
#include "tests/source/units/unitbuilder.h"

namespace
{

constexpr int kBattles = 500;
constexpr int kRegiments = 3;
constexpr int kIdleDivisions = 1000;
constexpr int kIdleCountry = 3;

// Fills the shared game state once: a war between countries 1 and 2, up to 500 battles between
// them, then the idle divisions of country 3. The object itself keeps only what the battles lean
// on, the war and the sub-unit type.
class CBattleWorld
{
public:
    CBattleWorld()
        : m_type(MakeSubUnitType({{kStatDefaultOrganisation, 30}, {kStatSoftAttack, 4}, {kStatDefensiveness, 6}}))
    {
        // Called for the world it sets up. The tags, relations and map used below are all looked
        // up in it.
        GetCountryWorld();
        const CCountryTag attacker = GetCountryDataBase().GetTagOfIndex(1);
        const CCountryTag defender = GetCountryDataBase().GetTagOfIndex(2);
        // Both directions of the relation are given the same war object, so each side finds itself
        // at war with the other. The object is a member because the relations are handed its
        // address.
        CountryOf(attacker)->GetRelation(defender)->SetWar(&m_war);
        CountryOf(defender)->GetRelation(attacker)->SetWar(&m_war);
        const CMap& map = *GetMap();
        int battles = 0;
        // Battles go to the first land provinces in id order, one in each. A map with fewer than
        // 500 of them simply gives fewer battles.
        for (int id = 1; id < map.GetNumProvinces() && battles < kBattles; ++id) {
            CProvince* province = map.GetProvince(id);
            if (!province || !province->IsLand())
                continue;
            // All three divisions must stand in the province before the engagement call, which is
            // given only the first attacker and the province.
            CUnit& first = Place(attacker, *province);
            Place(attacker, *province);
            Place(defender, *province);
            GetCurrentGameState().GetCombatManager().EngageUnitsInProvince(first, province);
            ++battles;
        }
        PlaceIdleDivisions(map);
    }

    static CCountry& IdleCountry() { return *GetCountryDataBase().GetCountry(kIdleCountry); }

private:
    void PlaceIdleDivisions(const CMap& map)
    {
        const CCountryTag owner = IdleCountry().GetCountryTag();
        int placed = 0;
        // Each pass puts one division in every province of the owner until 1,000 are placed. With
        // 400 provinces the passes place 400, 400 and 200. The country must own at least one
        // province for the count to rise.
        while (placed < kIdleDivisions) {
            for (int id = 1; id < map.GetNumProvinces() && placed < kIdleDivisions; ++id) {
                CProvince* province = map.GetProvince(id);
                if (province && province->GetOwner() == owner) {
                    Place(owner, *province);
                    ++placed;
                }
            }
        }
    }

    // Puts a new division of three regiments, all of the one shared type, in the province and
    // enters it in its owner's unit list.
    CUnit& Place(const CCountryTag& owner, CProvince& province)
    {
        auto* unit = new CArmy();
        unit->SetOwner(owner);
        for (int regiment = 0; regiment < kRegiments; ++regiment)
            AddSubUnitOf(*unit, m_type);
        unit->SetLocation(&province);
        CountryOf(owner)->AddUnit(unit);
        return *unit;
    }

    CWar m_war;
    CSubUnitDefinition m_type;
    // Declared last and so destroyed first, while the sub-unit type and the war above still exist.
    CBattlesEndFirst m_battlesEnd;
};

CBattleWorld& GetBattleWorld()
{
    // Built on the first call and kept until the program ends. The library may run a benchmark
    // function several times, so later runs carry on with the battles as the earlier hours left
    // them.
    static CBattleWorld world;
    return world;
}

void BM_CombatHourOfFiveHundredBattles(benchmark::State& state)
{
    GetBattleWorld();
    CCombatManager& manager = GetCurrentGameState().GetCombatManager();
    for (auto _ : state)
        manager.HourlyCombatUpdate();
    // Read after the timed hours, so it shows how many battles are still being fought, not how
    // many were started.
    state.counters["battles"] = manager.GetCombats().GetSize();
}
BENCHMARK(BM_CombatHourOfFiveHundredBattles)->Unit(benchmark::kMicrosecond);

void BM_EngagementWalkOfACountry(benchmark::State& state)
{
    GetBattleWorld();
    CCountry& country = CBattleWorld::IdleCountry();
    CCombatManager& manager = GetCurrentGameState().GetCombatManager();
    for (auto _ : state)
        manager.EngageIdleUnits(country);
    state.counters["units"] = country.GetUnits().GetSize();
}
BENCHMARK(BM_EngagementWalkOfACountry)->Unit(benchmark::kMicrosecond);

} // namespace
