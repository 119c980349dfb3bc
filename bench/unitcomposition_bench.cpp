#include <benchmark/benchmark.h>

#include <vector>

#include "bench/loadedsampleworld.h"
#include "source/units/subunit.h"
#include "source/units/unit.h"
#include "source/units/unitbase.h"
#include "source/views/singleunitpanel.h"
#include "source/views/unitlistwindows.h"
#include "source/views/unitstatusentry.h"
#include "tests/source/views/recordingunitpanelowner.h"
#include "tests/source/views/sampleunits.h"
#include "tests/source/views/viewscreen.h"

namespace
{

constexpr int kKiel = 93;
constexpr int kShips = 40;
constexpr int kCarriers = 10;
constexpr int kCarried = 10;
constexpr int kWingsPerCarrier = 2;

CNavy& MakeFleet()
{
    CNavy& fleet = AddSampleUnit<CNavy>("GER", kKiel, {});
    for (int index = 0; index < kShips; ++index) {
        const char* type = index < kCarriers ? "carrier" : index % 2 == 0 ? "transport_ship" : "destroyer";
        RegisterUnitIdentity(AddSubUnitOf(fleet, *GetSubUnitDataBase().FindByKey(type)));
    }
    for (const auto* node = fleet.GetSubUnitList().GetHead(); node; node = node->next) {
        auto* ship = dynamic_cast<CShip*>(node->value);
        for (int wing = 0; ship != nullptr && ship->GetDefinition().IsCarrier() && wing < kWingsPerCarrier; ++wing)
            AddSampleUnit<CAir>("GER", kKiel, {"cag"}).SetBase(&ship->GetCarrierBase());
    }
    for (int index = 0; index < kCarried; ++index)
        fleet.LoadUnit(AddSampleUnit<CArmy>("GER", kKiel, {"infantry_brigade"}));
    return fleet;
}

// A frame of the single-unit panel of a fleet of 40 ships, ten of them
// carriers with two wings each, carrying ten divisions: its status row and
// its sub-unit and cargo boxes brought up to date as the panel shows them,
// with the rows in sight (its wings are all carrier-based, so it shows no
// child box).
void BM_FleetCompositionUpdate(benchmark::State& state)
{
    CLoadedSampleWorld world;
    CViewScreen screen;
    CRecordingUnitPanelOwner owner;
    owner.gui = screen.gui.get();
    owner.screen = &screen.owner;
    owner.player = LookupCountryTag("GER");
    CNavy& fleet = MakeFleet();
    owner.selection = {&fleet};
    CSingleUnitPanel panel(owner);
    panel.SetUnit(&fleet);
    panel.Refresh();
    const std::vector<CUnitViewBaseEntry*> rows = {panel.FindRow<CUnitStatusEntry>(),
                                                   panel.FindRow<CWindowForSubUnitsEntry>(),
                                                   panel.FindRow<CWindowForLoadedUnitsEntry>()};
    for (auto _ : state) {
        for (CUnitViewBaseEntry* row : rows)
            row->Update();
    }
}
BENCHMARK(BM_FleetCompositionUpdate)->Unit(benchmark::kMicrosecond);

} // namespace
