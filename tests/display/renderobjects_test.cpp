/*
 * Draws two flat rectangles under a hidden parent, plus a cube seen through a camera, in one 320 x
 * 240 frame, and checks both the picking and the pixels. The fixture sets up the system interface
 * and the settings, and the test builds the window and then the graphics object on it. The hit
 * test fills the list of objects under the cursor, which is read after the scene has been
 * presented. The finished frame is then read back from the device and compared with a stored
 * picture.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>


#include "morvanelib/graphics/3dobjectgroup.h"
#include "morvanelib/graphics/cameraview.h"
#include "morvanelib/graphics/frameimage.h"
#include "morvanelib/graphics/graphics.h"
#include "morvanelib/graphics/graphicsdevice.h"
#include "morvanelib/platform/system.h"
#include "morvanelib/platform/systeminterface.h"
#include "morvanelib/settings/graphicssettings.h"
#include "tests/display/displaywindow.h"
#include "tests/morvanelib/graphics/colouredobjects.h"
#include "tests/morvanelib/graphics/framecompare.h"
#include "tests/support/fixturepath.h"

namespace
{
constexpr int kWidth = 320;
constexpr int kHeight = 240;
// The graphics object's default camera sees a quarter of a half turn.
constexpr float kDefaultFieldOfView = 0.7853982f;

class RenderObjectsTest : public DisplayTest
{
protected:
    RenderObjectsTest()
    {
        SetSystemInterface(new CSystem());
        m_settings.SetFullScreen(false);
        m_settings.m_multisampling = 0;
        m_settings.m_videoMemory = 256;
        m_settings.SetWindowResolution(kWidth, kHeight);
    }
    ~RenderObjectsTest() override
    {
        // Members are destroyed only after this body has run, so the graphics object is reset by
        // hand to go before the system interface does.
        m_graphics.reset();
        ReleaseSystemInterface();
    }

    CGraphicsSettings m_settings;
    std::unique_ptr<CGraphics> m_graphics;
};

// A hidden parent places two overlapping shown rectangles; a cube stands in
// front of the camera at its default place.
TEST_F(RenderObjectsTest, AHiddenParentsChildrenAndACubeAreDrawnAndPicked)
{
    ASSERT_NE(MakeWindow(kWidth, kHeight), nullptr) << SDL_GetError();
    m_graphics = std::make_unique<CGraphics>(m_window, m_settings);
    const std::pair<int, int> screen{kWidth, kHeight};
    C2dObject parent(screen);
    CColouredRectangle lower(screen, {80, 60}, 0xFFE0C020);
    CColouredRectangle upper(screen, {80, 60}, 0xFF8020C0);
    m_graphics->Add2dObject(&parent, nullptr);
    parent.SetLocalPosition({40, 30});
    lower.AttachToParent(&parent);
    upper.AttachToParent(&parent);
    // The two calls count y in opposite directions: -30 here moves the rectangle down. From the
    // parent's (40, 30) it lands at (80, 60) and covers x 80 to 160 and y 60 to 120, while the
    // lower one covers 40 to 120 and 30 to 90.
    upper.SetPosition(40.0f, -30.0f);
    lower.Show();
    upper.Show();

    CColouredCubeType cubeType;
    C3dObjectGroup scene;
    C3dObject* cube = cubeType.CreateInstance(*m_graphics);
    scene.AddObject(cube);
    cube->Show();
    scene.RebuildDrawList();
    scene.Update();
    // Built only to supply the default eye, target and up vectors; the view below gets its own
    // aspect ratio of 320 / 240, about 1.33.
    CCamera defaults(false, kDefaultFieldOfView, 1.0f, 0.1f, 1000.0f);
    CCameraView* view = m_graphics->AddCamera({0, 0}, {kWidth, kHeight}, defaults.GetEye(), defaults.GetTarget(),
                                              defaults.GetUp(), false, kDefaultFieldOfView,
                                              static_cast<float>(kWidth) / kHeight, 0.1f, 1000.0f, 0);

    ASSERT_TRUE(m_graphics->TestDevice());
    // The point (100, 70) lies in the overlap, x 80 to 120 and y 60 to 90, so both rectangles must
    // be found.
    m_graphics->HitTest(100.0f, 70.0f);
    m_graphics->BeginScene(false);
    m_graphics->Clear();
    m_graphics->RenderFrame(*view, scene.GetRoot(), false);
    m_graphics->DrawAll(false);
    m_graphics->EndScene();
    m_graphics->Present();

    std::vector<C2dObject*> under;
    for (auto* node = m_graphics->GetObjectsUnderCursor().GetHead(); node; node = node->next)
        under.push_back(node->value);
    // The comparison is ordered: the lower rectangle comes first, and the hidden parent must not
    // be listed.
    EXPECT_EQ(under, (std::vector<C2dObject*>{&lower, &upper}));
    CFrameImage frame;
    ASSERT_TRUE(m_graphics->GetDevice()->ReadFrame(frame));
    EXPECT_TRUE(MatchesReference(frame, FixturePath("/graphics/renderobjects_320x240.png"), {8, 0.01}));
    // The three objects are locals and the graphics object outlives them, so they leave its tree
    // before they go out of scope, children first.
    upper.DetachFromParent();
    lower.DetachFromParent();
    parent.DetachFromParent();
}
} // namespace
