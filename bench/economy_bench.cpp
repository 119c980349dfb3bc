// The daily economy on the generated world of 10,000 provinces shared among
// 150 countries: the supply distances, one day's province order and supply
// flow with an army in every third land province, the daily supply draw of
// 2,000 of those armies, the convoy links, the threat walk, and every
// country's goods and industry. Goal of the draw: under 2 ms on one core.

#include <benchmark/benchmark.h>

#include <memory>
#include <utility>
#include <vector>

#include "bench/countryworld.h"
#include "source/country/country.h"
#include "source/country/countrydatabase.h"
#include "source/game/gamestate.h"
#include "source/map/area.h"
#include "source/map/province.h"
#include "source/units/unit.h"
#include "tests/source/units/unitbuilder.h"

namespace
{

constexpr int kArmySpacing = 3;
constexpr int kSupplyDrawArmies = 2000;

// Each country's first province becomes its capital with a stockpile; the
// supply network is built and armies stand in the land.
class CEconomyWorld
{
public:
    CEconomyWorld()
    {
        GetCountryWorld();
        BuildAllOwnerAreas();
        CCurrentGameState& state = GetCurrentGameState();
        for (int index = 1; index < state.GetNumCountries(); ++index) {
            CCountry* country = state.GetCountryByIndex(index);
            if (!country->Exists())
                continue;
            const int capital = country->GetOwnedProvinces().GetHeadData();
            country->SetActingCapitalId(capital);
            state.GetProvince(capital)->GetPool().Set(kGoodsSupplies, CFixedPoint(100000));
            state.GetProvince(capital)->GetPool().Set(kGoodsFuel, CFixedPoint(100000));
        }
        int land = 0;
        for (int id = 1; id < state.GetNumProvinces(); ++id) {
            CProvince* province = state.GetProvince(id);
            if (province->IsLand() && ++land % kArmySpacing == 0)
                AddArmy(*province);
        }
        state.BuildSupplyNetwork();
        for (const auto& [province, army] : m_armies)
            army->RegisterSupplyDemand();
    }

    ~CEconomyWorld()
    {
        for (const auto& [province, army] : m_armies)
            army->SetLocation(nullptr);
        DestroyAllOwnerAreas();
    }

    bool HasSupplyDrawArmies() const { return m_armies.size() >= static_cast<size_t>(kSupplyDrawArmies); }

    // The day's demand registered afresh, then each army's draw.
    void DrawDailySupplies()
    {
        CCurrentGameState& state = GetCurrentGameState();
        for (int id = 0; id < state.GetNumProvinces(); ++id)
            state.GetProvince(id)->GetSupplyDemand().Reset();
        for (int index = 0; index < kSupplyDrawArmies; ++index)
            m_armies[index].second->RegisterSupplyDemand();
        for (int index = 0; index < kSupplyDrawArmies; ++index)
            m_armies[index].second->UpdateSupplyLevels();
    }

private:
    void AddArmy(CProvince& province)
    {
        auto army = std::make_unique<CArmy>(4);
        army->SetOwner(province.GetOwner());
        AddSubUnitOf(*army, m_brigade);
        army->SetLocation(&province);
        m_armies.emplace_back(&province, std::move(army));
    }

    const CSubUnitDefinition m_brigade = MakeSubUnitType({{kStatSupplyConsumption, 1.0f}, {kStatFuelConsumption, 0.5f}});
    std::vector<std::pair<CProvince*, std::unique_ptr<CArmy>>> m_armies;
};

CEconomyWorld& GetEconomyWorld()
{
    static CEconomyWorld world;
    return world;
}

// A day on which no province's source, infrastructure steps or distance
// moved: one read of every province's inputs.
void BM_RecomputeSupplyDistances(benchmark::State& state)
{
    GetEconomyWorld();
    for (auto _ : state)
        GetCurrentGameState().RecomputeSupplyDistances();
}
BENCHMARK(BM_RecomputeSupplyDistances)->Unit(benchmark::kMillisecond);

// A day on which one province's distance moved: the whole flood again.
void BM_RecomputeSupplyDistancesAfterAChange(benchmark::State& state)
{
    GetEconomyWorld();
    CProvince* province = GetCurrentGameState().GetProvince(1);
    for (auto _ : state) {
        province->SetSupplyDistance(province->GetSupplyDistance() + 1);
        GetCurrentGameState().RecomputeSupplyDistances();
    }
}
BENCHMARK(BM_RecomputeSupplyDistancesAfterAChange)->Unit(benchmark::kMillisecond);

void BM_DailySortAndSupplyFlow(benchmark::State& state)
{
    GetEconomyWorld();
    for (auto _ : state) {
        GetCurrentGameState().SortProvinceOrder();
        GetCurrentGameState().DailySupplyFlow();
    }
}
BENCHMARK(BM_DailySortAndSupplyFlow)->Unit(benchmark::kMillisecond);

void BM_DailyUnitSupplyDraw(benchmark::State& state)
{
    CEconomyWorld& world = GetEconomyWorld();
    if (!world.HasSupplyDrawArmies()) {
        state.SkipWithError("the world has too little land for the armies");
        return;
    }
    for (auto _ : state)
        world.DrawDailySupplies();
}
BENCHMARK(BM_DailyUnitSupplyDraw)->Unit(benchmark::kMillisecond);

// The convoys' links to the provinces and areas they pass, rebuilt twice an
// hour and once more at the day's goods: 49 times a day.
void BM_RebuildConvoyLinks(benchmark::State& state)
{
    GetEconomyWorld();
    for (auto _ : state)
        GetCurrentGameState().RebuildConvoyLinks();
}
BENCHMARK(BM_RebuildConvoyLinks)->Unit(benchmark::kMicrosecond);

void BM_SpreadThreatByDistance(benchmark::State& state)
{
    GetEconomyWorld();
    CCountry& country = *GetCountryDataBase().GetCountry(1);
    const CProvince& start = *country.GetActingCapitalLocation();
    for (auto _ : state)
        country.SpreadThreatByDistance(CFixedPoint(1), CFixedPoint(1), start);
}
BENCHMARK(BM_SpreadThreatByDistance)->Unit(benchmark::kMillisecond);

void BM_AllCountriesGoodsAndIndustry(benchmark::State& state)
{
    GetEconomyWorld();
    const CCountryDataBase& database = GetCountryDataBase();
    for (auto _ : state) {
        for (int index = 0; index < database.GetCount(); ++index) {
            CCountry& country = *database.GetCountry(index);
            country.CollectResources();
            country.UpdateTrade();
            country.UpdateIndustry(true);
            country.RefineOil();
        }
    }
}
BENCHMARK(BM_AllCountriesGoodsAndIndustry)->Unit(benchmark::kMillisecond);

} // namespace
