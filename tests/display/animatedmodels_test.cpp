#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "morvanelib/graphics/animatedmaptextobject.h"
#include "morvanelib/graphics/animatedobject.h"
#include "morvanelib/graphics/animatedtype.h"
#include "morvanelib/graphics/flareobject.h"
#include "tests/display/modeldisplay.h"
#include "tests/morvanelib/graphics/nullgraphics.h"

namespace
{
// The sample game's province models, moved by a clock the test sets.
class AnimatedModelDisplayTest : public ModelDisplayTest
{
protected:
    AnimatedModelDisplayTest()
        : ModelDisplayTest(new CManualClockSystem()), m_clock(static_cast<CManualClockSystem*>(GetSystemInterface()))
    {
    }

    void DrawAt(double seconds, const char* reference, const glm::vec3& eye = {5.0f, 3.0f, -1.0f},
                const glm::vec3& target = {0.0f, 0.5f, 2.0f})
    {
        m_clock->m_seconds = seconds;
        DrawAndCompare(eye, target, reference);
    }

    CManualClockSystem* m_clock;
};

// The gun at rest with its smoke spent, then recoiling in its next shot, the
// smoke it gave off at the first shot's frame 1 drifting from the muzzle.
TEST_F(AnimatedModelDisplayTest, TheGunAtTwoFramesWithItsSmokeMatchesItsReferences)
{
    ASSERT_NO_FATAL_FAILURE(MakeGraphics({"interface/core.gfx", "interface/provincemodels.gfx"}));
    std::srand(1936);
    auto* gunType = dynamic_cast<CAnimatedType*>(m_graphics->FindObjectType("gun_fire"));
    auto* smokeType = dynamic_cast<CFlareType*>(m_graphics->FindObjectType("gun_smoke"));
    ASSERT_NE(gunType, nullptr);
    ASSERT_NE(smokeType, nullptr);
    std::unique_ptr<CAnimatedObject> gun(dynamic_cast<CAnimatedObject*>(gunType->CreateInstance(*m_graphics)));
    std::unique_ptr<CFlareObject> smoke(dynamic_cast<CFlareObject*>(smokeType->CreateInstance(*m_graphics)));
    smoke->SetMode(CFlareObject::kBoxed);
    for (int point = 0; point < 8; ++point)
        smoke->SpawnPoint(-1);
    gun->Attach("fire", smoke.get());
    m_scene.AddObject(gun.get());
    m_scene.AddObject(smoke.get());
    gun->Show();
    m_scene.RebuildDrawList();
    m_scene.Update();
    // Whole loops past the largest phase, then the middle of frame 0.
    const double rest = 7 * 0.8 + 0.05 - gun->GetPhase();
    DrawAt(rest, "/graphics/animated_gun_frame0_320x200.png");
    smoke->SetExtent(3.0f);
    DrawAt(rest + 0.1, nullptr);
    // Frame 4 of the next loop: the smoke has drifted for 1.1 s.
    DrawAt(rest + 0.8 + 0.4, "/graphics/animated_gun_frame4_320x200.png");
    m_scene.RemoveObject(smoke.get());
    m_scene.RemoveObject(gun.get());
}

// A fire's sparks a seventh of a second into their burst, flying apart
// along the flare's x axis, a twentieth of a second before they go out.
TEST_F(AnimatedModelDisplayTest, AFireFlareInItsBurstMatchesItsReference)
{
    ASSERT_NO_FATAL_FAILURE(MakeGraphics({"interface/provincemodels.gfx"}));
    auto* fireType = dynamic_cast<CFlareType*>(m_graphics->FindObjectType("fire_flare"));
    ASSERT_NE(fireType, nullptr);
    std::unique_ptr<CFlareObject> fire(dynamic_cast<CFlareObject*>(fireType->CreateInstance(*m_graphics)));
    fire->SetMode(CFlareObject::kBurst);
    fire->SetPeriod(0.25f);
    for (int point = 0; point < 12; ++point)
        fire->SpawnBurstPoint(-1);
    m_scene.AddObject(fire.get());
    fire->Show();
    m_scene.RebuildDrawList();
    m_scene.Update();
    const glm::vec3 eye(0.0f, 0.4f, -1.6f);
    DrawAt(0.05, nullptr, eye, glm::vec3(0.0f));
    DrawAt(0.14, "/graphics/fire_flare_burst_320x200.png", eye, glm::vec3(0.0f));
    EXPECT_TRUE(fire->GetDeadPoints().empty()) << "the burst lasts 0.15 s";
    DrawAt(0.16, nullptr, eye, glm::vec3(0.0f));
    EXPECT_EQ(fire->GetDeadPoints().size(), 12u);
    m_scene.RemoveObject(fire.get());
}

// Two texts risen for half a second and for 1.75 s at half the speed of
// their end height 2: the first opaque at height 0.5, the second at 1.75,
// half faded and grown.
TEST_F(AnimatedModelDisplayTest, MapTextsRisingAndFadingMatchTheirReferences)
{
    ASSERT_NO_FATAL_FAILURE(MakeGraphics({"interface/core.gfx", "interface/fonts.gfx"}));
    CAnimatedMapTextObject early(CString("Victory"), 0.0f, 2.0f, 0.5f);
    CAnimatedMapTextObject late(CString("Defeat"), 0.0f, 2.0f, 0.5f);
    early.SetAnimationTime(0.5f);
    late.SetAnimationTime(1.75f);
    EXPECT_FLOAT_EQ(late.GetAlpha(), 0.5f);
    early.SetPosition3d({-9.0f, 0.0f, 0.0f});
    late.SetPosition3d({9.0f, 0.0f, 0.0f});
    for (CAnimatedMapTextObject* text : {&early, &late})
    {
        text->UpdateWorldTransform();
        m_scene.AddObject(text);
        text->Show();
    }
    m_scene.RebuildDrawList();
    m_scene.Update();
    DrawAt(0.0, "/graphics/map_texts_rising_320x200.png", {0.0f, 4.0f, -50.0f}, {0.0f, 3.0f, 0.0f});
    m_scene.RemoveObject(&early);
    m_scene.RemoveObject(&late);
}
} // namespace
