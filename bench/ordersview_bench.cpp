#include <benchmark/benchmark.h>

#include <vector>

#include "bench/loadedsampleworld.h"
#include "morvanelib/gui/checkbox.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/scrollbar.h"
#include "morvanelib/input/inputeventlist.h"
#include "source/country/country.h"
#include "source/country/countrytag.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/diplomacy/war.h"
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
constexpr std::size_t kConeProvinces = 100;
constexpr float kWidthStep = 0.02f;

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

// Germany at war with every other country, so that its planes may fly
// over the whole map; the peace comes back with the end of the war.
struct CWarOnAll
{
    CWarOnAll()
    {
        CCountry& germany = *LookupCountryTag("GER").GetCountry();
        for (int index = 0; index < GetCurrentGameState().GetNumCountries(); ++index) {
            CCountry* other = GetCurrentGameState().GetCountryByIndex(index);
            if (other == nullptr || other == &germany)
                continue;
            germany.GetRelation(other->GetCountryTag())->SetWar(&war);
            other->GetRelation(germany.GetCountryTag())->SetWar(&war);
            enemies.push_back(other);
        }
    }
    ~CWarOnAll()
    {
        CCountry& germany = *LookupCountryTag("GER").GetCountry();
        for (CCountry* other : enemies) {
            germany.GetRelation(other->GetCountryTag())->SetWar(nullptr);
            other->GetRelation(germany.GetCountryTag())->SetWar(nullptr);
        }
    }
    CWarOnAll(const CWarOnAll&) = delete;
    CWarOnAll& operator=(const CWarOnAll&) = delete;

    CWar war;
    std::vector<CCountry*> enemies;
};

std::size_t CountTargets(const CAirOrdersView& view)
{
    return view.GetCurrent() != nullptr ? view.GetCurrent()->GetTargetProvinces().size() : 0;
}

// Ten selected groups of strategic bombers over Berlin, Germany at war with
// all (the area spreads only over provinces the groups may enter), their
// mission a cone at their full range widened until it holds a hundred
// provinces or the whole turn. Each
// rebuild is followed by a frame's input pass, which deletes the rows the
// rebuild released, as the game's next frame does.
void BM_AirMissionOffer(benchmark::State& state)
{
    COrdersBench bench;
    const CWarOnAll war;
    bench.Select<CAir>(kGroups, {"strategic_bomber"});
    COrdersTestOwner& owner = bench.owner;
    CAirOrdersView view(owner, owner.units.front(), &Province(kBerlin));
    view.OnConeTarget();
    CScrollbar* width = view.GetWindow()->GetScrollbar("width_slider");
    view.GetWindow()->GetScrollbar("range_slider")->SetValue(1.0f, false);
    for (float value = kWidthStep; value <= 1.0f && CountTargets(view) < kConeProvinces; value += kWidthStep) {
        width->SetValue(value, false);
        view.Update();
    }
    state.counters["targets"] = static_cast<double>(CountTargets(view));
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
