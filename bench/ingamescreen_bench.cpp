// The in-game screen's message log on the null device, quick-started as
// Germany on the sample: a message into a full log of 100 rows (goal: under
// 0.3 ms), and the log rebuilt from 200 messages (under 20 ms). Each round is
// a frame's: the rows it let go are deleted, out of the timing, as the frame's
// input step deletes them.

#include <benchmark/benchmark.h>

#include <memory>

#include "bench/quickstartedgame.h"
#include "morvanelib/input/inputeventlist.h"
#include "morvanelib/platform/cursordevice.h"
#include "morvanelib/platform/keyboard.h"
#include "source/app/message.h"
#include "source/app/messagehandler.h"
#include "source/app/kovgui.h"
#include "source/app/messagetype.h"
#include "source/game/gamestate.h"

namespace
{

constexpr int kHistoryMessages = 200;

std::unique_ptr<CMessage> MakeReport(int number)
{
    CMessageType* type = CMessageHandler::GetInstance().FindMessageType("BOMBENDTHEM");
    const CCountryTag& player = GetCurrentGameState().GetPlayerCountry();
    return std::make_unique<CMessage>(
        type, MakeLiteralVariables({{"PROV", CString::FromInt(number)}, {"DAMAGE_SHORT", CString("x")}}), player,
        nullptr, player);
}

void DeleteReleasedRows(CInGameIdler& idler)
{
    CNullInput pointer;
    CNullKeyboard keyboard;
    CInputEventList noEvents;
    idler.GetViewGui()->HandleInput(&pointer, &keyboard, noEvents);
}

// Rounds with a full history of messages.
template <typename TRound>
void RunWithFullLog(benchmark::State& state, TRound round)
{
    WithEnteredScreen(
        state,
        [&state, round](CInGameIdler& idler) {
            for (int message = 0; message < kHistoryMessages; ++message)
                idler.AddMessageLogEntry(MakeReport(message));
            int number = kHistoryMessages;
            for (auto _ : state) {
                round(idler, number++);
                state.PauseTiming();
                DeleteReleasedRows(idler);
                state.ResumeTiming();
            }
        });
}

void BM_MessageIntoAFullLog(benchmark::State& state)
{
    RunWithFullLog(state, [](CInGameIdler& idler, int number) { idler.AddMessageLogEntry(MakeReport(number)); });
}
BENCHMARK(BM_MessageIntoAFullLog)->Unit(benchmark::kMicrosecond);

void BM_RebuildMessageLogOf200(benchmark::State& state)
{
    RunWithFullLog(state, [](CInGameIdler& idler, int) { idler.RebuildMessageLog(); });
}
BENCHMARK(BM_RebuildMessageLogOf200)->Unit(benchmark::kMillisecond);

} // namespace
