/*
 * Drives one animated mesh object through its clock and checks what happens on the two tracks of
 * its controller. Time is given either as an absolute value, whose difference from the last one
 * counts, or as a step through AdvanceAnimation; the tests call Update before they read track
 * positions and weights. The strip model has a single set with a period of 2 s, from which the
 * expected numbers follow.
 */
#include "morvanelib/graphics/animatedmeshobject.h"

#include <memory>

#include <gtest/gtest.h>

#include "morvanelib/graphics/3dobjectgroup.h"
#include "morvanelib/graphics/animationcontroller.h"
#include "tests/morvanelib/graphics/animatedmodels.h"

namespace
{
class AnimatedMeshObjectTest : public AnimatedModelsTest
{
protected:
    AnimatedMeshObjectTest()
        : m_type(&Load("strip", XFile("strip.x"))),
          m_object(static_cast<CAnimatedMeshObject*>(m_type->CreateInstance(*m_graphics)))
    {
    }

    const CAnimationTrack& Track(int track) const { return m_object->GetController()->GetTrack(track); }

    // Declared before m_object because the constructor creates the object from it.
    CAnimatedMeshType* m_type;
    std::unique_ptr<CAnimatedMeshObject> m_object;
};

TEST_F(AnimatedMeshObjectTest, TheFirstTimeSetStartsTheClockWithoutAdvancingIt)
{
    // -1 marks a clock that has not started, so the 5 set next counts as a start and not as a step
    // of 5 s; the later 5.5 then advances by 0.5.
    EXPECT_EQ(m_object->GetAnimationTime(), -1.0f);
    m_object->SetAnimationTime(5.0f);
    EXPECT_EQ(m_object->GetAnimationTime(), 5.0f);
    m_object->Update();
    EXPECT_EQ(m_object->GetController()->GetTime(), 0.0);
    m_object->SetAnimationTime(5.5f);
    m_object->Update();
    EXPECT_DOUBLE_EQ(m_object->GetController()->GetTime(), 0.5);
}

// The set's period is 2 s: past 1.8 s a loop fades to the set's start on
// the other track over 0.2 s.
TEST_F(AnimatedMeshObjectTest, ALoopNearItsEndFadesToItsStartOnTheOtherTrack)
{
    m_object->SetLooping(true);
    m_object->SetAnimationTime(0.0f);
    m_object->SetAnimationTime(1.75f);
    m_object->Update();
    // The loop test sees the position of the last Update, 1.75, which is short of 1.8, so the
    // track stays. After the next Update the position is 1.85 and the following step switches
    // tracks.
    m_object->AdvanceAnimation(0.1f);
    EXPECT_EQ(m_object->GetCurrentTrack(), 0);
    m_object->Update();
    m_object->AdvanceAnimation(0.01f);
    EXPECT_EQ(m_object->GetCurrentTrack(), 1);
    EXPECT_EQ(Track(1).set, 0);
    EXPECT_TRUE(Track(1).enabled);
    m_object->Update();
    // The new track starts at 0 and gets just the 0.01 step that caused the switch.
    EXPECT_NEAR(Track(1).position, 0.01, 1e-6);
    // 0.01 + 0.2 = 0.21 s is past the 0.2 s fade, so the old track is off and the new one has full
    // weight.
    m_object->AdvanceAnimation(0.2f);
    m_object->Update();
    EXPECT_FALSE(Track(0).enabled);
    EXPECT_FLOAT_EQ(Track(1).weight, 1.0f);
}

TEST_F(AnimatedMeshObjectTest, APoseStandsAQuarterPeriodAStepJustBeforeIt)
{
    m_object->SetFrame(2);
    m_object->Update();
    EXPECT_NEAR(Track(0).position, 2.0 * 0.5 - 0.001, 1e-9);
    // -1 gives up the pose and lets time run again. The clock had not started, so the 0 starts it
    // and the 0.5 moves on from the pose: 0.999 + 0.5 = 1.499.
    m_object->SetFrame(-1);
    m_object->SetAnimationTime(0.0f);
    m_object->SetAnimationTime(0.5f);
    m_object->Update();
    EXPECT_NEAR(Track(0).position, 1.499, 1e-6);
}

TEST_F(AnimatedMeshObjectTest, ASetPlayedOnceRunsFromItsStartAndIsDisabledAtItsEnd)
{
    m_object->SetAnimationTime(0.0f);
    m_object->SetAnimationTime(0.7f);
    m_object->Update();
    ASSERT_TRUE(m_object->PlayOnce(0));
    EXPECT_EQ(Track(0).position, 0.0);
    // The strip has set 0 alone, so set 1 is refused, and the refusal leaves the set already
    // playing as it was.
    EXPECT_FALSE(m_object->PlayOnce(1));
    m_object->AdvanceAnimation(1.0f);
    m_object->Update();
    EXPECT_TRUE(Track(0).enabled);
    // One second is half the 2 s period, and the weight has fallen to half with it.
    EXPECT_FLOAT_EQ(Track(0).weight, 0.5f);
    m_object->AdvanceAnimation(1.0f);
    m_object->Update();
    EXPECT_FALSE(Track(0).enabled);
}

TEST_F(AnimatedMeshObjectTest, AnAddedAnimationIsFadedToAndAnUnknownOneChangesNothing)
{
    EXPECT_FALSE(m_object->AddAnimation("nowhere.x"));
    EXPECT_EQ(m_object->GetController()->GetSetCount(), 1);
    // Loading a type is what makes its file's sets available to AddAnimation. The upper-case path
    // below still finds them.
    Load("dance", XFile("dance.x"));
    ASSERT_TRUE(m_object->AddAnimation((m_folder / "DANCE.x").c_str()));
    EXPECT_EQ(m_object->GetController()->GetSetCount(), 2);
    EXPECT_EQ(m_object->GetCurrentTrack(), 1);
    EXPECT_EQ(Track(1).set, 1);
}

TEST_F(AnimatedMeshObjectTest, AHitTestPosesTheFramesAtTheObject)
{
    C3dObjectGroup scene;
    scene.AddObject(m_object.get());
    m_object->SetPosition3d(glm::vec3(0.0f, 0.0f, 3.0f));
    // The world transform has to be brought up to date after the move, before the hit test uses
    // it.
    m_object->UpdateWorldTransform();
    EXPECT_FLOAT_EQ(m_object->HitTest(0.0f, 0.0f, glm::mat4(1.0f), glm::vec3(0.25f, 0.25f, 0.0f), nullptr, true),
                    10.0f);
    // The frames belong to the type, so the hit test must write this object's place into them.
    // Index 1 is the file's own Root; index 0 is a frame above it.
    EXPECT_EQ(m_type->GetFrames()[1].combined[3], glm::vec4(0.0f, 0.0f, 3.0f, 1.0f));
    // m_object owns the object, so it leaves the scene before the scene is destroyed.
    scene.RemoveObject(m_object.get());
}
} // namespace
