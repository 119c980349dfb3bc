#include "morvanelib/tokens/token.h"

#include <emmintrin.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>

#include "morvanelib/core/fixedpoint.h"
#include "morvanelib/core/numberformat.h"
#include "morvanelib/core/numberscan.h"
#include "morvanelib/core/string.h"

namespace
{

constexpr int kDecimals = 3;

bool IsDigit(char character)
{
    return character >= '0' && character <= '9';
}

char LowerAscii(char character)
{
    return character >= 'A' && character <= 'Z' ? static_cast<char>(character - 'A' + 'a') : character;
}

bool EqualsIgnoringCase(const char* text, const char* lowerWord)
{
    for (; *text && LowerAscii(*text) == *lowerWord; ++text, ++lowerWord)
    {
    }
    return *text == '\0' && *lowerWord == '\0';
}

CFixedPoint FromParts(int integer, int decimals)
{
    CFixedPoint value;
    value.SetRaw(static_cast<int>(static_cast<std::uint32_t>(integer) * CFixedPoint::GetScale() +
                                  static_cast<std::uint32_t>(decimals)));
    return value;
}

// Up to three digits after the point, padded on the right: "1.05" gives 50.
// The decimals end at the first character that is no digit.
int ReadDecimals(const char* text)
{
    const char* point = std::strchr(text, '.');
    int decimals = 0;
    int place = 0;
    for (; place < kDecimals && point && IsDigit(point[place + 1]); ++place)
        decimals = decimals * 10 + (point[place + 1] - '0');
    for (; place < kDecimals; ++place)
        decimals *= 10;
    return decimals;
}

bool AreThreeDigits(const char* text)
{
    return IsDigit(text[0]) && IsDigit(text[1]) && IsDigit(text[2]);
}

int ThreeDigitsValue(const char* digits)
{
    return (digits[0] - '0') * 100 + (digits[1] - '0') * 10 + (digits[2] - '0');
}

// The three characters after the point as scanf's %i reads them, leading
// zeros skipped so that they do not make it octal; three digits, the common
// form, are read at once.
int ScanDecimals(const char* digits)
{
    if (AreThreeDigits(digits))
        return ThreeDigitsValue(digits);
    while (*digits == '0')
        ++digits;
    std::uint32_t decimals = 0;
    if (*digits != '\0' && !ScanInteger(digits, 0, decimals))
        decimals = 0;
    return static_cast<int>(decimals);
}

// Most numbers of a file are plain decimals, read here without the general
// scan (blanks, signs, octal, hexadecimal); the digits stop before the sum
// could pass 32 bits, and a longer number is left to the general scan. A
// lone 0 is 0 in every base, unless an "x" makes it hexadecimal. Answers
// where the digits end, or null for a text left to the general scan.
// Declared inline so that it is built into each reader: the call cost more
// than the short numbers most values are.
inline const char* ScanPlainDecimal(const char* text, std::uint32_t& value)
{
    constexpr int kSafeDigits = 9;
    const bool negative = text[0] == '-';
    const char* digit = negative ? text + 1 : text;
    if (digit[0] == '0' && !IsDigit(digit[1]) && digit[1] != 'x' && digit[1] != 'X')
    {
        value = 0;
        return digit + 1;
    }
    if (*digit < '1' || *digit > '9')
        return nullptr;
    std::uint32_t magnitude = 0;
    for (int count = 0; count < kSafeDigits && IsDigit(*digit); ++count, ++digit)
        magnitude = magnitude * 10 + static_cast<std::uint32_t>(*digit - '0');
    if (IsDigit(*digit))
        return nullptr;
    value = negative ? 0u - magnitude : magnitude;
    return digit;
}

// The common form of a fixed-point text: a point and three decimals right
// after the digits of a plain decimal.
bool IsPlainPoint(const char* digitsEnd)
{
    return digitsEnd[0] == '.' && AreThreeDigits(digitsEnd + 1);
}

// The value of that form from the integer a plain decimal scanned: the
// sign stands for the whole value, "-0.5" included.
CFixedPoint PlainFixedPoint(const char* text, std::uint32_t scanned, const char* point)
{
    const int decimals = ThreeDigitsValue(point + 1);
    return FromParts(static_cast<int>(scanned), text[0] == '-' ? -decimals : decimals);
}

bool ScanDecimal(const char* text, std::uint32_t& value)
{
    return ScanPlainDecimal(text, value) != nullptr || ScanInteger(text, 10, value);
}

// The bytes equal to c among the first 32 of a token's text, as a mask. The
// text is looked at as the lexers and CopyFrom store it, in two vectors of
// 16 bytes: a C function that loads more at once would wait for both
// stores to finish.
unsigned FirstBytesEqualTo(const char* text, char c)
{
    const __m128i wanted = _mm_set1_epi8(c);
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + 16));
    const unsigned lowMask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(low, wanted)));
    const unsigned highMask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(high, wanted)));
    return lowMask | highMask << 16;
}

