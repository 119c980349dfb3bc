// Reads arbitrary bytes as a text data file of the technology and unit
// data, as the first byte chooses: the technology top file, a unit file, the
// effects of a technology level or a file of technologies. Bad data may only be logged or
// skipped, never crash, overflow or leak.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "morvanelib/io/bytebuffer.h"
#include "morvanelib/io/memoryfile.h"
#include "morvanelib/tokens/keywordregistry.h"
#include "morvanelib/tokens/textlexer.h"
#include "morvanelib/tokens/tokenreader.h"
#include "source/combat/combatevent.h"
#include "source/economy/technology.h"
#include "source/economy/techstatistics.h"
#include "source/units/subunitdatabase.h"

namespace {

std::unique_ptr<CTokenReader> ReaderOver(CByteBuffer& bytes)
{
    return std::make_unique<CTokenReader>(new CTextLexer(new CMemoryFile(&bytes, false, 1)), "UNNAMED_SESSION");
}

void Prepare()
{
    static const bool prepared = [] {
        InitKeywordTree();
        CByteBuffer events;
        const char text[] = "shock = { } ambush = { }";
        events.Append(text, sizeof text - 1);
        LoadCombatEvents(ReaderOver(events));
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
    switch (data[0] % 4) {
    case 0:
        ReadTechnologyTopObjects(ReaderOver(bytes));
        break;
    case 1:
        GetSubUnitDataBase().Reset();
        GetSubUnitDataBase().LoadFile(*ReaderOver(bytes));
        break;
    case 2:
        GetTechnologyDataBase().RemoveTechnologies();
        GetTechnologyDataBase().LoadFile(*ReaderOver(bytes));
        break;
    default: {
        CTechStatistics statistics;
        statistics.Read(*ReaderOver(bytes));
        CTechStatistics sum;
        sum.AddScaled(statistics, CFixedPoint(3));
        break;
    }
    }
    return 0;
}
