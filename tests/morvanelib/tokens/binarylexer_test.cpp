/*
 * Tests the lexer that turns a binary token stream back into typed tokens with texts. A token
 * opens with a two-byte id, low byte first, and the id decides what follows: four bytes for
 * numbers, one for yes or no, a two-byte length and the characters for strings, nothing for other
 * keywords. Lexed collects tokens until NextToken returns false, while malformed input ends in a
 * CFileException.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "morvanelib/core/exception.h"
#include "morvanelib/tokens/binarylexer.h"
#include "morvanelib/tokens/keywordregistry.h"
#include "morvanelib/tokens/persistent.h"
#include "morvanelib/tokens/tokenreader.h"
#include "tests/morvanelib/tokens/textsource.h"

using namespace std::string_literals;

namespace {

using Tokens = std::vector<std::pair<int, std::string>>;

Tokens Lexed(const std::string& bytes)
{
    CBinaryLexer lexer(MakeBinarySource(bytes));
    Tokens tokens;
    while (lexer.NextToken())
        tokens.emplace_back(lexer.GetToken().type, lexer.GetToken().text);
    return tokens;
}

} // namespace

TEST(BinaryLexerTest, DeliversTokensWithTheirTexts)
{
    struct Case {
        const char* name;
        std::string bytes;
        Tokens tokens;
    };
    // The s suffix keeps the zero bytes in the literals. Id 0x14 marks an unsigned number but is
    // delivered as type 12, like other integers. Decimals get six significant digits and a
    // three-digit exponent, so 1000000 becomes "1e+006".
    const Case cases[] = {
        {"pair", "\xC3\x00\x01\x00\x0C\x00\x05\x00\x00\x00"s, {{195, "tickstamp"}, {1, "="}, {12, "5"}}},
        {"negative", "\x0C\x00\x06\xFF\xFF\xFF"s, {{12, "-250"}}},
        {"decimal", "\x0D\x00\x00\x00\xC0\x3F"s, {{13, "1.5"}}},
        {"six digits", "\x0D\x00\x25\x52\x9A\x44"s, {{13, "1234.57"}}},
        {"exponent", "\x0D\x00\x00\x24\x74\x49"s, {{13, "1e+006"}}},
        {"unsigned", "\x14\x00\xFF\xFF\xFF\xFF"s, {{12, "4294967295"}}},
        {"yes and no", "\x0E\x00\x01\x0E\x00\x00"s, {{14, "yes"}, {14, "no"}}},
        {"string", "\x0F\x00\x03\x00" "abc"s, {{15, "abc"}}},
        {"empty string", "\x0F\x00\x00\x00"s, {{15, ""}}},
        {"punctuation", "\x03\x00\x04\x00\x05\x00\x06\x00\x08\x00\x0B\x00"s,
         {{3, "{"}, {4, "}"}, {5, "("}, {6, ")"}, {8, ","}, {11, "id"}}},
        {"keyword beginning with a digit", "\xAC\x00"s, {{172, "3dposition"}}},
        {"nothing", "", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Lexed(c.bytes), c.tokens) << c.name;
}

TEST(BinaryLexerTest, RunTimeKeywordsCrossAsTheirIds)
{
    // The id is only known at run time, so the bytes are built from it, low byte first.
    const int id = GetOrAddKeywordId("binarylexerword");
    const std::string bytes{static_cast<char>(id & 0xFF), static_cast<char>(id >> 8)};
    EXPECT_EQ(Lexed(bytes), (Tokens{{id, "binarylexerword"}}));
}

// What the writer cannot have made is refused, never read past.
TEST(BinaryLexerTest, MalformedInputIsRejected)
{
    // Length 256 is one more than a token can hold; the characters are all there, so only the
    // length can cause the refusal.
    const std::string longString = "\x0F\x00\x00\x01"s + std::string(256, 'x');
    struct Case {
        const char* name;
        std::string bytes;
    };
    // 0x7FC00000 is not a number and 0x7F800000 is infinity. A failure after a good token also
    // throws out of Lexed, and the tokens collected before it are lost.
    const Case cases[] = {
        {"half an id", "\x0C"s},
        {"half an id after a token", "\x03\x00\x04"s},
        {"integer cut short", "\x0C\x00\x05\x00\x00"s},
        {"unsigned cut short", "\x14\x00"s},
        {"decimal cut short", "\x0D\x00\x00"s},
        {"yes/no without its byte", "\x0E\x00"s},
        {"string length cut short", "\x0F\x00\x03"s},
        {"string cut short", "\x0F\x00\x03\x00" "ab"s},
        {"string longer than a token", longString},
        {"yes/no byte 2", "\x0E\x00\x02\x03\x00" "abc"s},
        {"decimal that is no number", "\x0D\x00\x00\x00\xC0\x7F"s},
        {"infinite decimal", "\x0D\x00\x00\x00\x80\x7F"s},
        {"id past the registry", "\xFF\xFF"s},
        {"word code", "\x00\x00"s},
        {"quote code", "\x02\x00"s},
        {"comment code", "\x09\x00"s},
        {"line break code", "\x10\x00"s},
        {"end code", "\x13\x00"s},
    };
    for (const Case& c : cases)
        EXPECT_THROW(Lexed(c.bytes), CFileException) << c.name;
}

TEST(BinaryLexerTest, PeekedTokenIsDeliveredAgain)
{
    CBinaryLexer lexer(MakeBinarySource("\x03\x00\x04\x00"s));
    EXPECT_TRUE(lexer.IsBinary());
    // Peek fills the current token without using it up, so the following NextToken delivers the
    // same brace.
    lexer.Peek();
    EXPECT_EQ(lexer.GetToken().type, kTokenOpenBrace);
    EXPECT_TRUE(lexer.NextToken());
    EXPECT_EQ(lexer.GetToken().type, kTokenOpenBrace);
    EXPECT_TRUE(lexer.NextToken());
    EXPECT_EQ(lexer.GetToken().type, kTokenCloseBrace);
    EXPECT_FALSE(lexer.NextToken());
    EXPECT_FALSE(lexer.NextToken());
    lexer.Peek();
    EXPECT_EQ(lexer.GetToken().type, kTokenEnd);
}

// A malformed message reaches the code that reads it as an exception out of
// the token reader, however deep the object it was reading.
TEST(BinaryLexerTest, ReaderPassesTheRejectionOn)
{
    class CAnything : public CPersistent
    {
    public:
        void ReadField(CTokenReader& reader, int) override { reader.SkipValue(); }
    };
    // The bytes spell tickstamp = { tickstamp = and an integer with one of its four bytes. The cut
    // lies inside the braces, where SkipValue is reading, so the exception has to pass through
    // ReadField and Read.
    CTokenReader reader(new CBinaryLexer(MakeBinarySource("\xC3\x00\x01\x00\x03\x00\xC3\x00\x01\x00\x0C\x00\x05"s)),
                        "session");
    CAnything object;
    EXPECT_THROW(object.Read(reader), CFileException);
}
