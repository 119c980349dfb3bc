/*
 * Checks the exact bytes that tokens are encoded to. A token starts with its type in two bytes,
 * low byte first, followed by a value if its kind has one; line breaks, indents and spaces encode
 * to nothing. Expected bytes are spelled out, so a change of the format shows up here.
 */
#include <gtest/gtest.h>

#include <string>

#include "morvanelib/binarytoken.h"
#include "morvanelib/fixedpoint.h"
#include "morvanelib/string.h"

namespace {

std::string Encoded(const CToken& token)
{
    unsigned char bytes[kMaxBinaryTokenSize];
    const int count = EncodeBinaryToken(token, bytes);
    // Passing the count keeps zero bytes, at which a plain C string would end.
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
    // The literals carry a length because they contain zero bytes. "abc" stands apart since a, b
    // and c are hex digits and would be read into the \x00 before them. Type 1800 is 0x0708 and
    // gives 08 07; -250 is 0xFFFFFF06 and gives 06 FF FF FF. Each case keeps its own copy of the
    // token, so one variable can be reused.
    const Case cases[] = {
        {"keyword", Made(195, "tickstamp"), std::string("\xC3\x00", 2)},
        {"equals", Made(kTokenEquals, "="), std::string("\x01\x00", 2)},
        {"integer", token.SetInt(5), std::string("\x0C\x00\x05\x00\x00\x00", 6)},
        {"negative", token.SetInt(-250), std::string("\x0C\x00\x06\xFF\xFF\xFF", 6)},
        {"string", token.SetString("abc"), std::string("\x0F\x00\x03\x00" "abc", 7)},
        {"empty string", token.SetString(""), std::string("\x0F\x00\x00\x00", 4)},
        {"yes", token.SetBool(true), std::string("\x0E\x00\x01", 3)},
        {"no", token.SetBool(false), std::string("\x0E\x00\x00", 3)},
        {"float", token.SetFloat(1.5f), std::string("\x0D\x00\x00\x00\xC0\x3F", 6)},
        // Decimals lose everything past the third place.
        {"fixed point", token.SetFixedPoint(CFixedPoint(1.5f)), std::string("\x0D\x00\x00\x00\xC0\x3F", 6)},
        {"cut decimal", Made(kTokenDecimal, "1.5009"), std::string("\x0D\x00\x00\x00\xC0\x3F", 6)},
        {"unsigned", token.SetUnsigned(4294967295u), std::string("\x14\x00\xFF\xFF\xFF\xFF", 6)},
        {"line break", Made(kTokenLineBreak, "\n"), std::string()},
        {"indent", Made(kTokenIndent, "    "), std::string()},
        {"space", Made(kTokenSpace, " "), std::string()},
        {"run-time keyword", Made(1800, "noLawgroup"), std::string("\x08\x07", 2)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Encoded(c.token), c.bytes) << c.name;
}

TEST(BinaryTokenTest, LongestStringFitsTheBuffer)
{
    CToken token;
    // The 300 characters are cut to kMaxTextLength. The length bytes FF 00 below mean 255, and the
    // four bytes in front are type and length.
    token.SetString(CString(std::string(300, 'x').c_str()));
    const std::string bytes = Encoded(token);
    ASSERT_EQ(bytes.size(), 4u + CToken::kMaxTextLength);
    EXPECT_EQ(bytes.substr(0, 4), std::string("\x0F\x00\xFF\x00", 4));
}
