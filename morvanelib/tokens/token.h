#pragma once

#include <cstring>
#include <string_view>

class CFixedPoint;
class CString;

// Lexical classes of tokens; keyword ids follow from 21 on.
enum ETokenType : int
{
    kTokenWord = 0,
    kTokenEquals = 1,
    kTokenQuote = 2,
    kTokenOpenBrace = 3,
    kTokenCloseBrace = 4,
    kTokenOpenParenthesis = 5,
    kTokenCloseParenthesis = 6,
    kTokenComma = 8,
    kTokenComment = 9,
    kTokenId = 11,
    kTokenNumber = 12,
    kTokenDecimal = 13,
    kTokenBool = 14,
    kTokenString = 15,
    kTokenLineBreak = 16,
    kTokenIndent = 17,
    kTokenSpace = 18,
    kTokenEnd = 19,
    kTokenUnsigned = 20,
};

// The fixed texts of the lexical codes, by code; empty for the codes without
// a text of their own (kTokenId is the keyword "id").
inline constexpr std::string_view kLexicalCodeTexts[kTokenUnsigned + 1] = {
    "", "=", "\"", "{", "}", "(", ")", "", ",", "#", "", "", "", "", "", "", "\n", "    ", " ", "", ""};

// The unit of the keyword-token format, text and binary: a type code or
// keyword id and a NUL-terminated text with its length. A plain record
// without heap memory, copied whole; every text stored in it is cut to
// kMaxTextLength characters.
struct CToken
{
    static constexpr int kMaxTextLength = 255;

    int type;
    // The bytes of the text before its final NUL: a word of the text form
    // may hold a NUL byte of its own, and with it more than strlen finds.
    // Every setter and lexer keeps it; code that writes the text itself sets
    // it through SetText.
    int length;
    char text[kMaxTextLength + 1];

    // The type, and the text cut to kMaxTextLength.
    CToken& SetText(int code, const char* value, int valueLength);
    // The type and text of the other token, in one short copy for the short
    // texts that most tokens have.
    void CopyFrom(const CToken& source)
    {
        type = source.type;
        length = source.length;
        if (length < kShortText)
            std::memcpy(text, source.text, kShortText);
        else
            std::memcpy(text, source.text, static_cast<std::size_t>(length) + 1);
    }

    CToken& SetInt(int value);
    CToken& SetUnsigned(unsigned int value);
    CToken& SetFloat(float value);
    // Always three decimals ("-0.250"), the form of fixed-point values in files.
    CToken& SetFixedPoint(CFixedPoint value);
    CToken& SetBool(bool value);
    CToken& SetString(const CString& value);
    CToken& SetCString(const char* value);
    CToken& SetKeyword(int id, const CString& keyword);

    bool IsType(int wanted) const { return type == wanted; }

    // Like atoi and atol: 0 without a number, clamped to 32 bits.
    int GetInt() const;
    int GetLong() const;

    // The scanf-like readers store nothing and answer false when the text,
    // after white space, does not begin with a number of their kind; they
    // read as far as it fits ("12abc" is 12). Unsigned integers wrap modulo
    // 2^32.
    bool GetFloat(float& value) const;
    // Hexadecimal after "0x", octal after a leading 0; held to the 32-bit
    // signed range, which `clamped` tells when given.
    bool GetIntChecked(int& value, bool* clamped = nullptr) const;
    bool GetHex(unsigned int& value) const;
    bool GetUnsigned(unsigned int& value) const;
    // The low 16 bits of an unsigned number; 0 when there is none.
    bool GetShort(short& value) const;
    // The first character's code minus that of '0'.
    bool GetDigit(char& value) const;
    // "yes" or "no" in any case.
    bool GetBool(bool& value) const;
    // The text up to its first NUL, as C functions see it.
    bool GetString(CString& value) const;
    // A line feed in the text before its first NUL.
    bool HasLineFeed() const;

    // Never fails: decimal integer part, at most three decimals; .5 is 0.5.
    CFixedPoint GetFixedPoint() const;
    // Reads the integer part as scanf's %i does (010.5 is 8.5) and rewrites
    // the decimals in the text to exactly three.
    bool ParseFixedPoint(CFixedPoint& value);

private:
    // Copied whole, NUL and what follows included: cheaper than a copy of
    // just the text's own bytes, and always inside the buffer.
    static constexpr int kShortText = 32;
};
