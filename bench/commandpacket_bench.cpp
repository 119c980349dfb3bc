#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "morvanelib/io/bytebuffer.h"
#include "morvanelib/net/command.h"
#include "morvanelib/net/commandregistry.h"
#include "morvanelib/net/sessionpayload.h"
#include "morvanelib/tokens/keywordregistry.h"
#include "source/game/clockcommands.h"
#include "source/game/commandtable.h"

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

void BM_WriteHourlyTickPacket(benchmark::State& state)
{
    const CCommandTypes types;
    CHourlyTickCommand tick = LongGameTick();
    for (auto _ : state) {
        CByteBuffer packet = WriteCommandPacket(tick);
        benchmark::DoNotOptimize(packet.GetData());
    }
}
BENCHMARK(BM_WriteHourlyTickPacket);

void BM_ReadHourlyTickPacket(benchmark::State& state)
{
    const CCommandTypes types;
    CHourlyTickCommand tick = LongGameTick();
    const CByteBuffer packet = WriteCommandPacket(tick);
    const CString session("BENCH");
    for (auto _ : state) {
        std::unique_ptr<CCommand> command = ReadCommandPacket(packet.GetData(), packet.GetSize(), session);
        benchmark::DoNotOptimize(command.get());
    }
}
BENCHMARK(BM_ReadHourlyTickPacket);

} // namespace
