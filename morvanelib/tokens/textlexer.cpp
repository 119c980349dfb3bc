#include "morvanelib/tokens/textlexer.h"

#include <array>

#include "morvanelib/core/string.h"
#include "morvanelib/io/abstractstream.h"
#include "morvanelib/io/bufferedfile.h"
#include "morvanelib/tokens/keywordregistry.h"

namespace
{

enum ECharClass : unsigned char
{
    kWordChar,
    kBlank,
    kCommentStart,
    kQuote,
    kPunctuation
};

constexpr std::array<unsigned char, 256> kCharClasses = [] {
    std::array<unsigned char, 256> classes{};
    for (unsigned char c : {' ', '\t', '\n', '\v', '\f', '\r'})
    {
        classes[c] = kBlank;
    }
    for (unsigned char c : {'!', '#', ';'})
    {
        classes[c] = kCommentStart;
    }
    classes['"'] = kQuote;
    for (unsigned char c : {'=', '{', '}', '(', ')', ','})
    {
        classes[c] = kPunctuation;
    }
    return classes;
}();

ECharClass ClassOf(char c)
{
    return static_cast<ECharClass>(kCharClasses[static_cast<unsigned char>(c)]);
}

int PunctuationCode(char c)
{
    switch (c)
    {
    case '=':
        return kTokenEquals;
    case '{':
        return kTokenOpenBrace;
    case '}':
        return kTokenCloseBrace;
    case '(':
        return kTokenOpenParenthesis;
    case ')':
        return kTokenCloseParenthesis;
    default:
        return kTokenComma;
    }
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

constexpr int kMaxTextLength = CToken::kMaxTextLength;

} // namespace

CTextLexer::CTextLexer(const CString& fileName)
    : CLexer(new CBufferedFile(fileName, 1, false, CString()))
{
}

CTextLexer::CTextLexer(CAbstractStream* source) : CLexer(source) {}

bool CTextLexer::ReadChar(char& c)
{
    c = m_source->ReadChar();
    // A source only turns bad on a read that yields -1, its end marker, which
    // is also the byte 0xFF; only then is it worth asking.
    return c != -1 || m_source->IsGood();
}

bool CTextLexer::ReadToken()
{
    for (;;)
    {
        char c;
        do
        {
            if (!ReadChar(c))
            {
                return false;
            }
        } while (ClassOf(c) == kBlank);
        m_token.text[0] = c;
        m_token.text[1] = '\0';
        switch (ClassOf(c))
        {
        case kCommentStart:
            SkipComment();
            break;
        case kQuote:
            ReadQuoted();
            return true;
        case kPunctuation:
            m_token.type = PunctuationCode(c);
            return true;
        default:
            return ReadWord();
        }
    }
}

void CTextLexer::SkipComment()
{
    char c;
    while (ReadChar(c) && c != '\n')
    {
    }
}

// No escapes: everything up to the next double quote, or to the end of the
// input, is the string.
void CTextLexer::ReadQuoted()
{
    char* const text = m_token.text;
    int length = 0;
    char c;
    while (ReadChar(c) && c != '"')
    {
        text[length] = c;
        length += length < kMaxTextLength;
    }
    text[length] = '\0';
    m_token.type = kTokenString;
}

// A word that runs to the very end of the input is still delivered; the
// next call reports the end. A word longer than a token goes on in the next
// tokens, so that nothing of it is lost (byte buffers are written as one
// word). Locals keep the loop free of reloads across the source's virtual
// calls.
bool CTextLexer::ReadWord()
{
    CAbstractStream& source = *m_source;
    char* const text = m_token.text;
    int length = 1;
    for (;;)
    {
        const char c = source.ReadChar();
        const ECharClass charClass = ClassOf(c);
        if (charClass == kWordChar)
        {
            if (c == -1 && !source.IsGood())
                break;
            text[length++] = c;
            if (length == kMaxTextLength)
                break;
            continue;
        }
        if (charClass != kBlank)
            source.PutBack(c);
        break;
    }
    text[length] = '\0';
    ClassifyWord(length);
    return true;
}

// A leading digit or "-" makes a number whatever follows; otherwise keywords
// come before the numbers that start with ".".
void CTextLexer::ClassifyWord(int length)
{
    const char* text = m_token.text;
    if (IsDigit(text[0]) || text[0] == '-')
    {
        m_token.type = kTokenNumber;
        return;
    }
    if (const std::optional<int> id = FindKeywordId(text))
    {
        m_token.type = *id;
        return;
    }
    for (int i = 0; i < length; ++i)
    {
        if (!IsDigit(text[i]) && text[i] != '.' && text[i] != '-')
        {
            m_token.type = kTokenString;
            return;
        }
    }
    m_token.type = kTokenNumber;
}
