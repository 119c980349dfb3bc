/*
 * Pins down the byte string class by comparing its results with literal texts and numbers. The
 * cases lean on the edges: embedded NULs, bytes above 0x7F, positions outside the text, and
 * numbers that overflow or lie halfway between two roundings. Searching, splitting and cutting
 * come first, then trimming, replacing and letter case, and last the conversions to and from
 * numbers. Most expectations go through GetString so that a failure prints readable text.
 */
#include "morvanelib/core/string.h"

#include <gtest/gtest.h>

#include <climits>
#include <sstream>

namespace
{

std::vector<std::string> Texts(const std::vector<CString>& pieces)
{
    std::vector<std::string> texts;
    for (const CString& piece : pieces)
        texts.push_back(piece.GetString());
    return texts;
}

} // namespace

// A length passed in is obeyed, so "a\0b" keeps its three bytes, and reading at the length itself
// gives NUL. Wide text keeps the low byte of each unit: U+0141 becomes 0x41, the letter A.
TEST(StringTest, ConstructionKeepsEveryByte)
{
    EXPECT_EQ(CString("a\0b", 3).GetLength(), 3);
    EXPECT_EQ(CString("a\0b", 3).GetAt(2), 'b');
    EXPECT_EQ(CString("abc").GetAt(3), '\0');
    EXPECT_EQ(CString(u"h\u00e9\u0141").GetString(), "h\xE9\x41");
    EXPECT_EQ(CString(u"abcd", 2).GetString(), "ab");
    EXPECT_EQ(CString::FromChar('\n').GetString(), "\n");
    EXPECT_EQ(CString::FromChar('\0').GetLength(), 1);
}

TEST(StringTest, OrderIsByUnsignedByte)
{
    EXPECT_TRUE(CString("Z") < CString("a"));
    // 0xE9 is -23 as a signed char and would sort before 'z', so the comparison has to treat bytes
    // as unsigned.
    EXPECT_TRUE(CString("z") < CString("\xE9"));
    EXPECT_TRUE(CString("ab") < CString("abc"));
    EXPECT_TRUE(CString("\x80") > CString("\x7F"));
    EXPECT_FALSE(CString("abc") < CString("abc"));
    EXPECT_TRUE(CString("abc") != CString("abC"));
    EXPECT_TRUE("x" + CString("y") == CString("xy"));
}

// The values fit hash = (hash + byte) * 61, kept to 32 bits. For "abc": 97 * 61 = 5917, (5917 +
// 98) * 61 = 366915, (366915 + 99) * 61 = 22387854. The byte 0xE9 counts as -23, giving -1403,
// which wraps to 4294965893. Reading bytes as unsigned would change the hash of accented texts.
TEST(StringTest, HashTreatsHighBytesAsNegative)
{
    EXPECT_EQ(CString().GetHash(), 0u);
    EXPECT_EQ(CString("a").GetHash(), 5917u);
    EXPECT_EQ(CString("abc").GetHash(), 22387854u);
    EXPECT_EQ(CString("\xE9").GetHash(), 4294965893u);
}

TEST(StringTest, Find)
{
    const CString abc("abc");
    EXPECT_EQ(abc.Find('a', 10), -1);
    EXPECT_EQ(abc.Find('a', -1), -1);
    EXPECT_EQ(abc.Find('c', 1), 2);
    // An empty text is found at the start position itself, up to and including the length 3, but
    // not beyond it.
    EXPECT_EQ(abc.Find(CString(""), 2), 2);
    EXPECT_EQ(abc.Find(CString(""), 3), 3);
    EXPECT_EQ(abc.Find(CString(""), 4), -1);
    EXPECT_EQ(abc.Find(CString("bc"), 0), 1);
    EXPECT_EQ(abc.Find(CString("bc"), 2), -1);
    // The searched text ends at its first NUL.
    EXPECT_EQ(abc.Find(CString("b\0x", 3), 0), 1);
}

// The second argument is a bound that is itself left out: with 5 the 'a' at index 5 does not count
// and the one at 3 is found. -1 searches the whole text.
TEST(StringTest, ReverseFindStaysBelowTheBound)
{
    const CString banana("banana");
    EXPECT_EQ(banana.ReverseFind('a', -1), 5);
    EXPECT_EQ(banana.ReverseFind('a', 5), 3);
    EXPECT_EQ(banana.ReverseFind('a', 0), -1);
    EXPECT_EQ(banana.ReverseFind('a', 6), 5);
    EXPECT_EQ(banana.ReverseFind('x', -1), -1);
}