// strlen's answer, found at once for the short texts most tokens have.
int LengthUpToNul(const char* text)
{
    const unsigned nuls = FirstBytesEqualTo(text, '\0');
    return nuls != 0 ? std::countr_zero(nuls) : 32 + static_cast<int>(std::strlen(text + 32));
}

} // namespace

// The value may be the token's own text, gathered there by a lexer.
CToken& CToken::SetText(int code, const char* value, int valueLength)
{
    type = code;
    length = valueLength < kMaxTextLength ? valueLength : kMaxTextLength;
    std::memmove(text, value, static_cast<std::size_t>(length));
    text[length] = '\0';
    return *this;
}

CToken& CToken::SetInt(int value)
{
    type = kTokenNumber;
    char* const end = std::to_chars(text, text + sizeof(text) - 1, value).ptr;
    *end = '\0';
    length = static_cast<int>(end - text);
    return *this;
}

CToken& CToken::SetUnsigned(unsigned int value)
{
    type = kTokenUnsigned;
    char* const end = std::to_chars(text, text + sizeof(text) - 1, value).ptr;
    *end = '\0';
    length = static_cast<int>(end - text);
    return *this;
}

// The formatter answers the length the whole text would need.
CToken& CToken::SetFloat(float value)
{
    type = kTokenDecimal;
    const int needed = FormatFloatFixed(value, 6, text, sizeof(text));
    length = needed < kMaxTextLength ? needed : kMaxTextLength;
    return *this;
}

CToken& CToken::SetFixedPoint(CFixedPoint value)
{
    type = kTokenDecimal;
    const int integer = value.GetRaw() / CFixedPoint::GetScale();
    const int fraction = value.GetRaw() - integer * CFixedPoint::GetScale();
    // Between -1 and 0 the integer part carries no sign of its own.
    char* end = text;
    if (integer == 0 && fraction < 0)
        *end++ = '-';
    end = std::to_chars(end, text + sizeof(text) - 1, integer).ptr;
    const int decimals = fraction < 0 ? -fraction : fraction;
    *end++ = '.';
    *end++ = static_cast<char>('0' + decimals / 100);
    *end++ = static_cast<char>('0' + decimals / 10 % 10);
    *end++ = static_cast<char>('0' + decimals % 10);
    *end = '\0';
    length = static_cast<int>(end - text);
    return *this;
}

CToken& CToken::SetBool(bool value)
{
    return value ? SetText(kTokenBool, "yes", 3) : SetText(kTokenBool, "no", 2);
}

CToken& CToken::SetString(const CString& value)
{
    return SetText(kTokenString, value.GetCharPtr(), value.GetLength());
}

CToken& CToken::SetCString(const char* value)
{
    return SetText(kTokenString, value, static_cast<int>(std::strlen(value)));
}

CToken& CToken::SetKeyword(int id, const CString& keyword)
{
    return SetText(id, keyword.GetCharPtr(), keyword.GetLength());
}

int CToken::GetInt() const
{
    return ReadDecimalInt(text);
}

