// The units' hourly and daily steps over the generated world of 10,000
// provinces (bench/countryworld.h): 10,000 divisions of four brigades on
// the land of their countries, one in ten walking back and forth between
// its province and a land neighbour of the same country. Goals: an hour
// under 20 ms, a day under 30 ms, on one core.

#include <benchmark/benchmark.h>

#include <vector>

#include "bench/countryworld.h"
#include "source/config/defines.h"
#include "source/country/country.h"
#include "source/game/gamestate.h"
#include "source/map/province.h"
#include "source/units/unit.h"
#include "source/units/unitupdate.h"
#include "tests/source/common/tokentext.h"
#include "tests/source/config/definestext.h"
#include "tests/source/units/unitbuilder.h"

namespace {

constexpr int kDivisions = 10000;
constexpr int kBrigades = 4;
constexpr int kMovingShare = 10;
// Enough steps back and forth to outlast every timed hour.
constexpr int kRouteSteps = 2000;

// A land neighbour of the same owner, or null.
CProvince* FindHomeNeighbour(CProvince& province)
{
    CProvince* found = nullptr;
    ForEachNeighbour(province, true, [&](CProvince& neighbour) {
        if (!found && neighbour.IsLand() && neighbour.GetOwner() == province.GetOwner())
            found = &neighbour;
    });
    return found;
}

class CUnitWorld
{
public:
    CUnitWorld()
    {
        GetCountryWorld();
        const CMap& map = *GetMap();
        // LAND_SPEED_MODIFIER 1.
        ReadFromText(*GetDefines(), DefinesGroupText("military", CDefines::kMilitaryCount, {{23, "1"}}) + "}");
        std::vector<CProvince*> land;
        for (int id = 1; id < map.GetNumProvinces(); ++id) {
            CProvince* province = map.GetProvince(id);
            if (province && province->IsLand() && !province->GetOwner().IsNull()) {
                province->SetController(province->GetOwner(), CKovDate(), false, false);
                land.push_back(province);
            }
        }
        for (int index = 0; index < kDivisions && !land.empty(); ++index)
            PlaceDivision(*land[index % land.size()], index % kMovingShare == 0);
    }

    ~CUnitWorld()
    {
        for (CUnit* unit : m_units)
            GetCurrentGameState().DeleteUnit(unit);
    }

    bool IsReady() const { return static_cast<int>(m_units.size()) == kDivisions; }

private:
    void PlaceDivision(CProvince& province, bool moving)
    {
        auto* division = new CArmy();
        division->SetOwner(province.GetOwner());
        for (int brigade = 0; brigade < kBrigades; ++brigade)
            AddSubUnitOf(*division, m_brigade);
        division->SetSupplies(CFixedPoint(1));
        division->SetLocation(&province);
        province.GetOwner().GetCountry()->AddUnit(division);
        CProvince* neighbour = moving ? FindHomeNeighbour(province) : nullptr;
        if (neighbour) {
            CList<int> route;
            for (int step = 0; step < kRouteSteps; ++step)
                route.AddTail(step % 2 == 0 ? neighbour->GetId() : province.GetId());
            division->AddMovementProgress(route, true);
        }
        m_units.push_back(division);
    }

    CSubUnitDefinition m_brigade = MakeSubUnitType({{kStatMaximumSpeed, 4}, {kStatDefaultOrganisation, 30}});
    std::vector<CUnit*> m_units;
};

CUnitWorld& GetUnitWorld()
{
    static CUnitWorld world;
    return world;
}

template <typename TStep>
void RunForEveryCountry(benchmark::State& state, TStep step)
{
    if (!GetUnitWorld().IsReady()) {
        state.SkipWithError("the world has no land for the divisions");
        return;
    }
    CCurrentGameState& game = GetCurrentGameState();
    for (auto _ : state) {
        for (int index = 0; index < game.GetNumCountries(); ++index) {
            if (CCountry* country = game.GetCountryByIndex(index))
                step(*country);
        }
    }
}

// The province's kept infrastructure, which each division's organisation
// reads, in place of three of its totals: medians of three runs, two rounds
// in turn at a load average of 16 to 18, 16.0 and 12.9 ms of processor time
// before, 15.0 and 14.1 ms after, within the noise: these provinces' totals
// were made in one go and lie in order, where a played game's do not
// (headlessgame_bench.cpp).
// The headquarters' share of a brigade's maximum organisation (leader,
// command range) found once per division rather than once per brigade:
// two runs of each in turn at a load average of 17 to 20, 21.2 and 16.8 ms
// before, 19.9 and 18.1 ms after, within the noise: these divisions have no
// headquarters, where a played game's do (headlessgame_bench.cpp).
void BM_HourlyUnitUpdate(benchmark::State& state)
{
    RunForEveryCountry(state, [](const CCountry& country) { RunHourlyUnitUpdates(country.GetUnits()); });
}
BENCHMARK(BM_HourlyUnitUpdate)->Unit(benchmark::kMillisecond);

void BM_DailyUnitUpdate(benchmark::State& state)
{
    RunForEveryCountry(state, [](const CCountry& country) { RunDailyUnitUpdates(country.GetUnits()); });
}
BENCHMARK(BM_DailyUnitUpdate)->Unit(benchmark::kMillisecond);

// The walk over every country's units that its hourly step, and its AI's,
// make: the sub-units, officers and active brigades they field. Walking the
// country's unit array instead of its list left it as it was here, 1.9 ms
// before and after at a load average of 14 to 15 (its brigades are what it
// waits on): these divisions were made in one go, so their list's nodes lie
// in the walk's order; a played game's lie all over memory
// (headlessgame_bench.cpp). The hourly step now walks only when a
// sub-unit has come, gone or changed its definition or reserve flag, or the
// country's mobilisation has changed: this is the walk itself.
void BM_UnitTotalsOfEveryCountry(benchmark::State& state)
{
    RunForEveryCountry(state, [](CCountry& country) { country.CountUnitTotals(); });
}
BENCHMARK(BM_UnitTotalsOfEveryCountry)->Unit(benchmark::kMicrosecond);

} // namespace
