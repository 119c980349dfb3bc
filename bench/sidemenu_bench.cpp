#include <benchmark/benchmark.h>

#include "bench/loadedsampleworld.h"
#include "morvanelib/gui/guilistbox.h"
#include "source/views/sidemenubrowsers.h"
#include "tests/source/views/diplomacy/unittree.h"
#include "tests/source/views/viewscreen.h"

namespace
{

constexpr int kExpandedArmies = 200;
constexpr int kDivisionsEach = 9;

// A frame of the open army menu over 2,000 new German units: 200 expanded
// armies of nine divisions each. Nothing changes, so the frame counts the
// rows a fill would make and refreshes every row.
void BM_ArmyMenuRefresh(benchmark::State& state)
{
    CLoadedSampleWorld world;
    CViewScreen screen;
    const CCountryTag germany = LookupCountryTag("GER");
    for (int index = 0; index < kExpandedArmies; ++index) {
        CUnit& army = AddTestUnit(new CArmy(kTestArmyLevel), germany, "Armee");
        for (int division = 0; division < kDivisionsEach; ++division)
            AddTestUnit(new CArmy(kDivisionLevel), germany, "Division", &army);
        army.ToggleOutlinerExpanded();
    }
    CSideMenuArmy menu(screen.owner);
    menu.Show();
    menu.Refresh();
    for (auto _ : state)
        menu.Refresh();
    state.counters["rows"] = menu.GetUnitList() != nullptr ? menu.GetUnitList()->GetRowCount() : 0;
}
BENCHMARK(BM_ArmyMenuRefresh)->Unit(benchmark::kMicrosecond);

} // namespace
