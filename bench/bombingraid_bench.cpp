// One hour of 200 land bombings on the generated world, each of an air
// group of ten bomber wings on three divisions of the province's
// controller, whose guns and the province's own fire back at the bombers.
// Wings and regiments are restored between hours so that every hour bombs
// in full.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/countryworld.h"
#include "morvanelib/tokens/keywordids.h"
#include "source/combat/bombingraid.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/diplomacy/war.h"
#include "source/units/order.h"
#include "source/units/subunit.h"
#include "source/units/subunitdefinition.h"
#include "source/units/unit.h"
#include "tests/source/units/unitbuilder.h"

namespace
{

constexpr int kRaids = 200;
constexpr int kBomberWings = 10;
constexpr int kDivisions = 3;
constexpr int kRegiments = 3;
// A country of its own, apart from the other combat benchmarks'.
constexpr int kBomberCountry = 9;

// Sets up all raids once, each on a province of its own, and then replays the same hour on them.
// Restore has to run before each BombHour, since a round's losses would otherwise carry over into
// the next. Each raid has 10 wings and 3 x 3 regiments, so 200 raids make 3,800 sub-units to
// restore.
class CBombingWorld
{
public:
    CBombingWorld()
        : m_bomber(MakeSubUnitType({{kStatSoftAttack, 3}, {kStatHardAttack, 1}, {kStatSurfaceDefence, 2},
                                    {kStatDefaultOrganisation, 60}, {kStatMaxStrength, 100}},
                                   "bench_bomber")),
          m_regiment(MakeSubUnitType({{kStatAirAttack, 1}, {kStatSoftness, 1}, {kStatAirDefence, 2},
                                      {kStatDefaultOrganisation, 30}, {kStatMaxStrength, 100}},
                                     "bench_flak_brigade"))
    {
        // Called first because the country tags and the map used below belong to that world.
        GetCountryWorld();
        const CCountryTag bomber = GetCountryDataBase().GetTagOfIndex(kBomberCountry);
        const CMap& map = *GetMap();
        // From the middle of the map down, away from the air battles' provinces.
        for (int id = map.GetNumProvinces() / 2; id > 0 && static_cast<int>(m_raids.size()) < kRaids; --id) {
            // Sea provinces, those without a controller and the bomber's own are passed over. The
            // search ends at province 1, so a small map can yield fewer than kRaids raids.
            CProvince* province = map.GetProvince(id);
            if (!province || !province->IsLand() || province->GetController().IsNull() ||
                province->GetController() == bomber)
                continue;
            // A controller of several provinces comes here once for each of them, which only sets
            // the same war again.
            DeclareWar(bomber, province->GetController());
            auto raid = std::make_unique<CLandBombing>();
            raid->CreateCombatants();
            raid->SetProvince(province);
            raid->AddAttackerUnit(PlaceBombers(bomber, *province));
            for (int division = 0; division < kDivisions; ++division)
                raid->AddDefenderUnit(&PlaceDivision(province->GetController(), *province));
            m_raids.push_back(std::move(raid));
        }
    }

    void BombHour()
    {
        for (const auto& raid : m_raids)
            raid->HourlyRound();
    }

    // Every wing and regiment back to full strength and organisation.
    void Restore()
    {
        for (CSubUnit* subUnit : m_subUnits) {
            // These values repeat the maximum strength and default organisation given to the two
            // definitions in the constructor; change them together, or the hours no longer start
            // from full units.
            subUnit->SetStrength(CFixedPoint(100));
            subUnit->SetOrganisation(subUnit->IsWing() ? CFixedPoint(60) : CFixedPoint(30));
        }
    }

    // The number of raids really built, which can be below kRaids.
    int GetRaidCount() const { return static_cast<int>(m_raids.size()); }

private:
    void DeclareWar(const CCountryTag& bomber, const CCountryTag& bombed)
    {
        // The war is entered in both countries' relations, so each side finds itself at war with
        // the other. Both point to m_war, so this object has to outlive their use of it.
        CountryOf(bomber)->GetRelation(bombed)->SetWar(&m_war);
        CountryOf(bombed)->GetRelation(bomber)->SetWar(&m_war);
    }

    CUnit& PlaceBombers(const CCountryTag& owner, CProvince& province)
    {
        auto* group = new CAir();
        group->SetOwner(owner);
        for (int wing = 0; wing < kBomberWings; ++wing)
            m_subUnits.push_back(&AddSubUnitOf(*group, m_bomber));
        // The group is placed before its order is made, so the order is created for a unit that
        // already has a location and supplies.
        Place(*group, owner, province);
        group->SetOrder(CreateOrderByType(group, kKeywordInterdiction, &province));
        return *group;
    }

    CUnit& PlaceDivision(const CCountryTag& owner, CProvince& province)
    {
        auto* division = new CArmy();
        division->SetOwner(owner);
        for (int regiment = 0; regiment < kRegiments; ++regiment)
            m_subUnits.push_back(&AddSubUnitOf(*division, m_regiment));
        Place(*division, owner, province);
        return *division;
    }

    static void Place(CUnit& unit, const CCountryTag& owner, CProvince& province)
    {
        // The statistics are worked out from the sub-units, which is why both callers add all
        // wings or regiments before calling Place.
        unit.RecalculateStatistics();
        unit.SetLocation(&province);
        unit.SetSupplies(CFixedPoint(1));
        CountryOf(owner)->AddUnit(&unit);
    }

    CWar m_war;
    CSubUnitDefinition m_bomber;
    CSubUnitDefinition m_regiment;
    // Pointers to the sub-units inside the placed units, kept only for Restore.
    std::vector<CSubUnit*> m_subUnits;
    std::vector<std::unique_ptr<CLandBombing>> m_raids;
};

void BM_LandBombingHourOfTwoHundredRaids(benchmark::State& state)
{
    // The library may call this function several times while it settles the number of iterations.
    // A static world is built once, where a local one would add its units to the shared countries
    // again on each call.
    static CBombingWorld world;
    for (auto _ : state) {
        // Restoring is kept out of the measured time, leaving only the raids' hourly rounds in it.
        state.PauseTiming();
        world.Restore();
        state.ResumeTiming();
        world.BombHour();
    }
    state.counters["raids"] = world.GetRaidCount();
}
BENCHMARK(BM_LandBombingHourOfTwoHundredRaids)->Unit(benchmark::kMicrosecond);

} // namespace
