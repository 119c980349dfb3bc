/*
 * Implements a byte string on std::string for Windows-1252 text, with int positions and -1 for
 * nothing found. The searches answer -1 to a start outside the text, and Mid clamps its end; Trim
 * and the two splits rest on these rules. Case changes follow the code page's own letter ranges
 * and not the C locale, and numbers pass through the number helpers or to_chars. Replace and the
 * case methods change the string in place, while Mid, Trim and the splits return new strings.
 */
#include "morvanelib/core/string.h"

#include <charconv>
#include <ostream>

#include "morvanelib/core/fixedpoint.h"
#include "morvanelib/core/numberformat.h"
#include "morvanelib/core/numberscan.h"

namespace
{

// Windows-1252 letters outside ASCII: Š Œ Ž Ÿ and À to Þ but ×.
bool IsUpperLetter(unsigned char byte)
{
    return (byte >= 'A' && byte <= 'Z') || byte == 0x8A || byte == 0x8C || byte == 0x8E ||
           byte == 0x9F || (byte >= 0xC0 && byte <= 0xDE && byte != 0xD7);
}

// Their lower-case forms: š œ ž ÿ and à to þ but ÷.
bool IsLowerLetter(unsigned char byte)
{
    return (byte >= 'a' && byte <= 'z') || byte == 0x9A || byte == 0x9C || byte == 0x9E ||
           byte == 0xFF || (byte >= 0xE0 && byte <= 0xFE && byte != 0xF7);
}

// Ÿ and ÿ are the one pair that is not 0x20 apart.
char LowerOf(char character)
{
    const unsigned char byte = static_cast<unsigned char>(character);
    if (!IsUpperLetter(byte))
        return character;
    // Between 'Z' and 0xC0 the lower-case form lies 0x10 higher, as 0x8A to 0x9A; ASCII letters
    // and those from 0xC0 lie 0x20 higher, as 0xC0 to 0xE0.
    return static_cast<char>(byte == 0x9F ? 0xFF : byte + (byte < 0xC0 && byte > 'Z' ? 0x10 : 0x20));
}

// Undoes LowerOf with the same distances. 0xDF counts as neither upper nor lower case, so both
// leave it as it is.
char UpperOf(char character)
{
    const unsigned char byte = static_cast<unsigned char>(character);
    if (!IsLowerLetter(byte))
        return character;
    return static_cast<char>(byte == 0xFF ? 0x9F : byte - (byte < 0xE0 && byte > 'z' ? 0x10 : 0x20));
}

// Relies on the formatter answering the full length even when the buffer is too short. Up to 63
// characters fit beside the terminator; from 64 on the value is formatted again into a buffer of
// the length just learnt.
template <typename Format>
CString FormatFloat(Format format, double value, int digits)
{
    char buffer[64];
    const int length = format(value, digits, buffer, sizeof(buffer));
    if (length < static_cast<int>(sizeof(buffer)))
        return CString(buffer, length);
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    format(value, digits, text.data(), length + 1);
    return CString(text.c_str(), length);
}

template <typename Integer>
CString FormatInteger(Integer value)
{
    // The longest 32-bit value, -2147483648, takes 11 characters. to_chars writes no terminator,
    // so the length comes from its end pointer.
    char buffer[16];
    const std::to_chars_result result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return CString(buffer, static_cast<int>(result.ptr - buffer));
}

// A carriage return is not in the set, so one at the end of a line stops Trim there.
bool IsTrimmed(char character)
{
    return character == '\n' || character == '\t' || character == ' ';
}

bool Contains(const CString& set, char character)
{
    return set.Find(character, 0) != -1;
}

// Gives one piece more than there are separators, empty ones included: "a,,b" gives "a", "" and
// "b", and an empty text gives one empty piece. The finder must answer -1 or an index not before
// its start, or the loop would go back over the text.
template <typename FindSeparator>
std::vector<CString> SplitAt(const CString& text, FindSeparator findSeparator)
{
    std::vector<CString> pieces;
    int start = 0;
    for (int found = findSeparator(start); found != -1; found = findSeparator(start))
    {
        pieces.push_back(text.Mid(start, found));
        start = found + 1;
    }
    pieces.push_back(text.Mid(start, text.GetLength()));
    return pieces;
}

} // namespace

// The text must not be null: std::string reads it up to its terminator.
CString::CString(const char* text) : m_text(text)
{
}

CString::CString(const char* text, int length) : m_text(text, static_cast<std::size_t>(length))
{
}

CString::CString(const char16_t* text) : CString(text, static_cast<int>(std::char_traits<char16_t>::length(text)))
{
}

// Code units above 255 keep their low byte: UTF-16 files of the game stay
// within Latin-1.
CString::CString(const char16_t* text, int length)
{
    m_text.reserve(static_cast<std::size_t>(length));
    // A letter outside Latin-1 turns into another character: U+0160 becomes 0x60, a backquote.
    for (int index = 0; index < length; ++index)
        m_text.push_back(static_cast<char>(text[index] & 0xFF));
}

CString CString::FromInt(int value)
{
    return FormatInteger(value);
}

CString CString::FromUnsigned(unsigned int value)
{
    return FormatInteger(value);
}

CString CString::FromFixedPoint(CFixedPoint value)
{
    return FromFloat(value.Get());
}

CString CString::FromFixedPointDecimals(CFixedPoint value, int decimals)
{
    return FromFloatDecimals(value.Get(), decimals);
}

CString CString::FromFloat(float value)
{
    return FormatFloat(FormatFloatGeneral, value, 6);
}

