// Reads arbitrary bytes as a country's saved block, in text or in binary as
// the first byte chooses, into a country of a small database; a bad block may
// only be logged or skipped, never crash, overflow or leak, and what was read
// is written again in both forms.

#include <cstddef>
#include <cstdint>
#include <memory>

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
#include "tests/fuzz/fuzzcountries.h"

namespace {

CCountry& LoadedCountry()
{
    static CCountry* country = [] {
        LoadFuzzCountries("GER = { color = { 1 2 3 } } ENG = { } REB = { }");
        return GetCountryDataBase().GetCountry(1);
    }();
    return *country;
}

void WriteCountry(CCountry& country, int mode)
{
    CByteBuffer written;
    CTokenWriter writer(new CMemoryFile(&written, true, mode));
    writer.WriteObjectNamed("GER", country);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    CCountry& country = LoadedCountry();
    CByteBuffer bytes;
    bytes.Append(data + 1, static_cast<int>(size - 1));
    CMemoryFile* source = new CMemoryFile(&bytes, false, data[0] & 1 ? 0 : 1);
    CLexer* lexer = data[0] & 1 ? static_cast<CLexer*>(new CBinaryLexer(source)) : new CTextLexer(source);
    try {
        CTokenReader reader(lexer, "UNNAMED_SESSION");
        reader.ReadObject(&country);
    } catch (const CFileException&) {
        // A binary message cut short is dropped whole.
    }
    WriteCountry(country, 1);
    WriteCountry(country, 0);
    country.Reset();
    return 0;
}
