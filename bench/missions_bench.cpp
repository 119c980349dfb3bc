// The hour of the special air missions and of the naval missions on the
// generated world at war: 1,000 air groups on the seven kinds that carry,
// strike with nuclear weapons, rebase, stand in reserve and join, and 1,000
// fleets on the seven kinds that patrol, intercept, sortie, escort, raid,
// transport and invade, run for 72 game hours with their path searches,
// each unit moving one province along its path an hour. The fleets lie in
// their country's ports and patrol, sortie and raid in the ports' sea zones.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include "bench/countryworld.h"
#include "morvanelib/tokens/keywordids.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/diplomacy/war.h"
#include "source/map/port.h"
#include "source/units/airorder.h"
#include "source/units/subunit.h"
#include "source/units/subunitdefinition.h"
#include "source/units/unit.h"
#include "source/units/unitbase.h"
#include "tests/source/units/unitbuilder.h"

namespace
{

constexpr int kUnits = 1000;
constexpr int kTargets = 20;
constexpr int kHours = 72;
// Countries of their own, so that the other benchmarks are not touched.
constexpr int kAttackerIndex = 8;
constexpr int kDefenderIndex = 9;
constexpr int kAirKinds[] = {kKeywordTransportSuppliesMission, kKeywordParadropMission, kKeywordNukeMission,
                             kKeywordRebaseAir,                kKeywordRebaseToCarrier, kKeywordAirReserve,
                             kKeywordJoinAir};
constexpr int kNavalKinds[] = {kKeywordPatrol,     kKeywordIntercept, kKeywordSortie,  kKeywordConvoyEscort,
                               kKeywordConvoyRaid, kKeywordTransport, kKeywordInvasion};

std::vector<CProvince*> ProvincesOf(const CCountryTag& owner, bool coastal)
{
    std::vector<CProvince*> found;
    const CMap& map = *GetMap();
    for (int id = 1; id < map.GetNumProvinces(); ++id) {
        CProvince* province = map.GetProvince(id);
        if (province && province->IsLand() && province->GetOwner() == owner && (!coastal || province->GetPort()))
            found.push_back(province);
    }
    return found;
}

CProvince* SeaZoneOf(const CProvince& port)
{
    return port.GetPort() ? GetCurrentGameState().GetProvince(port.GetPort()->GetSeaZone()) : nullptr;
}

void MoveOneStep(CUnit& unit)
{
    if (!unit.IsMoving())
        return;
    CList<int> rest = unit.GetPath();
    CProvince* next = GetCurrentGameState().GetProvince(rest.GetHeadData());
    rest.RemoveHead();
    unit.SetLocation(next);
    unit.SetPath(rest);
}

class CMissionWorld
{
public:
    CMissionWorld()
        : m_plane(MakeSubUnitType({{kStatMaxStrength, 100},
                                   {kStatDefaultOrganisation, 60},
                                   {kStatRange, 100000},
                                   {kStatTransportCapability, 10}},
                                  "bench_transport")),
          m_ship(MakeSubUnitType({{kStatMaxStrength, 100}, {kStatDefaultOrganisation, 60}, {kStatRange, 100000}},
                                 "bench_ship"))
    {
        GetCountryWorld();
        m_attacker = GetCountryDataBase().GetTagOfIndex(kAttackerIndex);
        m_defender = GetCountryDataBase().GetTagOfIndex(kDefenderIndex);
        CountryOf(m_attacker)->GetRelation(m_defender)->SetWar(&m_war);
        CountryOf(m_defender)->GetRelation(m_attacker)->SetWar(&m_war);
        m_bases = ProvincesOf(m_attacker, false);
        m_ports = ProvincesOf(m_attacker, true);
        m_targets = ProvincesOf(m_defender, false);
        if (m_ports.empty())
            m_ports = m_bases;
        for (int index = 0; index < kUnits; ++index) {
            m_groups.push_back(Add(new CAir(), m_plane));
            m_fleets.push_back(Add(new CNavy(), m_ship));
        }
    }

