#include "morvanelib/core/fixedpoint.h"

#include <cmath>

#include "morvanelib/core/truncate.h"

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
