/*
 * Pins the numeric behaviour of CFixedPoint, an int that counts thousandths. Most tests are tables
 * of raw integers, with Raw building a value straight from its raw count so that no float
 * conversion blurs the input. The expected results include the rounding, wrapping and precision
 * loss of each operation, so a more exact implementation would fail here too.
 */
#include "morvanelib/core/fixedpoint.h"

#include <gtest/gtest.h>

#include <climits>

#include "morvanelib/core/string.h"

namespace
{

CFixedPoint Raw(int raw)
{
    CFixedPoint value;
    value.SetRaw(raw);
    return value;
}

} // namespace

// Halves go towards positive infinity: 0.0005 scales to 0.5 and gives 1, while -0.0005 scales to
// -0.5 and gives 0. The product is a float: above 2^24 neighbouring floats are 2 apart, so
// 16777.217 ends at 16777216. A value too large for int gives INT_MIN.
TEST(FixedPointTest, ConversionFromFloatRoundsHalvesUp)
{
    struct Case
    {
        float value;
        int raw;
    };
    const Case cases[] = {
        {0.0005f, 1}, {0.0004f, 0}, {-0.0005f, 0}, {-0.0006f, -1}, {0.1f, 100},
        {1.0f, 1000}, {-1.5f, -1500}, {-0.75f, -750}, {16777.217f, 16777216},
        {1e10f, INT_MIN},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CFixedPoint(c.value).GetRaw(), c.raw) << c.value;
    EXPECT_EQ(CFixedPoint(0.1).GetRaw(), 100);
    EXPECT_EQ(CFixedPoint(-3).GetRaw(), -3000);
    EXPECT_EQ(CFixedPoint().GetRaw(), 0);
    EXPECT_EQ(CFixedPoint::GetScale(), 1000);
}

TEST(FixedPointTest, ToNumbers)
{
    EXPECT_EQ(Raw(-1999).GetTruncated(), -1);
    EXPECT_FLOAT_EQ(Raw(1500).Get(), 1.5f);
    struct Case
    {
        int raw;
        // Halves go to the even neighbour: 2500 gives 2 but 3500 gives 4. For 32768501 the float
        // quotient is 32768.5, a tie again, and so 32768 instead of 32769.
        int rounded;
    };
    // Through a single-precision quotient: past 32768 the float's own
    // rounding shows.
    const Case cases[] = {{2500, 2},  {3500, 4}, {-2500, -2}, {2501, 3},         {-2501, -3},
                          {-1500, -2}, {1499, 1}, {500, 0},     {-500, 0},         {501, 1},
                          {32768501, 32768}};
    for (const Case& c : cases)
        EXPECT_EQ(Raw(c.raw).GetRounded(), c.rounded) << c.raw;
}

TEST(FixedPointTest, ArithmeticTruncatesTowardZeroAndWraps)
{
    struct Case
    {
        int a;
        char operation;
        int b;
        int result;
    };
    // Dividing by zero gives raw -1 whatever the dividend. 5000000 / 2000 needs an intermediate
    // wider than 32 bits, as 5000000 is first scaled by 1000 to 5000000000. INT_MIN / -1000 would
    // be 2^31, which wraps back to INT_MIN.
    const Case cases[] = {
        {1500, '*', 2000, 3000}, {1, '*', 1, 0}, {-1, '*', 999, 0}, {-1234, '*', 500, -617},
        {2000, '/', 0, -1}, {0, '/', 0, -1}, {5000000, '/', 2000, 2500000},
        {-5000000, '/', 2000, -2500000}, {1000, '/', 3000, 333}, {-1000, '/', 3000, -333},
        {INT_MAX, '+', 1, INT_MIN}, {INT_MIN, '-', 1, INT_MAX},
        {INT_MIN, '/', -1000, INT_MIN},
    };
    for (const Case& c : cases)
    {
        const CFixedPoint a = Raw(c.a);
        const CFixedPoint b = Raw(c.b);
        CFixedPoint result;
        switch (c.operation)
        {
        case '+': result = a + b; break;
        case '-': result = a - b; break;
        case '*': result = a * b; break;
        default: result = a / b; break;
        }
        EXPECT_EQ(result.GetRaw(), c.result) << c.a << c.operation << c.b;
    }
    // INT_MIN has no positive counterpart in an int, so both calls give it back unchanged.
    EXPECT_EQ(Raw(INT_MIN).Negate().GetRaw(), INT_MIN);
    EXPECT_EQ(Raw(INT_MIN).Abs().GetRaw(), INT_MIN);
    EXPECT_EQ(Raw(-7).Abs().GetRaw(), 7);

    CFixedPoint sum(1);
    sum += Raw(500);
    sum /= CFixedPoint(3);
    EXPECT_EQ(sum.GetRaw(), 500);
}

TEST(FixedPointTest, SqrtIsCoarse)
{
    struct Case
    {
        int raw;
        int root;
    };
    // These are the approximation's own results, not true roots: the root of 1.000 is 1.250 and
    // that of 100.000 is 10.031. A negative value gives 0.
    const Case cases[] = {
        {4000, 2000}, {1000, 1250}, {2000, 1500}, {100000, 10031}, {1, 1}, {0, 0}, {-1000, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Raw(c.raw).Sqrt().GetRaw(), c.root) << c.raw;
}

TEST(FixedPointTest, MixedWithFloat)
{
    const CFixedPoint one(1);
    // The fractions used in the arithmetic are exact in binary, which is why they can be compared
    // for equality.
    EXPECT_EQ((one - 0.25f).GetRaw(), 750);
    EXPECT_EQ(0.25f - one, -0.75f);
    EXPECT_EQ(0.25f / CFixedPoint(2), 0.125f);
    EXPECT_EQ((one * 0.5f).GetRaw(), 500);
    EXPECT_TRUE(0.5f < one);
    EXPECT_FALSE(one < 0.5f);
    EXPECT_TRUE(one == 1.0f);
    EXPECT_TRUE(one >= 0.9995f);
    EXPECT_TRUE(Raw(999) < one);
}

TEST(FixedPointTest, DisplayTextsGoThroughSinglePrecision)
{
    struct Case
    {
        int raw;
        int decimals;
        const char* text;
    };
    const int general = -1;
    // The general form keeps six significant digits and writes three exponent digits. With fixed
    // decimals a half goes away from zero, 0.125 to 0.13, and a small negative keeps its sign as
    // -0.00. 20000.001 prints as 20000.002 because floats of that size are about 0.002 apart.
    const Case cases[] = {
        {1500, general, "1.5"}, {-250, general, "-0.25"}, {0, general, "0"},
        {1234567, general, "1234.57"}, {123456789, general, "123457"},
        {2000000000, general, "2e+006"}, {1500, 2, "1.50"}, {20000001, 3, "20000.002"},
        {125, 2, "0.13"}, {-125, 2, "-0.13"}, {-1, 2, "-0.00"},
    };
    for (const Case& c : cases)
    {
        const CString text = c.decimals == general
                                 ? CString::FromFixedPoint(Raw(c.raw))
                                 : CString::FromFixedPointDecimals(Raw(c.raw), c.decimals);
        EXPECT_EQ(text.GetString(), c.text) << c.raw;
    }
}
