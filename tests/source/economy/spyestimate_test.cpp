/*
 * Pins the arithmetic of spy estimates: the error made from one random draw, the bounds put on an
 * estimate, the spread that follows from visibility, and the percentages used for spy rolls. Most
 * cases are tables of inputs and exact results. The tests that draw use a local seeded generator
 * and, where the draw itself matters, a copy of it that replays the same number.
 */
#include "source/economy/spyestimate.h"

#include <gtest/gtest.h>

#include "morvanelib/core/random.h"

namespace
{

CFixedPoint Raw(int raw)
{
    return CFixedPoint::FromRawSaturated(raw);
}

TEST(SpyEstimate, AnErrorIsTheDrawsDistanceFromTheMiddleScaledBySpreadAndMagnitude)
{
    struct Case
    {
        float draw;
        float spread;
        int magnitudeRaw;
        int errorRaw;
    };
    const Case cases[] = {
        {0.75f, 0.6f, 100000, 15000},  {0.25f, 0.6f, 100000, -15000}, {0.5f, 1.0f, 100000, 0},
        {0.9f, 0.0f, 100000, 0},       {0.0f, 1.0f, 10000, -5000},    {0.999f, 0.1f, 5000, 250},
        {0.75f, 0.6f, -100000, -15000}, {0.3f, 0.2f, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SpyErrorOfDraw(c.draw, c.spread, Raw(c.magnitudeRaw)).GetRaw(), c.errorRaw) << c.draw << " " << c.spread;
}

TEST(SpyEstimate, AnEstimateTakesExactlyOneDrawAndKeepsItsBounds)
{
    CSimpleRandom random;
    random.Seed(3);
    // The copy repeats the generator's sequence. After one draw from it both must agree on the
    // next number, so the estimate used up one draw even with a spread of zero.
    CSimpleRandom copy = random;
    EXPECT_EQ(SpyEstimateError(random, 0.0f, Raw(100000)).GetRaw(), 0);
    copy.GetInteger();
    EXPECT_EQ(random.GetInteger(), copy.GetInteger());

    for (int month = 0; month < 12; ++month) {
        random.Seed(month);
        for (int draw = 0; draw < 50; ++draw) {
            const CFixedPoint clamped = SpyEstimateClamped(Raw(99000), random, 1.0f, CFixedPoint(), Raw(100000));
            EXPECT_GE(clamped.GetRaw(), 0);
            EXPECT_LE(clamped.GetRaw(), 100000);
            // At full spread a draw below 0.495 takes more than 500 off, so the lower bound is
            // really put to use.
            EXPECT_GE(SpyEstimateAtLeast(Raw(500), random, 1.0f, CFixedPoint(), Raw(100000)).GetRaw(), 0);
        }
    }
    random.Seed(5);
    copy = random;
    const CFixedPoint error = SpyErrorOfDraw(copy.GetNumber(), 0.5f, Raw(100000));
    // The error is at least -25000 here, so the far lower bound cannot hide it.
    EXPECT_EQ(SpyEstimateAtLeast(Raw(70000), random, 0.5f, Raw(-1000000), Raw(100000)), Raw(70000) + error);
}

// The spread is 1 - visibility + least, held between least and 1: 0.5 with least 0.1 gives 0.6,
// and 0 would give 1.1 but stops at 1.
TEST(SpyEstimate, TheSpreadShrinksWithTheVisibilityWithinItsFloorAndOne)
{
    struct Case
    {
        int level;
        double least;
        float spread;
    };
    const Case cases[] = {
        {1000, 0.1, 0.1f}, {500, 0.1, 0.6f}, {0, 0.1, 1.0f}, {-300, 0.1, 1.0f}, {1500, 0.1, 0.1f},
        {1000, 0.2, 0.2f}, {900, 0.4, 0.5f},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetSpySpread(static_cast<float>(c.level / 1000.0), c.least), c.spread) << c.level;
}

TEST(SpyEstimate, ChancesAndRollBoundsAreWholePercentsTruncated)
{
    // 0.5 * 0.75 is 37.5 percent, cut to 37.
    EXPECT_EQ(GetSpyChance(Raw(500), 750), 37);
    EXPECT_EQ(GetSpyChance(Raw(1000), 1000), 100);
    EXPECT_EQ(GetSpyChance(Raw(100), 0), 0);
    EXPECT_EQ(GetSpyLevelWithBonus(600, Raw(250)), 750);
    // The bonus multiplies the level, so a negative level moves further from zero: -200 * 1.5 =
    // -300.
    EXPECT_EQ(GetSpyLevelWithBonus(-200, Raw(500)), -300);

    struct Case
    {
        int chance;
        int revealed;
        int named;
        int located;
    };
    // For 37, a fifth is 7.4 and a half 18.5, cut to 7 and 18.
    const Case cases[] = {{10, 2, 5, 6}, {37, 7, 18, 25}, {50, 10, 25, 34}, {100, 20, 50, 69}, {0, 0, 0, 0}};
    for (const Case& c : cases) {
        const CSpyRollBounds bounds = GetSpyRollBounds(c.chance);
        EXPECT_EQ(bounds.revealed, c.revealed) << c.chance;
        EXPECT_EQ(bounds.named, c.named) << c.chance;
        EXPECT_EQ(bounds.located, c.located) << c.chance;
    }
}

} // namespace
