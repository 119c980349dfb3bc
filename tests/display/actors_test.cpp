#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "morvanelib/graphics/3dobjectgroup.h"
#include "morvanelib/graphics/3dobjecttype.h"
#include "morvanelib/graphics/actormanager.h"
#include "morvanelib/graphics/animatedmeshobject.h"
#include "morvanelib/graphics/light.h"
#include "morvanelib/platform/system.h"
#include "morvanelib/tokens/color.h"
#include "source/app/brelavatar.h"
#include "source/render/actorupdatecallback.h"
#include "source/render/emfxactorobject.h"
#include "source/render/emfxactortype.h"
#include "tests/display/modeldisplay.h"

namespace
{
// The sample game's unit models with the kit started.
class ActorsDisplayTest : public ModelDisplayTest
{
protected:
    ActorsDisplayTest() : ModelDisplayTest(new CSystem()) { StartGameActorKit(); }
    ~ActorsDisplayTest() override
    {
        for (const std::unique_ptr<CEMFXActorObject>& object : m_objects)
            m_scene.RemoveObject(object.get());
        m_objects.clear();
        ShutdownGameActorKit();
    }

    // A model of the type at the place, turned to face the camera a little,
    // playing the motion.
    CEMFXActorObject& Place(const char* type, const glm::vec3& place, const char* motion)
    {
        auto* actorType = dynamic_cast<CEMFXActorType*>(m_graphics->FindObjectType(type));
        EXPECT_NE(actorType, nullptr) << type;
        m_objects.emplace_back(dynamic_cast<CEMFXActorObject*>(actorType->CreateInstance(*m_graphics)));
        CEMFXActorObject& object = *m_objects.back();
        object.SetRotationY(0.6f);
        object.SetPosition3d(place);
        object.UpdateWorldTransform();
        EXPECT_TRUE(object.PlayMotion(motion)) << type << " " << motion;
        m_scene.AddObject(&object);
        object.Show();
        return object;
    }

    std::vector<std::unique_ptr<CEMFXActorObject>> m_objects;
};

// Infantry standing, marching and firing in front; armour firing, a
// destroyer under way and a fighter behind; the soldiers in a second
// country's colour.
TEST_F(ActorsDisplayTest, UnitModelsPosedInTheirMotionsMatchItsReference)
{
    ASSERT_NO_FATAL_FAILURE(MakeGraphics({"interface/unitmodels.gfx"}));
    const CColor grey(0.55f, 0.55f, 0.6f, 1.0f);
    Place("GenericInfantry", {-8.0f, 0.0f, 0.0f}, "idle").SetModelColor(0, grey);
    Place("GenericInfantry", {-2.0f, 0.0f, 0.0f}, "move").SetModelColor(0, grey);
    Place("GenericInfantry", {4.0f, 0.0f, 0.0f}, "attack").SetModelColor(0, grey);
    Place("GenericArmor", {-8.0f, 0.0f, 10.0f}, "attack");
    Place("GenericDestroyer", {0.0f, 0.0f, 10.0f}, "move");
    Place("GenericFighter", {8.0f, 0.0f, 10.0f}, "idle");
    CLight sun;
    sun.GetRecord().direction = glm::normalize(glm::vec3(-0.4f, -1.0f, 0.6f));
    m_scene.AddLight(&sun);
    m_scene.RebuildDrawList();
    m_scene.Update();
    // A fixed step into the motions, the fade from "idle" over.
    GetActorManager()->Update(0.35f);
    DrawAndCompare({0.0f, 9.0f, -16.0f}, {0.0f, 1.0f, 5.0f}, "/graphics/actors_320x200.png");
    m_scene.ClearLights();
}

// Corps of two cultures, each with its rank mark above and the helmet and
// gun of its culture or the generic ones at its nodes, one idle and one
// firing, in two countries' colours.
TEST_F(ActorsDisplayTest, AvatarsOfTwoCulturesWithRankHelmetAndGunMatchTheirReference)
{
    ASSERT_NO_FATAL_FAILURE(MakeGraphics({"interface/unitmodels.gfx"}));
    C3dObject place;
    m_scene.AddObject(&place);
    place.Show();
    struct CAvatarCase
    {
        const char* culture;
        float x;
        const char* motion;
        CColor colour;
    };
    const CAvatarCase cases[] = {{"CentralGfx", -4.0f, "idle", CColor(0.45f, 0.45f, 0.5f, 1.0f)},
                                 {"WesternGfx", 4.0f, "attack", CColor(0.3f, 0.45f, 0.25f, 1.0f)}};
    std::vector<std::unique_ptr<CBrelAvatar>> avatars;
    for (const CAvatarCase& entry : cases)
    {
        auto avatar = std::make_unique<CBrelAvatar>(CString(entry.culture) + "Infantry", 2, m_graphics.get(), 0.0f);
        ASSERT_NE(avatar->GetModel(), nullptr) << entry.culture;
        ASSERT_NE(avatar->GetRankModel(), nullptr) << entry.culture;
        avatar->AttachAtHelmetNode(entry.culture, "Helmet1");
        avatar->AttachAtGunNode(entry.culture, "Gun1");
        dynamic_cast<CEMFXActorObject&>(*avatar->GetModel()).SetModelColor(0, entry.colour);
        avatar->SetPosition3d({entry.x, 0.0f, 0.0f});
        avatar->AttachToParent(&place);
        avatar->SetRotationY(0.6f);
        avatar->PlayAnimation(entry.motion);
        avatar->Show();
        avatar->LinkToLayer(m_scene);
        avatars.push_back(std::move(avatar));
    }
    CLight sun;
    sun.GetRecord().direction = glm::normalize(glm::vec3(-0.4f, -1.0f, 0.6f));
    m_scene.AddLight(&sun);
    m_scene.Update();
    GetActorManager()->Update(0.35f);
    DrawAndCompare({0.0f, 8.0f, -13.0f}, {0.0f, 3.0f, 0.0f}, "/graphics/avatars_320x200.png");
    m_scene.ClearLights();
    avatars.clear();
    m_scene.RemoveObject(&place);
}

// Two flags a quarter of a second apart in their wave: the cloth swings
// about its pole, each further bone more.
TEST_F(ActorsDisplayTest, TheWavingFlagPosedAtTwoTimesMatchesItsReference)
{
    ASSERT_NO_FATAL_FAILURE(MakeGraphics({"interface/core.gfx"}));
    std::unique_ptr<CAnimatedMeshObject> flags[2];
    const float times[] = {0.0f, 0.25f};
    for (int index = 0; index < 2; ++index)
    {
        auto* flagType = dynamic_cast<C3dObjectType*>(m_graphics->FindObjectType("flag"));
        ASSERT_NE(flagType, nullptr);
        flags[index].reset(dynamic_cast<CAnimatedMeshObject*>(flagType->CreateInstance(*m_graphics)));
        ASSERT_NE(flags[index], nullptr);
        flags[index]->SetPosition3d({index == 0 ? -5.0f : 1.0f, -1.5f, 0.0f});
        flags[index]->UpdateWorldTransform();
        flags[index]->SetAnimationTime(0.0f);
        flags[index]->SetAnimationTime(times[index]);
        m_scene.AddObject(flags[index].get());
        flags[index]->Show();
    }
    m_scene.RebuildDrawList();
    m_scene.Update();
    DrawAndCompare({5.0f, 4.0f, -9.0f}, {-1.0f, 0.0f, 1.0f}, "/graphics/animatedmesh_flag_320x200.png");
    for (const std::unique_ptr<CAnimatedMeshObject>& flag : flags)
        m_scene.RemoveObject(flag.get());
}
} // namespace
