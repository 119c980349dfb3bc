#include <benchmark/benchmark.h>

#include "bench/loadedsampleworld.h"
#include "source/diplomacy/licencetechnologyaction.h"
#include "source/diplomacy/sendexpeditionaryforceaction.h"
#include "source/views/diplomacy/diplomacyview.h"
#include "source/views/diplomacy/expeditionaryforcedialog.h"
#include "source/views/diplomacy/licencetechnologydialog.h"
#include "tests/source/app/guiidler.h"
#include "tests/source/views/diplomacy/unittree.h"
#include "tests/source/views/viewscreen.h"

namespace
{

constexpr int kArmies = 500;

// Germany's diplomacy view shown on the sample world, with an idler for
// its dialogs.
struct CDialogBench
{
    CLoadedSampleWorld world;
    CViewScreen screen;
    CGuiIdler idler{screen.gui.get()};
    CDiplomacyView view{screen.owner};

    CDialogBench() { view.Show(); }
};

// A frame of the expedition dialog over 2,000 listed German units: 500
// expanded armies of three divisions each. Nothing changes, so the frame
// counts the listable units and updates every row.
void BM_ExpeditionDialogFrame(benchmark::State& state)
{
    CDialogBench bench;
    const CCountryTag germany = LookupCountryTag("GER");
    for (int index = 0; index < kArmies; ++index) {
        CUnit& army = AddTestUnit(new CArmy(kTestArmyLevel), germany, "Armee");
        for (int division = 0; division < 3; ++division)
            AddTestUnit(new CArmy(kDivisionLevel), germany, "Division", &army);
        army.ToggleOutlinerExpanded();
    }
    CExpeditionaryForceDialog dialog(bench.idler, CSendExpeditionaryForceAction(germany, LookupCountryTag("ITA")),
                                     bench.view);
    dialog.Update();
    for (auto _ : state)
        benchmark::DoNotOptimize(dialog.Update());
    state.counters["rows"] = dialog.CountListedUnits();
}
BENCHMARK(BM_ExpeditionDialogFrame)->Unit(benchmark::kMicrosecond);

// A frame of the licence dialog of Germany buying from Italy, the
// recipient's acceptance score asked through the scripts as every frame.
void BM_LicenceDialogFrame(benchmark::State& state)
{
    CDialogBench bench;
    CLicenceTechnologyDialog dialog(bench.idler,
                                    CLicenceTechnologyAction(LookupCountryTag("GER"), LookupCountryTag("ITA")), bench.view);
    dialog.Update();
    for (auto _ : state)
        benchmark::DoNotOptimize(dialog.Update());
}
BENCHMARK(BM_LicenceDialogFrame)->Unit(benchmark::kMicrosecond);

} // namespace
