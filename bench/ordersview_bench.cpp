#include <benchmark/benchmark.h>

#include "bench/loadedsampleworld.h"
#include "morvanelib/gui/checkbox.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/scrollbar.h"
#include "morvanelib/input/inputeventlist.h"
#include "source/country/country.h"
#include "source/units/airorder.h"
#include "source/units/unitbase.h"
#include "source/views/airordersview.h"
#include "source/views/landordersview.h"
#include "tests/source/views/recordingordersowner.h"
#include "tests/source/views/sampleunits.h"
#include "tests/source/views/viewscreen.h"

namespace
{

// Berlin in the sample world.
constexpr int kBerlin = 89;
constexpr int kGroups = 10;
constexpr int kDivisions = 24;

CProvince& Province(int id)
{
    return *GetCurrentGameState().GetProvince(id);
}

// The sample world on the null screen and an owner whose selection is that
// many German units in Berlin, based there.
struct COrdersBench
{
    template <typename TUnit>
    void Select(int count, std::initializer_list<const char*> types)
    {
        owner.gui = screen.gui.get();
        for (int index = 0; index < count; ++index) {
            TUnit& unit = AddSampleUnit<TUnit>("GER", kBerlin, types);
            if (unit.IsAir())
                unit.SetBase(Province(kBerlin).GetAirBase());
            owner.units.push_back(&unit);
        }
    }

    const CLoadedSampleWorld world;
    CViewScreen screen;
    COrdersTestOwner owner;
};

// Ten selected air groups of fighters and bombers over Berlin, their
// mission a cone of as many provinces as the sample holds around it (about
// a hundred). Each rebuild is followed by a frame's input pass, which deletes
// the rows the rebuild released, as the game's next frame does.
void BM_AirMissionOffer(benchmark::State& state)
{
    COrdersBench bench;
    bench.Select<CAir>(kGroups, {"interceptor", "tactical_bomber"});
    COrdersTestOwner& owner = bench.owner;
    CAirOrdersView view(owner, owner.units.front(), &Province(kBerlin));
    view.OnConeTarget();
    view.GetWindow()->GetScrollbar("range_slider")->SetValue(1.0f, false);
    view.GetWindow()->GetScrollbar("width_slider")->SetValue(0.5f, false);
    view.Update();
    state.counters["targets"] = view.GetCurrent() != nullptr
                                    ? static_cast<double>(view.GetCurrent()->GetTargetProvinces().size())
                                    : 0.0;
    CInputEventList events;
    for (auto _ : state) {
        view.BuildMissionList(owner.units.front(), 454);
        view.OnSelectionChanged();
        bench.screen.gui->HandleInput(nullptr, nullptr, events);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_AirMissionOffer)->Unit(benchmark::kMillisecond);

// A frame of a land dialog for 24 divisions with arrival synchronised: the
// sync date holds for the hour, so the paths are not searched again.
void BM_SyncedLandFrame(benchmark::State& state)
{
    COrdersBench bench;
    bench.Select<CArmy>(kDivisions, {"infantry_brigade"});
    COrdersTestOwner& owner = bench.owner;
    CLandOrdersView view(owner, owner.units.front(), &FindMoveTarget(*owner.units.front()));
    view.GetWindow()->GetCheckBox("sync_checkbox")->SetCheckedQuiet();
    for (auto _ : state) {
        benchmark::DoNotOptimize(view.Update());
    }
    CLandOrdersView::syncArrival = false;
}
BENCHMARK(BM_SyncedLandFrame)->Unit(benchmark::kMicrosecond);

} // namespace