TEST(StringTest, FindOutsideSkipsBracketsAndQuotes)
{
    EXPECT_EQ(CString("(a,b)").FindOutside(',', 0, "(", ")"), -1);
    EXPECT_EQ(CString("(a),b").FindOutside(',', 0, "(", ")"), 3);
    // The comma at index 4 lies at depth 1 and is passed over; the bracket at 6 brings the depth
    // back to 0, so the one at 7 matches.
    EXPECT_EQ(CString("((a),b),c").FindOutside(',', 0, "(", ")"), 7);
    EXPECT_EQ(CString("a,b").FindOutside(',', 3, "(", ")"), -1);
    // A stray closer leaves the depth negative for good.
    EXPECT_EQ(CString(")(,").FindOutside(',', 0, "(", ")"), -1);
    // A separator that is also an opener still matches at depth 0.
    EXPECT_EQ(CString("a$b").FindOutside('$', 0, "$", "$"), 1);
}

// A text with n separators gives n + 1 pieces, so an empty text still gives one empty piece and
// the result is never an empty list.
TEST(StringTest, SplitKeepsEmptyPieces)
{
    struct Case
    {
        const char* text;
        std::vector<std::string> pieces;
    };
    const Case cases[] = {
        {"", {""}},
        {",", {"", ""}},
        {"a,,b,", {"a", "", "b", ""}},
        {",a", {"", "a"}},
        {"abc", {"abc"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Texts(CString(c.text).Split(',')), c.pieces) << c.text;
}

TEST(StringTest, SplitOutsideTreatsSharedSetsAsQuotes)
{
    const CString quotes("$\x80");
    // With the same set for opening and closing, the first '$' opens and the next one closes, so
    // the '~' between them does not split. The marks stay in the piece.
    EXPECT_EQ(Texts(CString("a~$b~c$~d").SplitOutside('~', quotes, quotes)),
              (std::vector<std::string>{"a", "$b~c$", "d"}));
    EXPECT_EQ(Texts(CString("a~\x80~\x80~b").SplitOutside('~', quotes, quotes)),
              (std::vector<std::string>{"a", "\x80~\x80", "b"}));
    EXPECT_EQ(Texts(CString("f(a,b),c").SplitOutside(',', "(", ")")),
              (std::vector<std::string>{"f(a,b)", "c"}));
}

// The second argument is an end position, not a length: Mid(1, 3) is "bc". An end past the text is
// cut back, and an end before the start, as in Mid(4, 2), reads on to the end of the text. A start
// outside the text gives an empty string.
TEST(StringTest, Mid)
{
    const CString text("abcdef");
    EXPECT_EQ(text.Mid(2, 10).GetString(), "cdef");
    EXPECT_EQ(text.Mid(4, 2).GetString(), "ef");
    EXPECT_EQ(text.Mid(6, 6).GetString(), "");
    EXPECT_EQ(text.Mid(1, 3).GetString(), "bc");
    EXPECT_EQ(text.Mid(7, 8).GetString(), "");
    EXPECT_EQ(text.Mid(-1, 3).GetString(), "");
}

TEST(StringTest, TrimKeepsCarriageReturn)
{
    EXPECT_EQ(CString(" \t\n").Trim().GetString(), "");
    EXPECT_EQ(CString(" x\r\n").Trim().GetString(), "x\r");
    // The carriage return also stops the trimming, so the space behind it survives.
    EXPECT_EQ(CString("\r x \n").Trim().GetString(), "\r x");
    EXPECT_EQ(CString("\tab c ").Trim().GetString(), "ab c");
}

TEST(StringTest, ReplaceChangesTheFirstOccurrence)
{
    CString text("abcb");
    EXPECT_TRUE(text.Replace("b", ""));
    EXPECT_EQ(text.GetString(), "acb");

    CString front("ab");
    // An empty search text matches at the front, so the replacement is inserted there.
    EXPECT_TRUE(front.Replace("", "x"));
    EXPECT_EQ(front.GetString(), "xab");

    CString unchanged("ab");
    EXPECT_FALSE(unchanged.Replace("c", "x"));
    EXPECT_EQ(unchanged.GetString(), "ab");

    CString characters("a.b.c");
    characters.ReplaceChar('.', '/');
    EXPECT_EQ(characters.GetString(), "a/b/c");
}

// 0xD7 and 0xF7 are the multiplication and division signs, which sit among the letters 0x20 apart,
// so plain arithmetic would turn one into the other. 0xDF and 0xB5 stay as they are too.
TEST(StringTest, CaseFollowsWindows1252)
{
    CString lower("Abc \xC0\xDE\xD7\xDF\x8A\x8C\x8E\x9F\xB5");
    lower.ToLower();
    EXPECT_EQ(lower.GetString(), "abc \xE0\xFE\xD7\xDF\x9A\x9C\x9E\xFF\xB5");

    CString upper("aBc \xE0\xFE\xF7\xDF\x9A\x9C\x9E\xFF\xB5");
    upper.ToUpper();
    EXPECT_EQ(upper.GetString(), "ABC \xC0\xDE\xF7\xDF\x8A\x8C\x8E\x9F\xB5");

    CString ascii("az\xE0{");
    // '{' follows 'z' directly in ASCII and checks the upper end of the range.
    ascii.ToUpperAscii();
    EXPECT_EQ(ascii.GetString(), "AZ\xE0{");
}

TEST(StringTest, CaseTablesAreInverse)
{
    for (int byte = 0; byte < 256; ++byte)
    {
        CString lower = CString::FromChar(static_cast<char>(byte));
        lower.ToLower();
        CString back = lower;
        back.ToUpper();
        back.ToLower();
        EXPECT_EQ(back, lower) << byte;
    }
}

TEST(StringTest, ToIntReadsLikeStrtolClampedTo32Bits)
{
    struct Case
    {
        const char* text;
        int value;
    };
    // The 11-digit number fits 64 bits but not 32, and the 23-digit one fits neither; both must
    // end at INT_MAX. A sign with a space behind it is not a number and gives 0.
    const Case cases[] = {
        {" -12abc", -12}, {"abc", 0}, {"", 0}, {"99999999999", INT_MAX},
        {"-99999999999", INT_MIN}, {"-2147483648", INT_MIN}, {"+7", 7}, {"\t\r\n 42", 42},
        {"- 5", 0}, {"99999999999999999999999", INT_MAX},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CString(c.text).ToInt(), c.value) << c.text;
}

TEST(StringTest, ToDoubleReadsOnlyDecimalNumbers)
{
    struct Case
    {
        const char* text;
        double value;
    };
    // strtod would accept "0x10", "inf" and "nan", so it cannot be used unguarded. An exponent
    // without digits is ignored: "1e" is 1.
    const Case cases[] = {
        {" 1.5e3x", 1500.0}, {"-.25", -0.25}, {"2.", 2.0}, {"1e", 1.0}, {"abc", 0.0},
        {".", 0.0}, {"0x10", 0.0}, {"inf", 0.0}, {"nan", 0.0}, {"+3", 3.0}, {"1e-2", 0.01},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CString(c.text).ToDouble(), c.value) << c.text;
    EXPECT_EQ(CString("0.1").ToFloat(), 0.1f);
}

TEST(StringTest, IntegerTexts)
{
    EXPECT_EQ(CString::FromInt(INT_MIN).GetString(), "-2147483648");
    EXPECT_EQ(CString::FromInt(0).GetString(), "0");
    EXPECT_EQ(CString::FromUnsigned(4294967295u).GetString(), "4294967295");
}

TEST(StringTest, FloatTexts)
{
    struct Case
    {
        float value;
        const char* text;
    };
    // Six significant digits are kept and exponents have at least three digits. 999999.5 rounds up
    // to a seventh digit and so changes to "1e+006", while 123456 stays plain.
    const Case cases[] = {
        {0.0f, "0"}, {1.5f, "1.5"}, {-0.25f, "-0.25"}, {2000000.0f, "2e+006"},
        {0.000015f, "1.5e-005"}, {0.0001f, "0.0001"}, {123456.0f, "123456"},
        {999999.5f, "1e+006"}, {1234.567f, "1234.57"}, {1e30f, "1e+030"},
        {100.0f, "100"}, {-0.0f, "-0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CString::FromFloat(c.value).GetString(), c.text) << c.text;
}

TEST(StringTest, FloatTextsWithDecimalsRoundHalfAwayFromZero)
{
    struct Case
    {
        float value;
        int decimals;
        const char* text;
    };
    // 0.125 is exact in binary, so it is a true half and goes to 0.13, where rounding to even
    // would give 0.12. For 1e20 the digits after the seventeenth are written as zeros.
    const Case cases[] = {
        {0.125f, 2, "0.13"}, {-0.125f, 2, "-0.13"}, {2.5f, 0, "3"}, {-2.5f, 0, "-3"},
        {0.5f, 0, "1"}, {0.05f, 1, "0.1"}, {0.004f, 2, "0.00"}, {9.996f, 2, "10.00"},
        {1.5f, 3, "1.500"}, {123.0f, 0, "123"}, {0.0f, 2, "0.00"},
        {16777216.0f, 1, "16777216.0"}, {1e20f, 0, "100000002004087730000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CString::FromFloatDecimals(c.value, c.decimals).GetString(), c.text) << c.text;
    // One digit, the point and 80 decimals make 82, so the length must not be capped by a small
    // buffer.
    EXPECT_EQ(CString::FromFloatDecimals(1.0f, 80).GetLength(), 82);
}

TEST(StringTest, StreamOutputStopsAtNul)
{
    std::ostringstream stream;
    stream << CString("ab\0c", 4);
    EXPECT_EQ(stream.str(), "ab");
}

TEST(StringTest, EmptyStringIsShared)
{
    EXPECT_TRUE(GetEmptyString().IsEmpty());
    EXPECT_EQ(&GetEmptyString(), &GetEmptyString());
}
