// The statistics ledger's force page over 20 friendly countries holding
// 20,000 sub-units, and its building page over 5,000 controlled provinces
// and the sample's 10 building types, on the null device.
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/loadedsampleworld.h"
#include "morvanelib/gui/ledgertable.h"
#include "morvanelib/input/inputeventlist.h"
#include "source/country/country.h"
#include "source/country/countrydatabase.h"
#include "source/country/countrytag.h"
#include "source/game/gamestate.h"
#include "source/map/province.h"
#include "source/units/subunitdatabase.h"
#include "source/units/unit.h"
#include "source/views/ledger/statisticsledger.h"
#include "tests/source/units/unitbuilder.h"
#include "tests/source/views/ledger/ledgerscreen.h"

namespace
{

constexpr int kArmiesPage = 2;
constexpr int kBuildingPage = 7;
constexpr int kFriendlyCountries = 20;
// 1,000 / 10 gives 100 divisions a country, so 2,000 for twenty countries. The division is a
// whole-number one: keep this a multiple of kBrigadesPerDivision, or the remainder is not raised.
constexpr int kSubUnitsPerCountry = 1000;
constexpr int kBrigadesPerDivision = 10;
constexpr int kProvinces = 5000;

// The released widgets of the last page deleted, as the next frame does.
void Flush(CLedgerScreen& screen)
{
    CInputEventList none;
    // No pointer, keyboard or events: the input step runs for the deletion alone.
    screen.gui->HandleInput(nullptr, nullptr, none);
}

// Times ShowPage on a ledger already opened at that page, so the first opening is not counted.
// Flush runs each round with the clock stopped, which keeps released widgets from piling up
// without adding their deletion to the result.
void ShowRepeatedly(benchmark::State& state, CLedgerScreen& screen, int page)
{
    CStatisticsLedger ledger(screen.owner, page, CString("topcolor_statistics"));
    for (auto _ : state) {
        ledger.ShowPage(page);
        state.PauseTiming();
        Flush(screen);
        state.ResumeTiming();
    }
    // Rows of the last page built, to show how full a table the time belongs to.
    state.counters["rows"] = static_cast<double>(ledger.GetTable()->GetRows().size());
}

// Germany and the first 19 other countries with land in its faction, each
// with 1,000 infantry brigades in divisions of 10.
void RaiseFriendlyArmies()
{
    // The sample world has to be loaded first, as the country and the brigade type are looked up
    // and used at once.
    CCountry& germany = *LookupCountryTag("GER").GetCountry();
    GetCurrentGameState().SetPlayerCountry(germany.GetCountryTag());
    const CSubUnitDefinition& infantry = *GetSubUnitDataBase().FindByKey(CString("infantry_brigade"));
    const CCountryDataBase& countries = GetCountryDataBase();
    int friends = 0;
    for (int index = 0; index < countries.GetCount() && friends < kFriendlyCountries; ++index) {
        CCountry& country = *countries.GetCountry(index);
        if (country.GetNumberOfOwnedProvinces() <= 0)
            continue;
        // Countries already in Germany's faction are left as they are, and Germany is kept from
        // joining its own.
        if (&country != &germany && country.GetFaction() != germany.GetFaction())
            country.JoinFaction(germany.GetFaction());
        for (int division = 0; division < kSubUnitsPerCountry / kBrigadesPerDivision; ++division) {
            auto* army = new CArmy();
            army->SetOwner(country.GetCountryTag());
            for (int brigade = 0; brigade < kBrigadesPerDivision; ++brigade)
                AddSubUnitOf(*army, infantry);
            country.AddUnit(army);
        }
        ++friends;
    }
}

void BM_LedgerArmiesPage(benchmark::State& state)
{
    CLoadedSampleWorld world;
    RaiseFriendlyArmies();
    CLedgerScreen screen;
    ShowRepeatedly(state, screen, kArmiesPage);
}
BENCHMARK(BM_LedgerArmiesPage)->Unit(benchmark::kMillisecond);

// 5,000 provinces in place of the sample's, all of them Germany's to
// control, while it lives.
class CControlledWorld
{
public:
    CControlledWorld()
    {
        CCurrentGameState& state = GetCurrentGameState();
        m_germany = LookupCountryTag("GER").GetCountry();
        state.SetPlayerCountry(m_germany->GetCountryTag());
        for (int id = 0; id < state.GetNumProvinces(); ++id)
            m_sample.push_back(state.GetProvince(id));
        // The ids are copied out first because the removal below changes the list being walked.
        for (const auto* node = m_germany->GetControlledProvinces().GetHead(); node; node = node->next)
            m_held.push_back(node->value);
        for (int id : m_held)
            m_germany->RemoveControlledProvince(id);
        std::vector<CProvince*> provinces;
        for (int id = 0; id < kProvinces; ++id) {
            m_provinces.push_back(std::make_unique<CProvince>(id, CProvince::kLeavesWorld));
            provinces.push_back(m_provinces.back().get());
            m_germany->AddControlledProvince(id);
        }
        state.SetProvinces(provinces);
    }
    // Undoes the swap in an order that matters, since the ids 0 to 4,999 can overlap the sample's.
    // If the sample held 12 and it were added back first, the removal loop would take it out
    // again. The state gets its old provinces back here, before m_provinces frees the new ones
    // after this body.
    ~CControlledWorld()
    {
        for (int id = 0; id < kProvinces; ++id)
            m_germany->RemoveControlledProvince(id);
        for (int id : m_held)
            m_germany->AddControlledProvince(id);
        GetCurrentGameState().SetProvinces(m_sample);
    }
    CControlledWorld(const CControlledWorld&) = delete;
    CControlledWorld& operator=(const CControlledWorld&) = delete;

private:
    CCountry* m_germany;
    // Borrowed pointers, each at the index of its id, handed back to the state at the end.
    std::vector<CProvince*> m_sample;
    std::vector<int> m_held;
    std::vector<std::unique_ptr<CProvince>> m_provinces;
};

void BM_LedgerBuildingPage(benchmark::State& state)
{
    CLoadedSampleWorld world;
    // Declared after the world and before the screen, so that on the way out the screen goes first
    // and the sample's provinces are back before the world itself ends.
    CControlledWorld controlled;
    CLedgerScreen screen;
    ShowRepeatedly(state, screen, kBuildingPage);
}
BENCHMARK(BM_LedgerBuildingPage)->Unit(benchmark::kMillisecond);

} // namespace
