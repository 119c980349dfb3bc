#pragma once

#include <memory>
#include <string>

#include "morvanelib/io/bytebuffer.h"
#include "morvanelib/io/memoryfile.h"
#include "morvanelib/tokens/id.h"
#include "morvanelib/tokens/keywordregistry.h"
#include "morvanelib/tokens/textlexer.h"
#include "morvanelib/tokens/tokenreader.h"
#include "source/country/countrydatabase.h"

// The keyword table, the identity system and a country database read from
// a list such as "GER = { } ENG = { }", once per fuzzing process.
inline void LoadFuzzCountries(const char* list)
{
    InitKeywordTree();
    InitIDSystem(0, 1);
    CByteBuffer bytes;
    bytes.Append(list, static_cast<int>(std::char_traits<char>::length(list)));
    GetCountryDataBase().Load(
        std::make_unique<CTokenReader>(new CTextLexer(new CMemoryFile(&bytes, false, 1)), "UNNAMED_SESSION"));
}
