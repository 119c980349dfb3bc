#pragma once

#include <memory>

#include "morvanelib/core/array.h"
#include "morvanelib/tokens/persistent.h"
#include "morvanelib/tokens/token.h"

// A block kept as it was read, for records whose own reader comes with a
// later part of the game: a save or data file that holds such a record is
// written back with the same pairs and values, in text and in binary.
class CRawBlock : public CPersistent
{
public:
    // Replaces the kept pairs by those up to and including the block's "}";
    // the reader has taken its "{".
    void Read(CTokenReader& reader) override;
    void WriteFields(CTokenWriter& writer) override;
    // Keeps the pair whose key the reader has just read, with its value.
    void KeepPair(CTokenReader& reader);

    bool IsEmpty() const { return m_entries.GetSize() == 0; }
    void Clear() { m_entries.RemoveAll(); }

private:
    // A pair "key = value", or a bare value of a list; a value "{" holds a block.
    struct CEntry
    {
        CToken first;
        bool pair = false;
        CToken value;
        std::shared_ptr<CRawBlock> block;
    };

    void ReadValue(CTokenReader& reader, CEntry& entry, const CToken& token);
    static void WriteEntry(CTokenWriter& writer, const CEntry& entry, bool& inList);

    CArray<CEntry> m_entries;
};
