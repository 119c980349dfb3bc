// The statistics ledger's province page over 10,000 provinces worth points,
// on the null device: built, sorted and laid out, and a heading pressed.
#include <memory>
#include <optional>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/loadedsampleworld.h"
#include "morvanelib/gui/ledgertable.h"
#include "morvanelib/input/inputeventlist.h"
#include "source/country/countrytag.h"
#include "source/game/gamestate.h"
#include "source/game/kovdate.h"
#include "source/map/province.h"
#include "source/views/ledger/statisticsledger.h"
#include "tests/morvanelib/gui/guitestwidgets.h"
#include "tests/source/views/ledger/ledgerscreen.h"

namespace
{

constexpr int kProvinces = 10000;

// The sample world's countries holding 10,000 provinces of 1 to 9 points in
// turn, in place of the sample's own provinces while it lives.
class CLedgerWorld
{
public:
    CLedgerWorld()
    {
        CCurrentGameState& state = GetCurrentGameState();
        for (int id = 0; id < state.GetNumProvinces(); ++id)
            m_sample.push_back(state.GetProvince(id));
        const char* const holders[] = {"GER", "ITA", "ENG", "FRA", "SOV", "POL", "SWE"};
        std::vector<CProvince*> provinces;
        for (int id = 0; id < kProvinces; ++id) {
            m_provinces.push_back(std::make_unique<CProvince>(id, CProvince::kLeavesWorld));
            CProvince& province = *m_provinces.back();
            province.SetVictoryPoints(1 + id % 9);
            province.SetController(LookupCountryTag(holders[id % 7]), CKovDate(1936, 1, 1), false, false);
            provinces.push_back(&province);
        }
        state.SetProvinces(provinces);
        m_screen.emplace();
    }
    ~CLedgerWorld()
    {
        m_screen.reset();
        GetCurrentGameState().SetProvinces(m_sample);
    }

    CLedgerScreen& Screen() { return *m_screen; }

private:
    CLoadedSampleWorld m_world;
    std::vector<CProvince*> m_sample;
    std::vector<std::unique_ptr<CProvince>> m_provinces;
    std::optional<CLedgerScreen> m_screen;
};

// The released widgets of the last page deleted, as the next frame does.
void Flush(CLedgerScreen& screen)
{
    CInputEventList none;
    screen.gui->HandleInput(nullptr, nullptr, none);
}

void BM_LedgerProvincePage(benchmark::State& state)
{
    CLedgerWorld world;
    CStatisticsLedger ledger(world.Screen().owner, 1, CString("topcolor_statistics"));
    for (auto _ : state) {
        ledger.ShowPage(1);
        state.PauseTiming();
        Flush(world.Screen());
        state.ResumeTiming();
    }
    state.counters["rows"] = static_cast<double>(ledger.GetTable()->GetRows().size());
}
BENCHMARK(BM_LedgerProvincePage)->Unit(benchmark::kMillisecond);

void BM_LedgerHeadingPress(benchmark::State& state)
{
    CLedgerWorld world;
    CStatisticsLedger ledger(world.Screen().owner, 1, CString("topcolor_statistics"));
    ledger.HideGraphs();
    CScriptedPointer pointer;
    // The points heading at 1280 x 1024.
    pointer.m_x = 440;
    pointer.m_y = 225;
    CInputEventList events;
    for (auto _ : state) {
        events.AddTail(CInputEvent(&pointer, CInputEvent::KIND_PRESSED, CInputEvent::BUTTON_LEFT));
        world.Screen().gui->HandleInput(&pointer, nullptr, events);
        events.RemoveAll();
    }
}
BENCHMARK(BM_LedgerHeadingPress)->Unit(benchmark::kMillisecond);

} // namespace
