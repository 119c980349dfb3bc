/*
 * Checks how the shadow map is created, dumped to files and applied to the frame. The fixture
 * moves the process into the sample game's folder and switches shadows on, but leaves Make to the
 * tests, because some of them first change the modes or the shader version that it works from.
 * After Make the tests create the map again under other formats, run shadow passes over a small
 * scene, or begin and end the receiver pass and read the device states.
 */
#include "morvanelib/graphics/graphics.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "morvanelib/graphics/3dobjectgroup.h"
#include "morvanelib/graphics/cameraview.h"
#include "morvanelib/graphics/deviceresources.h"
#include "morvanelib/graphics/shadereffect.h"
#include "morvanelib/graphics/light.h"
#include "tests/morvanelib/graphics/nullgraphics.h"
#include "tests/support/fixturepath.h"

namespace
{
// The sample game's folder holds the shadow effect.
class ShadowMapTest : public NullGraphicsTest
{
protected:
    // The old path is saved in the initialiser, before the body changes it.
    ShadowMapTest() : m_previous(std::filesystem::current_path())
    {
        std::filesystem::current_path(FixturePath("/../../game"));
        m_settings.SetShadows(true);
        m_settings.m_shadowSize = 512;
    }
    // The current path belongs to the whole process, so later tests would run in the wrong folder
    // if it were not put back.
    ~ShadowMapTest() override { std::filesystem::current_path(m_previous); }

    std::filesystem::path m_previous;
};

TEST_F(ShadowMapTest, TheFirstFormatTheDeviceTakesIsUsed)
{
    m_system->m_modes = {{1024, 768, 60}};
    Make();
    ASSERT_TRUE(m_graphics->IsShadowMapUsable());
    EXPECT_EQ(m_graphics->GetShadowTexture()->GetWidth(), 512);
    EXPECT_TRUE(m_settings.GetShadowsFlag());
    EXPECT_TRUE(m_graphics->GetShadowEffect()->HasTechnique("RenderShadowToScene"));
    // With no format to offer, creating the map again must drop the usable one. The next step
    // shows that a single accepted format is enough to recover.
    Device().m_renderTargetFormats = {};
    m_graphics->CreateShadowMap();
    EXPECT_FALSE(m_graphics->IsShadowMapUsable());
    Device().m_renderTargetFormats = {ERenderTargetFormat::kR32F};
    m_graphics->CreateShadowMap();
    EXPECT_TRUE(m_graphics->IsShadowMapUsable());
}

TEST_F(ShadowMapTest, WithoutPixelShadersShadowsAreTurnedOff)
{
    // The version has to be set before Make, which then turns the fixture's shadows setting back
    // to false.
    m_settings.m_pixelShaderVersion = 0x104;
    Make();
    EXPECT_FALSE(m_graphics->IsShadowMapUsable());
    EXPECT_FALSE(m_settings.GetShadowsFlag());
}

TEST_F(ShadowMapTest, ASeriesDumpWritesTenFilesCountingDown)
{
    Make();
    C3dObjectGroup scene;
    CLight light;
    auto* caster = new C3dObject();
    scene.AddObject(caster);
    scene.AddToDrawList(caster);
    m_graphics->RenderShadowMap(*m_graphics->GetMainCamera(), scene.GetRoot(), nullptr, 20.0f);
    EXPECT_TRUE(Device().m_savedTextures.empty()) << "no lights, no pass";
    EXPECT_EQ(Device().GetCalls().beginScenes, 1);
    scene.AddLight(&light);
    // The two counters are reached by reference and set by hand: the dump counter asks for one
    // Shadow.png, the series counter for ten numbered files.
    GetShadowSeriesCounter() = 10;
    GetShadowDumpCounter() = 1;
    // Twelve passes are two more than the series needs, which shows that nothing is written once
    // it has run out.
    for (int pass = 0; pass < 12; ++pass)
        m_graphics->RenderShadowMap(*m_graphics->GetMainCamera(), scene.GetRoot(), nullptr, 20.0f);
    std::vector<CString> expected{"Shadow.png", "Shadow_10.png"};
    for (int number = 9; number >= 1; --number)
        expected.push_back(CString("Shadow_") + CString::FromInt(number) + ".png");
    EXPECT_EQ(Device().m_savedTextures, expected);
    EXPECT_EQ(Device().GetRenderTarget(), nullptr);
    // The light is declared after the scene and so is destroyed first; clearing the list keeps the
    // scene from holding a pointer to it.
    scene.ClearLights();
}

TEST_F(ShadowMapTest, TheReceiverPassMultipliesTheFrameByTheInverseShadow)
{
    Make();
    CLight light;
    ASSERT_TRUE(m_graphics->BeginEffectPass(m_graphics->GetMainCamera()->camera, light));
    // This is a reference, so the checks after EndEffectPass see the states as they are then.
    const CDeviceStates& states = Device().GetStates();
    EXPECT_EQ(states.render[kStateSrcBlend], kBlendZero);
    // With these factors the result is frame * (1 - source): a source of 0.3 leaves 0.7 of the
    // frame.
    EXPECT_EQ(states.render[kStateDestBlend], kBlendInvSrcColor);
    EXPECT_EQ(m_graphics->GetShadowEffect()->GetTechnique(), "RenderShadowToScene");
    EXPECT_EQ(m_graphics->GetShadowEffect()->GetValues().at("ShadowTexture").texture, m_graphics->GetShadowTexture());
    m_graphics->EndEffectPass();
    EXPECT_EQ(states.render[kStateSrcBlend], kBlendSrcAlpha);
    EXPECT_EQ(states.render[kStateZWriteEnable], 1u);
    // The setting is looked at when a pass begins, so switching it off works even though the map
    // exists.
    m_settings.SetShadows(false);
    EXPECT_FALSE(m_graphics->BeginEffectPass(m_graphics->GetMainCamera()->camera, light));
}
} // namespace
