// Loads arbitrary bytes as a saved game, which may come from another machine;
// a bad save may only be refused, never crash, overflow or leak, and a save
// that loads is written again.

#include <cstddef>
#include <cstdint>

#include "morvanelib/bytebuffer.h"
#include "morvanelib/keywordregistry.h"
#include "morvanelib/memoryfile.h"
#include "morvanelib/tokenwriter.h"
#include "source/gamestate.h"
#include "tests/source/testworld.h"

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
