#pragma once

#include "morvanelib/tokens/blockvalue.h"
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

// The pairs of the current pair's block value.
template <class TRead>
void ReadEachField(CTokenReader& reader, TRead read)
{
    if (IsBlockValue(reader))
        ReadPairs(reader, read);
}
