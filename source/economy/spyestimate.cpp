/*
 * Turns a random draw into the error of a spy report, applies it to the true value within limits,
 * and derives the spread, detection chance and roll bounds. Work on raw values is done in 64-bit
 * integers of thousandths, and each estimate takes exactly one draw.
 */
#include "source/economy/spyestimate.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "morvanelib/core/random.h"

CFixedPoint SpyEstimateError(CSimpleRandom& random, float spread, CFixedPoint magnitude)
{
    return SpyErrorOfDraw(random.GetNumber(), spread, magnitude);
}

CFixedPoint SpyErrorOfDraw(float draw, float spread, CFixedPoint magnitude)
{
    float error = static_cast<float>((draw - 0.5) * spread);
    // Half a thousandth before the floor rounds to the nearest thousandth, for negative errors
    // too. Draw 0.75, spread 0.4 and magnitude 10 give 0.1, then 100 thousandths, then an error of
    // 1.000.
    error = static_cast<float>(error + static_cast<double>(0.0005f));
    error = static_cast<float>(error * 1000.0);
    const std::int64_t thousandths = static_cast<std::int64_t>(std::floor(error));
    return CFixedPoint::FromRawSaturated(thousandths * magnitude.GetRaw() / 1000);
}

CFixedPoint SpyEstimateAtLeast(CFixedPoint value, CSimpleRandom& random, float spread, CFixedPoint floor,
                               CFixedPoint magnitude)
{
    const CFixedPoint estimate = value + SpyEstimateError(random, spread, magnitude);
    return estimate > floor ? estimate : floor;
}

CFixedPoint SpyEstimateClamped(CFixedPoint value, CSimpleRandom& random, float spread, CFixedPoint low,
                               CFixedPoint high)
{
    // The upper limit doubles as the magnitude; low must not exceed high, as std::clamp requires.
    return std::clamp(value + SpyEstimateError(random, spread, high), low, high);
}

float GetSpySpread(float visibility, double least)
{
    const float spread = static_cast<float>((1.0f - visibility) + least);
    // Reached when visibility exceeds 1, or when the float rounds just below the double.
    if (spread < least)
        return static_cast<float>(least);
    return spread > 1.0f ? 1.0f : spread;
}

int GetSpyChance(CFixedPoint define, int level)
{
    // A define of 0.05 and level 3.000 (raw 50 and 3000) give 5000, then 15 percent; fractions are
    // dropped.
    const std::int64_t hundredfold = std::int64_t{100000} * define.GetRaw() / 1000;
    return static_cast<int>(hundredfold * level / 1000 / 1000);
}

int GetSpyLevelWithBonus(int level, CFixedPoint bonus)
{
    return static_cast<int>((std::int64_t{1000} + bonus.GetRaw()) * level / 1000);
}

// The factors are single-precision values, widened.
CSpyRollBounds GetSpyRollBounds(int chance)
{
    const float scale = static_cast<float>(chance);
    CSpyRollBounds bounds;
    // The widened floats matter: a chance of 10 gives 2, 5 and 6, because 0.7f lies slightly below
    // 0.7 and the cast truncates.
    bounds.revealed = static_cast<int>(static_cast<double>(0.2f) * scale);
    bounds.named = static_cast<int>(0.5 * scale);
    bounds.located = static_cast<int>(static_cast<double>(0.7f) * scale);
    return bounds;
}
