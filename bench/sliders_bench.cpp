#include <benchmark/benchmark.h>

#include <memory>

#include "bench/countryworld.h"
#include "source/economy/distributionsetting.h"
#include "source/economy/spypresence.h"
#include "source/economy/technologystatus.h"
#include "source/units/subunitdatabase.h"
#include "source/units/unit.h"
#include "tests/source/units/unitbuilder.h"

namespace
{

constexpr int kUnits = 300;
constexpr int kSubUnitsPerUnit = 3;

// The first country of the world with 300 armies of three brigades that
// lag a level in each of their eight technologies, spies wanted in every
// other country and leadership to place some each day.
class CSliderWorld
{
public:
    CSliderWorld()
    {
        GetCountryWorld();
        CCountry& country = Country();
        const CSubUnitDefinition& brigade = *GetSubUnitDataBase().GetSubUnit("bench_brigade");
        for (const auto* node = brigade.GetTechnologies().GetHead(); node; node = node->next)
            country.GetTechnologyStatus().SetLevel(*node->value, 1);
        for (int index = 0; index < kUnits; ++index) {
            auto army = std::make_unique<CArmy>(4);
            army->SetOwner(country.GetCountryTag());
            army->SetSupplies(CFixedPoint(1));
            for (int count = 0; count < kSubUnitsPerUnit; ++count)
                AddSubUnitOf(*army, brigade);
            country.AddUnit(army.release());
        }
        country.SetManpower(CFixedPoint(1000000));
        country.UpdateUnitTotals();
        country.SetIndustry(300, 300);
        country.GetGlobalModifier().AddValue(
            CModifierEntry(CFixedPoint(40), GetModifierDefinition(kModifierGlobalLeadership)));
        country.UpdateTotalLeadership();
        const CCountryDataBase& countries = GetCountryDataBase();
        for (int index = 1; index < countries.GetCount(); ++index) {
            CSpyPresence record = *country.GetSpyPresence(countries.GetTagOfIndex(index));
            record.SetPriority(1 + index % 3);
            country.SetSpyPresence(record);
        }
    }

    static CCountry& Country() { return *GetCountryDataBase().GetCountry(1); }

    // Every brigade back at half strength and at the start of its steps,
    // so that each day spends as much as the first.
    static void Restore()
    {
        for (const auto* unit = Country().GetUnits().GetHead(); unit; unit = unit->next) {
            for (const auto* node = unit->value->GetSubUnitList().GetHead(); node; node = node->next) {
                node->value->SetStrength(CFixedPoint(50));
                for (CSubUnit::CTechnologyEntry& entry : node->value->GetTechnologyEntries())
                    entry.progress = CFixedPoint();
            }
        }
    }
};

// One day of the nine sliders of a large country, in the order of its daily
// step. Goal: under 0.3 ms.
void BM_DailySliders(benchmark::State& state)
{
    static CSliderWorld world;
    CCountry& country = CSliderWorld::Country();
    const CFixedPoint ic(country.GetTotalIC());
    for (auto _ : state) {
        state.PauseTiming();
        CSliderWorld::Restore();
        state.ResumeTiming();
        for (CDistributionSetting* slider : country.GetProductionDistribution())
            slider->DailyUpdate(ic, false);
        for (CDistributionSetting* slider : country.GetLeadershipDistribution())
            slider->DailyUpdate(country.GetTotalLeadership(), false);
    }
}
BENCHMARK(BM_DailySliders)->Unit(benchmark::kMicrosecond);

} // namespace
