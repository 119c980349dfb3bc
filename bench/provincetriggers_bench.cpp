#include <benchmark/benchmark.h>

#include <string>

#include "bench/countryworld.h"
#include "source/map/region.h"
#include "source/script/eventscope.h"
#include "source/script/trigger.h"
#include "tests/source/common/tokentext.h"

namespace
{

// Every province a core of its owner, so that the walk passes on to the
// later conditions.
void GiveOwnersTheirCores()
{
    CMap& map = *GetMap();
    for (int id = 1; id < map.GetNumProvinces(); ++id) {
        CProvince* province = map.GetProvince(id);
        if (province && !province->GetOwner().IsNull())
            province->AddCore(province->GetOwner(), false);
    }
}

// Each of the 150 countries asks whether one of its provinces is a core
// with some revolt risk, without a naval base, in the last region: most walk
// all their provinces.
void BM_AnyOwnedProvinceOverAllCountries(benchmark::State& state)
{
    GetCountryWorld();
    static const bool cored = (GiveOwnersTheirCores(), true);
    benchmark::DoNotOptimize(cored);
    const std::string region = GetMap()->GetRegions().back()->GetKey().GetCharPtr();
    CAndTrigger condition;
    ReadFromText(condition, "any_owned_province = { is_core = this revolt_risk = -1 "
                            "not = { has_building = naval_base } region = " + region + " }");
    for (auto _ : state) {
        int holding = 0;
        for (int own = 1; own < kCountryCount; ++own) {
            CEventScope scope(0);
            scope.SetCountry(GetCountryDataBase().GetTagOfIndex(own));
            holding += condition.IsTrue(scope) ? 1 : 0;
        }
        benchmark::DoNotOptimize(holding);
    }
}
BENCHMARK(BM_AnyOwnedProvinceOverAllCountries)->Unit(benchmark::kMillisecond);

} // namespace
