#pragma once

#include "morvanelib/tokens/lexer.h"

class CString;

// Reads the keyword-token text format: "=", "{", "}", "(", ")" and "," are
// tokens of their own; "!", "#" and ";" start a comment to the end of the
// line; a double quote starts a string that runs to the next one, line feeds
// included; every other run of non-blank bytes is a word: a number (code 12),
// a keyword (its id) or a string (code 15). Texts longer than 255 characters
// are cut; the rest of such a word or string is read and dropped.
class CTextLexer : public CLexer
{
public:
    // Opens the file as a buffered text file; throws CFileException when it
    // cannot be opened.
    explicit CTextLexer(const CString& fileName);
    explicit CTextLexer(CAbstractStream* source);

    bool IsBinary() const override { return false; }

protected:
    bool ReadToken() override;

private:
    bool ReadChar(char& c);
    void SkipComment();
    void ReadQuoted();
    bool ReadWord();
    void ClassifyWord(int length);
};
