/*
 * Tests CToken on its own, without a lexer: setters turn a value into a type code and a text, and
 * readers turn a text back into a value. Text and length have to stay in step, and a text is held
 * to 255 characters. The readers differ in the base they assume, in whether they clamp or wrap
 * large numbers, and in what they leave in the output when they fail, so the case tables start
 * outputs at a telling value such as 99. Fixed-point numbers are compared by their raw value,
 * which counts thousandths.
 */
#include "morvanelib/tokens/token.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "morvanelib/core/fixedpoint.h"
#include "morvanelib/core/string.h"

namespace
{

// Returned by value, so a reader can be called straight on the result; ParseFixedPoint changes the
// token's text, so its tests keep the token in a variable.
CToken Text(const char* text)
{
    CToken token{};
    token.SetCString(text);
    return token;
}

// SetRaw takes thousandths, unlike the constructor, which takes whole units: SetRaw(1500) is 1.5,
// while CFixedPoint(9) has the raw value 9000.
CFixedPoint Raw(int raw)
{
    CFixedPoint value;
    value.SetRaw(raw);
    return value;
}

} // namespace

TEST(TokenTest, MakersSetTypeAndText)
{
    struct Case
    {
        CToken token;
        int type;
        const char* text;
    };
    // One token serves all the cases: the braced entries are evaluated in order and each keeps its
    // own copy, so a later setter does not disturb an earlier case.
    CToken t{};
    const Case cases[] = {
        {t.SetInt(INT_MIN), kTokenNumber, "-2147483648"},
        {t.SetUnsigned(4294967295u), kTokenUnsigned, "4294967295"},
        {t.SetFloat(1.5f), kTokenDecimal, "1.500000"},
        {t.SetFloat(0.1f), kTokenDecimal, "0.100000"},
        {t.SetFloat(-1234.5f), kTokenDecimal, "-1234.500000"},
        {t.SetBool(true), kTokenBool, "yes"},
        {t.SetBool(false), kTokenBool, "no"},
        {t.SetString(CString("a b")), kTokenString, "a b"},
        {t.SetKeyword(443, CString("yes")), 443, "yes"},
    };
    for (const Case& c : cases)
    {
        EXPECT_TRUE(c.token.IsType(c.type)) << c.text;
        EXPECT_STREQ(c.token.text, c.text);
        EXPECT_EQ(c.token.length, static_cast<int>(std::strlen(c.text))) << c.text;
    }
}

TEST(TokenTest, FixedPointTextHasThreeDecimals)
{
    struct Case
    {
        int raw;
        const char* text;
    };
    // The sign cannot come from the whole part, since -1 / 1000 is 0 and the text still has to be
    // "-0.001". INT_MIN is included because its positive counterpart does not fit into an int.
    const Case cases[] = {
        {0, "0.000"}, {7, "0.007"}, {999, "0.999"}, {1000, "1.000"}, {-1, "-0.001"},
        {-250, "-0.250"}, {-999, "-0.999"}, {-1000, "-1.000"}, {-1001, "-1.001"},
        {1500, "1.500"}, {INT_MIN, "-2147483.648"}, {INT_MAX, "2147483.647"},
    };
    CToken token{};
    // The token is reused, so a shorter text after a longer one, as "1.500" after "-1.001", also
    // shows that no old characters or length remain.
    for (const Case& c : cases)
    {
        token.SetFixedPoint(Raw(c.raw));
        EXPECT_EQ(token.type, kTokenDecimal);
        EXPECT_STREQ(token.text, c.text);
        EXPECT_EQ(token.length, static_cast<int>(std::strlen(c.text))) << c.text;
        // Reading the text back must give the same raw value, at both ends of the int range too.
        EXPECT_EQ(token.GetFixedPoint().GetRaw(), c.raw) << c.text;
    }
}

