#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/loadedsampleworld.h"
#include "morvanelib/core/list.h"
#include "source/country/country.h"
#include "source/country/countrytag.h"
#include "source/economy/distributionsetting.h"
#include "source/units/subunitdatabase.h"
#include "source/views/airbuilder.h"
#include "source/views/brigadebuilder.h"
#include "source/views/diplomacy/countrylistsort.h"
#include "source/views/economyslider.h"
#include "source/views/typesort.h"
#include "tests/source/units/unitbuilder.h"
#include "tests/source/views/viewscreen.h"

namespace
{

constexpr int kIndustry = 90;
constexpr int kTypes = 300;

// A frame of the open air builder with a wing chosen and nothing changed.
// Goal: under 0.2 ms.
void BM_AirBuilderRefresh(benchmark::State& state)
{
    const CLoadedSampleWorld world;
    CViewScreen screen;
    LookupCountryTag("GER").GetCountry()->SetIndustry(kIndustry, kIndustry);
    CAirBuilder builder(screen.owner);
    builder.Show();
    builder.SelectType(*builder.GetListedTypes().at(0));
    builder.Refresh();
    for (auto _ : state) {
        builder.Refresh();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_AirBuilderRefresh)->Unit(benchmark::kMicrosecond);

// The brigade builder's list made again, rows and all, as a sort press does.
void BM_BrigadeBuilderSortList(benchmark::State& state)
{
    const CLoadedSampleWorld world;
    CViewScreen screen;
    CBrigadeBuilder builder(screen.owner);
    for (auto _ : state) {
        builder.SortList();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BrigadeBuilderSortList)->Unit(benchmark::kMicrosecond);

// The ordering of a list of 300 types by one statistic, the part of a sort
// that grows with the square of the list. Goal: under 5 ms.
void BM_SortThreeHundredTypes(benchmark::State& state)
{
    std::vector<CSubUnitDefinition> types;
    for (int index = 0; index < kTypes; ++index)
        types.push_back(MakeSubUnitType({{kStatSoftAttack, static_cast<float>((index * 37) % 101)}}));
    const CStatisticComparator comparator(kStatSoftAttack, false);
    for (auto _ : state) {
        CList<const CSubUnitDefinition*> sorted;
        for (const CSubUnitDefinition& type : types)
            InsertSorted(sorted, &type, comparator);
        benchmark::DoNotOptimize(sorted.GetHead());
    }
}
BENCHMARK(BM_SortThreeHundredTypes)->Unit(benchmark::kMicrosecond);

// Ten passes over Germany's production sliders, none of which may move:
// the most a frame does. Goal: under 20 us.
void BM_TenSliderPasses(benchmark::State& state)
{
    const CLoadedSampleWorld world;
    CViewScreen screen;
    const CArray<CDistributionSetting*>& settings = LookupCountryTag("GER").GetCountry()->GetProductionDistribution();
    std::vector<std::unique_ptr<CEconomySlider>> sliders;
    std::vector<CEconomySlider*> headFirst;
    for (int index = 0; index < settings.GetSize(); ++index) {
        sliders.push_back(std::make_unique<CEconomySlider>(CString("domesticpanel_slider"), index,
                                                           *screen.owner.GetViewGui(), *settings.GetAt(index), true));
        sliders.back()->SetMaxValue(static_cast<float>(kIndustry));
        sliders.back()->SetValue(1.0f);
        sliders.back()->Lock();
        headFirst.insert(headFirst.begin(), sliders.back().get());
    }
    for (auto _ : state) {
        BalanceSliders(headFirst);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_TenSliderPasses)->Unit(benchmark::kMicrosecond);

} // namespace
