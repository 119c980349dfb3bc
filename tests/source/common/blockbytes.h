#pragma once

#include <string>

#include "morvanelib/tokens/binarylexer.h"
#include "morvanelib/tokens/persistent.h"
#include "tests/morvanelib/tokens/readertestsupport.h"
#include "tests/morvanelib/tokens/writtenbytes.h"

// An object written as the block of one named pair, in text or in binary.
inline std::string WriteNamedBlock(const char* name, CPersistent& block, bool binary = false)
{
    return Written(binary, [&](CTokenWriter& writer) { writer.WriteObjectNamed(name, block); });
}

// Reads the block value of the first pair of the bytes, text or binary.
inline void ReadBlockBytes(CPersistent& block, const std::string& bytes, bool binary = false)
{
    CLexer* lexer = binary ? static_cast<CLexer*>(new CBinaryLexer(MakeBinarySource(bytes)))
                           : new CTextLexer(MakeTextSource(bytes));
    CTokenReader reader(lexer, "UNNAMED_SESSION");
    reader.NextKey();
    reader.ReadObject(&block);
}
