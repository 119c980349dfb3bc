#pragma once

#include <cstdint>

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
    // Copies the next count bytes, from further blocks where the current one
    // ends; false when the input ends first.
    bool Take(void* destination, int count);
    bool TakeAcrossBlocks(unsigned char* destination, int count);
    void TakePayload(void* destination, int count);
    std::uint32_t TakeUint32();
    std::uint16_t TakeUint16();
    bool NextBlock();

    const unsigned char* m_cursor = nullptr;
    const unsigned char* m_end = nullptr;
};
