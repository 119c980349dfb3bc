/*
 * Runs texts through CTextLexer and compares the codes, texts and line numbers of the tokens that
 * come out. The helpers call NextToken until it returns false and copy GetToken after each
 * success, because the lexer shows one current token at a time. Input comes from memory streams,
 * from a fixture file or from a file written to a temporary directory, which lets one text be read
 * through different streams. Other tests cover Peek, the end of input, words above the token limit
 * and unusual bytes.
 */
#include "morvanelib/tokens/textlexer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "morvanelib/core/exception.h"
#include "morvanelib/core/string.h"
#include "morvanelib/io/bufferedfile.h"
#include "morvanelib/io/discfile.h"
#include "tests/morvanelib/io/tempdirectory.h"
#include "tests/morvanelib/tokens/textsource.h"
#include "tests/support/fixturepath.h"

namespace
{

// The text is built from a C string, so a token with a NUL inside is compared only up to it: the
// word "Id", NUL, "x" from TextAcrossBlocks counts as "Id".
struct Lexed
{
    int type;
    std::string text;
    bool operator==(const Lexed&) const = default;
};

// Lets a failed comparison print the token's code and text in place of its raw bytes.
std::ostream& operator<<(std::ostream& out, const Lexed& token)
{
    return out << "{" << token.type << ", \"" << token.text << "\"}";
}

struct LexedAtLine
{
    Lexed token;
    int line;
    bool operator==(const LexedAtLine&) const = default;
};

std::ostream& operator<<(std::ostream& out, const LexedAtLine& token)
{
    return out << token.token << "@" << token.line;
}

// Every token with its line, and the line at the end.
std::vector<LexedAtLine> LexWithLines(CTextLexer&& lexer)
{
    std::vector<LexedAtLine> tokens;
    // The line number is taken after NextToken, so a string that spans lines is listed with the
    // line where it ends.
    while (lexer.NextToken())
        tokens.push_back({{lexer.GetToken().type, lexer.GetToken().text}, lexer.GetLineNumber()});
    // The extra entry of type -1 makes a difference in line counting behind the last token show up
    // as well.
    tokens.push_back({{-1, ""}, lexer.GetLineNumber()});
    return tokens;
}

// Entries of every kind in lengths that shift against one another, so that
// block ends fall inside words, strings, comments, line ends and overlong
// words.
std::string TextAcrossBlocks(std::size_t size)
{
    std::string text;
    for (int entry = 0; text.size() < size; ++entry)
    {
        text += "key" + std::to_string(entry % 7) + " = \"a string\nof " + std::string(entry % 13, 'x') + "\"";
        text += entry % 5 == 0 ? "\r\n# a comment " + std::string(entry % 11, 'c') + "\n" : "\n";
        // The NUL is added as a std::string of one character, since a literal with a NUL inside
        // would be cut there when appended.
        text += "\tflags = { 1.5 -2 yes COUNTRY Id" + std::string(1, '\0') + "x \xFF }\n";
        // Entries 0, 97 and 194 add words of 300, 347 and 344 characters, above the 255 a token
        // holds, so the lexer has to split them.
        if (entry % 97 == 0)
            text += std::string(300 + entry % 50, 'w') + " ";
    }
    return text;
}

std::vector<Lexed> LexAll(const std::string& input)
{
    CTextLexer lexer(MakeTextSource(input));
    std::vector<Lexed> tokens;
    while (lexer.NextToken())
        tokens.push_back({lexer.GetToken().type, lexer.GetToken().text});
    return tokens;
}

} // namespace

