#include "morvanelib/tokens/textlexer.h"

#include <emmintrin.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "morvanelib/core/string.h"
#include "morvanelib/io/abstractstream.h"
#include "morvanelib/io/bufferedfile.h"
#include "morvanelib/tokens/keywordhash.h"
#include "morvanelib/tokens/keywordregistry.h"

namespace
{

// The classes of word characters come first, so that one comparison finds
// the end of a word.
enum ECharClass : unsigned char
{
    kWordChar,
    // A word character too, but one that cuts the keyword text short.
    kNul,
    kBlank,
    kCommentStart,
    kQuote,
    kPunctuation
};

constexpr std::array<unsigned char, 256> kCharClasses = [] {
    std::array<unsigned char, 256> classes{};
    classes[0] = kNul;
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

constexpr std::array<unsigned char, 256> kPunctuationCodes = [] {
    std::array<unsigned char, 256> codes{};
    codes['='] = kTokenEquals;
    codes['{'] = kTokenOpenBrace;
    codes['}'] = kTokenCloseBrace;
    codes['('] = kTokenOpenParenthesis;
    codes[')'] = kTokenCloseParenthesis;
    codes[','] = kTokenComma;
    return codes;
}();

// A table rather than a switch: punctuation follows words in no fixed
// order, and a jump on the character would often be guessed wrong.
int PunctuationCode(char c)
{
    return kPunctuationCodes[static_cast<unsigned char>(c)];
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A word that starts so is a number, whatever follows.
bool StartsNumber(char c)
{
    return IsDigit(c) || c == '-';
}

// A word that names no keyword and starts with neither a digit nor "-" is
// still a number when it holds nothing but digits, points and "-".
int CodeOfOtherWord(const char* text, int length)
{
    for (int i = 0; i < length; ++i)
    {
        if (!IsDigit(text[i]) && text[i] != '.' && text[i] != '-')
            return kTokenString;
    }
    return kTokenNumber;
}

constexpr int kMaxTextLength = CToken::kMaxTextLength;

// The end of a short word is looked for 16 bytes at a time: a loop per byte
// ends at a point that varies from word to word, and its last test is often
// guessed wrong.
constexpr int kVectorBytes = 16;

__m128i Bytes(char c)
{
    return _mm_set1_epi8(c);
}

__m128i LoadVector(const char* bytes)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
}

// A token's text is stored in whole vectors, its NUL among them, as the
// reader copies it in whole vectors right after: a load that spans several
// smaller stores waits for them all to be written.
void StoreVector(char* destination, __m128i bytes)
{
    _mm_storeu_si128(reinterpret_cast<__m128i*>(destination), bytes);
}

// Two vectors of set bytes, then two of clear ones: the 16 bytes from index
// 32 - count on keep the first count bytes of a vector.
constexpr std::array<char, 4 * kVectorBytes> kKeptFirst = [] {
    std::array<char, 4 * kVectorBytes> kept{};
    for (int index = 0; index < 2 * kVectorBytes; ++index)
        kept[index] = static_cast<char>(0xFF);
    return kept;
}();

// The first count bytes, the others cleared, for a count from -16 to 31: a
// count of 0 or less keeps none, one of 16 or more keeps all.
__m128i KeepFirst(__m128i bytes, int count)
{
    return _mm_and_si128(bytes, LoadVector(&kKeptFirst[2 * kVectorBytes - count]));
}

// A superset of the bytes that end a word: every byte up to ",", which holds
// the NUL, the blanks, "!", "\"", "#", "(", ")" and "," with a few word
// bytes, and ";", "=", "{" and "}", which differ from ";" and "=" only in
// bit 0x40. ClassOf tells the few word bytes among them apart.
unsigned WordEndCandidates(const char* begin)
{
    const __m128i bytes = LoadVector(begin);
    const __m128i low = _mm_cmpeq_epi8(_mm_min_epu8(bytes, Bytes(',')), bytes);
    const __m128i withoutBit6 = _mm_and_si128(bytes, Bytes(static_cast<char>(0xBF)));
    const __m128i others =
        _mm_or_si128(_mm_cmpeq_epi8(withoutBit6, Bytes(';')), _mm_cmpeq_epi8(withoutBit6, Bytes('=')));
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(low, others)));
}

// The lexer's window, read as four vectors; as the block must hold it all,
// the last 64 bytes of a block are read byte-wise.
constexpr int kWindowBytes = 64;

// Keywords of up to this many bytes are looked up from the 16 bytes at
// their start.
constexpr int kShortKeyword = 16;

// Most words fit in two vectors.
constexpr int kShortWord = 2 * kVectorBytes;

