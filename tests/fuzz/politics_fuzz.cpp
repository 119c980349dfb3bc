// Reads arbitrary bytes, as the first byte chooses, as the ideology file, a
// saved party table over the ideologies loaded before, or one of the other
// political files. Bad data may only be logged or skipped, never crash,
// overflow or leak.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "morvanelib/io/bytebuffer.h"
#include "morvanelib/io/memoryfile.h"
#include "morvanelib/tokens/keywordregistry.h"
#include "morvanelib/tokens/textlexer.h"
#include "morvanelib/tokens/tokenreader.h"
#include "source/economy/government.h"
#include "source/economy/governmentposition.h"
#include "source/economy/ideology.h"
#include "source/economy/ideologydata.h"
#include "source/economy/law.h"
#include "source/economy/ministertype.h"
#include "source/economy/occupation.h"
#include "source/modifiers/modifiertype.h"

namespace {

std::unique_ptr<CTokenReader> ReaderOver(CByteBuffer& bytes)
{
    return std::make_unique<CTokenReader>(new CTextLexer(new CMemoryFile(&bytes, false, 1)), "UNNAMED_SESSION");
}

void Prepare()
{
    static const bool prepared = [] {
        InitKeywordTree();
        // The registry exists now, so its types are deleted before it is.
        RegisterModifierTypes();
        std::atexit(&DestroyModifierTypes);
        return true;
    }();
    (void)prepared;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    Prepare();
    CByteBuffer bytes;
    bytes.Append(data + 1, static_cast<int>(size - 1));
    switch (data[0] % 7) {
    case 0:
        LoadIdeologies(ReaderOver(bytes));
        // Each run starts again from the fixed modifier types: factions add more.
        DestroyIdeologyDataBase();
        DestroyModifierTypes();
        RegisterModifierTypes();
        break;
    case 1: {
        CIdeologyData table;
        table.Read(*ReaderOver(bytes));
        table.Normalise();
        table.GetMostPopular();
        break;
    }
    case 2:
        LoadMinisterTypes(ReaderOver(bytes));
        DestroyMinisterTypeDataBase();
        break;
    case 3:
        LoadGovernmentPositions(ReaderOver(bytes));
        DestroyGovernmentPositionDataBase();
        break;
    case 4:
        LoadGovernments(ReaderOver(bytes));
        DestroyGovernmentDataBase();
        break;
    case 5:
        LoadLaws(ReaderOver(bytes));
        DestroyLawDataBase();
        break;
    default:
        LoadOccupationPolicies(ReaderOver(bytes));
        DestroyOccupationPolicyDataBase();
        break;
    }
    return 0;
}
