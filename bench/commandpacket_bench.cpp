#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "morvanelib/io/bytebuffer.h"
#include "morvanelib/net/command.h"
#include "morvanelib/net/commandregistry.h"
#include "morvanelib/net/netconnection.h"
#include "morvanelib/net/offlinesession.h"
#include "morvanelib/net/session.h"
#include "morvanelib/net/sessionpayload.h"
#include "morvanelib/tokens/keywordregistry.h"
#include "source/game/clockcommands.h"
#include "source/game/commandtable.h"
#include "source/game/kovdate.h"
#include "source/units/unitcommands.h"

namespace
{

// Every machine sends the hour's tick each game hour; a long game's count
// needs the high word as well.
CHourlyTickCommand LongGameTick()
{
    return CHourlyTickCommand(-3, (int64_t{1} << 32) + 9);
}

class CCommandTypes
{
public:
    CCommandTypes()
    {
        InitKeywordTree();
        RegisterAllCommands();
    }
    ~CCommandTypes() { DestroyCommandRegistry(); }
    CCommandTypes(const CCommandTypes&) = delete;
    CCommandTypes& operator=(const CCommandTypes&) = delete;
};

template <class TCommand>
void WritePackets(benchmark::State& state, TCommand command)
{
    const CCommandTypes types;
    for (auto _ : state) {
        CByteBuffer packet = WriteCommandPacket(command);
        benchmark::DoNotOptimize(packet.GetData());
    }
}

template <class TCommand>
void ReadPackets(benchmark::State& state, TCommand written)
{
    const CCommandTypes types;
    const CByteBuffer packet = WriteCommandPacket(written);
    const CString session("BENCH");
    for (auto _ : state) {
        std::unique_ptr<CCommand> command = ReadCommandPacket(packet.GetData(), packet.GetSize(), session);
        benchmark::DoNotOptimize(command.get());
    }
}

void BM_WriteHourlyTickPacket(benchmark::State& state)
{
    WritePackets(state, LongGameTick());
}
BENCHMARK(BM_WriteHourlyTickPacket);

void BM_ReadHourlyTickPacket(benchmark::State& state)
{
    ReadPackets(state, LongGameTick());
}
BENCHMARK(BM_ReadHourlyTickPacket);

// The order a unit agent of the AI posts most, with its four dates, each
// written as a text.
CSetOrderCommand DatedOrder()
{
    CSetOrderCommand order;
    order.SetActivationDate(CKovDate(1936, 3, 14, 7));
    order.SetEndDate(CKovDate(1937, 11, 30, 23));
    return order;
}

// Before the dates were written into one buffer and their plain digits read
// without the number scanner, callgrind counted 7,070 instructions for the
// writing of a set-order command of the sample year and 5,150 for a reading;
// of the 24,000 each posted command cost, 13,300 went to its four dates.
// Medians of three, two runs of each side by side at a load average of 12
// to 13: writing 1,093 and 1,257 ns before, 815 and 893 ns after; reading
// 1,308 and 1,462 ns before, 1,215 and 1,337 ns after.
void BM_WriteSetOrderPacket(benchmark::State& state)
{
    WritePackets(state, DatedOrder());
}
BENCHMARK(BM_WriteSetOrderPacket);

void BM_ReadSetOrderPacket(benchmark::State& state)
{
    ReadPackets(state, DatedOrder());
}
BENCHMARK(BM_ReadSetOrderPacket);

// A command posted to the game's offline session beside the application's
// own, as the game driver and the program run: the packet is written once
// and was read once for each session, now once for both. Medians of three
// for 64 commands, two runs of each side by side at a load average of 12 to
// 13: 80.7 and 89.6 us before, 54.1 and 57.0 us after. With the dates above,
// the sample world's first 30 days as callgrind counts them (the game only):
// 1,883 million instructions before, 1,839 million after.
void BM_PostToTwoOfflineSessions(benchmark::State& state)
{
    const CCommandTypes types;
    CSession application(MakeOfflineSessionParameters("APPLICATION"));
    CSession game(MakeOfflineSessionParameters("GAME"));
    constexpr int kCommandsPerRun = 64;
    for (auto _ : state) {
        for (int index = 0; index < kCommandsPerRun; ++index)
            game.PostCommand(new CHourlyTickCommand(3, 9));
        state.PauseTiming();
        application.GetConnection().DropCommandsInFlight();
        game.GetConnection().DropCommandsInFlight();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kCommandsPerRun);
}
BENCHMARK(BM_PostToTwoOfflineSessions);

} // namespace
