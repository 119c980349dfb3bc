// The air missions' hour on the generated world at war: 1,000 air groups of
// one country on the twelve kinds, each with 20 target provinces of the
// enemy, run for 72 game hours with their path searches, each group flying
// one province along its path an hour. And the circle of range 1,000 that
// the air orders view spans around a province.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/countryworld.h"
#include "morvanelib/tokens/keywordids.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/diplomacy/war.h"
#include "source/units/airorder.h"
#include "source/units/subunit.h"
#include "source/units/subunitdefinition.h"
#include "source/units/unit.h"
#include "source/units/unitbase.h"
#include "tests/source/units/unitbuilder.h"

namespace
{

constexpr int kGroups = 1000;
constexpr int kTargets = 20;
constexpr int kHours = 72;
// Countries of their own, so that the other benchmarks are not touched.
constexpr int kAttackerIndex = 6;
constexpr int kDefenderIndex = 7;
// Reset hands these out by group index modulo 12, so with 1,000 groups the first four kinds get 84
// groups each and the rest 83.
constexpr int kKinds[] = {kKeywordStrategicBomb,    kKeywordLogisticalStrike, kKeywordRunwayCratering,
                          kKeywordInstallationStrike, kKeywordPortStrike,     kKeywordInterdiction,
                          kKeywordGroundAttack,     kKeywordNavalStrike,      kKeywordAirConvoyRaid,
                          kKeywordAirIntercept,     kKeywordAirSuperiority,   kKeywordCarrierProtection};

// Collects the owner's land provinces in order of id, passing over empty slots in the map. Reset
// takes remainders by the size of these lists, so both countries must own land.
std::vector<CProvince*> LandOf(const CCountryTag& owner)
{
    std::vector<CProvince*> land;
    const CMap& map = *GetMap();
    for (int id = 1; id < map.GetNumProvinces(); ++id) {
        CProvince* province = map.GetProvince(id);
        if (province && province->IsLand() && province->GetOwner() == owner)
            land.push_back(province);
    }
    return land;
}

class CAirMissionWorld
{
public:
    // Builds the war and the groups once. Bases, fuel and missions are left to Reset, which has to
    // run before the first RunHour.
    CAirMissionWorld()
        : m_type(MakeSubUnitType({{kStatMaxStrength, 100}, {kStatDefaultOrganisation, 60}, {kStatRange, 100000}},
                                 "bench_bomber"))
    {
        // Called for its effect: the tags, countries and map used below belong to the world it
        // sets up.
        GetCountryWorld();
        m_attacker = GetCountryDataBase().GetTagOfIndex(kAttackerIndex);
        m_defender = GetCountryDataBase().GetTagOfIndex(kDefenderIndex);
        // Each country keeps its own relation to the other, so the war is entered on both sides.
        CountryOf(m_attacker)->GetRelation(m_defender)->SetWar(&m_war);
        CountryOf(m_defender)->GetRelation(m_attacker)->SetWar(&m_war);
        m_bases = LandOf(m_attacker);
        m_targets = LandOf(m_defender);
        for (CProvince* target : m_targets)
            target->SetIntelLevel(m_attacker, 9);
        GetCurrentGameState().SetDate(CKovDate(1936, 6, 1, 12));
        for (int index = 0; index < kGroups; ++index) {
            auto* group = new CAir();
            group->SetOwner(m_attacker);
            AddSubUnitOf(*group, m_type);
            CountryOf(m_attacker)->AddUnit(group);
            m_groups.push_back(group);
        }
    }

