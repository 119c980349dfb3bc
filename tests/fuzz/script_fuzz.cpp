// Reads arbitrary text as a condition, as effects, or as a scope in text or
// binary as the first byte chooses, over a small country database; bad data
// may only be logged or skipped, never crash, overflow or leak. A condition
// read is then tested, described and asked for goals; effects are described
// and run; a scope is written again and checked as one from another machine.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "morvanelib/core/exception.h"
#include "morvanelib/io/bytebuffer.h"
#include "morvanelib/io/memoryfile.h"
#include "morvanelib/net/command.h"
#include "morvanelib/tokens/binarylexer.h"
#include "morvanelib/tokens/id.h"
#include "morvanelib/tokens/keywordregistry.h"
#include "morvanelib/tokens/textlexer.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/ai/aistrategy.h"
#include "source/config/flags.h"
#include "source/country/country.h"
#include "source/country/countrydatabase.h"
#include "source/game/gamestate.h"
#include "source/script/effect.h"
#include "source/script/eventscope.h"
#include "source/script/trigger.h"
#include "tests/fuzz/fuzzcountries.h"

namespace {

void LoadCountries()
{
    static const bool loaded = [] {
        LoadFuzzCountries("GER = { } FRA = { } REB = { }");
        return true;
    }();
    (void)loaded;
}

void ReadCondition(CByteBuffer& bytes)
{
    CAndTrigger condition;
    try {
        CTokenReader reader(new CTextLexer(new CMemoryFile(&bytes, false, 1)), "UNNAMED_SESSION");
        condition.Read(reader);
    } catch (const CFileException&) {
        return;
    }
    CEventScope scope(3);
    scope.SetCountry(LookupCountryTag("GER"));
    condition.IsTrue(scope);
    DescribeCondition(condition, scope, -1);
    CAIStrategy strategy(LookupCountryTag("GER"));
    condition.AddAIGoals(&strategy, scope, false, 600);
}

// The flags the effects set are dropped, so that runs do not pile them up.
void ClearFlags()
{
    for (int index = 0; index < GetCountryDataBase().GetCount(); ++index)
        GetCountryDataBase().GetCountry(index)->GetFlags().RemoveAll();
    GetCurrentGameState().GetFlags().RemoveAll();
}

void ReadEffects(CByteBuffer& bytes)
{
    CEffect effects;
    try {
        CTokenReader reader(new CTextLexer(new CMemoryFile(&bytes, false, 1)), "UNNAMED_SESSION");
        effects.Read(reader);
    } catch (const CFileException&) {
        return;
    }
    CEventScope scope(3);
    scope.SetCountry(LookupCountryTag("GER"));
    DescribeEffects(effects, scope);
    effects.Execute(scope, 0);
    ClearFlags();
}

void ReadScope(CByteBuffer& bytes, bool binary)
{
    CMemoryFile* source = new CMemoryFile(&bytes, false, binary ? 0 : 1);
    CLexer* lexer = binary ? static_cast<CLexer*>(new CBinaryLexer(source)) : new CTextLexer(source);
    CEventScope scope(0);
    try {
        CTokenReader reader(lexer, "UNNAMED_SESSION");
        reader.ReadObject(&scope);
    } catch (const CFileException&) {
        // A binary message cut short is dropped whole.
        return;
    }
    scope.IsAllowedFrom(CCommandSender{1, true});
    scope.DrawInteger();
    CByteBuffer written;
    CTokenWriter writer(new CMemoryFile(&written, true, 1));
    writer.WriteObjectNamed("scope", scope);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    LoadCountries();
    CByteBuffer bytes;
    bytes.Append(data + 1, static_cast<int>(size - 1));
    switch (data[0] % 4) {
    case 0:
        ReadCondition(bytes);
        break;
    case 3:
        ReadEffects(bytes);
        break;
    default:
        ReadScope(bytes, data[0] % 4 == 1);
        break;
    }
    return 0;
}
