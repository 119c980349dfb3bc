/*
 * Times the espionage screen on the loaded sample game in two settings: a long country list being
 * refreshed, and a target country crowded with units whose intelligence is gathered. The first
 * benchmark pads the list itself. The other two share a fixture that adds the units and spies,
 * then opens the view on that target, so that the timed loops hold only the view's work.
 */
#include <benchmark/benchmark.h>

#include "bench/loadedsampleworld.h"
#include "morvanelib/gui/guilistbox.h"
#include "source/country/country.h"
#include "source/economy/spypresence.h"
#include "source/game/gamestate.h"
#include "source/game/idcounters.h"
#include "source/map/province.h"
#include "source/units/subunitdatabase.h"
#include "source/units/unit.h"
#include "source/views/espionage/espionagecountryitem.h"
#include "source/views/espionage/espionageview.h"
#include "source/views/playercountry.h"
#include "tests/source/units/unitbuilder.h"
#include "tests/source/views/viewscreen.h"

namespace
{

constexpr int kListedRows = 200;
constexpr int kCorps = 400;
constexpr int kDivisionsEach = 4;
constexpr int kCorpsLevel = 3;
constexpr int kDivisionLevel = 4;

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
    // Rows already listed count towards the 200, and the node wraps to the head when the countries
    // run out. With 30 countries and 30 rows, 170 more are added. The country list must not be
    // empty if rows are missing.
    for (int row = list->GetRowCount(); row < kListedRows; ++row, node = node->next ? node->next : listed.GetHead())
        list->AddItem(new CEspionageView::CCountrylistItem(screen.gui.get(), node->value, &view), false);
    for (auto _ : state) {
        view.Refresh();
        benchmark::ClobberMemory();
    }
    state.counters["rows"] = list->GetRowCount();
}
BENCHMARK(BM_EspionageViewRefresh)->Unit(benchmark::kMicrosecond);

// France with 400 corps of four divisions more, 2,000 units, in its capital;
// the player has five spies there.
class CSpiedFrance
{
public:
    CSpiedFrance()
    {
        const CCountryTag france = LookupCountryTag("FRA");
        CProvince* capital = GetCurrentGameState().GetProvince(france.GetCountry()->GetCapital());
        // Each corps adds its head and four divisions, so 400 * 5 = 2,000 units.
        for (int corps = 0; corps < kCorps; ++corps) {
            CUnit* head = AddUnit(france, kCorpsLevel, capital);
            for (int division = 0; division < kDivisionsEach; ++division)
                AddUnit(france, kDivisionLevel, capital)->AttachChild(*head);
        }
        // The record is changed as a copy, so the new level counts only once SetSpyPresence writes
        // it back.
        CSpyPresence spies = *GetPlayerCountryRecord()->GetSpyPresence(france);
        spies.SetLevel(CFixedPoint(5));
        GetPlayerCountryRecord()->SetSpyPresence(spies);
        view.Show();
        view.SelectTarget(france);
    }

private:
    static CUnit* AddUnit(const CCountryTag& owner, int level, CProvince* location)
    {
        auto* unit = new CArmy(level);
        unit->SetOwner(owner);
        // The lookup is dereferenced at once, so the sample game must define this brigade.
        AddSubUnitOf(*unit, *GetSubUnitDataBase().FindByKey("infantry_brigade"));
        RegisterUnitIdentity(*unit);
        owner.GetCountry()->AddUnit(unit);
        unit->SetLocation(location);
        return unit;
    }

    // Declared before the screen and the view so that the game is loaded when they are built and
    // outlives them.
    const CLoadedSampleWorld m_world;

public:
    CViewScreen screen;
    CEspionageView view{screen.owner};
};

// Under 1 ms.
void BM_EspionageCollectSpiedUnits(benchmark::State& state)
{
    CSpiedFrance france;
    for (auto _ : state) {
        // Fresh containers in each pass keep results from piling up; building and freeing them is
        // part of the measured time.
        CSpiedUnits units;
        CFoundBases naval;
        CFoundBases air;
        france.view.CollectSpiedUnits(units, naval, air);
        benchmark::DoNotOptimize(units.size());
    }
    // Counts all of France's units, including those the sample game gave it.
    state.counters["units"] = static_cast<double>(LookupCountryTag("FRA").GetCountry()->GetUnits().GetSize());
}
BENCHMARK(BM_EspionageCollectSpiedUnits)->Unit(benchmark::kMicrosecond);

// Under 0.2 ms.
void BM_EspionageRefreshTargetIntelligence(benchmark::State& state)
{
    CSpiedFrance france;
    for (auto _ : state) {
        france.view.RefreshTargetIntelligence();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_EspionageRefreshTargetIntelligence)->Unit(benchmark::kMicrosecond);

} // namespace