TEST(TokenTest, LongTextsAreCut)
{
    const std::string longText(300, 'x');
    CToken token{};
    token.SetString(CString(longText.c_str()));
    EXPECT_EQ(std::string(token.text), longText.substr(0, 255));
    token.SetCString(longText.c_str());
    EXPECT_EQ(std::string(token.text), longText.substr(0, 255));
    token.SetKeyword(1800, CString(longText.c_str()));
    EXPECT_EQ(std::string(token.text).size(), 255u);
    EXPECT_EQ(token.length, 255);
    CToken copy{};
    copy.CopyFrom(token);
    // One character more than the length is compared, so the copy must include the closing NUL.
    EXPECT_EQ(std::string(copy.text, copy.length + 1), longText.substr(0, 255) + '\0');
    EXPECT_EQ(copy.type, 1800);
}

TEST(TokenTest, IntegerReaders)
{
    // GetInt reads decimal even after a leading zero, whereas GetIntChecked below takes the same
    // "010" as octal and gives 8.
    EXPECT_EQ(Text("010").GetInt(), 10);
    EXPECT_EQ(Text(" -12abc").GetLong(), -12);
    EXPECT_EQ(Text("abc").GetInt(), 0);
    EXPECT_EQ(Text("99999999999").GetInt(), INT_MAX);

    struct Case
    {
        const char* text;
        bool found;
        int value;
        bool clamped;
    };
    // The prefix picks the base: "010" is 8 and "0x1F" is 31. A text without digits returns false
    // and leaves the 99 in place. Numbers outside the int range are held to its nearest end and
    // flagged, not wrapped: 4294967297 would wrap to 1, but gives INT_MAX.
    const Case checked[] = {
        {"010", true, 8, false},
        {"0x1F", true, 31, false},
        {"-12abc", true, -12, false},
        {"0x", true, 0, false},
        {"abc", false, 99, false},
        {"", false, 99, false},
        {"  ", false, 99, false},
        {"2147483647", true, INT_MAX, false},
        {"-2147483648", true, INT_MIN, false},
        {"2147483648", true, INT_MAX, true},
        {"-2147483649", true, INT_MIN, true},
        {"4294967297", true, INT_MAX, true},
        {"33333333333", true, INT_MAX, true},
        {"0xFFFFFFFF", true, INT_MAX, true},
        {"-99999999999999999999999", true, INT_MIN, true},
    };
    for (const Case& c : checked)
    {
        int value = 99;
        bool clamped = false;
        EXPECT_EQ(Text(c.text).GetIntChecked(value, &clamped), c.found) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
        EXPECT_EQ(clamped, c.clamped) << c.text;
    }

    unsigned int hex = 0;
    EXPECT_TRUE(Text("ff").GetHex(hex));
    EXPECT_EQ(hex, 255u);
    EXPECT_TRUE(Text("0x10").GetHex(hex));
    EXPECT_EQ(hex, 16u);
    EXPECT_FALSE(Text("g").GetHex(hex));

    unsigned int number = 7;
    EXPECT_TRUE(Text("12abc").GetUnsigned(number));
    EXPECT_EQ(number, 12u);
    // A negative number is accepted and wraps: -1 becomes 4294967296 - 1.
    EXPECT_TRUE(Text("-1").GetUnsigned(number));
    EXPECT_EQ(number, 4294967295u);
    number = 7;
    EXPECT_FALSE(Text("x1").GetUnsigned(number));
    EXPECT_EQ(number, 7u);
}

TEST(TokenTest, ShortKeepsTheLow16Bits)
{
    short value = 5;
    EXPECT_TRUE(Text("70000").GetShort(value));
    // 70000 - 65536 = 4464; likewise 65535 has all 16 bits set, which is -1 as a short.
    EXPECT_EQ(value, 4464);
    EXPECT_TRUE(Text("65535").GetShort(value));
    EXPECT_EQ(value, -1);
    EXPECT_FALSE(Text("abc").GetShort(value));
    // Unlike GetUnsigned and GetIntChecked, which leave the output alone on failure, GetShort sets
    // it to 0.
    EXPECT_EQ(value, 0);
}