std::uint64_t MaskBits(__m128i mask)
{
    return static_cast<std::uint32_t>(_mm_movemask_epi8(mask));
}

// Stored as a short word is, in a whole vector.
void StorePunctuation(CToken& token, char c)
{
    StoreVector(token.text, _mm_cvtsi32_si128(static_cast<unsigned char>(c)));
    token.length = 1;
    token.type = PunctuationCode(c);
}

// Sixteen bytes at a time: each vector's line feeds add 1 to byte
// counters, which are summed before they can wrap.
int CountLineFeeds(const char* begin, const char* end)
{
    constexpr std::ptrdiff_t kMostVectors = 255;
    std::int64_t count = 0;
    while (end - begin >= kVectorBytes)
    {
        const std::ptrdiff_t vectors = std::min((end - begin) / kVectorBytes, kMostVectors);
        __m128i counters = _mm_setzero_si128();
        for (std::ptrdiff_t index = 0; index < vectors; ++index, begin += kVectorBytes)
            counters = _mm_sub_epi8(counters, _mm_cmpeq_epi8(LoadVector(begin), Bytes('\n')));
        const __m128i sums = _mm_sad_epu8(counters, _mm_setzero_si128());
        count += _mm_cvtsi128_si64(sums) + _mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums));
    }
    return static_cast<int>(count + std::count(begin, end, '\n'));
}

// The bits below the given position, of up to all 64.
std::uint64_t BitsBelow(std::uint64_t position)
{
    return position >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << position) - 1;
}

} // namespace

CTextLexer::CTextLexer(const CString& fileName)
    : CLexer(new CBufferedFile(fileName, 1, false, CString())), m_keywords(GetKeywordHash())
{
}

CTextLexer::CTextLexer(CAbstractStream* source) : CLexer(source), m_keywords(GetKeywordHash()) {}

int CTextLexer::GetLineNumber() const
{
    CountLinesTo(m_cursor);
    return m_line;
}

void CTextLexer::CountLinesTo(const char* end) const
{
    m_line += CountLineFeeds(m_counted, end);
    m_counted = end;
}

bool CTextLexer::HasByte()
{
    return m_cursor != m_end || NextBlock();
}

// The last block stays lent after the read that finds no more: its line
// feeds wait until the line is asked, which a sound file's reader never does.
bool CTextLexer::NextBlock()
{
    if (!m_source->KeepsLentBlocks())
        CountLinesTo(m_end);
    const char* data = nullptr;
    const int count = m_source->ReadBlock(data);
    if (count <= 0)
    {
        m_cursor = m_end;
        return false;
    }
    CountLinesTo(m_end);
    m_cursor = data;
    m_end = data + count;
    m_counted = data;
    return true;
}

bool CTextLexer::OpenWindow()
{
    if (m_end - m_cursor < kWindowBytes)
        return false;
    const char* const window = m_cursor;
    m_window = window;
    m_windowOpen = true;
    // The masks are gathered in locals, in a loop unrolled so that each
    // vector's shift is a constant: stored to the lexer on every pass, a
    // mask would be reloaded after each load of the window's bytes.
    std::uint64_t blanks = 0;
    std::uint64_t wordEnds = 0;
#pragma GCC unroll 4
    for (int offset = 0; offset < kWindowBytes; offset += kVectorBytes)
    {
        const __m128i bytes = LoadVector(window + offset);
        // "\t" to "\r" in one unsigned comparison, " " in another.
        const __m128i fromTab = _mm_sub_epi8(bytes, Bytes('\t'));
        const __m128i control = _mm_cmpeq_epi8(_mm_min_epu8(fromTab, Bytes('\r' - '\t')), fromTab);
        blanks |= MaskBits(_mm_or_si128(control, _mm_cmpeq_epi8(bytes, Bytes(' ')))) << offset;
        wordEnds |= static_cast<std::uint64_t>(WordEndCandidates(window + offset)) << offset;
    }
    m_wordEnds = wordEnds;
    // A token starts at every byte but blanks and the word bytes that
    // follow word bytes; the window's first byte follows none.
    const std::uint64_t wordBytes = ~wordEnds;
    m_starts = ~blanks & ~(wordBytes & wordBytes << 1);
    return true;
}

void CTextLexer::CloseWindow()
{
    m_windowOpen = false;
    m_starts = 0;
}

