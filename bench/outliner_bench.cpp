#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/loadedsampleworld.h"
#include "morvanelib/input/inputeventlist.h"
#include "morvanelib/tokens/id.h"
#include "source/config/settings.h"
#include "source/country/country.h"
#include "source/game/gamestate.h"
#include "source/map/building.h"
#include "source/map/province.h"
#include "source/map/provincebuilding.h"
#include "source/units/unit.h"
#include "source/units/unitbase.h"
#include "source/views/outliner.h"
#include "tests/source/views/viewscreen.h"

namespace
{

constexpr int kArmies = 300;
constexpr int kBases = 20;

// Germany with 300 armies in Berlin, one of them under another, and a
// fleet in each of 20 naval bases; the outliner lists armies and fleets,
// the bases expanded.
class COutlinerWorld
{
public:
    COutlinerWorld()
    {
        CList<int>& saved = GetSettings()->GetOutlinerSettings();
        saved.RemoveAll();
        for (int value : {9, 6, 7})
            saved.AddTail(value);
        CCountry& germany = *LookupCountryTag("GER").GetCountry();
        CProvince* berlin = GetCurrentGameState().GetProvince(89);
        CUnit* first = nullptr;
        for (int index = 0; index <= kArmies; ++index) {
            auto* army = new CArmy(index == 0 ? 2 : 4);
            army->SetID(CID::New());
            army->SetName(CString("Armee ") + CString::FromInt(index));
            germany.AddUnit(army);
            army->SetLocation(berlin);
            // The last one serves under the first, which the rebuild
            // expands and collapses.
            if (index == kArmies)
                army->AttachChild(*first);
            first = first != nullptr ? first : army;
        }
        const CCurrentGameState& state = GetCurrentGameState();
        for (int id = 1, placed = 0; id < state.GetNumProvinces() && placed < kBases; ++id) {
            CProvince* province = state.GetProvince(id);
            CProvinceBuilding* building = province ? province->GetNavalBaseBuilding() : nullptr;
            if (building == nullptr)
                continue;
            province->SetBuildingLevel(building->GetBuilding(), CFixedPoint(1), false);
            auto* fleet = new CNavy();
            fleet->SetID(CID::New());
            germany.AddUnit(fleet);
            fleet->SetBase(province->GetNavalBase());
            province->GetNavalBase()->ToggleOutlinerExpanded();
            ++placed;
        }
    }
    COutlinerWorld(const COutlinerWorld&) = delete;
    COutlinerWorld& operator=(const COutlinerWorld&) = delete;
};

// The world, the screen and the outliner after the refreshes that list it.
struct COutlinerScreen
{
    COutlinerScreen() : outliner(screen.owner)
    {
        outliner.Refresh();
        outliner.Refresh();
    }

    const CLoadedSampleWorld world;
    const COutlinerWorld units;
    CViewScreen screen;
    COutLiner outliner;
};

// A frame's refresh of an unchanged list: every row updates its texts.
void BM_OutlinerRefresh(benchmark::State& state)
{
    COutlinerScreen screen;
    for (auto _ : state) {
        screen.outliner.Refresh();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_OutlinerRefresh)->Unit(benchmark::kMicrosecond);

// The whole list made anew: an army expanded or collapsed changes it.
void BM_OutlinerRebuild(benchmark::State& state)
{
    COutlinerScreen screen;
    CUnit* parent = LookupCountryTag("GER").GetCountry()->GetUnits().GetHeadData();
    CInputEventList events;
    for (auto _ : state) {
        parent->ToggleOutlinerExpanded();
        screen.outliner.Refresh();
        state.PauseTiming();
        screen.screen.gui->HandleInput(nullptr, nullptr, events);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OutlinerRebuild)->Unit(benchmark::kMillisecond);

} // namespace
