// Reads arbitrary bytes as the relation list and a running war of a saved
// game, in text or in binary as the first byte chooses, over the countries
// of a small database; a bad block may only be logged or dropped, never
// crash, overflow or leak, and what was read is written again and undone.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "morvanelib/core/exception.h"
#include "morvanelib/io/bytebuffer.h"
#include "morvanelib/io/memoryfile.h"
#include "morvanelib/tokens/binarylexer.h"
#include "morvanelib/tokens/id.h"
#include "morvanelib/tokens/keywordregistry.h"
#include "morvanelib/tokens/textlexer.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/country/country.h"
#include "source/country/countrydatabase.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/diplomacy/war.h"
#include "source/game/gamestate.h"

namespace {

CCurrentGameState& LoadedGame()
{
    static CCurrentGameState* state = [] {
        InitKeywordTree();
        InitIDSystem(0, 1);
        CByteBuffer list;
        const char text[] = "GER = { color = { 1 2 3 } } CZE = { } HUN = { } SWE = { }";
        list.Append(text, sizeof text - 1);
        GetCountryDataBase().Load(
            std::make_unique<CTokenReader>(new CTextLexer(new CMemoryFile(&list, false, 1)), "UNNAMED_SESSION"));
        std::vector<CCountry*> countries;
        for (int index = 0; index < GetCountryDataBase().GetCount(); ++index) {
            countries.push_back(GetCountryDataBase().GetCountry(index));
            countries.back()->AddOwnedProvince(index);
        }
        GetCurrentGameState().SetCountries(countries);
        return &GetCurrentGameState();
    }();
    return *state;
}

// Relations first, then a war, each the value of one pair of the input.
void ReadInput(CTokenReader& reader, CCurrentGameState& state)
{
    CLexer& lexer = *reader.GetLexer();
    for (CPersistent* block : {static_cast<CPersistent*>(&state.GetDiplomacy()),
                               static_cast<CPersistent*>(state.GetActiveWars().GetHeadData())}) {
        lexer.Peek();
        if (lexer.GetToken().type == kTokenEnd)
            return;
        reader.NextKey();
        if (reader.GetValue().type == kTokenOpenBrace)
            reader.ReadObject(block);
        else
            reader.SkipValue();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    CCurrentGameState& state = LoadedGame();
    state.GetActiveWars().AddTail(new CWar());
    CByteBuffer bytes;
    bytes.Append(data + 1, static_cast<int>(size - 1));
    CMemoryFile* source = new CMemoryFile(&bytes, false, data[0] & 1 ? 0 : 1);
    CLexer* lexer = data[0] & 1 ? static_cast<CLexer*>(new CBinaryLexer(source)) : new CTextLexer(source);
    try {
        CTokenReader reader(lexer, "UNNAMED_SESSION");
        ReadInput(reader, state);
    } catch (const CFileException&) {
    }
    for (int index = 1; index < GetCountryDataBase().GetCount(); ++index)
        GetCountryDataBase().GetCountry(index)->GetRelation(CCountryTag::GetTagOfIndex(1))->BreakAlliance();
    CByteBuffer written;
    {
        CTokenWriter writer(new CMemoryFile(&written, true, 1));
        writer.WriteRoot(state);
    }
    state.Reset();
    return 0;
}
