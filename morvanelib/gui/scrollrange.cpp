/*
 * Converts scrollbar values between floats and whole thousandths and finds the allowed value
 * nearest to a given one. The constructor fixes how many values a range has, and Snap uses that
 * count as its limit.
 */
#include "morvanelib/gui/scrollrange.h"

#include <algorithm>
#include <cmath>

int ToPerMille(float value)
{
    // Adding half a thousandth before the floor rounds to the nearest: 1.2346 becomes 1235.
    const float sum = value + 0.0005f;
    const float product = sum * 1000.0f;
    return static_cast<int>(std::floor(product));
}

float FromPerMille(int perMille)
{
    return static_cast<float>(perMille) / 1000.0f;
}

CScrollRange::CScrollRange(int first, int last, int steps) : min(first), max(last), step(steps)
{
    if (step != 0)
    {
        const std::int64_t width = static_cast<std::int64_t>(last) - first;
        // From 0 to 7000 in steps of 1000 this gives 8 values, both ends included. The 64-bit
        // width keeps the multiplication from overflowing.
        count = static_cast<int>(width * 1000 / step / 1000 + 1);
    }
}

int CScrollRange::Snap(int value) const
{
    if (step == 1)
        return std::clamp(value, min, std::max(min, max));
    if (step <= 0 || count <= 1 || value <= min)
        return min;
    const std::int64_t offset = static_cast<std::int64_t>(value) - min;
    // With min 0 and step 10, 17 lies between 10 and 20 and snaps to 20, while 15 ties and gives
    // 10. Past the last value both neighbours are the same.
    const std::int64_t below = std::min<std::int64_t>(offset / step, count - 1);
    const std::int64_t above = std::min<std::int64_t>(below + 1, count - 1);
    const std::int64_t lower = min + below * step;
    const std::int64_t upper = min + above * step;
    return static_cast<int>(upper - value < value - lower ? upper : lower);
}

int CScrollRange::Remainder(int value) const
{
    return step == 0 ? 0 : value % step;
}
