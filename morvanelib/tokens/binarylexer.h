#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "morvanelib/tokens/keywordregistry.h"
#include "morvanelib/tokens/lexer.h"

// Reads the binary token form: a 2-byte id per token and typed payloads for
// values. The form comes from other machines, so anything the writer cannot
// have produced (a token cut short, an unknown id, a string too long for a
// token, a yes/no byte other than 0 or 1, a decimal that is no number)
// throws CFileException rather than being guessed at. The clean end of the
// data is the false result of NextToken. The bytes are read from the blocks
// the source lends, not through a virtual call per field.
class CBinaryLexer : public CLexer
{
public:
    explicit CBinaryLexer(CAbstractStream* source);

    bool IsBinary() const override { return true; }

protected:
    bool ReadToken() override;

private:
    // The next count bytes: in the current block where it holds them all,
    // else gathered from further blocks into the scratch bytes; null when
    // the input ends first.
    const unsigned char* Take(int count, unsigned char* scratch);
    bool TakeAcrossBlocks(unsigned char* destination, int count);
    // Take, throwing where the input ends first.
    const unsigned char* TakePayload(int count, unsigned char* scratch);
    std::uint32_t TakeUint32();
    void ReadDecimal();
    void ReadString();
    bool NextBlock();
    const CString& KnownIdText(int id) const;
    // Sets a punctuation or keyword token from its record; false, with the
    // token untouched, for every other id and for long texts.
    bool TakeRecordText(int id);

    const unsigned char* m_cursor = nullptr;
    const unsigned char* m_end = nullptr;
    const std::deque<CString>& m_texts;
    const std::vector<CKeywordRecord>& m_records;
};