    // Every group back at its base with a fresh mission.
    void Reset()
    {
        // The clock goes back to the same noon each time, so every iteration plays the same 72
        // hours. The missions end in 1937, well after the last of them.
        GetCurrentGameState().SetDate(CKovDate(1936, 6, 1, 12));
        for (size_t index = 0; index < m_groups.size(); ++index) {
            CAir& group = *m_groups[index];
            CProvince* base = m_bases[index % m_bases.size()];
            group.AddMovementProgress(CList<int>(), true);
            group.SetLocation(base);
            group.SetBase(base->GetAirBase());
            group.SetFuel(CFixedPoint(1000));
            const int type = kKinds[index % std::size(kKinds)];
            // Spreads the groups over the enemy's land, with targets 13 places apart that wrap
            // round the list. With 100 provinces, group 5 would start at 35 and take 35, 48, 61,
            // 74, 87, 0 and so on. The targets are distinct as long as the list is long enough for
            // 20 such steps without coming back to its start.
            const size_t first = index * 7 % m_targets.size();
            CProvince* home = m_targets[first];
            auto* mission = static_cast<CAirOrder*>(CreateOrderByType(&group, type, home));
            mission->SetEndDate(CKovDate(1937, 1, 1));
            // The first pass names the home province again, since target 0 gives the same index.
            for (int target = 0; target < kTargets; ++target)
                mission->AddTargetProvince(m_targets[(first + target * 13) % m_targets.size()]);
            // The group gets the mission only once its end date and targets are set.
            group.SetOrder(mission);
        }
    }

    // Plays one game hour. The clock moves first, so the orders see the new hour, and each group
    // flies right after its own order is updated, so a path chosen in this hour is begun in it.
    void RunHour()
    {
        CKovDate date = GetCurrentGameState().GetDate();
        date.AddHours(1);
        GetCurrentGameState().SetDate(date);
        for (CAir* group : m_groups) {
            group->UpdateOrderHourly();
            Fly(*group);
        }
    }

    CProvince* GetSomeProvince() const { return m_targets.front(); }
    CAir& GetFirstGroup() const { return *m_groups.front(); }

private:
    // One province along the path.
    static void Fly(CAir& group)
    {
        // A group at rest has no next province to read from the head of its path.
        if (!group.IsMoving())
            return;
        // The next province is read before the head is removed. On the last step the list runs
        // empty, and the group is given an empty path.
        CList<int> rest = group.GetPath();
        CProvince* next = GetCurrentGameState().GetProvince(rest.GetHeadData());
        rest.RemoveHead();
        group.SetLocation(next);
        group.SetPath(rest);
    }

    // Both relations hold this member's address, so the object has to stay in place while the game
    // state is in use. The static in GetAirMissionWorld sees to that.
    CWar m_war;
    CSubUnitDefinition m_type;
    CCountryTag m_attacker;
    CCountryTag m_defender;
    std::vector<CProvince*> m_bases;
    std::vector<CProvince*> m_targets;
    std::vector<CAir*> m_groups;
};

CAirMissionWorld& GetAirMissionWorld()
{
    static CAirMissionWorld world;
    return world;
}

void BM_AirMissionHoursOfAThousandGroups(benchmark::State& state)
{
    CAirMissionWorld& world = GetAirMissionWorld();
    for (auto _ : state) {
        state.PauseTiming();
        world.Reset();
        state.ResumeTiming();
        for (int hour = 0; hour < kHours; ++hour)
            world.RunHour();
    }
    // Inverted, the rate gives seconds per game hour rather than hours per second: an iteration of
    // 0.144 seconds shows as 0.144 / 72 = 0.002.
    state.counters["hour"] =
        benchmark::Counter(kHours, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_AirMissionHoursOfAThousandGroups)->Unit(benchmark::kMillisecond);

void BM_AirMissionCircleOfRangeAThousand(benchmark::State& state)
{
    CAirMissionWorld& world = GetAirMissionWorld();
    CAir& group = world.GetFirstGroup();
    // This order is never given to the group, so the pointer here owns it and deletes it at the
    // end.
    const std::unique_ptr<COrder> order(CreateOrderByType(&group, kKeywordAirSuperiority, world.GetSomeProvince()));
    auto& mission = static_cast<CAirOrder&>(*order);
    // The shape is set before the loop, so that each timed SetRange works on a circle.
    mission.SetShape(CAirOrder::kShapeCircle);
    for (auto _ : state) {
        mission.SetRange(1000.0f);
        benchmark::DoNotOptimize(mission.GetTargetProvinces().size());
    }
    state.counters["provinces"] = static_cast<double>(mission.GetTargetProvinces().size());
}
BENCHMARK(BM_AirMissionCircleOfRangeAThousand)->Unit(benchmark::kMicrosecond);

} // namespace
