/*
 * Tests EncodeBinaryToken, which turns one CToken into the bytes of the binary stream. Made builds
 * a token with a chosen type and text, and Encoded copies as many bytes as the encoder reports
 * into a string. The tests compare that string with the expected bytes, zero bytes included.
 */
#include <gtest/gtest.h>

#include <string>

#include "morvanelib/core/fixedpoint.h"
#include "morvanelib/core/string.h"
#include "morvanelib/tokens/binarytoken.h"

using namespace std::string_literals;

namespace {

std::string Encoded(const CToken& token)
{
    unsigned char bytes[kMaxBinaryTokenSize];
    const int count = EncodeBinaryToken(token, bytes);
    return std::string(reinterpret_cast<const char*>(bytes), count);
}

CToken Made(int type, const char* text)
{
    CToken token;
    token.SetKeyword(type, text);
    return token;
}

} // namespace

TEST(BinaryTokenTest, EncodesEachKindOfToken)
{
    CToken token;
    struct Case {
        const char* name;
        CToken token;
        std::string bytes;
    };
    // Each setter's result is copied into its Case, so one token can serve the whole table. Layout
    // tokens such as line breaks encode to nothing. Id 1800 is 0x0708, stored as 08 07.
    const Case cases[] = {
        {"keyword", Made(195, "tickstamp"), "\xC3\x00"s},
        {"equals", Made(kTokenEquals, "="), "\x01\x00"s},
        {"integer", token.SetInt(5), "\x0C\x00\x05\x00\x00\x00"s},
        {"negative", token.SetInt(-250), "\x0C\x00\x06\xFF\xFF\xFF"s},
        {"string", token.SetString("abc"), "\x0F\x00\x03\x00" "abc"s},
        {"empty string", token.SetString(""), "\x0F\x00\x00\x00"s},
        {"yes", token.SetBool(true), "\x0E\x00\x01"s},
        {"no", token.SetBool(false), "\x0E\x00\x00"s},
        {"float", token.SetFloat(1.5f), "\x0D\x00\x00\x00\xC0\x3F"s},
        // Decimals lose everything past the third place.
        {"fixed point", token.SetFixedPoint(CFixedPoint(1.5f)), "\x0D\x00\x00\x00\xC0\x3F"s},
        {"cut decimal", Made(kTokenDecimal, "1.5009"), "\x0D\x00\x00\x00\xC0\x3F"s},
        {"unsigned", token.SetUnsigned(4294967295u), "\x14\x00\xFF\xFF\xFF\xFF"s},
        {"line break", Made(kTokenLineBreak, "\n"), std::string()},
        {"indent", Made(kTokenIndent, "    "), std::string()},
        {"space", Made(kTokenSpace, " "), std::string()},
        {"own keyword", Made(1800, "called_to_arms"), "\x08\x07"s},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Encoded(c.token), c.bytes) << c.name;
}

TEST(BinaryTokenTest, LongestStringFitsTheBuffer)
{
    CToken token;
    token.SetString(CString(std::string(300, 'x').c_str()));
    const std::string bytes = Encoded(token);
    // SetString cuts the 300 characters to 255; two bytes of id and two of length (FF 00) come
    // before them, 259 in all.
    ASSERT_EQ(bytes.size(), 4u + CToken::kMaxTextLength);
    EXPECT_EQ(bytes.substr(0, 4), "\x0F\x00\xFF\x00"s);
}
