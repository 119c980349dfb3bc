/*
 * Draws framed and tiled sprites, two framed windows and a 3D panel, and compares each frame with
 * a stored reference picture. The fixture creates loose screen objects through the graphics and
 * keeps their pointers, so that it can give them back when the test ends. The sprite and window
 * tests get their frame from Draw(); the panel test sets up its own scene and camera and reads the
 * frame from the device. Each test makes the display first, because objects and windows are
 * created through what that sets up.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "morvanelib/graphics/3dobjectgroup.h"
#include "morvanelib/graphics/cameraview.h"
#include "morvanelib/graphics/frameimage.h"
#include "morvanelib/graphics/paneltype.h"
#include "morvanelib/gui/fixedwindow.h"
#include "source/app/kovdialoggui.h"
#include "tests/display/guidisplay.h"
#include "tests/morvanelib/graphics/framecompare.h"

namespace
{
const std::string& kReferences = kGuiReferences;

// The sample's frame, tiles and panel types.
class TiledSpritesTest : public GuiDisplayTest
{
protected:
    // Runs before the inherited members are destroyed, so m_graphics can still take the objects
    // back.
    ~TiledSpritesTest() override
    {
        for (C2dObject* object : m_objects)
            m_graphics->Remove2dObject(object, false);
    }

    void MakeWithFrames(int width, int height)
    {
        Make(width, height, {"interface/core.gfx", "interface/fonts.gfx", "interface/frames.gfx"});
    }

    // An object of the type at the point, of the size, in the state.
    void Place(const char* type, CPoint<int> at, CPoint<short> size, short state)
    {
        C2dObject* object = m_graphics->CreateScreenObject(CString(type), nullptr, false, CString());
        ASSERT_NE(object, nullptr) << type;
        // The size travels as one number, width in the low 16 bits and height in the high ones:
        // 100 x 60 gives 60 * 65536 + 100 = 3932260. The shift binds tighter than the |, so no
        // brackets are needed.
        object->SetParameter(static_cast<std::uint16_t>(size.x) | static_cast<std::uint16_t>(size.y) << 16);
        object->SetFrame(state);
        object->SetLocalPosition(at);
        object->Show();
        m_objects.push_back(object);
    }

    std::vector<C2dObject*> m_objects;
};

TEST_F(TiledSpritesTest, FramesOfThreeSizesInFourStates)
{
    MakeWithFrames(800, 600);
    const CPoint<short> sizes[] = {{100, 60}, {200, 120}, {333, 77}};
    int top = 6;
    for (const CPoint<short>& size : sizes)
    {
        // States 1 to 4 in two rows of two.
        for (short state = 1; state <= 4; ++state)
            Place("GFX_window_frame", {10 + (state - 1) % 2 * (size.x + 10), top + (state - 1) / 2 * (size.y + 6)},
                  size, state);
        // Leaves room for both rows of this size: top goes from 6 to 144 to 402, and the last row
        // ends at 562, inside the 600 lines.
        top += 2 * (size.y + 6) + 6;
    }
    EXPECT_TRUE(MatchesReference(Draw(), kReferences + "corneredframes_800x600.png", {8, 0.002}));
}

TEST_F(TiledSpritesTest, TilesCoverAScreenAndACutPanel)
{
    MakeWithFrames(1280, 720);
    Place("GFX_backdrop_tiles", {0, 0}, {1280, 720}, 1);
    // Lies wholly inside the first object, covering x 600 to 699 and y 300 to 369.
    Place("GFX_backdrop_tiles", {600, 300}, {100, 70}, 3);
    EXPECT_TRUE(MatchesReference(Draw(), kReferences + "resizeabletiles_1280x720.png", {8, 0.002}));
}

TEST_F(TiledSpritesTest, TheConfirmationDialogAndTheTooltipAreFramed)
{
    MakeWithFrames(640, 480);
    CKovDialogGui* dialog = m_gui->CreateDialogWindow("DefaultConfirm");
    ASSERT_NE(dialog, nullptr);
    dialog->Show();
    CFixedWindow* tooltip = m_gui->CreateWindow("ToolTip");
    ASSERT_NE(tooltip, nullptr);
    tooltip->SetWindowSize(180, 40);
    tooltip->SetPosition({20, 20});
    tooltip->Show();
    EXPECT_TRUE(MatchesReference(Draw(), kReferences + "framedwindows_640x480.png", {8, 0.002}));
}

TEST_F(TiledSpritesTest, APanelFacesTheCameraOverItsBackdrop)
{
    MakeWithFrames(320, 240);
    auto* type = dynamic_cast<C3dObjectType*>(m_graphics->FindObjectType("panel_marker"));
    ASSERT_NE(type, nullptr);
    type->Load(*m_graphics);
    C3dObjectGroup scene;
    C3dObject* panel = type->CreateInstance(*m_graphics);
    scene.AddObject(panel);
    panel->SetPosition3d({-0.5f, -0.5f, 0.0f});
    panel->SetColor(CColor(0.2f, 0.6f, 0.3f, 1.0f), 1);
    panel->Show();
    scene.RebuildDrawList();
    scene.Update();
    // Used only for its up vector; the view below gets its own position, target, aspect and range.
    // The angle 0.7853982 is a quarter of pi, 45 degrees.
    CCamera camera(false, 0.7853982f, 1.0f, 0.1f, 1000.0f);
    CCameraView* view = m_graphics->AddCamera({0, 0}, {320, 240}, {1.0f, 0.5f, -3.0f}, {0.0f, 0.0f, 0.0f},
                                              camera.GetUp(), false, 0.7853982f, 320.0f / 240.0f, 0.1f, 1000.0f,
                                              0);
    m_graphics->BeginScene(false);
    m_graphics->ClearToColor(20, 20, 30);
    m_graphics->RenderFrame(*view, scene.GetRoot(), false);
    m_graphics->EndScene();
    CFrameImage frame;
    // Read from the device after EndScene, as this frame is drawn from the scene and not through
    // Draw().
    ASSERT_TRUE(m_graphics->GetDevice()->ReadFrame(frame));
    EXPECT_TRUE(MatchesReference(frame, kReferences + "panel_320x240.png", {8, 0.01}));
    type->Unload(*m_graphics);
}
} // namespace