TEST(TextLexerTest, CutsInputIntoCodesAndTexts)
{
    struct Case
    {
        const char* input;
        std::vector<Lexed> tokens;
    };
    // A bare word found among the keywords gets its code whatever its case, so "No" gives 444, and
    // other words give 15. Quoted text is not looked up: COUNTRY gives 531, but "country" in
    // quotes gives 15. A point followed by a digit makes a number and a plus sign does not, so
    // ".5" is 12 and "+5" is 15. A backslash does not escape a quote; it stays in the text and the
    // quote ends the string.
    const Case cases[] = {
        {"a=b\n", {{15, "a"}, {1, "="}, {15, "b"}}},
        {"COUNTRY = { }", {{531, "COUNTRY"}, {1, "="}, {3, "{"}, {4, "}"}}},
        {"(a,b)", {{5, "("}, {15, "a"}, {8, ","}, {15, "b"}, {6, ")"}}},
        {"yes No tickstamp", {{443, "yes"}, {444, "No"}, {195, "tickstamp"}}},
        // A leading digit or "-" makes a number, whatever follows.
        {"3dposition -x - 3rd 1936.1.1 -0.25",
         {{12, "3dposition"}, {12, "-x"}, {12, "-"}, {12, "3rd"}, {12, "1936.1.1"}, {12, "-0.25"}}},
        {"+5 .5 . .a", {{15, "+5"}, {12, ".5"}, {12, "."}, {15, ".a"}}},
        {"\"country\" \"\"", {{15, "country"}, {15, ""}}},
        {"abc#comment\ndef", {{15, "abc"}, {15, "def"}}},
        {"!one\n;two\n#three\nq", {{15, "q"}}},
        {"\"a\r\nb # { } \\\"", {{15, "a\r\nb # { } \\"}}},
        {"a\"b c\"d", {{15, "a"}, {15, "b c"}, {15, "d"}}},
        {"a}b{c", {{15, "a"}, {4, "}"}, {15, "b"}, {3, "{"}, {15, "c"}}},
        {"caf\xE9 x\xA0y \xFFz", {{15, "caf\xE9"}, {15, "x\xA0y"}, {15, "\xFFz"}}},
        {"\v\f\t\r\n qq", {{15, "qq"}}},
        // Without a closing quote the string runs to the end of the input.
        {"\"open string", {{15, "open string"}}},
        // A word at the very end of the input is delivered.
        {"kk = last", {{15, "kk"}, {1, "="}, {15, "last"}}},
        {"   \n# only a comment\n ; and another", {}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LexAll(c.input), c.tokens) << c.input;
}

TEST(TextLexerTest, SampleDataFileLexesIntoExpectedTokens)
{
    CTextLexer lexer(CString(FixturePath("/tokens/sample.txt").c_str()));
    // The lexer tracks no nesting or key position: "id" gives 11 both as the outer key and inside
    // its own block, and braces are ordinary tokens.
    const std::vector<Lexed> expected = {
        {531, "country"}, {1, "="}, {3, "{"},
        {900, "tag"}, {1, "="}, {15, "FRA"},
        {446, "capital"}, {1, "="}, {12, "183"},
        {671, "tolerance"}, {1, "="}, {12, "-0.25"},
        {26, "name"}, {1, "="}, {15, "Royaume de France"},
        {445, "date"}, {1, "="}, {12, "1936.1.1"},
        {11, "id"}, {1, "="}, {3, "{"}, {11, "id"}, {1, "="}, {12, "7"},
        {217, "type"}, {1, "="}, {12, "4713"}, {4, "}"},
        {840, "flags"}, {1, "="}, {3, "{"}, {12, "1"}, {12, "2"}, {12, "3"}, {4, "}"},
        {443, "yes"},
        {4, "}"},
    };
    std::vector<Lexed> tokens;
    while (lexer.NextToken())
        tokens.push_back({lexer.GetToken().type, lexer.GetToken().text});
    EXPECT_EQ(tokens, expected);
    // The name passed to the constructor comes back unchanged.
    EXPECT_EQ(lexer.GetFileName(), CString(FixturePath("/tokens/sample.txt").c_str()));
}

TEST(TextLexerTest, MissingFileThrowsFromTheConstructor)
{
    const CString name(FixturePath("/tokens/no such file.txt").c_str());
    try
    {
        CTextLexer lexer(name);
        // Reached when the constructor returns normally; FAIL then ends the test, so the catch
        // block below is the passing way out.
        FAIL() << "no exception";
    }
    catch (const CFileException& exception)
    {
        EXPECT_NE(exception.GetText().GetString().find("Could not open file: " + name.GetString()),
                  std::string::npos);
    }
}

TEST(TextLexerTest, LineNumberIsThatOfTheTokenJustRead)
{
    CTextLexer lexer(MakeTextSource("a\nb\n\n# comment\n\"x\ny\" c}\nd"));
    const int lines[] = {1, 2, 6, 6, 6, 7};
    for (int line : lines)
    {
        ASSERT_TRUE(lexer.NextToken());
        EXPECT_EQ(lexer.GetLineNumber(), line) << lexer.GetToken().text;
    }
    EXPECT_FALSE(lexer.NextToken());
}

// The lexer reads whole blocks: the memory file lends one, the buffered file
// its chunks, and the disc file small blocks of single characters.
TEST(TextLexerTest, TokensAndLinesDoNotDependOnTheBlocksOfTheSource)
{
    // Three chunks of text make the buffered file refill at least twice, so entries are cut at
    // chunk borders.
    const std::string text = TextAcrossBlocks(3 * CBufferedFile::CHUNK_SIZE);
    const CTempDirectory directory;
    const CString path((directory / "blocks.txt").c_str());
    WriteFileBytes(path.GetCharPtr(), text);

    // The memory stream's result is the yardstick for the two readings from disc below.
    const std::vector<LexedAtLine> expected = LexWithLines(CTextLexer(MakeTextSource(text)));
    EXPECT_EQ(LexWithLines(CTextLexer(path)), expected);
    EXPECT_EQ(LexWithLines(CTextLexer(new CDiscFile(path, 0, false))), expected);
    // Counting starts at 1 and adds one for each line feed, also inside strings and comments;
    // "\r\n" counts once.
    EXPECT_EQ(expected.back().line, 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n')));
}

TEST(TextLexerTest, EndOfInputStaysEndAndKeepsTheLastToken)
{
    CTextLexer lexer(MakeTextSource("a = "));
    ASSERT_TRUE(lexer.NextToken());
    ASSERT_TRUE(lexer.NextToken());
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(lexer.NextToken());
    // NextToken at the end leaves the "=" in place, whereas Peek at the end puts kTokenEnd there,
    // as the next test shows.
    EXPECT_EQ(lexer.GetToken().type, kTokenEquals);
}

TEST(TextLexerTest, PeekedTokenIsDeliveredOnceMore)
{
    CTextLexer lexer(MakeTextSource("first second"));
    lexer.Peek();
    // A second Peek does not move on: the token stays "first" until NextToken has delivered it.
    lexer.Peek();
    EXPECT_STREQ(lexer.GetToken().text, "first");
    ASSERT_TRUE(lexer.NextToken());
    EXPECT_STREQ(lexer.GetToken().text, "first");
    ASSERT_TRUE(lexer.NextToken());
    EXPECT_STREQ(lexer.GetToken().text, "second");
    lexer.Peek();
    EXPECT_EQ(lexer.GetToken().type, kTokenEnd);
    EXPECT_FALSE(lexer.NextToken());
}

TEST(TextLexerTest, OverlongWordsGoOnInTheNextTokensAndQuotedOnesAreCut)
{
    const std::string longWord(100 * 1024, 'w');
    const std::string longNumber(100 * 1024, '7');
    for (const std::string& word : {longWord, longNumber})
    {
        const std::vector<Lexed> tokens = LexAll(word + "}next");
        ASSERT_GE(tokens.size(), 3u);
        std::string joined;
        // The last two tokens are "}" and "next"; those before them are pieces of the word. With
        // at most 255 characters each, 102400 characters need 402 pieces or more.
        for (size_t index = 0; index + 2 < tokens.size(); ++index)
        {
            EXPECT_LE(tokens[index].text.size(), 255u);
            joined += tokens[index].text;
        }
        EXPECT_EQ(joined, word);
        EXPECT_EQ(tokens[tokens.size() - 2].type, kTokenCloseBrace);
        EXPECT_EQ(tokens.back().text, "next");
    }
    // A quoted text is not continued: what exceeds 255 characters is dropped up to the closing
    // quote, so just two tokens come out.
    const std::vector<Lexed> quoted = LexAll("\"" + longWord + "\" next");
    ASSERT_EQ(quoted.size(), 2u);
    EXPECT_EQ(quoted[0].text, longWord.substr(0, 255));
    EXPECT_EQ(quoted[1].text, "next");
}

TEST(TextLexerTest, EveryByteValueLexesWithinTokenBounds)
{
    std::string input;
    for (int round = 0; round < 4; ++round)
        for (int byte = 0; byte < 256; ++byte)
            input += static_cast<char>((byte * 7 + round) & 0xFF);
    CTextLexer lexer(MakeTextSource(input));
    int count = 0;
    while (lexer.NextToken())
    {
        EXPECT_LE(std::string(lexer.GetToken().text).size(), 255u);
        ++count;
    }
    // Guards against a lexer that stops at once, for which the loop above would check nothing.
    EXPECT_GT(count, 0);
}

// Every byte value inside a word, with room after it for the lexer's fast
// path: only blanks and the characters that start a comment, a string or a
// punctuation token end the word.
TEST(TextLexerTest, EveryByteThatEndsNoWordStaysInIt)
{
    // The set holds no NUL, so find returns npos for byte 0 and the NUL is expected to stay in the
    // word.
    const std::string wordEnds = std::string(" \t\n\v\f\r") + "!#;\"={}(),";
    for (int byte = 0; byte < 256; ++byte)
    {
        const char c = static_cast<char>(byte);
        // The first five characters are "ab", the byte under test and "cd"; the blanks behind them
        // give the fast path its room.
        const std::string input = std::string("ab") + c + "cd = 1" + std::string(40, ' ') + "x";
        CTextLexer lexer(MakeTextSource(input));
        ASSERT_TRUE(lexer.NextToken());
        const CToken& token = lexer.GetToken();
        const std::string expected = wordEnds.find(c) != std::string::npos ? "ab" : input.substr(0, 5);
        // The text is compared by its length and not as a C string, or the case of byte 0 would
        // end after "ab".
        EXPECT_EQ(std::string(token.text, token.length), expected) << "byte " << byte;
    }
}
