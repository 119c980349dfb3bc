// The block lexers against plain byte-by-byte models of the format: random
// inputs, handed over in blocks of many sizes, must give the same tokens,
// texts, lengths, lines and errors.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "morvanelib/core/exception.h"
#include "morvanelib/core/string.h"
#include "morvanelib/io/bytebuffer.h"
#include "morvanelib/io/memoryfile.h"
#include "morvanelib/tokens/binarylexer.h"
#include "morvanelib/tokens/keywordregistry.h"
#include "morvanelib/tokens/textlexer.h"

namespace
{

// Lends its bytes in blocks of the given size, as a buffered file or a
// network stream would. A stream that reuses its buffer, as a buffered file
// does, copies each block over the one before and keeps none.
class CBlockStream : public CMemoryFile
{
public:
    CBlockStream(const std::string& bytes, int blockSize, int mode, bool reusesBuffer = false)
        : CMemoryFile(&m_unused, false, mode), m_bytes(bytes), m_blockSize(blockSize), m_reusesBuffer(reusesBuffer)
    {
    }

    int ReadBlock(const char*& data) override
    {
        const int count = std::min<int>(m_blockSize, static_cast<int>(m_bytes.size()) - m_position);
        data = count > 0 ? m_bytes.data() + m_position : nullptr;
        if (count > 0 && m_reusesBuffer)
        {
            m_buffer.assign(data, data + count);
            data = m_buffer.data();
        }
        m_position += count;
        return count;
    }
    bool KeepsLentBlocks() const override { return !m_reusesBuffer; }

private:
    CByteBuffer m_unused;
    std::string m_bytes;
    int m_blockSize;
    bool m_reusesBuffer;
    std::vector<char> m_buffer;
    int m_position = 0;
};

struct Lexed
{
    int type;
    std::string text;
    int line;
    bool operator==(const Lexed&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Lexed& token)
{
    return out << "{" << token.type << ", \"" << token.text << "\"@" << token.line << "}";
}

// The tokens up to the end, the last entry holding the line at the end, or
// up to an error, the last entry then being {-2, message}.
template <class TLexer>
std::vector<Lexed> LexAll(TLexer&& lexer)
{
    std::vector<Lexed> tokens;
    try
    {
        while (lexer.NextToken())
        {
            const CToken& token = lexer.GetToken();
            tokens.push_back({token.type, std::string(token.text, token.length), lexer.GetLineNumber()});
            EXPECT_EQ(token.text[token.length], '\0');
        }
        tokens.push_back({-1, "", lexer.GetLineNumber()});
    }
    catch (const CFileException& error)
    {
        tokens.push_back({-2, error.GetDescription().GetCharPtr(), 0});
    }
    return tokens;
}

bool IsBlank(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool EndsWord(char c)
{
    return IsBlank(c) || (c != '\0' && std::strchr("!#;\"={}(),", c) != nullptr);
}

// The code whose fixed text is the character.
int PunctuationCode(char c)
{
    int code = 0;
    while (kLexicalCodeTexts[code] != std::string_view(&c, 1))
        ++code;
    return code;
}

// A leading digit or "-" makes a number; then the keyword named by the text
// up to a NUL; then a number when only digits, points and minus signs remain.
int ClassifyWord(const std::string& word)
{
    if (IsDigit(word[0]) || word[0] == '-')
        return kTokenNumber;
    if (const std::optional<int> id = FindKeywordId(word.c_str()))
        return *id;
    for (char c : word)
    {
        if (!IsDigit(c) && c != '.' && c != '-')
            return kTokenString;
    }
    return kTokenNumber;
}

// The text format one byte at a time: the line is one more than the line
// feeds taken, and the blank or line feed after a token is taken only when
// the next token is read.
std::vector<Lexed> ModelTextLexer(const std::string& input)
{
    std::vector<Lexed> tokens;
    std::size_t at = 0;
    int line = 1;
    const auto take = [&] {
        line += input[at] == '\n';
        return input[at++];
    };
    for (;;)
    {
        while (at < input.size() && IsBlank(input[at]))
            take();
        if (at == input.size())
            break;
        const char c = input[at];
        std::string text;
        int type = kTokenString;
        if (c == '!' || c == '#' || c == ';')
        {
            while (at < input.size() && input[at] != '\n')
                take();
            continue;
        }
        if (c == '"')
        {
            take();
            while (at < input.size() && input[at] != '"')
                text += take();
            if (at < input.size())
                take();
            text.resize(std::min<std::size_t>(text.size(), CToken::kMaxTextLength));
        }
        else if (c != '\0' && std::strchr("={}(),", c))
        {
            text = take();
            type = PunctuationCode(c);
        }
        else
        {
            while (at < input.size() && !EndsWord(input[at]) && text.size() < CToken::kMaxTextLength)
                text += take();
            type = ClassifyWord(text);
        }
        tokens.push_back({type, text, line});
    }
    tokens.push_back({-1, "", line});
    return tokens;
}

std::string ErrorText(const std::string& reason)
{
    return "Malformed binary tokens: " + reason;
}

std::uint32_t Uint32At(const std::string& input, std::size_t at)
{
    std::uint32_t value = 0;
    for (int index = 3; index >= 0; --index)
        value = value << 8 | static_cast<unsigned char>(input[at + index]);
    return value;
}

// The text of an id without payload, or nothing when the id names nothing.
std::optional<std::string> IdText(int id)
{
    const bool punctuation = id == kTokenEquals || (id >= kTokenOpenBrace && id <= kTokenCloseParenthesis) ||
                             id == kTokenComma || id == kTokenId;
    if ((!punctuation && id <= kTokenUnsigned) || GetKeywordText(id).IsEmpty())
        return std::nullopt;
    return std::string(GetKeywordText(id).GetCharPtr());
}

// The binary form one field at a time; the line never moves.
std::vector<Lexed> ModelBinaryLexer(const std::string& input)
{
    std::vector<Lexed> tokens;
    std::size_t at = 0;
    const auto has = [&](std::size_t count) { return input.size() - at >= count; };
    const auto fail = [&](const std::string& reason) {
        tokens.push_back({-2, ErrorText(reason), 0});
        return tokens;
    };
    while (at < input.size())
    {
        if (!has(2))
            return fail("a token is cut short");
        const int id = static_cast<unsigned char>(input[at]) | static_cast<unsigned char>(input[at + 1]) << 8;
        at += 2;
        Lexed token{id, "", 1};
        if (id == kTokenNumber || id == kTokenDecimal || id == kTokenUnsigned)
        {
            if (!has(4))
                return fail("a token is cut short");
            const std::uint32_t bits = Uint32At(input, at);
            at += 4;
            if (id == kTokenNumber)
                token.text = std::to_string(static_cast<int>(bits));
            else if (id == kTokenUnsigned)
                token = {kTokenNumber, std::to_string(bits), 1};
            else
            {
                float value;
                std::memcpy(&value, &bits, sizeof value);
                if (!std::isfinite(value))
                    return fail("a decimal is no number");
                token.text = CString::FromFloat(value).GetCharPtr();
            }
        }
        else if (id == kTokenBool)
        {
            if (!has(1))
                return fail("a token is cut short");
            const int value = static_cast<unsigned char>(input[at++]);
            if (value > 1)
                return fail("a yes/no value is " + std::to_string(value));
            token.text = value == 1 ? "yes" : "no";
        }
        else if (id == kTokenString)
        {
            if (!has(2))
                return fail("a token is cut short");
            const std::size_t length =
                static_cast<unsigned char>(input[at]) | static_cast<unsigned char>(input[at + 1]) << 8;
            at += 2;
            if (length > CToken::kMaxTextLength)
                return fail("a string of " + std::to_string(length) + " bytes");
            if (!has(length))
                return fail("a token is cut short");
            token.text = input.substr(at, length);
            at += length;
        }
        else if (const std::optional<std::string> text = IdText(id))
            token.text = *text;
        else
            return fail("unknown token id " + std::to_string(id));
        tokens.push_back(token);
    }
    tokens.push_back({-1, "", 1});
    return tokens;
}

class CRandom
{
public:
    explicit CRandom(unsigned int seed) : m_state(seed) {}
    unsigned int Next(unsigned int bound)
    {
        m_state = m_state * 1103515245u + 12345u;
        return (m_state >> 8) % bound;
    }

private:
    unsigned int m_state;
};

// Pieces of the format and its edge cases strung together: keywords in any
// case, numbers, strings across lines, comments, NUL and high bytes, and
// words longer than a token.
std::string RandomText(CRandom& random)
{
    static const std::string pieces[] = {
        " ", "\t", "\n", "\r\n", "=", "{", "}", "(", ")", ",", "\"", "# note\n", "!x", ";",
        "country", "YES", "id", "Type", "tickstamp", "GER", "1936.1.1", "-0.250", ".5", "-", "3rd",
        "a", "q_word", std::string(1, '\0'), "\xFF", "caf\xE9", "..", "1e5"};
    std::string text;
    const unsigned int count = random.Next(60);
    for (unsigned int index = 0; index < count; ++index)
    {
        if (random.Next(40) == 0)
            text += std::string(250 + random.Next(270), static_cast<char>('a' + random.Next(3)));
        else
            text += pieces[random.Next(sizeof pieces / sizeof pieces[0])];
    }
    return text;
}

void AddId(std::string& bytes, unsigned int id)
{
    bytes += static_cast<char>(id & 0xFF);
    bytes += static_cast<char>(id >> 8 & 0xFF);
}

void AddBytes(std::string& bytes, CRandom& random, unsigned int count)
{
    for (unsigned int index = 0; index < count; ++index)
        bytes += static_cast<char>(random.Next(256));
}

// Mostly well-formed tokens, now and then a bad id, a bad payload or a cut.
std::string RandomBinary(CRandom& random)
{
    static const unsigned int ids[] = {1, 3, 4, 5, 6, 8, 11, 12, 13, 14, 15, 20, 443, 531, 1799, 2, 9, 16, 19, 60000};
    std::string bytes;
    const unsigned int count = random.Next(40);
    for (unsigned int index = 0; index < count; ++index)
    {
        const unsigned int id = random.Next(3) == 0 ? 21 + random.Next(1800) : ids[random.Next(sizeof ids / sizeof ids[0])];
        AddId(bytes, id);
        if (id == kTokenNumber || id == kTokenUnsigned)
            AddBytes(bytes, random, 4);
        else if (id == kTokenDecimal)
        {
            const float value = static_cast<float>(static_cast<int>(random.Next(2000000)) - 1000000) / 1000.0f;
            bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
            if (random.Next(50) == 0)
                bytes.append(4, '\xFF');
        }
        else if (id == kTokenBool)
            bytes += static_cast<char>(random.Next(20) == 0 ? 2 : random.Next(2));
        else if (id == kTokenString)
        {
            const unsigned int length = random.Next(30) == 0 ? 250 + random.Next(20) : random.Next(12);
            AddId(bytes, length);
            AddBytes(bytes, random, length);
        }
    }
    if (random.Next(4) == 0 && !bytes.empty())
        bytes.resize(random.Next(static_cast<unsigned int>(bytes.size())));
    return bytes;
}

const int kBlockSizes[] = {1 << 30, 1, 2, 3, 7, 64, 255, 256};

// Each random input, in blocks of every size, lexes as the model does.
template <class TLexer, class TModel, class TInput>
void ExpectLikeModel(unsigned int seed, int mode, TModel model, TInput makeInput)
{
    InitKeywordTree();
    CRandom random(seed);
    for (int round = 0; round < 20000; ++round)
    {
        const std::string input = makeInput(random);
        const std::vector<Lexed> expected = model(input);
        for (int blockSize : kBlockSizes)
        {
            ASSERT_EQ(LexAll(TLexer(new CBlockStream(input, blockSize, mode))), expected)
                << "round " << round << ", blocks of " << blockSize;
        }
    }
}

} // namespace

TEST(LexerDifferentialTest, TextLexerMatchesTheByteModel)
{
    ExpectLikeModel<CTextLexer>(7, 1, ModelTextLexer, RandomText);
}

// The text lexer reads most tokens from masks of 64-byte windows, and short
// strings from the vectors after their quote: every kind of token, and runs
// of blanks and line feeds longer than a window, at every offset to the
// windows' edges.
TEST(LexerDifferentialTest, TextLexerMatchesTheByteModelAtEveryWindowEdge)
{
    InitKeywordTree();
    const std::string pieces[] = {std::string(70, ' '), std::string(130, '\n'), "\r\n\t\t", "country = { 1.5 }",
                                  std::string(31, 'k'), std::string(32, 'k'), std::string(33, '7'),
                                  std::string(63, 'z'), std::string(64, 'Z'), std::string(65, 'z'), "a+b", "$x",
                                  std::string("x") + '\0' + "y", "\"two\nlines\"", "# note\n", "last_election",
                                  "\"\"", "\"123. Infanterie-Division\"", std::string("\"a\0b\"", 5),
                                  '"' + std::string(31, 's') + '"', '"' + std::string(32, 's') + '"',
                                  '"' + std::string(30, 's') + "\n\""};
    std::string pattern;
    for (const std::string& piece : pieces)
        pattern += piece + " = " + piece + "\n";
    for (int shift = 0; shift < 130; ++shift)
    {
        const std::string input = std::string(shift, shift % 2 == 0 ? ' ' : '\n') + pattern;
        for (int blockSize : kBlockSizes)
        {
            ASSERT_EQ(LexAll(CTextLexer(new CBlockStream(input, blockSize, 1))), ModelTextLexer(input))
                << "shift " << shift << ", blocks of " << blockSize;
        }
    }
}

// The text lexer counts line feeds only when its line is asked or a block
// is done, and a block its stream keeps not before the next read: asked at a
// single token, and then at the end, it answers as the model does, over a
// stream that keeps its blocks and over one that reuses its buffer. The
// inputs put line feeds in strings, comments, CRLF ends and windows, tokens
// across the blocks' ends, a number at the input's end and a string left
// open at it.
TEST(LexerDifferentialTest, TextLexerLineAskedAtOneTokenIsTheModel)
{
    InitKeywordTree();
    const std::string lines = "date = \"1937.1.1\"\r\nname = \"two\nlines\" # note\r\n" + std::string(70, ' ') +
                              "\tflags = { 1.5 -2 yes }\n\n" + std::string(130, '\n') + "country = { id = 7 }\r\n";
    const std::string inputs[] = {lines + "last = 12", lines + lines + "\"open\nstring", "a\nb\r\n\"c\nd\" e"};
    for (const std::string& input : inputs)
    {
        const std::vector<Lexed> expected = ModelTextLexer(input);
        for (const bool reusesBuffer : {false, true})
        {
            for (int blockSize : kBlockSizes)
            {
                for (std::size_t asked = 0; asked < expected.size(); ++asked)
                {
                    CTextLexer lexer(new CBlockStream(input, blockSize, 1, reusesBuffer));
                    for (std::size_t index = 0; index <= asked; ++index)
                        lexer.NextToken();
                    EXPECT_EQ(lexer.GetLineNumber(), expected[asked].line)
                        << "token " << asked << ", blocks of " << blockSize << (reusesBuffer ? " reused" : "")
                        << " in " << input;
                    while (lexer.NextToken())
                    {
                    }
                    EXPECT_EQ(lexer.GetLineNumber(), expected.back().line)
                        << "after token " << asked << ", blocks of " << blockSize
                        << (reusesBuffer ? " reused" : "") << " in " << input;
                }
            }
        }
    }
}

TEST(LexerDifferentialTest, BinaryLexerMatchesTheByteModel)
{
    ExpectLikeModel<CBinaryLexer>(11, 0, ModelBinaryLexer, RandomBinary);
}