CString CString::FromFloatDecimals(float value, int decimals)
{
    return FormatFloat(FormatFloatFixed, value, decimals);
}

CString CString::FromChar(char character)
{
    return CString(&character, 1);
}

int CString::Find(char character, int start) const
{
    if (start < 0 || start >= GetLength())
        return -1;
    const std::size_t position = m_text.find(character, static_cast<std::size_t>(start));
    return position == std::string::npos ? -1 : static_cast<int>(position);
}

int CString::Find(const CString& text, int start) const
{
    if (start < 0)
        return -1;
    // A start past the end needs no test of its own, since std::string then finds nothing. An
    // empty text is found at the start itself.
    const std::size_t position = m_text.find(text.GetCharPtr(), static_cast<std::size_t>(start));
    return position == std::string::npos ? -1 : static_cast<int>(position);
}

// The bound is exclusive, and a negative or too large one means the whole text: in "a.b.c" the
// last dot is at 3, but with bound 3 it is at 1.
int CString::ReverseFind(char character, int bound) const
{
    const int end = bound < 0 || bound >= GetLength() ? GetLength() : bound;
    for (int index = end - 1; index >= 0; --index)
    {
        if (m_text[static_cast<std::size_t>(index)] == character)
            return index;
    }
    return -1;
}

// Finds the first separator at depth 0, counting depth from the start given: in "a(b,c),d" with
// round brackets the comma at 3 is passed over and 6 is the answer.
int CString::FindOutside(char separator, int start, const CString& openers,
                         const CString& closers) const
{
    if (start < 0)
        return -1;
    int depth = 0;
    for (int index = start; index < GetLength(); ++index)
    {
        const char character = m_text[static_cast<std::size_t>(index)];
        // Tested before the brackets, so a separator that is also an opener still splits at depth
        // 0.
        if (depth == 0 && character == separator)
            return index;
        // Even depths open first and odd depths close first, so a character
        // in both sets alternates like a quote. A negative depth (a stray
        // closer) never changes again.
        if (depth % 2 == 0)
        {
            if (Contains(openers, character))
                ++depth;
            else if (Contains(closers, character))
                --depth;
        }
        else if (depth % 2 == 1)
        {
            if (Contains(closers, character))
                --depth;
            else if (Contains(openers, character))
                ++depth;
        }
    }
    return -1;
}

// A start outside the text is a caller's error; it gives the empty text
// rather than a fault.
CString CString::Mid(int start, int end) const
{
    if (start < 0 || start > GetLength())
        return CString();
    // The end is exclusive, and one before the start means the rest of the text: Mid(2, -1) of
    // "abcd" is "cd".
    if (end > GetLength() || end < start)
        end = GetLength();
    return CString(m_text.data() + start, end - start);
}

CString CString::Trim() const
{
    int first = 0;
    while (first < GetLength() && IsTrimmed(m_text[static_cast<std::size_t>(first)]))
        ++first;
    int last = GetLength() - 1;
    while (last >= first && IsTrimmed(m_text[static_cast<std::size_t>(last)]))
        --last;
    // When the text is all blanks, first has reached the length and last + 1 equals it, so Mid
    // gives the empty text.
    return Mid(first, last + 1);
}

std::vector<CString> CString::Split(char separator) const
{
    return SplitAt(*this, [&](int start) { return Find(separator, start); });
}

// Each search may begin again at depth 0 because a piece ends only there. After a stray closer no
// separator counts, so "a,b),c" gives "a" and "b),c".
std::vector<CString> CString::SplitOutside(char separator, const CString& openers,
                                           const CString& closers) const
{
    return SplitAt(*this, [&](int start) { return FindOutside(separator, start, openers, closers); });
}

CString CString::operator+(const CString& other) const
{
    CString result(*this);
    result += other;
    return result;
}

CString& CString::operator+=(const CString& other)
{
    m_text += other.m_text;
    return *this;
}

// Replaces the first occurrence only. An empty searched text matches at 0, so the replacement is
// put in front and the answer is true.
bool CString::Replace(const CString& searched, const CString& replacement)
{
    const std::size_t position = m_text.find(searched.m_text);
    if (position == std::string::npos)
        return false;
    m_text.replace(position, searched.m_text.size(), replacement.m_text);
    return true;
}

void CString::ReplaceChar(char searched, char replacement)
{
    for (char& character : m_text)
    {
        if (character == searched)
            character = replacement;
    }
}

void CString::ToLower()
{
    for (char& character : m_text)
        character = LowerOf(character);
}

void CString::ToUpper()
{
    for (char& character : m_text)
        character = UpperOf(character);
}

// Unlike ToUpper, leaves the bytes above 127 as they are.
void CString::ToUpperAscii()
{
    for (char& character : m_text)
    {
        if (character >= 'a' && character <= 'z')
            character = static_cast<char>(character - 'a' + 'A');
    }
}

int CString::ToInt() const
{
    return ReadDecimalInt(GetCharPtr());
}

double CString::ToDouble() const
{
    double value = 0.0;
    // The result can be ignored, as text without a number leaves 0, the same answer ToInt gives.
    ReadDecimalDouble(GetCharPtr(), value);
    return value;
}

float CString::ToFloat() const
{
    return static_cast<float>(ToDouble());
}

// Needed for a literal on the left, where the member operator cannot apply.
CString operator+(const char* text, const CString& string)
{
    return CString(text) + string;
}

std::ostream& operator<<(std::ostream& stream, const CString& string)
{
    return stream << string.GetCharPtr();
}

// Made on the first call and kept until the program ends, so callers may return or hold the
// reference.
const CString& GetEmptyString()
{
    static const CString empty;
    return empty;
}
