/*
 * Reads numbers from the start of a NUL-terminated text, skipping leading white space and ignoring
 * whatever follows the number. The two decimal readers take plain decimal notation; the double
 * reader measures the number first and converts just that part. The two scan functions share
 * ScanMagnitude, which also handles hexadecimal and octal, and differ in how they treat a value
 * that does not fit: one wraps, the other clamps.
 */
#include "morvanelib/core/numberscan.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <locale.h>
#include <string>

namespace
{

// The white space of the C locale, as strtol and scanf skip it.
bool IsSpace(char character)
{
    return character == ' ' || (character >= '\t' && character <= '\r');
}

bool IsDigit(char character)
{
    return character >= '0' && character <= '9';
}

const char* SkipSpace(const char* text)
{
    while (IsSpace(*text))
        ++text;
    return text;
}

const char* SkipDigits(const char* text)
{
    while (IsDigit(*text))
        ++text;
    return text;
}

int DigitValue(char character)
{
    if (IsDigit(character))
        return character - '0';
    if (character >= 'a' && character <= 'z')
        return character - 'a' + 10;
    if (character >= 'A' && character <= 'Z')
        return character - 'A' + 10;
    // Not below any base up to 36, so a single comparison with the base rejects foreign characters
    // and the closing NUL alike.
    return 36;
}

// The length of the leading decimal number (sign, digits, point, exponent),
// 0 when there is none.
int MeasureDecimalNumber(const char* text)
{
    const char* p = text + (*text == '-' || *text == '+');
    const char* end = SkipDigits(p);
    bool hasDigits = end > p;
    if (*end == '.')
    {
        const char* fraction = end + 1;
        end = SkipDigits(fraction);
        hasDigits = hasDigits || end > fraction;
    }
    // ".5" and "5." are numbers, a lone "." is not.
    if (!hasDigits)
        return 0;
    if (*end == 'e' || *end == 'E')
    {
        const char* exponent = end + 1;
        exponent += *exponent == '-' || *exponent == '+';
        // An 'e' without digits after it is left out: "2em" measures 1.
        if (IsDigit(*exponent))
            end = SkipDigits(exponent);
    }
    return static_cast<int>(end - text);
}

double ReadInCLocale(const std::string& number)
{
    // Created on the first call and kept, so that the point is the decimal separator whatever
    // locale the program has set.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
    return strtod_l(number.c_str(), nullptr, cLocale);
}

} // namespace

int ReadDecimalInt(const char* text)
{
    const char* p = SkipSpace(text);
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+')
        ++p;
    long long magnitude = 0;
    for (; IsDigit(*p); ++p)
    {
        // Stops adding once the magnitude is past INT_MAX, so a long run of digits cannot
        // overflow; the clamp below then applies. -2147483648 still comes out exactly.
        if (magnitude <= INT_MAX)
            magnitude = magnitude * 10 + (*p - '0');
    }
    const long long value = negative ? -magnitude : magnitude;
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

bool ReadDecimalDouble(const char* text, double& value)
{
    const char* start = SkipSpace(text);
    const int length = MeasureDecimalNumber(start);
    // The copy ends where the measured number ends. For "0x10" that is "0", whereas strtod given
    // the whole text would read hexadecimal.
    value = length == 0 ? 0.0 : ReadInCLocale(std::string(start, length));
    return length > 0;
}

namespace
{

// A number as the scanf conversions read it: its sign, its magnitude
// modulo 2^32, and whether the magnitude went past 2^32 - 1.
struct CScannedInteger
{
    bool negative = false;
    std::uint32_t magnitude = 0;
    bool exceeds32Bits = false;
};

bool ScanMagnitude(const char* text, int base, CScannedInteger& scanned)
{
    const char* p = SkipSpace(text);
    scanned.negative = *p == '-';
    if (*p == '-' || *p == '+')
        ++p;
    // The prefix counts only with a hexadecimal digit behind it; "0x" alone reads as the number 0
    // and stops at the x.
    const bool hexPrefix = p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && DigitValue(p[2]) < 16;
    if (base == 0)
        base = hexPrefix ? 16 : (p[0] == '0' ? 8 : 10);
    if (base == 16 && hexPrefix)
        p += 2;
    if (DigitValue(*p) >= base)
        return false;
    std::uint64_t magnitude = 0;
    for (; DigitValue(*p) < base; ++p) {
        // Keeping the low 32 bits before multiplying leaves the result right modulo 2^32 and the
        // product within 64 bits. The flag stays set once raised: 4294967297 yields magnitude 1
        // and the flag.
        magnitude = (magnitude & UINT32_MAX) * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(DigitValue(*p));
        scanned.exceeds32Bits = scanned.exceeds32Bits || magnitude > UINT32_MAX;
    }
    scanned.magnitude = static_cast<std::uint32_t>(magnitude);
    return true;
}

} // namespace

bool ScanInteger(const char* text, int base, std::uint32_t& value)
{
    CScannedInteger scanned;
    if (!ScanMagnitude(text, base, scanned))
        return false;
    // A minus wraps, so "-1" gives 4294967295. On failure the value is left untouched.
    value = scanned.negative ? 0u - scanned.magnitude : scanned.magnitude;
    return true;
}

bool ScanClampedInteger(const char* text, int& value, bool& clamped)
{
    CScannedInteger scanned;
    if (!ScanMagnitude(text, 0, scanned))
        return false;
    // The negative range reaches one further, so -2147483648 passes unclamped while 2147483648
    // becomes 2147483647.
    const std::uint32_t limit = scanned.negative ? 0x80000000u : 0x7FFFFFFFu;
    clamped = scanned.exceeds32Bits || scanned.magnitude > limit;
    const std::uint32_t magnitude = clamped ? limit : scanned.magnitude;
    value = scanned.negative ? static_cast<int>(0u - magnitude) : static_cast<int>(magnitude);
    return true;
}
