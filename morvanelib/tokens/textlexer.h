#pragma once

#include <emmintrin.h>

#include <cstdint>

#include "morvanelib/tokens/lexer.h"

class CKeywordHash;
class CString;

// Reads the keyword-token text format: "=", "{", "}", "(", ")" and "," are
// tokens of their own; "!", "#" and ";" start a comment to the end of the
// line; a double quote starts a string that runs to the next one, line feeds
// included; every other run of non-blank bytes is a word: a number (code 12),
// a keyword (its id) or a string (code 15). A word longer than 255 characters
// goes on in the following tokens; a longer string is cut and its rest dropped.
//
// The lexer works on the blocks its source lends (the whole buffer of a
// memory file, the chunks of a buffered file): the common tokens through
// masks of a window of the block, the others through a table of character
// classes.
class CTextLexer : public CLexer
{
public:
    // Opens the file as a buffered text file; throws CFileException when it
    // cannot be opened.
    explicit CTextLexer(const CString& fileName);
    explicit CTextLexer(CAbstractStream* source);

    bool IsBinary() const override { return false; }
    // The line of the last character taken: the lines ended before the
    // first byte not yet lexed.
    int GetLineNumber() const override;

protected:
    bool ReadToken() override;

private:
    // The token at the cursor, classified a byte at a time: near a block's
    // end, for comments and strings, and for words the window cannot take.
    bool ReadTokenByBytes();
    // Opens a window at the cursor: false, with none open, when the block
    // ends before its end.
    bool OpenWindow();
    // Ends the window; the cursor may then leave it.
    void CloseWindow();
    // Takes the next block when the current one is used up; false at the end
    // of the input.
    bool HasByte();
    bool NextBlock();
    // Adds the line feeds from the counted point to the end, which becomes
    // the counted point.
    void CountLinesTo(const char* end) const;
    void SkipComment();
    void ReadQuoted();
    // Takes the string whose opening quote is at begin when it closes
    // within 32 bytes and lies well inside the block.
    bool TakeShortString(const char* begin);
    void ReadWord();
    bool ReadShortWord();
    // Takes the word of the given length at begin when it is short, ends
    // in a byte that ends words, not a NUL, and lies well inside the block.
    bool TakeShortWord(const char* begin, int length);
    // Appends the bytes to the token text from the given length on, as far as
    // they fit; answers the new length.
    int AppendText(int length, const char* begin, const char* end);
    // The keyword length is that of the text up to a NUL byte in it; the
    // hash is made from the same bytes at the hash source.
    void ClassifyWord(int keywordLength, const char* hashSource);
    // The same for a word of 1 to 16 bytes without a NUL that is no number,
    // held in a vector with the bytes past its end cleared.
    void ClassifyShortWord(__m128i text, int length);

    const CKeywordHash& m_keywords;
    const char* m_cursor = nullptr;
    const char* m_end = nullptr;
    // One more than the line feeds before the counted point, which lies in
    // the block at or before the cursor. The line is seldom asked: its line
    // feeds are counted from there when it is, or when the block is done
    // and its stream does not keep it.
    mutable int m_line = 1;
    mutable const char* m_counted = nullptr;
    // A window of the block with a bit per byte in each mask: the starts of
    // the tokens not yet taken and the bytes that may end a word (the class
    // table tells the few word bytes among them apart). While one is open,
    // the cursor lies within it or just after.
    const char* m_window = nullptr;
    bool m_windowOpen = false;
    std::uint64_t m_starts = 0;
    std::uint64_t m_wordEnds = 0;
};