// A leading zero is read apart from other numbers: octal or hexadecimal for
// the readers of any base, decimal for the others.
TEST(TokenTest, LeadingZeroKeepsItsBase)
{
    struct Case
    {
        const char* text;
        int anyBase;
        unsigned int decimal;
    };
    // "08" stops at the 8 when read as octal and gives 0, but is 8 in decimal. "0x1F" in decimal
    // stops at the x and gives 0. "-010" is -8 in octal, and in unsigned decimal it wraps to
    // 4294967296 - 10 = 4294967286.
    const Case cases[] = {
        {"0", 0, 0},       {"-0", 0, 0},     {"0.5", 0, 0},     {"08", 0, 8},     {"010", 8, 10},
        {"0x1F", 31, 0},   {"0X1f", 31, 0},  {"0xg", 0, 0},     {"0abc", 0, 0},   {"-010", -8, 4294967286u},
    };
    for (const Case& c : cases)
    {
        int anyBase = 99;
        unsigned int decimal = 99;
        // Starting at 99 proves that the many zero results were really written.
        short low = 99;
        EXPECT_TRUE(Text(c.text).GetIntChecked(anyBase)) << c.text;
        EXPECT_EQ(anyBase, c.anyBase) << c.text;
        EXPECT_TRUE(Text(c.text).GetUnsigned(decimal)) << c.text;
        EXPECT_EQ(decimal, c.decimal) << c.text;
        EXPECT_TRUE(Text(c.text).GetShort(low)) << c.text;
        EXPECT_EQ(low, static_cast<short>(c.decimal)) << c.text;
    }
}

TEST(TokenTest, OtherReaders)
{
    float number = 0.0f;
    EXPECT_TRUE(Text(" 1.5x").GetFloat(number));
    EXPECT_EQ(number, 1.5f);
    // The C library would read "inf" as a number; GetFloat refuses it and keeps the previous 1.5.
    EXPECT_FALSE(Text("inf").GetFloat(number));
    EXPECT_EQ(number, 1.5f);

    char digit = 0;
    EXPECT_TRUE(Text("7").GetDigit(digit));
    EXPECT_EQ(digit, 7);
    // The character is not checked for being a digit: a blank gives 32 - 48 = -16. An empty text
    // is what fails.
    EXPECT_TRUE(Text(" ").GetDigit(digit));
    EXPECT_EQ(digit, ' ' - '0');
    EXPECT_FALSE(Text("").GetDigit(digit));

    bool flag = false;
    EXPECT_TRUE(Text("YES").GetBool(flag));
    EXPECT_TRUE(flag);
    EXPECT_TRUE(Text("No").GetBool(flag));
    EXPECT_FALSE(flag);
    // Set to true first, so that a failing GetBool that cleared the flag would be noticed. The
    // whole text has to match, hence "yess" fails.
    flag = true;
    EXPECT_FALSE(Text("1").GetBool(flag));
    EXPECT_FALSE(Text("yess").GetBool(flag));
    EXPECT_TRUE(flag);

    CString string;
    EXPECT_TRUE(Text("word").GetString(string));
    EXPECT_EQ(string, CString("word"));
}

// A text is read as C functions see it, up to its first NUL, in short and
// long texts alike.
TEST(TokenTest, StringAndLineFeedStopAtTheFirstNul)
{
    const std::string longText(40, 'w');
    struct Case
    {
        std::string text;
        bool lineFeed;
    };
    // The third text is given with its length, as the constructor would otherwise stop at the NUL.
    // There and in the fifth case the line feed lies behind the NUL and must not be found.
    const Case cases[] = {
        {"", false},
        {"a\nb", true},
        {std::string("ab\0\ncd", 6), false},
        {longText.substr(0, 35) + "\n" + longText.substr(0, 4), true},
        {longText.substr(0, 33) + std::string(1, '\0') + "\nw", false},
        {longText, false},
    };
    for (const Case& c : cases)
    {
        CToken token{};
        token.SetText(kTokenString, c.text.data(), static_cast<int>(c.text.size()));
        CString string;
        EXPECT_TRUE(token.GetString(string));
        // Without a NUL, find returns npos and substr keeps the whole text.
        EXPECT_EQ(string, CString(c.text.substr(0, c.text.find('\0')).c_str())) << c.text;
        EXPECT_EQ(token.HasLineFeed(), c.lineFeed) << c.text;
    }
}

