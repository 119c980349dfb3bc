/*
 * Writes doubles as text in fixed or general notation, without consulting the locale. Both entry
 * points first let PutNonFinite deal with infinities and NaN, then Expand the value to decimal
 * digits, round those with RoundTo and print them with PutFixed. Rounding must come before
 * printing because a carry can raise the exponent. All output goes through a CCharSink, which cuts
 * the text to the buffer but counts its full length.
 */
#include "morvanelib/core/numberformat.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace
{

constexpr int kExpandedDigits = 17;
constexpr int kDefaultPrecision = 6;

// A finite value as sign, digits and the decimal exponent of the first digit.
struct CDecimal
{
    bool negative = false;
    int exponent = 0;
    int count = 0;
    char digits[kExpandedDigits];

    // Places outside the held digits read as zero. PutFixed relies on this for the zeros after the
    // point in 0.00123 and for those at the end of large numbers.
    char DigitAt(int index) const
    {
        return index >= 0 && index < count ? digits[index] : '0';
    }
};

// The value must be finite, since the parsing expects digits and an 'e'. 1500 becomes the digits
// 15 followed by zeros, with exponent 3.
CDecimal Expand(double value)
{
    char buffer[40];
    const std::to_chars_result result = std::to_chars(
        buffer, buffer + sizeof(buffer), value, std::chars_format::scientific,
        kExpandedDigits - 1);
    CDecimal decimal;
    const char* p = buffer;
    decimal.negative = *p == '-';
    if (decimal.negative)
        ++p;
    for (; p != result.ptr && *p != 'e'; ++p)
    {
        if (*p != '.')
            decimal.digits[decimal.count++] = *p;
    }
    // from_chars accepts a minus sign but no plus, so a plus is stepped over.
    std::from_chars(p + 1 + (p[1] == '+'), result.ptr, decimal.exponent);
    return decimal;
}

// Keeps the first `keep` digits, rounding half away from zero.
void RoundTo(CDecimal& decimal, int keep)
{
    // A negative keep means that even the first digit lies below the last place shown; all digits
    // are dropped and the value prints as zero.
    if (keep >= decimal.count)
        return;
    const bool up = keep >= 0 && decimal.digits[keep] >= '5';
    decimal.count = keep > 0 ? keep : 0;
    if (!up)
        return;
    int index = decimal.count - 1;
    // Nines turn to zeros while the carry moves left. 9.96 to one decimal keeps "99", carries out
    // of both and ends as a 1 with exponent 1, printed as "10.0".
    while (index >= 0 && decimal.digits[index] == '9')
        decimal.digits[index--] = '0';
    if (index >= 0)
    {
        ++decimal.digits[index];
        return;
    }
    // Carried out of the first digit (or nothing was kept): a single 1 one
    // place higher; the trailing zeros need not be held.
    decimal.digits[0] = '1';
    decimal.count = 1;
    ++decimal.exponent;
}

class CCharSink
{
public:
    CCharSink(char* out, int size) : m_out(out), m_size(size) {}

    void Put(char character)
    {
        // One place is held back for the NUL. The length grows even when the character is dropped,
        // so a caller can learn the size needed.
        if (m_length + 1 < m_size)
            m_out[m_length] = character;
        ++m_length;
    }

    void Put(const char* text)
    {
        while (*text)
            Put(*text++);
    }

    int Finish()
    {
        // With size 0 nothing is written, not even the NUL.
        if (m_size > 0)
            m_out[m_length < m_size ? m_length : m_size - 1] = '\0';
        return m_length;
    }

private:
    char* m_out;
    int m_size;
    int m_length = 0;
};

// Writes the (already rounded) digits in fixed notation.
void PutFixed(CCharSink& sink, const CDecimal& decimal, int decimals)
{
    if (decimal.negative)
        sink.Put('-');
    if (decimal.exponent < 0)
        sink.Put('0');
    for (int index = 0; index <= decimal.exponent; ++index)
        sink.Put(decimal.DigitAt(index));
    if (decimals > 0)
        sink.Put('.');
    for (int place = 1; place <= decimals; ++place)
        sink.Put(decimal.DigitAt(decimal.exponent + place));
}

// The general format drops trailing zeros of the fraction, and then the point.
int SignificantDecimals(const CDecimal& decimal, int decimals)
{
    while (decimals > 0 && decimal.DigitAt(decimal.exponent + decimals) == '0')
        --decimals;
    return decimals;
}

void PutExponent(CCharSink& sink, int exponent)
{
    sink.Put('e');
    sink.Put(exponent < 0 ? '-' : '+');
    char digits[12];
    std::snprintf(digits, sizeof(digits), "%03d", exponent < 0 ? -exponent : exponent);
    sink.Put(digits);
}

bool PutNonFinite(CCharSink& sink, double value)
{
    if (std::isfinite(value))
        return false;
    // The sign bit is tested because a comparison with zero is false for NaN.
    if (std::signbit(value))
        sink.Put('-');
    sink.Put(std::isnan(value) ? "nan" : "inf");
    return true;
}

} // namespace

int FormatFloatFixed(double value, int decimals, char* out, int size)
{
    CCharSink sink(out, size);
    if (!PutNonFinite(sink, value))
    {
        if (decimals < 0)
            decimals = kDefaultPrecision;
        CDecimal decimal = Expand(value);
        // The digits before the point plus the decimals: 123.456 to two decimals has exponent 2,
        // keeps 5 digits and gives "123.46".
        RoundTo(decimal, decimal.exponent + 1 + decimals);
        PutFixed(sink, decimal, decimals);
    }
    return sink.Finish();
}

int FormatFloatGeneral(double value, int precision, char* out, int size)
{
    CCharSink sink(out, size);
    if (PutNonFinite(sink, value))
        return sink.Finish();
    if (precision < 0)
        precision = kDefaultPrecision;
    if (precision == 0)
        precision = 1;
    CDecimal decimal = Expand(value);
    RoundTo(decimal, precision);
    // Tests the exponent after rounding: 999999.5 at precision 6 rounds up to exponent 6 and so
    // prints as "1e+006".
    if (decimal.exponent < -4 || decimal.exponent >= precision)
    {
        CDecimal mantissa = decimal;
        mantissa.exponent = 0;
        PutFixed(sink, mantissa, SignificantDecimals(mantissa, precision - 1));
        PutExponent(sink, decimal.exponent);
    }
    else
        PutFixed(sink, decimal, SignificantDecimals(decimal, precision - 1 - decimal.exponent));
    return sink.Finish();
}
