#include <benchmark/benchmark.h>

#include "bench/loadedsampleworld.h"
#include "morvanelib/gui/button.h"
#include "morvanelib/gui/fixedwindow.h"
#include "source/country/country.h"
#include "source/country/countrytag.h"
#include "source/views/brigadepicker.h"
#include "source/views/divisiondesigner.h"
#include "tests/source/views/viewscreen.h"

namespace
{

constexpr int kBrigades = 12;
constexpr int kIndustry = 90;

// The designer's totals of a list past the merge limit: each brigade built
// to the country's levels and costed.
void BM_DivisionDesignerUpdate(benchmark::State& state)
{
    const CLoadedSampleWorld world;
    CViewScreen screen;
    LookupCountryTag("GER").GetCountry()->SetIndustry(kIndustry, kIndustry);
    CDivisionDesigner designer(screen.owner);
    while (designer.GetBrigades().GetSize() < kBrigades)
        designer.ApplyTemplate(0);
    for (auto _ : state) {
        designer.Update();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DivisionDesignerUpdate)->Unit(benchmark::kMicrosecond);

// A sort press: every land type built to the country's levels, ordered
// and given a row.
void BM_BrigadePickerSort(benchmark::State& state)
{
    const CLoadedSampleWorld world;
    CViewScreen screen;
    CDivisionDesigner designer(screen.owner);
    auto* button = dynamic_cast<CButton*>(designer.GetPicker().GetWindow()->GetButton("sort_sof"));
    for (auto _ : state) {
        designer.GetPicker().OnSortButton(button);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BrigadePickerSort)->Unit(benchmark::kMicrosecond);

} // namespace