// The window's masks give each token's start and a word's end without a
// branch per byte, and without waiting for the token before: a token's
// start is the next in the mask, not one searched for from the cursor.
// Anything else goes to the byte-wise reading, which the window gives the
// same tokens as.
bool CTextLexer::ReadToken()
{
    for (;;)
    {
        if (m_starts == 0)
        {
            // Only blanks are left in the window.
            if (m_windowOpen)
                m_cursor = m_window + kWindowBytes;
            CloseWindow();
            if (!OpenWindow())
                return ReadTokenByBytes();
            continue;
        }
        const int start = std::countr_zero(m_starts);
        const char* const begin = m_window + start;
        const char c = *begin;
        const ECharClass charClass = ClassOf(c);
        if (charClass == kPunctuation)
        {
            m_starts &= m_starts - 1;
            m_cursor = begin + 1;
            StorePunctuation(m_token, c);
            return true;
        }
        if (charClass == kWordChar)
        {
            const std::uint64_t ends = m_wordEnds >> start;
            if (ends != 0 && TakeShortWord(begin, std::countr_zero(ends)))
            {
                m_starts &= m_starts - 1;
                return true;
            }
            if (ends == 0 && start != 0)
            {
                // The word may end past the window: one from its start tells.
                m_cursor = begin;
                CloseWindow();
                continue;
            }
        }
        else if (charClass == kQuote && TakeShortString(begin))
        {
            // No token starts inside the string; one that ends past the
            // window closes it.
            const std::uint64_t end = static_cast<std::uint64_t>(m_cursor - m_window);
            m_starts &= ~BitsBelow(end);
            if (end > kWindowBytes)
                CloseWindow();
            return true;
        }
        m_cursor = begin;
        CloseWindow();
        return ReadTokenByBytes();
    }
}

// A blank, or the line feed that ends a comment, is left where it is until
// the next token, so that the line number, which counts the line feeds
// before the cursor, stays that of the token's end.
bool CTextLexer::ReadTokenByBytes()
{
    for (;;)
    {
        const char* next = m_cursor;
        while (next != m_end && ClassOf(*next) == kBlank)
            ++next;
        m_cursor = next;
        if (next == m_end)
        {
            if (!NextBlock())
                return false;
            continue;
        }
        const char c = *next;
        switch (ClassOf(c))
        {
        case kCommentStart:
            ++m_cursor;
            SkipComment();
            break;
        case kQuote:
            if (!TakeShortString(next))
            {
                ++m_cursor;
                ReadQuoted();
            }
            return true;
        case kPunctuation:
            ++m_cursor;
            StorePunctuation(m_token, c);
            return true;
        default:
            if (!ReadShortWord())
                ReadWord();
            return true;
        }
    }
}

void CTextLexer::SkipComment()
{
    while (HasByte())
    {
        const void* lineEnd = std::memchr(m_cursor, '\n', m_end - m_cursor);
        if (lineEnd)
        {
            m_cursor = static_cast<const char*>(lineEnd);
            return;
        }
        m_cursor = m_end;
    }
}

// No escapes: everything up to the next double quote, or to the end of the
// input, is the string.
void CTextLexer::ReadQuoted()
{
    int length = 0;
    while (HasByte())
    {
        const char* quote = static_cast<const char*>(std::memchr(m_cursor, '"', m_end - m_cursor));
        const char* stop = quote ? quote : m_end;
        length = AppendText(length, m_cursor, stop);
        if (quote)
        {
            m_cursor = quote + 1;
            break;
        }
        m_cursor = m_end;
    }
    m_token.text[length] = '\0';
    m_token.length = length;
    m_token.type = kTokenString;
}

// The words ReadShortWord leaves: long ones, those holding a NUL byte and
// those near a block's end. A word may run on into the next block, and to
// the very end of the input: it is still delivered, and the next call
// reports the end. A word longer than a token goes on in the next tokens,
// so that nothing of it is lost (byte buffers are written as one word). The
// bytes are copied as they are scanned, up to a limit that is both the
// block's end and the token's.
void CTextLexer::ReadWord()
{
    char* const text = m_token.text;
    char* out = text;
    unsigned char classesSeen = kWordChar;
    const char* const begin = m_cursor;
    bool inOneBlock = true;
    for (;;)
    {
        const char* next = m_cursor;
        const std::ptrdiff_t room = text + kMaxTextLength - out;
        const char* const limit = m_end - next > room ? next + room : m_end;
        for (; next != limit; ++next)
        {
            const ECharClass charClass = ClassOf(*next);
            if (charClass > kNul)
                break;
            classesSeen |= charClass;
            *out++ = *next;
        }
        m_cursor = next;
        if (next != limit || out == text + kMaxTextLength)
            break;
        inOneBlock = false;
        if (!NextBlock())
            break;
    }
    *out = '\0';
    const int length = static_cast<int>(out - text);
    m_token.length = length;
    const int keywordLength = classesSeen == kWordChar ? length : static_cast<int>(std::strlen(text));
    // The lookup reads whole chunks, at least two: from the input where they
    // lie in the one block, as the token's bytes, just stored one by one,
    // are slow to load back eight at a time.
    const bool hashInput = inOneBlock && m_end - begin >= std::max(kShortKeyword, (keywordLength + 7) & ~7);
    ClassifyWord(keywordLength, hashInput ? begin : text);
}

