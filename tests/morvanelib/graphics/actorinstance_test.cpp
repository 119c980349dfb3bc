/*
 * Poses instances of a two-node actor and checks where the second node ends up: without a motion,
 * in a loop, in a fade between two motions, with a retargeted motion and when one instance hangs
 * on another. The fixture reads the actor and two motions from text; the tests then create
 * instances through the manager, play a motion, step the time by hand and read the node's matrix.
 */
#include "morvanelib/graphics/actorinstance.h"

#include <gtest/gtest.h>

#include "morvanelib/graphics/actormanager.h"
#include "morvanelib/graphics/motion.h"
#include "tests/morvanelib/graphics/actortexts.h"
#include "tests/morvanelib/tokens/readertestsupport.h"

namespace
{
class ActorInstanceTest : public ::testing::Test
{
protected:
    ActorInstanceTest()
    {
        CString fault;
        m_actor = CActor::Read(*MakeTextReader(SmallActorText()), fault);
        m_motion = CMotion::Read(*MakeTextReader(SmallMotionText()), fault);
        // A single key holds the arm at x 5 at whatever time, well away from its bind x of 1.
        m_still = CMotion::Read(*MakeTextReader("track = { name = \"arm\" key = { time = 0 position = { 5 0 0 } } }"),
                                fault);
    }

    // Node 1 is "arm", the second frame in the actor's text, and column 3 of a glm matrix holds
    // the translation.
    float ArmX(const CActorInstance& instance) const { return instance.GetGlobalMatrix(1)[3].x; }

    std::unique_ptr<CActor> m_actor;
    std::unique_ptr<CMotion> m_motion;
    std::unique_ptr<CMotion> m_still;
    CActorManager m_manager;
};

TEST_F(ActorInstanceTest, WithoutAMotionTheNodesStandInTheirBindPoseAtTheInstancesPlace)
{
    std::unique_ptr<CActorInstance> instance = m_manager.CreateInstance(*m_actor);
    instance->SetLocalPosition({10.0f, 0.0f, 0.0f});
    instance->SetLocalScale(glm::vec3(2.0f));
    instance->UpdateTransformations(0.5f);
    // The arm's bind x of 1 is scaled first and then moved: 10 + 2 * 1 = 12.
    EXPECT_FLOAT_EQ(ArmX(*instance), 12.0f);
    const CBox box = instance->GetBounds();
    EXPECT_EQ(box.minimum, glm::vec3(10.0f, 0.0f, 0.0f));
    EXPECT_EQ(box.maximum, glm::vec3(12.0f, 2.0f, 0.0f));
}

TEST_F(ActorInstanceTest, AMotionLoopsOverItsDuration)
{
    std::unique_ptr<CActorInstance> instance = m_manager.CreateInstance(*m_actor);
    EXPECT_EQ(instance->PlayMotion(*m_motion)->GetFlags(), 0);
    EXPECT_FLOAT_EQ(instance->GetBlendWeight(), 1.0f);
    instance->UpdateTransformations(0.5f);
    EXPECT_FLOAT_EQ(ArmX(*instance), 2.0f);
    // 0.5 + 0.75 = 1.25 s wraps over the 1 s duration to 0.25 s, where the arm is at 1 + 2 * 0.25
    // = 1.5.
    instance->UpdateTransformations(0.75f);
    EXPECT_FLOAT_EQ(instance->GetCurrentMotion()->GetTime(), 0.25f);
    EXPECT_FLOAT_EQ(ArmX(*instance), 1.5f);
}

TEST_F(ActorInstanceTest, ANewMotionTakesOverFromTheOldOneInAFadeOfPointThreeSeconds)
{
    std::unique_ptr<CActorInstance> instance = m_manager.CreateInstance(*m_actor);
    instance->PlayMotion(*m_motion);
    instance->UpdateTransformations(0.0f);
    instance->PlayMotion(*m_still);
    EXPECT_FLOAT_EQ(instance->GetBlendWeight(), 0.0f);
    instance->UpdateTransformations(0.15f);
    EXPECT_FLOAT_EQ(instance->GetBlendWeight(), 0.5f);
    // The old motion at 0.15 s puts the arm at 1.3; the new one at 5.
    EXPECT_NEAR(ArmX(*instance), (1.3f + 5.0f) / 2.0f, 1e-5f);
    instance->UpdateTransformations(0.15f);
    EXPECT_FLOAT_EQ(instance->GetBlendWeight(), 1.0f);
    EXPECT_FLOAT_EQ(ArmX(*instance), 5.0f);
}

TEST_F(ActorInstanceTest, ARetargetedMotionTurnsTheNodesButKeepsTheirBindPlaces)
{
    std::unique_ptr<CActorInstance> instance = m_manager.CreateInstance(*m_actor);
    // The flag goes on the playing motion that PlayMotion returns, before the update that poses
    // the nodes; without it the arm would stand at 5.
    instance->PlayMotion(*m_still)->SetFlags(kMotionRetargeted);
    instance->UpdateTransformations(0.0f);
    EXPECT_FLOAT_EQ(ArmX(*instance), 1.0f);
}

TEST_F(ActorInstanceTest, AnAttachedInstanceFollowsTheNodeAndNoInstanceHangsOnItself)
{
    std::unique_ptr<CActorInstance> body = m_manager.CreateInstance(*m_actor);
    std::unique_ptr<CActorInstance> gun = m_manager.CreateInstance(*m_actor);
    // The actor has nodes 0 and 1, so 2 names none.
    EXPECT_FALSE(body->AttachToNode(*gun, 2));
    EXPECT_FALSE(body->AttachToNode(*body, 1));
    ASSERT_TRUE(body->AttachToNode(*gun, 1));
    // The gun already hangs on the body, so the reverse would close a ring of parents.
    EXPECT_FALSE(gun->AttachToNode(*body, 0));
    body->SetLocalPosition({0.0f, 0.0f, 4.0f});
    body->PlayMotion(*m_still);
    m_manager.Update(0.0f);
    EXPECT_EQ(glm::vec3(gun->GetWorldMatrix()[3]), glm::vec3(5.0f, 0.0f, 4.0f));
    // The gun plays nothing, so its own arm lies its bind distance of 1 beyond the body's arm at
    // 5.
    EXPECT_EQ(glm::vec3(gun->GetGlobalMatrix(1)[3]), glm::vec3(6.0f, 0.0f, 4.0f));
    // Destroying the parent must clear the child's link, or the gun would go on pointing at a dead
    // instance.
    body.reset();
    EXPECT_EQ(gun->GetAttachParent(), nullptr);
    EXPECT_EQ(m_manager.GetInstanceCount(), 1);
}
} // namespace
