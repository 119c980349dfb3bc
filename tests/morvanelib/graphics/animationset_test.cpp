/*
 * Samples animation sets built from key lists and checks period, looping, interpolation and the
 * order in which kinds of keys count. Key times are in ticks, and the second constructor argument
 * says how many ticks make a second; Sample takes seconds and returns the frame's matrix.
 */
#include "morvanelib/graphics/animationset.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

namespace
{
// Frame "F" moves from x 0 to x 4 over keys at ticks 0 and 40 (100 ticks a
// second), turning a quarter round about y.
CXFileAnimationSet MakeKeys()
{
    CXFileAnimationSet keys;
    keys.name = "walk";
    CXFileAnimation& animation = keys.animations.emplace_back();
    animation.frameName = "F";
    animation.positions = {{0.0f, glm::vec3(0.0f)}, {40.0f, glm::vec3(4.0f, 0.0f, 0.0f)}};
    // glm's quaternion constructor takes w first, so this is no rotation.
    animation.rotations = {{0.0f, glm::quat(1.0f, 0.0f, 0.0f, 0.0f)},
                           {40.0f, glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 1.0f, 0.0f))}};
    return keys;
}

TEST(AnimationSetTest, ThePeriodIsTheLastKeyAndPositionsPastItLoop)
{
    const CAnimationSet set(MakeKeys(), 100.0f);
    EXPECT_EQ(set.GetName(), "walk");
    EXPECT_DOUBLE_EQ(set.GetPeriod(), 0.4);
    EXPECT_EQ(set.FindAnimation("F"), 0);
    EXPECT_EQ(set.FindAnimation("G"), -1);
    // Keys end at tick 40 of 100 a second, so the period is 0.4 s and 0.1 s is a quarter of the
    // way, x = 1. 0.5 s wraps to 0.1, and -0.1 wraps to 0.3, x = 3.
    const struct Case
    {
        double position;
        float x;
    } cases[] = {{0.0, 0.0f}, {0.1, 1.0f}, {0.3, 3.0f}, {0.5, 1.0f}, {-0.1, 3.0f}};
    for (const Case& c : cases)
        EXPECT_NEAR(set.Sample(0, c.position)[3].x, c.x, 1e-4f) << c.position;
}

TEST(AnimationSetTest, RotationsTurnBetweenTheirKeysAndMatrixKeysWin)
{
    CXFileAnimationSet keys = MakeKeys();
    const CAnimationSet turning(keys, 100.0f);
    // Half way, an eighth of a turn: x goes to (cos 45°, 0, -sin 45°).
    const glm::vec4 axis = turning.Sample(0, 0.2) * glm::vec4(1.0f, 0.0f, 0.0f, 0.0f);
    // The vector's w of 0 keeps the moving position out of the result, leaving the rotation.
    EXPECT_NEAR(axis.x, 0.7071f, 1e-3f);
    EXPECT_NEAR(axis.z, -0.7071f, 1e-3f);
    keys.animations[0].matrices = {{0.0f, glm::mat4(1.0f)},
                                   {40.0f, glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 8.0f, 0.0f))}};
    const CAnimationSet matrices(keys, 100.0f);
    // A quarter of the way to y = 8 is 2; x stays 0 although the position keys would give 1.
    EXPECT_EQ(matrices.Sample(0, 0.1)[3], glm::vec4(0.0f, 2.0f, 0.0f, 1.0f));
}

TEST(AnimationSetTest, ASetWithoutKeysHasNoPeriodAndLeavesTheFrame)
{
    CXFileAnimationSet keys;
    keys.animations.emplace_back().frameName = "F";
    const CAnimationSet set(keys, 4800.0f);
    EXPECT_EQ(set.GetPeriod(), 0.0);
    // With a period of 0 there is nothing to wrap the time by, so the identity must come back
    // without dividing by it.
    EXPECT_EQ(set.Sample(0, 3.0), glm::mat4(1.0f));
}
} // namespace
