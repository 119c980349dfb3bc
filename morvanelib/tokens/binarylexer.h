#pragma once

#include "morvanelib/tokens/lexer.h"

// Reads the binary token form: a 2-byte id per token and typed payloads for
// values. The form comes from other machines, so anything the writer cannot
// have produced (a token cut short, an unknown id, a string too long for a
// token, a yes/no byte other than 0 or 1, a decimal that is no number)
// throws CFileException rather than being guessed at. The clean end of the
// data is the false result of NextToken.
class CBinaryLexer : public CLexer
{
public:
    explicit CBinaryLexer(CAbstractStream* source);

    bool IsBinary() const override { return true; }

protected:
    bool ReadToken() override;
};
