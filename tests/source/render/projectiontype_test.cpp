/*
 * Checks the decals that are projected onto the map: how their size, alpha and angle follow from
 * the type's keys and the time, how a point maps onto the picture, and how a decal on the sea
 * lives and goes. Types are written to a file in a temporary folder and read back through the
 * graphics object, so the keys pass through the real reader. ComputeFrame takes the time as an
 * argument and keeps its state in the CProjectionTimes it is given. The last test sets the clock
 * instead and renders whole frames.
 */
#include "source/render/projectiontype.h"

#include <cmath>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "morvanelib/graphics/3dobjectgroup.h"
#include "morvanelib/graphics/cameraview.h"
#include "morvanelib/graphics/shadereffect.h"
#include "morvanelib/log/logchanneltable.h"
#include "source/app/kovgraphics.h"
#include "source/render/projectionobject.h"
#include "source/render/provinceobjects.h"
#include "tests/morvanelib/graphics/nullgraphics.h"
#include "tests/morvanelib/graphics/texturebytes.h"
#include "tests/morvanelib/io/tempdirectory.h"

namespace
{
class ProjectionTypeTest : public NullGraphicsTest
{
protected:
    // Puts a small white picture and an empty effect on disk, then loads the effect under the name
    // the type looks for. Each stream is a temporary that closes at the end of its statement, so
    // the files are complete when they are read.
    ProjectionTypeTest()
    {
        m_graphics = std::make_unique<CKovGraphics>(std::move(m_ownedSystem), m_settings);
        const std::uint8_t white[4] = {255, 255, 255, 255};
        std::ofstream(m_folder / "mark.tga", std::ios::binary) << MakeTga(8, 8, white);
        std::ofstream(m_folder / "project.fx")
            << "@common\nuniform mat4 TextureMatrix;\nuniform float Alpha;\nuniform mat4 WorldViewMatrix;\n"
               "uniform mat4 WorldMatrix;\nuniform mat4 ViewMatrix;\nuniform mat4 ProjectionMatrix;\n"
               "uniform sampler2D tex0;\n@technique Projection\n@vertex\nvoid main() {}\n@fragment\nvoid main() {}\n";
        // The type's own file name is relative to the game folder: the
        // effect's name is taken first from the test's file.
        m_graphics->GetEffectHandler().LoadEffect(CString((m_folder / "project.fx").c_str()),
                                                  CString("projectioneffect"), m_graphics->GetDevice());
    }

    // Writes one type with the given keys, loads it and returns it. The counter gives each type a
    // new name, because one test reads many types into the same graphics object; the first one in
    // a test is decal1.
    CProjectionType& Read(const std::string& keys)
    {
        const std::string name = "decal" + std::to_string(++m_types);
        std::ofstream(m_folder / "decals.gfx") << "objectTypes = { projectionType = { name = \"" << name
                                               << "\" textureFile = \"" << (m_folder / "mark.tga") << "\" "
                                               << keys << " } }\n";
        EXPECT_TRUE(m_graphics->ReadTypeFile((m_folder / "decals.gfx").c_str()));
        m_graphics->LoadStartupTypes();
        return *dynamic_cast<CProjectionType*>(m_graphics->FindObjectType(name.c_str()));
    }

