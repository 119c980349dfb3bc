/*
 * Checks actor objects through whole frames: an object is made from a type, put in a scene, shown
 * and drawn through a camera, and the results are read back from the object and from the values
 * its shader effect last received. The fixture owns the objects, while the scene is given plain
 * pointers to them. Tests that move an object call UpdateWorldTransform before the next frame,
 * since the instance's transform and palette are looked at after that frame.
 */
#include "source/render/emfxactorobject.h"

#include <memory>

#include <gtest/gtest.h>

#include "morvanelib/graphics/3dobjectgroup.h"
#include "morvanelib/graphics/actorinstance.h"
#include "morvanelib/graphics/cameraview.h"
#include "morvanelib/graphics/effecthandler.h"
#include "morvanelib/graphics/shadereffect.h"
#include "tests/source/render/actortypefixture.h"

namespace
{
class ActorObjectTest : public ActorTypeTest
{
protected:
    // The objects leave the scene here because m_objects, declared last, is destroyed before
    // m_scene; without this the scene would still hold pointers to freed objects.
    ~ActorObjectTest() override
    {
        for (const std::unique_ptr<CEMFXActorObject>& object : m_objects)
            m_scene.RemoveObject(object.get());
    }

    // Each object sits on the heap behind its own pointer, so a reference returned earlier stays
    // valid when a second call grows the vector. The object comes back already shown, which the
    // reference count test relies on.
    CEMFXActorObject& Make(CEMFXActorType& type)
    {
        m_objects.emplace_back(dynamic_cast<CEMFXActorObject*>(type.CreateInstance(*m_graphics)));
        CEMFXActorObject& object = *m_objects.back();
        m_scene.AddObject(&object);
        object.Show();
        return object;
    }

    // One frame: the kit's update, then the scene seen from above.
    void Frame(float seconds = 0.0f)
    {
        // The camera is made on the first frame and reused, so m_view can be used only after one
        // call of Frame.
        if (!m_view)
            m_view = m_graphics->AddCamera({0, 0}, {1024, 768}, {0.0f, 20.0f, -20.0f}, {0.0f, 0.0f, 0.0f},
                                           {0.0f, 1.0f, 0.0f}, false, 0.78f, 1024.0f / 768.0f, 0.1f, 1000.0f, 0);
        m_scene.RebuildDrawList();
        m_scene.Update();
        // With the default step of zero seconds a motion stays at its first key, which the palette
        // test needs.
        GetActorManager()->Update(seconds);
        m_graphics->RenderFrame(*m_view, m_scene.GetRoot(), true);
    }

    CShaderEffect& Effect() const { return *m_graphics->GetEffectHandler().FindEffect("testavatar"); }

    // A value the effect has not received gives an empty vector, so a comparison fails instead of
    // reading past the map's end.
    std::vector<float> Value(const char* name) const
    {
        const auto found = Effect().GetValues().find(name);
        return found == Effect().GetValues().end() ? std::vector<float>() : found->second.floats;
    }

