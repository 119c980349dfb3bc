// Reads arbitrary bytes as the saved block of a leader, a brigade or a ship,
// as the first byte chooses, over a small world of sub-unit types and
// technologies, then writes what was read. Bad data may only be logged or
// skipped, never crash, overflow or leak.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "morvanelib/io/bytebuffer.h"
#include "morvanelib/io/memoryfile.h"
#include "morvanelib/tokens/id.h"
#include "morvanelib/tokens/keywordregistry.h"
#include "morvanelib/tokens/textlexer.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/economy/technology.h"
#include "source/units/leader.h"
#include "source/units/subunit.h"
#include "source/units/subunitdatabase.h"

namespace {

std::unique_ptr<CTokenReader> ReaderOver(CByteBuffer& bytes)
{
    return std::make_unique<CTokenReader>(new CTextLexer(new CMemoryFile(&bytes, false, 1)), "UNNAMED_SESSION");
}

void LoadText(const char* text, void (*load)(CTokenReader&))
{
    CByteBuffer bytes;
    bytes.Append(text, static_cast<int>(std::char_traits<char>::length(text)));
    load(*ReaderOver(bytes));
}

void Prepare()
{
    static const bool prepared = [] {
        InitKeywordTree();
        InitIDSystem(0, 1);
        LoadText("infantry_brigade = { type = land max_strength = 3 } destroyer = { type = naval max_strength = 100 }",
                 [](CTokenReader& reader) { GetSubUnitDataBase().LoadFile(reader); });
        LoadText("rifles = { additional_offset = 1 infantry_brigade = { soft_attack = 1 } }"
                 " hulls = { change = no destroyer = { hull = 1 } }",
                 [](CTokenReader& reader) { GetTechnologyDataBase().LoadFile(reader); });
        return true;
    }();
    (void)prepared;
}

void ReadAndWrite(CPersistent& object, CByteBuffer& bytes)
{
    object.Read(*ReaderOver(bytes));
    CByteBuffer written;
    CTokenWriter writer(new CMemoryFile(&written, true, 1));
    writer.WriteObjectNamed("object", object);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    Prepare();
    CByteBuffer bytes;
    bytes.Append(data + 1, static_cast<int>(size - 1));
    switch (data[0] % 3) {
    case 0: {
        CLeader leader;
        ReadAndWrite(leader, bytes);
        leader.AddExperience(CFixedPoint(10));
        break;
    }
    case 1: {
        CRegiment regiment;
        ReadAndWrite(regiment, bytes);
        regiment.ApplyPendingDamage();
        break;
    }
    default: {
        CShip ship;
        ReadAndWrite(ship, bytes);
        break;
    }
    }
    return 0;
}
