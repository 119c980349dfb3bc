// One land combat hour on the generated world: 1,000 battles of ten
// divisions of four brigades a side, every shot hitting. The damage
// modifiers are 0 so that the same battles are fought hour after hour.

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
#include "tests/source/common/tokentext.h"
#include "tests/source/config/definestext.h"
#include "tests/source/units/unitbuilder.h"

namespace
{

// With the two counts below: 1,000 battles x 2 sides x 10 divisions x 4 brigades, so 20,000
// divisions and 80,000 brigades.
constexpr int kBattles = 1000;
constexpr int kDivisionsPerSide = 10;
constexpr int kBrigades = 4;
// Countries of their own, apart from the other combat benchmarks'.
constexpr int kAttackerCountry = 5;
constexpr int kDefenderCountry = 6;

class CLandBattleWorld
{
public:
    CLandBattleWorld()
        : m_type(MakeSubUnitType({{kStatDefaultOrganisation, 30},
                                  {kStatSoftAttack, 4},
                                  {kStatHardAttack, 1},
                                  {kStatSoftness, 0.8f},
                                  {kStatDefensiveness, 6},
                                  {kStatToughness, 4},
                                  {kStatCombatWidth, 0.5f}}))
    {
        GetCountryWorld();
        // Base width 8, 4 more per origin; dice 4, 2, 3, 6.
        ReadFromText(*GetDefines(), DefinesGroupText("military", CDefines::kMilitaryCount,
                                                     {{54, "8"}, {55, "4"}, {69, "4"}, {70, "2"}, {71, "3"}, {72, "6"}}) +
                                        "}");
        const CCountryTag attacker = GetCountryDataBase().GetTagOfIndex(kAttackerCountry);
        const CCountryTag defender = GetCountryDataBase().GetTagOfIndex(kDefenderCountry);
        // Each country has its own relation to the other, so the war is set from both sides. Both
        // get a pointer to the same m_war.
        CountryOf(attacker)->GetRelation(defender)->SetWar(&m_war);
        CountryOf(defender)->GetRelation(attacker)->SetWar(&m_war);
        const CMap& map = *GetMap();
        CCombatManager& manager = GetCurrentGameState().GetCombatManager();
        int battles = 0;
        // Walks the ids from the highest down to 1 and takes land provinces that hold no units
        // yet. On a map with too few of them the loop ends with fewer than kBattles battles.
        for (int id = map.GetNumProvinces() - 1; id > 0 && battles < kBattles; --id) {
            CProvince* province = map.GetProvince(id);
            if (!province || !province->IsLand() || !province->GetUnits().IsEmpty())
                continue;
            // One attacker is placed ahead of the loop because the engagement below starts from a
            // given unit; the loop counts from 1, so 1 + 9 makes ten. Both sides stand complete in
            // the province before they are engaged.
            CUnit& first = Place(attacker, *province);
            for (int division = 1; division < kDivisionsPerSide; ++division)
                Place(attacker, *province);
            for (int division = 0; division < kDivisionsPerSide; ++division)
                Place(defender, *province);
            manager.EngageUnitsInProvince(first, province);
            ++battles;
        }
    }

private:
    // Sets the owner, brigades, location and supplies before the country takes the division in,
    // and returns it so that the first attacker can open the battle.
    CUnit& Place(const CCountryTag& owner, CProvince& province)
    {
        auto* unit = new CArmy();
        unit->SetOwner(owner);
        for (int brigade = 0; brigade < kBrigades; ++brigade)
            AddSubUnitOf(*unit, m_type);
        unit->SetLocation(&province);
        unit->SetSupplies(CFixedPoint(1));
        CountryOf(owner)->AddUnit(unit);
        return *unit;
    }

    CWar m_war;
    CSubUnitDefinition m_type;
    // Declared last and so destroyed first, while the war and the brigade type above still exist.
    CBattlesEndFirst m_battlesEnd;
};

void BM_LandCombatHourOfAThousandBattles(benchmark::State& state)
{
    // Static, because the library may call this function several times while it settles the number
    // of iterations. The world is built on the first call, and later calls go on with the same
    // battles.
    static CLandBattleWorld world;
    CCombatManager& manager = GetCurrentGameState().GetCombatManager();
    for (auto _ : state)
        manager.HourlyCombatUpdate();
    // The manager's whole list as it stands after the last hour, so a change in the number of
    // battles shows beside the time.
    state.counters["battles"] = manager.GetCombats().GetSize();
}
BENCHMARK(BM_LandCombatHourOfAThousandBattles)->Unit(benchmark::kMillisecond);

} // namespace
