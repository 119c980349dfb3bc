#pragma once

#include "morvanelib/tokens/persistent.h"
#include "morvanelib/tokens/token.h"
#include "morvanelib/tokens/tokenreader.h"

// Reads pairs up to the "}" that closes the block the reader stands in, or to
// the end of a file, handing each to read(reader, key) as
// CPersistent::ReadField would.
template <class TRead>
void ReadPairs(CTokenReader& reader, TRead read)
{
    class CEachPair : public CPersistent
    {
    public:
        explicit CEachPair(TRead& function) : m_function(function) {}
        void ReadField(CTokenReader& pairReader, int key) override { m_function(pairReader, key); }

    private:
        TRead& m_function;
    };
    CEachPair pairs(read);
    reader.ReadObject(&pairs);
}

// A value that is no block is recorded as "Malformed" and read as nothing:
// reading pairs on would take those of the enclosing block.
inline bool IsBlockValue(CTokenReader& reader)
{
    if (reader.GetValue().type == kTokenOpenBrace)
        return true;
    reader.SetMalformed();
    return false;
}

// The pairs of the current pair's block value.
template <class TRead>
void ReadEachField(CTokenReader& reader, TRead read)
{
    if (IsBlockValue(reader))
        ReadPairs(reader, read);
}

inline bool ReadBlockInto(CTokenReader& reader, CPersistent& object)
{
    if (!IsBlockValue(reader))
        return false;
    reader.ReadObject(&object);
    return true;
}
