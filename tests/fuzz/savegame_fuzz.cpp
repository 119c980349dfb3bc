// Loads arbitrary bytes as a saved game, which may come from another machine;
// a bad save may only be refused, never crash, overflow or leak, and a save
// that loads is written again.

#include <cstddef>
#include <cstdint>

#include "morvanelib/io/bytebuffer.h"
#include "morvanelib/io/memoryfile.h"
#include "morvanelib/tokens/keywordregistry.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/game/gamestate.h"
#include "tests/source/game/testworld.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const CTestWorld world = [] {
        InitKeywordTree();
        return CTestWorld(14, kSampleTags);
    }();
    CCurrentGameState& state = GetCurrentGameState();
    world.Install(state);
    CByteBuffer bytes;
    bytes.Append(data, static_cast<int>(size));
    if (state.LoadSaveGame(bytes, CString("fuzz.brel"))) {
        CByteBuffer written;
        CTokenWriter writer(new CMemoryFile(&written, true, 1));
        writer.WriteRoot(state);
    }
    return 0;
}
