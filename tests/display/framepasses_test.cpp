/*
 * Draws small scenes with the sample game's types through CGraphics and checks the pixels that
 * come back: a full frame against a stored picture, and a shadow texture at two sample points. A
 * further test compiles the effects in gfx/FX. Each test calls Make before it touches m_graphics,
 * since Make opens the window, builds the graphics object and loads the types. The drawing tests
 * then fill object groups, rebuild and update them, and only after that render and read back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include <glm/ext/matrix_transform.hpp>

#include "morvanelib/graphics/3dobjectgroup.h"
#include "morvanelib/graphics/cameraview.h"
#include "morvanelib/graphics/shadereffect.h"
#include "morvanelib/graphics/effecthandler.h"
#include "morvanelib/graphics/frameimage.h"
#include "morvanelib/graphics/graphics.h"
#include "morvanelib/graphics/graphicsdevice.h"
#include "morvanelib/graphics/spritetype.h"
#include "morvanelib/platform/system.h"
#include "morvanelib/platform/systeminterface.h"
#include "morvanelib/settings/graphicssettings.h"
#include "tests/display/gamefoldertest.h"
#include "tests/morvanelib/graphics/framecompare.h"
#include "tests/support/fixturepath.h"

namespace
{
const std::string kReferences = FixturePath("/graphics/");
constexpr int kWidth = 640;
constexpr int kHeight = 360;

// The sample game's types on an OpenGL device, with the game folder as the
// working directory and the Linux platform to find its files.
class FramePassesTest : public GameFolderDisplayTest
{
protected:
    FramePassesTest() : GameFolderDisplayTest(kWidth, kHeight) {}

    // Returns void since the ASSERT macros leave by a plain return. CGraphics is built on the
    // window and m_settings, so a test that needs other settings changes them before this call.
    void Make()
    {
        ASSERT_NE(MakeWindow(kWidth, kHeight), nullptr) << SDL_GetError();
        m_graphics = std::make_unique<CGraphics>(m_window, m_settings);
        ASSERT_TRUE(m_graphics->ReadTypeFile("interface/core.gfx"));
        m_graphics->LoadStartupTypes();
    }

    // The top left corner in screen pixels.
    C2dObject* AddSprite(const char* type, int x, int y, bool overlay)
    {
        C2dObject* sprite = m_graphics->CreateScreenObject(type, nullptr, overlay, "");
        sprite->SetLocalPosition({x, y});
        sprite->Show();
        return sprite;
    }

    // Being a member of the derived class, it is destroyed before ~GameFolderDisplayTest releases
    // the system interface and restores the working directory.
    std::unique_ptr<CGraphics> m_graphics;
};

TEST_F(FramePassesTest, AFrameLayersMapMeshSpritesAndOverlay)
{
    Make();
    CCameraView* view = m_graphics->AddCamera({0, 0}, {kWidth, kHeight}, glm::vec3(0.0f, 14.0f, -22.0f),
                                              glm::vec3(0.0f, 0.0f, 0.0f), glm::vec3(0.0f, 1.0f, 0.0f), false,
                                              0.785f, static_cast<float>(kWidth) / kHeight, 1.0f, 250.0f, 1);
    C3dObjectGroup map;
    C3dObject* plane = m_graphics->CreateObjectOfType("map_plane", map);
    C3dObjectGroup units;
    C3dObject* crate = m_graphics->CreateObjectOfType("crate", units);
    ASSERT_NE(plane, nullptr);
    ASSERT_NE(crate, nullptr);
    plane->Show();
    crate->Show();
    // Read from the right: scale by 3, turn 0.6 radians about y, then lift by 3. The point (1, 0,
    // 0) becomes (3, 0, 0), then about (2.48, 0, -1.69), and ends at (2.48, 3, -1.69).
    crate->SetLocalMatrix(glm::rotate(glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 3.0f, 0.0f)), 0.6f,
                                      glm::vec3(0.0f, 1.0f, 0.0f)) *
                          glm::scale(glm::mat4(1.0f), glm::vec3(3.0f)));
    ASSERT_NE(m_graphics->AddLight("sun", &units), nullptr);
    for (C3dObjectGroup* scene : {&map, &units})
    {
        scene->RebuildDrawList();
        scene->Update();
    }
    for (int x : {20, 100, 180})
        AddSprite("GFX_no_ship_selected", x, 10, false);
    AddSprite("GFX_overlay_marker", 30, 15, true);
    auto* noShip = static_cast<CSpriteType*>(m_graphics->FindSpriteType("GFX_no_ship_selected"));
    // Kept to read its begin count after the frame. Three sprites and one marker would make 4
    // begins if each had its own; the 2 expected below shows that the sprites share one.
    CShaderEffect* buttonEffect = m_graphics->GetEffectHandler().GetEffect(noShip->GetEffectHandle());
    ASSERT_NE(buttonEffect, nullptr);

    ASSERT_TRUE(m_graphics->TestDevice());
    m_graphics->BeginScene(false);
    m_graphics->Clear();
    // Back to front: the map, the units, the sprites, then the overlay.
    m_graphics->RenderFrame(*view, map.GetRoot(), false);
    m_graphics->RenderFrame(*view, units.GetRoot(), false);
    m_graphics->DrawAll(false);
    m_graphics->DrawOverlay(false);
    m_graphics->EndScene();
    m_graphics->Present();

    // One begin a pass: the main and the overlay pass.
    EXPECT_EQ(buttonEffect->GetBeginCount(), 2);
    CFrameImage frame;
    ASSERT_TRUE(m_graphics->GetDevice()->ReadFrame(frame));
    EXPECT_TRUE(MatchesReference(frame, kReferences + "framepasses_640x360.png", {8, 0.01}));
}

TEST_F(FramePassesTest, EverySampleEffectCompiles)
{
    Make();
    CEffectHandler& effects = m_graphics->GetEffectHandler();
    // The path is relative and relies on the fixture's working directory. The iterator does not
    // descend, and each entry directly in the folder has to compile, so nothing but effects may
    // lie there.
    for (const auto& entry : std::filesystem::directory_iterator("gfx/FX"))
    {
        const CString path(entry.path().string().c_str());
        EXPECT_NE(effects.CreateEffect(path, m_graphics->GetDevice()), nullptr) << entry.path();
    }
}

TEST_F(FramePassesTest, AShadowPassLeavesTheCastersDarkInItsTexture)
{
    m_settings.SetShadows(true);
    m_settings.m_shadowSize = 256;
    m_settings.m_pixelShaderVersion = 0x300;
    Make();
    ASSERT_TRUE(m_graphics->IsShadowMapUsable());
    C3dObjectGroup units;
    C3dObject* crate = m_graphics->CreateObjectOfType("crate", units);
    ASSERT_NE(crate, nullptr);
    crate->Show();
    ASSERT_NE(m_graphics->AddLight("sun", &units), nullptr);
    units.RebuildDrawList();
    units.Update();
    CCameraView* view = m_graphics->AddCamera({0, 0}, {kWidth, kHeight}, glm::vec3(0.0f, 10.0f, -10.0f),
                                              glm::vec3(0.0f), glm::vec3(0.0f, 1.0f, 0.0f), false, 0.785f, 1.0f, 1.0f,
                                              250.0f, 1);
    m_graphics->RenderShadowMap(*view, units.GetRoot(), nullptr, 10.0f);
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "morvane-shadow-test";
    std::filesystem::create_directories(folder);
    const std::string file = (folder / "shadow.png").string();
    ASSERT_TRUE(m_graphics->GetDevice()->SaveTexture(*m_graphics->GetShadowTexture(), file.c_str()));
    CFrameImage shadow;
    ASSERT_TRUE(ReadPng(file, shadow));
    // The pixels are already in shadow, so the folder can go before the checks.
    std::filesystem::remove_all(folder);
    EXPECT_EQ(shadow.width, 256);
    EXPECT_GT(shadow.GetPixel(0, 0)[0], 240) << "no shadow at the corner";
    // The sample is the middle of the texture, 256 / 2 = 128 each way, and has to move if
    // m_shadowSize changes.
    EXPECT_LT(shadow.GetPixel(128, 128)[0], 128) << "the crate's shadow in the middle";
}
} // namespace