int CToken::GetLong() const
{
    return ReadDecimalInt(text);
}

bool CToken::GetFloat(float& value) const
{
    double number = 0.0;
    if (!ReadDecimalDouble(text, number))
        return false;
    value = static_cast<float>(number);
    return true;
}

bool CToken::GetIntChecked(int& value, bool* clamped) const
{
    bool held = false;
    std::uint32_t number = 0;
    if (ScanPlainDecimal(text, number))
        value = static_cast<int>(number);
    else if (!ScanClampedInteger(text, value, held))
        return false;
    if (clamped)
        *clamped = held;
    return true;
}

bool CToken::GetHex(unsigned int& value) const
{
    return ScanInteger(text, 16, value);
}

bool CToken::GetUnsigned(unsigned int& value) const
{
    return ScanDecimal(text, value);
}

bool CToken::GetShort(short& value) const
{
    std::uint32_t number = 0;
    const bool found = ScanDecimal(text, number);
    value = static_cast<short>(static_cast<std::uint16_t>(number));
    return found;
}

bool CToken::GetDigit(char& value) const
{
    if (text[0] == '\0')
        return false;
    value = static_cast<char>(text[0] - '0');
    return true;
}

bool CToken::GetBool(bool& value) const
{
    if (EqualsIgnoringCase(text, "yes"))
        value = true;
    else if (EqualsIgnoringCase(text, "no"))
        value = false;
    else
        return false;
    return true;
}

bool CToken::GetString(CString& value) const
{
    value = CString(text, LengthUpToNul(text));
    return true;
}

bool CToken::HasLineFeed() const
{
    const unsigned nuls = FirstBytesEqualTo(text, '\0');
    if (nuls == 0)
        return std::strchr(text, '\n') != nullptr;
    const unsigned beforeNul = (nuls & (0u - nuls)) - 1;
    return (FirstBytesEqualTo(text, '\n') & beforeNul) != 0;
}

CFixedPoint CToken::GetFixedPoint() const
{
    const int integer = ReadDecimalInt(text);
    int decimals = ReadDecimals(text);
    if (integer < 0 || (integer == 0 && text[0] == '-'))
        decimals = -decimals;
    return FromParts(integer, decimals);
}

bool CToken::ParseFixedPoint(CFixedPoint& value)
{
    std::uint32_t scanned = 0;
    // The point is looked for only past the digits a plain decimal scanned.
    const char* plainEnd = ScanPlainDecimal(text, scanned);
    if (plainEnd && IsPlainPoint(plainEnd))
    {
        value = PlainFixedPoint(text, scanned, plainEnd);
        // The three decimals stay; what follows them is cut.
        length = static_cast<int>(plainEnd - text) + 1 + kDecimals;
        text[length] = '\0';
        return true;
    }
    if (!plainEnd && !ScanInteger(text, 0, scanned))
        return false;
    const int integer = static_cast<int>(scanned);
    // Most often the point follows the digits at once.
    char* const digitsEnd = text + (plainEnd ? plainEnd - text : 0);
    char* point = *digitsEnd == '.' ? digitsEnd : std::strchr(digitsEnd, '.');
    if (!point)
    {
        value = FromParts(integer, 0);
        return true;
    }
    char digits[kDecimals + 1] = "000";
    for (int place = 0; place < kDecimals && point[place + 1] != '\0'; ++place)
        digits[place] = point[place + 1];
    const int decimals = ScanDecimals(digits);
    value = FromParts(integer, integer < 0 ? -decimals : decimals);
    if (integer == 0 && text[0] == '-')
        value = value.Negate();
    // The rewrite stays within the text's 255 characters.
    const int room = static_cast<int>(text + kMaxTextLength - point) - 1;
    const int written = room < kDecimals ? room : kDecimals;
    std::memcpy(point + 1, digits, static_cast<std::size_t>(written));
    point[1 + written] = '\0';
    length = static_cast<int>(point + 1 + written - text);
    return true;
}