    // Every unit back at its base with a fresh mission.
    void Reset()
    {
        GetCurrentGameState().SetDate(CKovDate(1936, 6, 1, 12));
        for (size_t index = 0; index < m_groups.size(); ++index) {
            CProvince* base = m_bases[index % m_bases.size()];
            CProvince* home = m_targets[index * 7 % m_targets.size()];
            Station(*m_groups[index], base, base->GetAirBase());
            Give(*m_groups[index], kAirKinds[index % std::size(kAirKinds)], home, m_targets);
        }
        for (size_t index = 0; index < m_fleets.size(); ++index) {
            CProvince* port = m_ports[index % m_ports.size()];
            const int type = kNavalKinds[index % std::size(kNavalKinds)];
            const bool ashore = type == kKeywordInvasion || type == kKeywordTransport;
            // A fleet at sea keeps to its own port's waters: the generated
            // world's seas are not all joined.
            CProvince* sea = SeaZoneOf(*port);
            CProvince* target = ashore || !sea ? m_targets[index * 7 % m_targets.size()] : sea;
            Station(*m_fleets[index], port, port->GetNavalBase());
            Give(*m_fleets[index], type, target, {});
        }
    }

    // Fleets out of port at the end of a run.
    int CountFleetsAtSea() const
    {
        return static_cast<int>(std::count_if(m_fleets.begin(), m_fleets.end(), [](const CNavy* fleet) {
            return fleet->GetLocationProvince() && !fleet->GetLocationProvince()->IsLand();
        }));
    }

    void RunHour()
    {
        CKovDate date = GetCurrentGameState().GetDate();
        date.AddHours(1);
        GetCurrentGameState().SetDate(date);
        for (CUnit* unit : m_groups) {
            unit->UpdateOrderHourly();
            MoveOneStep(*unit);
        }
        for (CUnit* unit : m_fleets) {
            unit->UpdateOrderHourly();
            MoveOneStep(*unit);
        }
    }

private:
    template <class TUnit>
    TUnit* Add(TUnit* unit, const CSubUnitDefinition& type)
    {
        unit->SetOwner(m_attacker);
        AddSubUnitOf(*unit, type);
        CountryOf(m_attacker)->AddUnit(unit);
        return unit;
    }

    static void Station(CUnit& unit, CProvince* where, CUnitBase* base)
    {
        unit.AddMovementProgress(CList<int>(), true);
        unit.SetLocation(where);
        unit.SetBase(base);
        unit.SetFuel(CFixedPoint(1000));
    }

    static void Give(CUnit& unit, int type, CProvince* home, const std::vector<CProvince*>& targets)
    {
        COrder* order = CreateOrderByType(&unit, type, home);
        order->SetEndDate(CKovDate(1937, 1, 1));
        if (auto* mission = dynamic_cast<CAirOrder*>(order)) {
            for (int target = 0; target < kTargets && !targets.empty(); ++target)
                mission->AddTargetProvince(targets[(target * 13) % targets.size()]);
        }
        unit.SetOrder(order);
    }

    CWar m_war;
    CSubUnitDefinition m_plane;
    CSubUnitDefinition m_ship;
    CCountryTag m_attacker;
    CCountryTag m_defender;
    std::vector<CProvince*> m_bases;
    std::vector<CProvince*> m_ports;
    std::vector<CProvince*> m_targets;
    std::vector<CAir*> m_groups;
    std::vector<CNavy*> m_fleets;
};

void BM_SpecialAirAndNavalMissionHours(benchmark::State& state)
{
    static CMissionWorld world;
    for (auto _ : state) {
        state.PauseTiming();
        world.Reset();
        state.ResumeTiming();
        for (int hour = 0; hour < kHours; ++hour)
            world.RunHour();
    }
    state.counters["at_sea"] = world.CountFleetsAtSea();
    state.counters["hour"] =
        benchmark::Counter(kHours, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SpecialAirAndNavalMissionHours)->Unit(benchmark::kMillisecond);

} // namespace