    CTempDirectory m_folder;
    int m_types = 0;
};

// The expected pulse swings between lowest and 1 and starts halfway: with lowest 0.2 it is 0.6 at
// 0 seconds.
float Pulse(float lowest, float speed, float seconds)
{
    return lowest + (std::sin(seconds * 3.14f * speed) + 1.0f) * 0.5f * (1.0f - lowest);
}

TEST_F(ProjectionTypeTest, ItGrowsPulsesSpinsAndFadesByItsKeys)
{
    // Growth runs from 0.1 to the size: after 1 of 2 seconds 0.1 + 9.9 * 0.5 = 5.05, and a pulse
    // has to wait for its end. A fadeout without a duration never ends the decal. With a duration
    // alone, exactly 2.0 seconds is still alive; with a fadeout of 1, exactly 3.0 is over. Halfway
    // through the fade the alpha is 0.5 times a pulse, even without the pulsating key.
    const struct
    {
        const char* keys;
        float seconds;
        bool finished;
        float size;
        float alpha;
        float angle;
    } cases[] = {
        {"size = 10", 0.0f, false, 10.0f, 1.0f, 0.0f},
        {"size = 10 expanding = 2", 1.0f, false, 0.1f + 9.9f * 0.5f, 1.0f, 0.0f},
        {"size = 10 expanding = 2 pulsating = yes", 1.0f, false, 0.1f + 9.9f * 0.5f, 1.0f, 0.0f},
        {"pulsating = yes pulseLowest = 0.2 pulseSpeed = 1", 0.25f, false, 1.0f, Pulse(0.2f, 1.0f, 0.25f), 0.0f},
        {"fadeout = 3", 1000.0f, false, 1.0f, 1.0f, 0.0f},
        {"duration = 2", 2.0f, false, 1.0f, 1.0f, 0.0f},
        {"duration = 2", 2.01f, true, 1.0f, 1.0f, 0.0f},
        {"duration = 2 fadeout = 1", 2.5f, false, 1.0f, 0.5f * Pulse(0.4f, 3.0f, 2.5f), 0.0f},
        {"duration = 2 fadeout = 1", 3.0f, true, 1.0f, 1.0f, 0.0f},
        {"spin = 0.5", 2.0f, false, 1.0f, 1.0f, 2.0f * 3.14f * 0.5f},
    };
    for (const auto& c : cases)
    {
        const CProjectionType& type = Read(c.keys);
        // The decal starts at 100 and not at 0, so a result that used the clock instead of the
        // time since the start would be wrong.
        CProjectionTimes times{100.0f, 100.0f, false};
        const CProjectionFrame frame = type.ComputeFrame(100.0f + c.seconds, times);
        EXPECT_EQ(frame.finished, c.finished) << c.keys << " at " << c.seconds;
        EXPECT_EQ(times.finished, c.finished) << c.keys;
        // A finished frame is not drawn, so its size, alpha and angle are not compared; those
        // table values are only fillers.
        if (c.finished)
            continue;
        EXPECT_NEAR(frame.size, c.size, 1e-4f) << c.keys;
        EXPECT_NEAR(frame.alpha, c.alpha, 1e-4f) << c.keys;
        // The code counts with 3.14 and not with pi. After 2 seconds at spin 0.5 the difference
        // would be about 0.0016, more than the tolerance allows.
        EXPECT_NEAR(frame.angle, c.angle, 1e-4f) << c.keys;
    }
}

// A decal still growing keeps its pulse's phase at now: the pulse starts
// where the growth ends.
TEST_F(ProjectionTypeTest, ThePulseStartsWhenTheGrowthEnds)
{
    const CProjectionType& type = Read("expanding = 1 pulsating = yes pulseLowest = 0.2 pulseSpeed = 1");
    CProjectionTimes times;
    // At 0.9 the decal is still growing, so this call moves the phase up to 0.9.
    type.ComputeFrame(0.9f, times);
    EXPECT_FLOAT_EQ(times.phase, 0.9f);
    // The growth is over by now and the phase stays where the last growing frame left it, so the
    // pulse is 1.4 - 0.9 = 0.5 seconds old.
    const CProjectionFrame frame = type.ComputeFrame(1.4f, times);
    EXPECT_FLOAT_EQ(times.phase, 0.9f);
    EXPECT_NEAR(frame.alpha, Pulse(0.2f, 1.0f, 0.5f), 1e-5f);
}

// Looking down from above the centre, x runs along u and z against v; a
// quarter turn puts x against v.
TEST_F(ProjectionTypeTest, TheProjectorMapsItsSquareAroundTheCentreOntoThePicture)
{
    const glm::vec3 centre(100.0f, 0.0f, 50.0f);
    // The square is 10 wide, so 5 to the side is half of it: u = 0.5 + 5 / 10 = 1, and 5 along z
    // gives v = 0.5 - 5 / 10 = 0. The point 3 above the ground shows that height does not matter.
    const struct
    {
        float angle;
        glm::vec3 point;
        float u;
        float v;
    } cases[] = {
        {0.0f, centre, 0.5f, 0.5f},
        {0.0f, centre + glm::vec3(5.0f, 0.0f, 0.0f), 1.0f, 0.5f},
        {0.0f, centre + glm::vec3(0.0f, 0.0f, 5.0f), 0.5f, 0.0f},
        {0.0f, centre + glm::vec3(-2.5f, 3.0f, -2.5f), 0.25f, 0.75f},
        {1.5707964f, centre + glm::vec3(5.0f, 0.0f, 0.0f), 0.5f, 0.0f},
    };
    for (const auto& c : cases)
    {
        const glm::vec4 uv = CProjectionType::MakeProjector(centre, 10.0f, c.angle) * glm::vec4(c.point, 1.0f);
        EXPECT_NEAR(uv.x, c.u, 1e-5f) << c.point.x << " " << c.point.z << " turned " << c.angle;
        EXPECT_NEAR(uv.y, c.v, 1e-5f) << c.point.x << " " << c.point.z << " turned " << c.angle;
    }
}

TEST_F(ProjectionTypeTest, AnUnknownTypeMakesNoDecal)
{
    C3dObjectGroup scene;
    CProvinceWaterObject sea(nullptr, *m_graphics, {0, 0}, 5);
    // The name is unknown, so the result is null, the name is logged as an error and nothing is
    // left in the scene.
    EXPECT_EQ(CreateProjectionObject(*m_graphics, scene, CString("no such decal"), sea), nullptr);
    EXPECT_TRUE(Logged(LOG_ERROR, "no such decal"));
    EXPECT_TRUE(scene.GetMembers().empty());
}

// On sea the decal is a flat square of two triangles; when its time is over
// it draws nothing more, hides and is deleted with the animated objects.
TEST_F(ProjectionTypeTest, ASeaDecalDrawsItsSquareUntilItsTimeIsOverThenGoes)
{
    Read("size = 4 duration = 2 fadeout = 0 additative = yes");
    // The clock is set before the decal is made, because the decal takes its start time from it.
    m_clockSystem->m_seconds = 10.0;
    C3dObjectGroup scene;
    CProvinceWaterObject sea(nullptr, *m_graphics, {0, 0}, 5);
    CProjectionObject* decal = CreateProjectionObject(*m_graphics, scene, CString("decal1"), sea);
    ASSERT_NE(decal, nullptr);
    EXPECT_EQ(scene.GetMembers().count(decal), 1u);
    EXPECT_EQ(&decal->GetTarget(), &sea);
    EXPECT_FLOAT_EQ(decal->GetTimes().start, 10.0f);
    decal->Show();
    CCameraView* view = m_graphics->AddCamera({0, 0}, {1024, 768}, glm::vec3(0.0f, 100.0f, -10.0f), glm::vec3(0.0f),
                                              glm::vec3(0.0f, 1.0f, 0.0f), false, 0.8f, 1024.0f / 768.0f, 1.0f,
                                              1000.0f, 1);
    scene.AddToDrawList(decal);

    // Exactly 2 seconds after the start the decal is still alive and is drawn.
    m_clockSystem->m_seconds = 12.0;
    m_graphics->RenderFrame(*view, scene.GetRoot(), true);
    ASSERT_EQ(Device().GetDraws().size(), 1u);
    // A fan of two triangles needs just the four corners of the square.
    EXPECT_EQ(Device().GetDraws()[0].type, EPrimitiveType::kTriangleFan);
    EXPECT_EQ(Device().GetDraws()[0].primitives, 2);
    EXPECT_EQ(Device().GetDraws()[0].layout.stride, 8);
    const CShaderEffect& effect = *m_graphics->GetEffectHandler().FindEffect("projectioneffect");
    EXPECT_EQ(effect.GetValues().at("Alpha").floats, std::vector<float>{1.0f});
    // Read after the frame, so these are the states left behind: depth test and depth writing on,
    // blending off, although the type is additive.
    const CDeviceStates& states = Device().GetStates();
    EXPECT_EQ(states.render[kStateZEnable], 1u);
    EXPECT_EQ(states.render[kStateZWriteEnable], 1u);
    EXPECT_EQ(states.render[kStateAlphaBlendEnable], 0u);
    EXPECT_FALSE(decal->IsRemoved());

    // Drawing is what notices the end: the frame draws nothing and marks the decal as removed, but
    // it stays a member of the scene for now.
    m_clockSystem->m_seconds = 12.01;
    m_graphics->RenderFrame(*view, scene.GetRoot(), true);
    EXPECT_TRUE(Device().GetDraws().empty());
    EXPECT_TRUE(decal->IsRemoved());
    EXPECT_FALSE(decal->IsShown());
    // The draw list still names the decal, so it is emptied before the update deletes the object.
    // The pointer decal must not be used after that.
    scene.ClearDrawList();
    m_graphics->UpdateAnimatedObjects();
    EXPECT_TRUE(scene.GetMembers().empty());
}
} // namespace