TEST(TokenTest, GetFixedPointNeverFails)
{
    struct Case
    {
        const char* text;
        int raw;
    };
    // Decimals past the third are cut, not rounded, so "1.2345" gives 1234. The whole part is
    // decimal even after a zero ("010.5" is 10500), an exponent is ignored, and "-0.05" keeps its
    // sign although its whole part is 0.
    const Case cases[] = {
        {"1.2345", 1234}, {"1.500000", 1500}, {"-0.05", -50}, {"abc", 0}, {"3", 3000},
        {".5", 500}, {"1.05", 1050}, {"010.5", 10500}, {"-1.5", -1500}, {"2.", 2000},
        {"1.5e3", 1500},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Text(c.text).GetFixedPoint().GetRaw(), c.raw) << c.text;
}

TEST(TokenTest, ParseFixedPointRewritesTheDecimals)
{
    struct Case
    {
        const char* text;
        int raw;
        const char* rewritten;
    };
    // The part after the point is cut or filled with zeros to three characters, in the token's own
    // text as well. "1.5a" thus becomes "1.5a0", whose decimals read as 5 thousandths: 1005. The
    // whole part follows its prefix, so "010.5" is 8500 here but 10500 with GetFixedPoint.
    // 123456789999 does not fit 32 bits and wraps to -1097261585.
    const Case cases[] = {
        {"1.5", 1500, "1.500"}, {"2.71828", 2718, "2.718"}, {"0x10", 16000, "0x10"},
        {"010.5", 8500, "010.500"}, {"-0.5", -500, "-0.500"}, {"-1.05", -1050, "-1.050"},
        {"7", 7000, "7"}, {"1.", 1000, "1.000"}, {"0.007", 7, "0.007"},
        {"0.050", 50, "0.050"}, {"1.5a", 1005, "1.5a0"}, {"12a.5", 12500, "12a.500"},
        {"-0.250", -250, "-0.250"}, {"-12.3456", -12345, "-12.345"}, {"123456789.999", -1097261585, "123456789.999"},
    };
    for (const Case& c : cases)
    {
        CToken token = Text(c.text);
        CFixedPoint value;
        EXPECT_TRUE(token.ParseFixedPoint(value)) << c.text;
        EXPECT_EQ(value.GetRaw(), c.raw) << c.text;
        EXPECT_STREQ(token.text, c.rewritten);
        EXPECT_EQ(token.length, static_cast<int>(std::strlen(c.rewritten))) << c.text;
    }

    // Digits are needed before the point, so ".5" fails here while GetFixedPoint reads it as 500;
    // on failure the value keeps its 9000.
    for (const char* text : {".5", "", "abc"})
    {
        CToken token = Text(text);
        CFixedPoint value(9);
        EXPECT_FALSE(token.ParseFixedPoint(value)) << text;
        EXPECT_EQ(value.GetRaw(), 9000);
    }
}

TEST(TokenTest, ParseFixedPointStaysWithinTheText)
{
    // 253 digits and ".5" make 255 characters, which leaves no room for the two filling zeros, so
    // the text must stay as it was.
    std::string text(253, '1');
    text += ".5";
    CToken token = Text(text.c_str());
    CFixedPoint value;
    EXPECT_TRUE(token.ParseFixedPoint(value));
    EXPECT_EQ(std::string(token.text), text);
    EXPECT_EQ(token.text[CToken::kMaxTextLength], '\0');

    // The same limit with the point as the last character: there is no decimal at all and no room
    // to add one.
    std::string pointLast(254, '1');
    pointLast += ".";
    token = Text(pointLast.c_str());
    EXPECT_TRUE(token.ParseFixedPoint(value));
    EXPECT_EQ(std::string(token.text), pointLast);
}
