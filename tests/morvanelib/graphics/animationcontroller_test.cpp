/*
 * Drives an animation controller through cross-fades, weighted blending, merging of sets and the
 * limits on its events. Sets are registered first and then put on tracks by index; enabled tracks
 * pose the frames, and keyed events change a track's weight, speed or enabling as AdvanceTime
 * passes them. MakeController gives most tests the same start: two sets with constant positions,
 * so a blended x tells directly how much each track counted.
 */
#include "morvanelib/graphics/animationcontroller.h"

#include <memory>

#include <gtest/gtest.h>

#include "morvanelib/graphics/animationset.h"

namespace
{
// A set holding frame "F" at x for its 1-second period.
std::shared_ptr<const CAnimationSet> MakeSet(float x)
{
    CXFileAnimationSet keys;
    CXFileAnimation& animation = keys.animations.emplace_back();
    animation.frameName = "F";
    // Both keys hold the same x, so the time within the set does not matter; the second key is
    // there to give the set its period.
    animation.positions = {{0.0f, glm::vec3(x, 0.0f, 0.0f)}, {1.0f, glm::vec3(x, 0.0f, 0.0f)}};
    return std::make_shared<CAnimationSet>(keys, 1.0f);
}

// Two sets, the first playing on track 0, at time 3.
std::unique_ptr<CAnimationController> MakeController()
{
    auto controller = std::make_unique<CAnimationController>(4, 2, 2, 30);
    EXPECT_TRUE(controller->RegisterSet(MakeSet(0.0f)));
    EXPECT_TRUE(controller->RegisterSet(MakeSet(4.0f)));
    controller->SetTrackSet(0, 0);
    controller->SetTrackEnable(0, true);
    // The clock starts away from 0, so a fade wrongly counted from 0 instead of from the current
    // time would already be over.
    controller->AdvanceTime(3.0);
    return controller;
}

TEST(AnimationControllerTest, ACrossFadeHandsTheWeightOverAndDisablesTheOldTrackAtItsEnd)
{
    auto controller = MakeController();
    controller->CrossFade(0, 1, 1, 1.0);
    controller->AdvanceTime(0.5);
    // Half way through the one-second fade, the old track's weight and speed have both gone from 1
    // to 0.5, while the new track has its full weight from the start instead of rising.
    EXPECT_FLOAT_EQ(controller->GetTrack(0).weight, 0.5f);
    EXPECT_FLOAT_EQ(controller->GetTrack(0).speed, 0.5f);
    EXPECT_TRUE(controller->GetTrack(0).enabled);
    EXPECT_FLOAT_EQ(controller->GetTrack(1).weight, 1.0f);
    EXPECT_TRUE(controller->GetTrack(1).enabled);
    EXPECT_EQ(controller->GetTrack(1).set, 1);
    controller->AdvanceTime(0.5);
    EXPECT_FALSE(controller->GetTrack(0).enabled);
    EXPECT_FLOAT_EQ(controller->GetTrack(0).weight, 0.0f);
    EXPECT_FLOAT_EQ(controller->GetTrack(1).weight, 1.0f);
    // Events are dropped once they have run, which gives their places back.
    EXPECT_EQ(controller->GetEventCount(), 0);
}

// The weights of the two tracks share the frame: 1 at x 0 and 3 at x 4.
TEST(AnimationControllerTest, EnabledTracksPoseTheFramesByTheirWeights)
{
    auto controller = MakeController();
    controller->SetTrackSet(1, 1);
    controller->SetTrackEnable(1, true);
    controller->SetTrackWeight(1, 3.0f);
    const std::vector<CString> frames = {"F", "G"};
    std::vector<glm::mat4> transforms(2, glm::mat4(2.0f));
    controller->Apply(frames, transforms);
    // (1 * 0 + 3 * 4) / (1 + 3) = 3: the sum is divided by the total weight. "G" is in neither
    // set, so its matrix keeps the value it came with.
    EXPECT_FLOAT_EQ(transforms[0][3].x, 3.0f);
    EXPECT_EQ(transforms[1], glm::mat4(2.0f));
    controller->SetTrackEnable(1, false);
    controller->Apply(frames, transforms);
    EXPECT_FLOAT_EQ(transforms[0][3].x, 0.0f);
}

TEST(AnimationControllerTest, SetsOfAnotherControllerComeWithAClonedRoomWhenFull)
{
    auto controller = MakeController();
    CAnimationController other(4, 3, 2, 30);
    for (float x : {1.0f, 2.0f, 3.0f})
        other.RegisterSet(MakeSet(x));
    controller->KeyTrackWeight(0, 0.0f, 5.0, 1.0);
    // AddSets takes the pointer itself and may put a larger controller in its place, so a plain
    // pointer or reference to the old one must not be kept across the call.
    ASSERT_TRUE(CAnimationController::AddSets(controller, other));
    EXPECT_EQ(controller->GetMaxSets(), 5);
    EXPECT_EQ(controller->GetSetCount(), 5);
    EXPECT_EQ(controller->GetMaxTracks(), 2);
    EXPECT_EQ(controller->GetTime(), 3.0);
    EXPECT_EQ(controller->GetTrack(0).set, 0);
    // The weight key starts at time 5, after the current 3, so it is still waiting and has to be
    // carried over.
    EXPECT_EQ(controller->GetEventCount(), 1);
    EXPECT_FALSE(controller->RegisterSet(other.ShareSet(0)));
}

TEST(AnimationControllerTest, KeysPastTheEventsOrOnMissingTracksAreRefused)
{
    CAnimationController controller(1, 1, 2, 2);
    EXPECT_TRUE(controller.KeyTrackEnable(0, false, 1.0));
    // Tracks 0 and 1 exist, so 2 is refused. The refusal takes no event place: the next key still
    // fits as the second of two, and the one after it does not.
    EXPECT_FALSE(controller.KeyTrackSpeed(2, 0.0f, 0.0, 1.0));
    EXPECT_TRUE(controller.KeyTrackSpeed(1, 0.0f, 0.0, 1.0));
    EXPECT_FALSE(controller.KeyTrackWeight(1, 0.0f, 0.0, 1.0));
    EXPECT_FALSE(controller.SetTrackSet(0, 0));
    controller.UnkeyAllTrackEvents(0);
    // Clearing track 0 removes its enable key and leaves the speed key of track 1.
    EXPECT_EQ(controller.GetEventCount(), 1);
}
} // namespace