    C3dObjectGroup m_scene;
    CCameraView* m_view = nullptr;
    std::vector<std::unique_ptr<CEMFXActorObject>> m_objects;
};

TEST_F(ActorObjectTest, ANewObjectPlaysIdleAndPlayingAMissingMotionChangesNothing)
{
    CEMFXActorType& type = ReadWithEffect();
    CEMFXActorObject& object = Make(type);
    const CMotionInstance* idle = object.GetInstance().GetCurrentMotion();
    ASSERT_NE(idle, nullptr);
    EXPECT_EQ(&idle->GetMotion(), type.FindMotion("idle").motion);
    // A name without a motion gives false and leaves the very same motion instance running, which
    // the pointer comparison shows.
    EXPECT_FALSE(object.PlayMotion("fly"));
    EXPECT_EQ(object.GetInstance().GetCurrentMotion(), idle);
    EXPECT_TRUE(object.PlayMotion("move"));
    EXPECT_FLOAT_EQ(object.GetTimeFactor(), 2.0f);
    EXPECT_EQ(object.GetInstance().GetCurrentMotion()->GetFlags() & kMotionRetargeted, 0);
    CEMFXActorObject& retargeted = Make(ReadWithEffect("retargeting = yes"));
    EXPECT_NE(retargeted.GetInstance().GetCurrentMotion()->GetFlags() & kMotionRetargeted, 0);
}

TEST_F(ActorObjectTest, TwoDrawsBeforeOneRenderCallBackDrawTheActorOnce)
{
    CEMFXActorObject& object = Make(ReadWithEffect());
    const int before = Effect().GetBeginCount();
    // This direct call is the first draw request and the scene's own draw in Frame is the second;
    // the begin count still rises by one.
    object.Draw(*m_graphics, Device(), glm::mat4(1.0f), 0.0f, 0, 0);
    Frame();
    EXPECT_EQ(Effect().GetBeginCount(), before + 1);
    EXPECT_FALSE(object.IsDrawRequested());
    object.Hide();
    Frame();
    EXPECT_EQ(Effect().GetBeginCount(), before + 1);
}

TEST_F(ActorObjectTest, TheObjectsPlaceTurnsIntoTheInstancesTransformAndThePaletteMapsTheBindPose)
{
    CEMFXActorObject& object = Make(ReadWithEffect("scale = 2"));
    object.SetPosition3d({3.0f, 0.0f, 0.0f});
    object.UpdateWorldTransform();
    Frame();
    const CActorInstance& instance = object.GetInstance();
    EXPECT_EQ(instance.GetLocalTransform().position, glm::vec3(3.0f, 0.0f, 0.0f));
    EXPECT_EQ(instance.GetLocalTransform().scale, glm::vec3(2.0f));
    // At the idle motion's first key the arm stands where it was bound: its
    // palette entry is the instance's own transform.
    ASSERT_EQ(object.GetBonePalettes()[0].size(), 1u);
    // Scale 2 and then the move by 3 take the bind pose point (1, 1, 0) to (2 + 3, 2, 0) = (5, 2,
    // 0).
    const glm::vec4 vertex = object.GetBonePalettes()[0][0] * glm::vec4(1.0f, 1.0f, 0.0f, 1.0f);
    EXPECT_EQ(glm::vec3(vertex), glm::vec3(5.0f, 2.0f, 0.0f));
    // Sixteen floats are one 4 x 4 matrix, matching the single palette entry.
    EXPECT_EQ(Value("Bones").size(), 16u);
    EXPECT_EQ(Value("PrimaryColor"), (std::vector<float>{1.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_EQ(Value("SecondaryColor"), (std::vector<float>{0.0f, 0.0f, 1.0f, 1.0f}));
    EXPECT_EQ(Value("CameraPosition"), (std::vector<float>{0.0f, 20.0f, -20.0f, 1.0f}));
}

TEST_F(ActorObjectTest, AScaleOverrideOfTwoScalesAStaticActorsWorldMatrixByTwo)
{
    CEMFXActorObject& object = Make(ReadWithEffect("static = yes scale = 7"));
    // The override of 2 replaces the type's scale of 7 instead of multiplying it: elements 0, 5
    // and 10 of the matrix are 2, not 14.
    object.SetScaleOverride(2.0f);
    object.SetModelColor(1, CColor(0.0f, 1.0f, 0.0f, 1.0f));
    object.SetTextureOffset({0.5f, 0.0f, 0.0f, 0.0f});
    Frame();
    const std::vector<float> world = Value("WorldMatrix");
    ASSERT_EQ(world.size(), 16u);
    EXPECT_EQ(world[0], 2.0f);
    EXPECT_EQ(world[5], 2.0f);
    EXPECT_EQ(world[10], 2.0f);
    EXPECT_EQ(world[15], 1.0f);
    EXPECT_EQ(Value("SecondaryColor"), (std::vector<float>{0.0f, 1.0f, 0.0f, 1.0f}));
    EXPECT_EQ(Value("TextureOffset"), (std::vector<float>{0.5f, 0.0f, 0.0f, 0.0f}));
}

TEST_F(ActorObjectTest, AnAttachedObjectIgnoresItsOwnMatrixAndFollowsTheNode)
{
    CEMFXActorType& type = ReadWithEffect("scale = 1");
    CEMFXActorObject& body = Make(type);
    CEMFXActorObject& gun = Make(type);
    EXPECT_FALSE(body.AttachToNode(gun, "hand"));
    ASSERT_TRUE(body.AttachToNode(gun, "arm"));
    EXPECT_TRUE(gun.IsAttached());
    // The gun's own place must have no effect once it is attached: its local position stays zero
    // and its world translation, column 3 of the matrix, is (1, 0, 0).
    gun.SetPosition3d({50.0f, 50.0f, 50.0f});
    gun.UpdateWorldTransform();
    Frame();
    EXPECT_EQ(gun.GetInstance().GetLocalTransform().position, glm::vec3(0.0f));
    EXPECT_EQ(glm::vec3(gun.GetInstance().GetWorldMatrix()[3]), glm::vec3(1.0f, 0.0f, 0.0f));
}

TEST_F(ActorObjectTest, ARayHitsWithinAQuarterOfTheBoxDiagonalAndTheFrustumSeesTheBox)
{
    CEMFXActorObject& object = Make(ReadWithEffect("scale = 1"));
    Frame();
    // The box runs from (0, 0, 0) to (1, 1, 0): a quarter of its diagonal is
    // about 0.35.
    const glm::vec3 down(0.0f, -1.0f, 0.0f);
    // A hit gives 1 and a miss -1. Passing 0.3 beside the box, in z here or in x below, is within
    // the margin of 0.35; passing 0.4 beside it is not.
    EXPECT_EQ(object.HitTestRay({0.5f, 5.0f, 0.3f}, down), 1.0f);
    EXPECT_EQ(object.HitTestRay({1.3f, 5.0f, 0.0f}, down), 1.0f);
    EXPECT_EQ(object.HitTestRay({1.4f, 5.0f, 0.0f}, down), -1.0f);
    EXPECT_EQ(object.HitTestRay({0.5f, 5.0f, 0.4f}, down), -1.0f);
    // The frustum is computed from the camera before the object is tested against it.
    m_view->camera.UpdateFrustum();
    EXPECT_TRUE(object.IsInFrustum(m_view->camera));
    // The camera stands at z = -20 and looks towards the origin, so z = -500 lies behind it.
    object.SetPosition3d({0.0f, 0.0f, -500.0f});
    object.UpdateWorldTransform();
    Frame();
    EXPECT_FALSE(object.IsInFrustum(m_view->camera));
}

TEST_F(ActorObjectTest, ShowingAndHidingHoldTheTypeOnce)
{
    CEMFXActorType& type = ReadWithEffect();
    const int before = type.GetReferenceCount();
    CEMFXActorObject& object = Make(type);
    // Make has already shown the object, so this second Show must not count again, and of the two
    // Hide calls below just the first gives the reference back.
    object.Show();
    EXPECT_EQ(type.GetReferenceCount(), before + 1);
    object.Hide();
    object.Hide();
    EXPECT_EQ(type.GetReferenceCount(), before);
}
} // namespace
