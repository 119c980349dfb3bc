#include "morvanelib/fixedpoint.h"

#include <cmath>

namespace
{

// Out of range the processor's conversion gives the "integer indefinite"
// value; C++ leaves it undefined, so it is spelled out.
int TruncateToInt(float value)
{
    if (!(value >= -2147483648.0f && value < 2147483648.0f))
        return static_cast<int>(0x80000000u);
    return static_cast<int>(value);
}

} // namespace

// Each step is rounded to float as the game's original arithmetic did, so
// that tunable constants come out the same thousandth everywhere.
CFixedPoint::CFixedPoint(float value)
{
    const float half = 0.0005f;
    const float shifted = static_cast<float>(static_cast<double>(value) + static_cast<double>(half));
    const float scaled = static_cast<float>(static_cast<double>(shifted) * kScale);
    m_raw = TruncateToInt(std::floor(scaled));
}

int CFixedPoint::GetRounded() const
{
    return static_cast<int>(std::nearbyint(Get()));
}

CFixedPoint CFixedPoint::Sqrt() const
{
    if (m_raw <= 0)
        return CFixedPoint();
    const CFixedPoint two(2);
    const CFixedPoint tolerance = *this * CFixedPoint(1);
    CFixedPoint root = *this / two;
    for (;;)
    {
        const CFixedPoint error = root * root - *this;
        root = root - error / (root * two);
        if (error >= tolerance.Negate() && error <= tolerance)
            return root;
    }
}
