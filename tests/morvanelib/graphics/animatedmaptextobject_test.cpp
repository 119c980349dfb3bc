/*
 * Steps map texts through their rise by hand and checks height, opacity and size on the way, at
 * the end, for texts that cannot rise and for a text that follows an object.
 */
#include "morvanelib/graphics/animatedmaptextobject.h"

#include <utility>

#include <gtest/gtest.h>

namespace
{

// A map text rising to 2 at 0.5 a second: 0.8 of the way up after 1.6 s.
TEST(AnimatedMapText, ItFadesAndGrowsOverTheLastQuarterOfItsRise)
{
    CAnimatedMapTextObject text(CString("Battle"), 0.0f, 2.0f, 0.5f);
    EXPECT_EQ(text.GetAlpha(), 1.0f);
    EXPECT_EQ(text.GetTextSize(), 1.0f);
    text.AdvanceAnimation(1.6f);
    EXPECT_FLOAT_EQ(text.GetHeight(), 1.6f);
    // The last quarter starts at 0.75, so 0.8 is a fifth of the way through it: alpha is 1 - 0.2 =
    // 0.8 and the size 1.2.
    EXPECT_NEAR(text.GetAlpha(), 0.8f, 1e-5f);
    EXPECT_NEAR(text.GetTextSize(), 0.6f * 2.0f, 1e-5f);
    EXPECT_FLOAT_EQ(text.GetOffset().y, 4.8f);
    EXPECT_EQ(text.GetAlignment(), CAnimatedMapTextObject::kAlignCentre);
    EXPECT_FALSE(text.IsFinished());

    // 2.6 s at 0.5 a second would be 1.3 of the rise; the height stops at the maximum.
    text.AdvanceAnimation(1.0f);
    EXPECT_TRUE(text.IsFinished());
    EXPECT_EQ(text.GetHeight(), 2.0f);
    EXPECT_EQ(text.GetAlpha(), 0.0f);
}

TEST(AnimatedMapText, ATextThatCannotRiseEndsAtOnce)
{
    // Either zero makes maximum * speed zero, the divisor that turns a start height into a start
    // time.
    for (const auto& [maximum, speed] : {std::pair{2.0f, 0.0f}, std::pair{0.0f, 0.5f}})
    {
        CAnimatedMapTextObject text(CString("Battle"), 0.0f, maximum, speed);
        EXPECT_TRUE(text.IsFinished()) << maximum << " " << speed;
        EXPECT_EQ(text.GetHeight(), maximum);
    }
}

TEST(AnimatedMapText, ItStartsAtItsStartHeight)
{
    CAnimatedMapTextObject text(CString("Objective"), 9.0f, 10.0f);
    EXPECT_FLOAT_EQ(text.GetHeight(), 9.0f);
    EXPECT_FLOAT_EQ(text.GetAnimationTime(), 9.0f / (10.0f * CAnimatedMapTextObject::kSpeed));
}

TEST(AnimatedMapText, AFollowingTextTakesItsObjectsPlaceAndStaysOpaque)
{
    // At 9 of 10 the text is already in the last quarter, where one that follows nothing would be
    // fading.
    CAnimatedMapTextObject text(CString("Objective"), 9.0f, 10.0f);
    const CMapTextFollow follow{glm::vec3(1.0f, 2.0f, 3.0f), 4.0f, 0};
    text.SetFollow(&follow);
    text.AdvanceAnimation(5.0f);
    EXPECT_EQ(text.GetAlpha(), 1.0f);
    EXPECT_EQ(text.GetTextSize(), 4.0f);
    EXPECT_EQ(text.GetOffset(), follow.offset);
    EXPECT_EQ(text.GetAlignment(), 0);
}

} // namespace
