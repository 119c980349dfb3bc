#include <benchmark/benchmark.h>

#include <memory>

#include "bench/loadedsampleworld.h"
#include "bench/twoclientlink.h"
#include "morvanelib/io/buffercompression.h"
#include "morvanelib/io/bytebuffer.h"
#include "morvanelib/io/discfile.h"
#include "source/game/gamestate.h"
#include "source/game/headlessgame.h"
#include "source/game/savegamefile.h"
#include "source/game/savetransfer.h"

namespace
{

// The sample's save packed by the host, sent over 127.0.0.1 to two joined
// machines, and checked and loaded by each: the goal is 2 s for all of it.
// One process holds one game state, so the two loads run one after the
// other, which a real pair of machines would do side by side.
void BM_SampleSaveToTwoClients(benchmark::State& state)
{
    const CLoadedSampleWorld world;
    CHeadlessGame game;
    game.StartNewGame();
    WriteSaveGame(game.GetState(), "sample.brel");
    CByteBuffer content;
    CDiscFile("sample.brel", 0, false).ReadIntoBuffer(content);
    CTwoClientLink link;
    for (auto _ : state) {
        CByteBuffer packed;
        CompressBuffer(content, packed);
        const CSaveFingerprint fingerprint = FingerprintOf(content);
        if (!link.SendToBoth(packed)) {
            state.SkipWithError("a client did not connect");
            return;
        }
        int loaded = 0;
        const bool arrived = StepUntil([&] { link.Step(); }, [&] {
            for (const std::unique_ptr<CTcpClient>& client : link.GetClients()) {
                CByteBuffer received;
                const CByteBuffer* frame = client->TakeReceivedData();
                if (frame != nullptr && UnpackReceivedSave("sample.brel", fingerprint, frame, received) &&
                    game.GetState().LoadSaveGame(received, "UNNAMED_SESSION"))
                    ++loaded;
            }
            return loaded == 2;
        });
        if (!arrived) {
            state.SkipWithError("the save did not arrive and load on both");
            return;
        }
    }
    state.counters["save bytes"] = content.GetSize();
}
BENCHMARK(BM_SampleSaveToTwoClients)->Unit(benchmark::kMillisecond);

} // namespace
