#pragma once

#include <compare>
#include <cstdint>

// The number type of the game model: thousandths in a signed 32-bit integer,
// so that every machine computes bit-identical results. Sums, differences
// and the narrowing of products and quotients wrap in two's complement.
// Floats enter only through the float constructor, whose rounding is fixed.
class CFixedPoint
{
public:
    CFixedPoint() = default;
    explicit CFixedPoint(float value);
    // Narrowed to float first, as every float argument is.
    explicit CFixedPoint(double value) : CFixedPoint(static_cast<float>(value)) {}
    explicit CFixedPoint(int value) : m_raw(Wrap(static_cast<std::int64_t>(value) * kScale)) {}

    int GetRaw() const { return m_raw; }
    void SetRaw(int raw) { m_raw = raw; }
    static int GetScale() { return kScale; }
    // Thousandths beyond the 32-bit range stop at its bounds instead of
    // wrapping, for sums a script may push past them.
    static CFixedPoint FromRawSaturated(std::int64_t raw)
    {
        return FromRaw(static_cast<int>(raw < INT32_MIN ? INT32_MIN : (raw > INT32_MAX ? INT32_MAX : raw)));
    }

    float Get() const { return static_cast<float>(static_cast<double>(m_raw) / kScale); }
    int GetTruncated() const { return m_raw / kScale; }
    // Halves go to the even neighbour.
    int GetRounded() const;
    CFixedPoint Negate() const { return FromRaw(Wrap(-static_cast<std::int64_t>(m_raw))); }
    CFixedPoint Abs() const { return m_raw < 0 ? Negate() : *this; }
    // Newton's method with a loose stop: coarse (the root of 1.000 is 1.250),
    // but the same on every machine.
    CFixedPoint Sqrt() const;

    friend CFixedPoint operator+(CFixedPoint a, CFixedPoint b)
    {
        return FromRaw(Wrap(static_cast<std::int64_t>(a.m_raw) + b.m_raw));
    }
    friend CFixedPoint operator-(CFixedPoint a, CFixedPoint b)
    {
        return FromRaw(Wrap(static_cast<std::int64_t>(a.m_raw) - b.m_raw));
    }
    friend CFixedPoint operator*(CFixedPoint a, CFixedPoint b)
    {
        return FromRaw(Wrap(static_cast<std::int64_t>(a.m_raw) * b.m_raw / kScale));
    }
    // A zero divisor gives -0.001, not a fault.
    friend CFixedPoint operator/(CFixedPoint a, CFixedPoint b)
    {
        if (b.m_raw == 0)
            return FromRaw(-1);
        return FromRaw(Wrap(static_cast<std::int64_t>(a.m_raw) * kScale / b.m_raw));
    }

    CFixedPoint& operator+=(CFixedPoint other) { return *this = *this + other; }
    CFixedPoint& operator-=(CFixedPoint other) { return *this = *this - other; }
    CFixedPoint& operator*=(CFixedPoint other) { return *this = *this * other; }
    CFixedPoint& operator/=(CFixedPoint other) { return *this = *this / other; }

    friend bool operator==(CFixedPoint a, CFixedPoint b) = default;
    friend std::strong_ordering operator<=>(CFixedPoint a, CFixedPoint b) = default;

    // With a float the float is converted first; a float on the left gives
    // a float result.
    friend CFixedPoint operator+(CFixedPoint a, float x) { return a + CFixedPoint(x); }
    friend CFixedPoint operator-(CFixedPoint a, float x) { return a - CFixedPoint(x); }
    friend CFixedPoint operator*(CFixedPoint a, float x) { return a * CFixedPoint(x); }
    friend CFixedPoint operator/(CFixedPoint a, float x) { return a / CFixedPoint(x); }
    friend float operator+(float x, CFixedPoint a) { return (CFixedPoint(x) + a).Get(); }
    friend float operator-(float x, CFixedPoint a) { return (CFixedPoint(x) - a).Get(); }
    friend float operator*(float x, CFixedPoint a) { return (CFixedPoint(x) * a).Get(); }
    friend float operator/(float x, CFixedPoint a) { return (CFixedPoint(x) / a).Get(); }
    friend bool operator==(CFixedPoint a, float x) { return a == CFixedPoint(x); }
    friend std::strong_ordering operator<=>(CFixedPoint a, float x) { return a <=> CFixedPoint(x); }

private:
    static constexpr int kScale = 1000;

    static CFixedPoint FromRaw(int raw)
    {
        CFixedPoint value;
        value.m_raw = raw;
        return value;
    }

    // Keeps the low 32 bits.
    static int Wrap(std::int64_t value) { return static_cast<int>(static_cast<std::uint32_t>(value)); }

    int m_raw = 0;
};
