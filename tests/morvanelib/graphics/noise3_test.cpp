#include <gtest/gtest.h>

#include <cmath>

#include "morvanelib/graphics/noise3.h"

namespace
{
// Whole coordinates fall on the lattice, where every gradient meets a zero
// offset; the lattice repeats every 256.
TEST(Noise3, IsZeroOnTheLatticeAndRepeatsEvery256)
{
    for (const float point : {0.0f, 3.0f, -17.0f, 255.0f})
    {
        const float whole[3] = {point, point + 1.0f, -point};
        EXPECT_EQ(Noise3(whole), 0.0f) << point;
    }
    bool anyNonZero = false;
    for (int step = 0; step < 50; ++step)
    {
        const float t = static_cast<float>(step) * 0.37f + 0.1f;
        const float point[3] = {t, t * 0.5f, 0.25f};
        const float shifted[3] = {t + 256.0f, t * 0.5f - 256.0f, 256.25f};
        const float value = Noise3(point);
        EXPECT_NEAR(value, Noise3(shifted), 1e-3f) << t;
        EXPECT_LE(std::abs(value), 1.5f);
        anyNonZero = anyNonZero || value != 0.0f;
    }
    EXPECT_TRUE(anyNonZero);
}
} // namespace