// Most words are short, hold no NUL byte and end well inside the block:
// their end is found first, among the bytes that may end a word, then they
// are taken whole. False, with nothing taken, for the others.
bool CTextLexer::ReadShortWord()
{
    const char* const begin = m_cursor;
    if (m_end - begin <= kShortWord)
        return false;
    unsigned ends = WordEndCandidates(begin) | WordEndCandidates(begin + kVectorBytes) << kVectorBytes;
    while (ends != 0 && ClassOf(begin[std::countr_zero(ends)]) == kWordChar)
        ends &= ends - 1;
    return ends != 0 && TakeShortWord(begin, std::countr_zero(ends));
}

// A short word is copied, with the NUL after it, in two vector moves of a
// fixed size, and a number among them is known by its first byte without a
// call.
inline bool CTextLexer::TakeShortWord(const char* begin, int length)
{
    if (length >= kShortWord || m_end - begin <= kShortWord || ClassOf(begin[length]) <= kNul)
        return false;
    char* const text = m_token.text;
    const __m128i first = KeepFirst(LoadVector(begin), length);
    StoreVector(text, first);
    StoreVector(text + kVectorBytes, KeepFirst(LoadVector(begin + kVectorBytes), length - kVectorBytes));
    m_token.length = length;
    m_cursor = begin + length;
    if (StartsNumber(*begin))
        m_token.type = kTokenNumber;
    else if (length <= kShortKeyword)
        ClassifyShortWord(first, length);
    else
        ClassifyWord(length, begin);
    return true;
}

// The keyword's two chunks are the halves of the vector the text was stored
// from, already cut to its length. Out of line: inlined, its registers
// would be saved on every token the window's loop takes, punctuation too.
[[gnu::noinline]] void CTextLexer::ClassifyShortWord(__m128i text, int length)
{
    const std::uint64_t first = static_cast<std::uint64_t>(_mm_cvtsi128_si64(text));
    const std::uint64_t second = static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(text, text)));
    const int id = m_keywords.FindShortChunks(first, second, length);
    m_token.type = id >= 0 ? id : CodeOfOtherWord(m_token.text, length);
}

// Most strings are short names: their closing quote is found in two
// vectors, and they are copied as short words are, without a call.
bool CTextLexer::TakeShortString(const char* begin)
{
    const char* const first = begin + 1;
    if (m_end - first < kShortWord)
        return false;
    const __m128i low = LoadVector(first);
    const __m128i high = LoadVector(first + kVectorBytes);
    const std::uint64_t quotes = MaskBits(_mm_cmpeq_epi8(low, Bytes('"'))) |
                                 MaskBits(_mm_cmpeq_epi8(high, Bytes('"'))) << kVectorBytes;
    if (quotes == 0)
        return false;
    const int length = std::countr_zero(quotes);
    char* const text = m_token.text;
    StoreVector(text, KeepFirst(low, length));
    StoreVector(text + kVectorBytes, KeepFirst(high, length - kVectorBytes));
    m_token.length = length;
    m_token.type = kTokenString;
    m_cursor = first + length + 1;
    return true;
}

int CTextLexer::AppendText(int length, const char* begin, const char* end)
{
    const int count = static_cast<int>(std::min<std::ptrdiff_t>(end - begin, kMaxTextLength - length));
    if (count > 0)
        std::memcpy(m_token.text + length, begin, count);
    return length + count;
}

// A leading digit or "-" makes a number whatever follows; otherwise keywords
// come before the numbers that start with ".". A NUL byte ends the text
// that names a keyword.
void CTextLexer::ClassifyWord(int keywordLength, const char* hashSource)
{
    const char* text = m_token.text;
    const int length = m_token.length;
    if (StartsNumber(text[0]))
    {
        m_token.type = kTokenNumber;
        return;
    }
    // A word that starts with a NUL byte names no keyword, and its source
    // may hold fewer than the 16 bytes a short keyword is read from.
    const bool shortText = keywordLength > 0 && keywordLength <= kShortKeyword;
    const int id = shortText ? m_keywords.FindShort(hashSource, keywordLength)
                             : m_keywords.FindPadded(text, keywordLength, hashSource);
    m_token.type = id >= 0 ? id : CodeOfOtherWord(text, length);
}
