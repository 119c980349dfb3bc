// The statistics ledger's brigade list, brigade statistics and land pie
// pages over 10,000 brigades of the player's, on the null device: built,
// sorted and laid out.
#include <optional>

#include <benchmark/benchmark.h>

#include "bench/loadedsampleworld.h"
#include "morvanelib/input/inputeventlist.h"
#include "source/country/country.h"
#include "source/game/gamestate.h"
#include "source/game/idcounters.h"
#include "source/units/subunitdatabase.h"
#include "source/units/unit.h"
#include "source/views/ledger/statisticsledger.h"
#include "tests/source/units/unitbuilder.h"
#include "tests/source/views/ledger/ledgerscreen.h"
#include "tests/source/views/viewscreen.h"

namespace
{

constexpr int kDivisions = 2000;
// Also the range of the index into the type array below, which has five entries; a larger number
// needs more types there.
constexpr int kBrigadesEach = 5;

// Denmark played with 2,000 divisions of five brigades of the sample's land
// types in turn.
class CBrigadeWorld
{
public:
    CBrigadeWorld()
    {
        // Comes first because the tag on the next line is read from the current player.
        MakeThePlayer("DAN");
        const CCountryTag tag = GetCurrentGameState().GetPlayerCountry();
        const char* const types[] = {"infantry_brigade", "artillery_brigade", "armor_brigade", "cavalry_brigade",
                                     "motorized_brigade"};
        for (int division = 0; division < kDivisions; ++division) {
            auto* unit = new CArmy(4);
            unit->SetOwner(tag);
            unit->SetName(CString("Division ") + CString::FromInt(division));
            for (int brigade = 0; brigade < kBrigadesEach; ++brigade) {
                // The brigade's place picks its type, so each division has one of each. Brigade 2
                // of division 3 is an armor_brigade named "Brigade 17" (3 * 5 + 2).
                CSubUnit& added = AddSubUnitOf(*unit, *GetSubUnitDataBase().FindByKey(types[brigade]));
                added.SetOwnerTag(tag);
                added.SetName(CString("Brigade ") + CString::FromInt(division * kBrigadesEach + brigade));
                RegisterUnitIdentity(added);
            }
            RegisterUnitIdentity(*unit);
            // Added once the division's brigades, names and identities are complete.
            tag.GetCountry()->AddUnit(unit);
        }
        m_screen.emplace();
    }
    ~CBrigadeWorld() { m_screen.reset(); }

    CLedgerScreen& Screen() { return *m_screen; }

private:
    CLoadedSampleWorld m_world;
    // Optional so that it can be built at the end of the constructor, when the player and the
    // divisions exist, and not with the members before its body.
    std::optional<CLedgerScreen> m_screen;
};

void BM_LedgerUnitPage(benchmark::State& state)
{
    CBrigadeWorld world;
    const int page = static_cast<int>(state.range(0));
    // Opened on the measured page before the clock starts, so the loop times showing it again.
    CStatisticsLedger ledger(world.Screen().owner, page, CString("topcolor_statistics"));
    CInputEventList none;
    for (auto _ : state) {
        ledger.ShowPage(page);
        state.PauseTiming();
        // The input step, here without pointer, keyboard or events, deletes the widgets released
        // by the page before, outside the timing.
        world.Screen().gui->HandleInput(nullptr, nullptr, none);
        state.ResumeTiming();
    }
}
// Pages 11 and 14 under 60 ms, page 21 under 5 ms.
BENCHMARK(BM_LedgerUnitPage)->Arg(11)->Arg(14)->Arg(21)->Unit(benchmark::kMillisecond);

} // namespace
