#include <benchmark/benchmark.h>

#include "bench/loadedsampleworld.h"
#include "morvanelib/gui/guilistbox.h"
#include "source/game/gamestate.h"
#include "source/views/espionage/espionagecountryitem.h"
#include "source/views/espionage/espionageview.h"
#include "tests/source/views/viewscreen.h"

namespace
{

constexpr int kListedRows = 200;

// One frame of the open screen with 200 country rows: the sample's
// countries in turn, as a larger world would list them.
void BM_EspionageViewRefresh(benchmark::State& state)
{
    const CLoadedSampleWorld world;
    CViewScreen screen;
    CEspionageView view(screen.owner);
    view.Show();
    CGuiListbox* list = view.GetCountryListbox();
    const CList<CCountryTag> listed = view.GetListedCountries();
    const auto* node = listed.GetHead();
    for (int row = list->GetRowCount(); row < kListedRows; ++row, node = node->next ? node->next : listed.GetHead())
        list->AddItem(new CEspionageView::CCountrylistItem(screen.gui.get(), node->value, &view), false);
    for (auto _ : state) {
        view.Refresh();
        benchmark::ClobberMemory();
    }
    state.counters["rows"] = list->GetRowCount();
}
BENCHMARK(BM_EspionageViewRefresh)->Unit(benchmark::kMicrosecond);

} // namespace
