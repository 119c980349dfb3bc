#include <benchmark/benchmark.h>

#include <memory>

#include "bench/countryworld.h"
#include "source/economy/distributionsetting.h"
#include "source/economy/spypresence.h"
#include "source/units/unit.h"
#include "tests/source/units/unitbuilder.h"

namespace
{

constexpr int kUnits = 300;
constexpr int kSubUnitsPerUnit = 3;

// The first country of the world with 300 armies of three brigades, spies
// wanted in every other country and leadership to place some each day.
class CSliderWorld
{
public:
    CSliderWorld()
    {
        GetCountryWorld();
        CCountry& country = Country();
        for (int index = 0; index < kUnits; ++index) {
            auto army = std::make_unique<CArmy>(4);
            army->SetOwner(country.GetCountryTag());
            for (int count = 0; count < kSubUnitsPerUnit; ++count)
                AddSubUnitOf(*army, m_brigade);
            country.AddUnit(army.release());
        }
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

private:
    const CSubUnitDefinition m_brigade = MakeSubUnitType({});
};

// One day of the nine sliders of a large country, in the order of its daily
// step.
void BM_DailySliders(benchmark::State& state)
{
    static CSliderWorld world;
    CCountry& country = CSliderWorld::Country();
    const CFixedPoint ic(country.GetTotalIC());
    for (auto _ : state) {
        for (CDistributionSetting* slider : country.GetProductionDistribution())
            slider->DailyUpdate(ic, false);
        for (CDistributionSetting* slider : country.GetLeadershipDistribution())
            slider->DailyUpdate(country.GetTotalLeadership(), false);
    }
}
BENCHMARK(BM_DailySliders)->Unit(benchmark::kMicrosecond);

} // namespace
