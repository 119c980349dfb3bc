/*
 * Checks the minimap in two layers. The plain functions that turn a pointer position into a map
 * point, and a camera into a frame on the picture, are tested with fixed numbers. The widget is
 * then driven through whole frames of input: a left press inside the picture moves the camera, and
 * the frame line is redrawn from the camera on Update(). Its tests need the pointer placed first,
 * because a press acts at the place that was hovered in an earlier frame.
 */
#include "source/views/kovminimap.h"

#include <gtest/gtest.h>

#include "morvanelib/graphics/linestrip.h"
#include "source/app/kovgui.h"
#include "source/map/mapcamera.h"
#include "tests/morvanelib/gui/guiscreen.h"

namespace
{

// A minimap of 200 x 80 at (10, 600) over a map of 5616 x 2160.
const CMinimapArea kArea{{10, 600}, {200, 80}, {5616.0f, 2160.0f}};

// The border pixels do not count, so x runs from 11 to 209 and y from 601 to 679. Positions are
// measured from the first inner pixel: 111 - 10 - 1 = 100, times 5616 / 200 = 28.08, gives 2808;
// 641 - 600 - 1 = 40, times 27, gives 1080.
TEST(MinimapGeometryTest, OnlyAPointStrictlyInsideThePictureNamesAMapPoint)
{
    struct Case
    {
        CPoint<int> pointer;
        bool inside;
        CPoint<float> mapPoint;
    };
    const Case cases[] = {
        {{111, 641}, true, {2808.0f, 1080.0f}},
        {{11, 641}, true, {0.0f, 1080.0f}},
        {{10, 641}, false, {}},
        {{111, 600}, false, {}},
        {{210, 641}, false, {}},
        {{111, 680}, false, {}},
        {{5, 700}, false, {}},
    };
    for (const Case& c : cases) {
        CPoint<float> mapPoint{-1.0f, -1.0f};
        EXPECT_EQ(MinimapPointToMap(kArea, c.pointer, mapPoint), c.inside) << c.pointer.x << "," << c.pointer.y;
        if (c.inside) {
            EXPECT_EQ(mapPoint, c.mapPoint) << c.pointer.x << "," << c.pointer.y;
        }
    }
}

TEST(MinimapGeometryTest, TheCameraFrameIsAClosedRectangleAroundTheCameraPoint)
{
    // Corners run from top left down, right, up and back, the first point repeated to close the
    // line. The camera point falls on (110, 640), so the frame reaches 11 pixels above it but only
    // 2 below: it is not centred on the camera.
    const std::array<CPoint<int>, 5> expected{
        CPoint<int>{99, 629}, CPoint<int>{99, 642}, CPoint<int>{120, 642}, CPoint<int>{120, 629}, CPoint<int>{99, 629}};
    EXPECT_EQ(MinimapCameraFrame(kArea, {2808.0f, 1080.0f}, {420, 260}), expected);
}

// The sample's minimap on the null device at 1024 x 768: a picture of
// 192 x 120 in the lower right corner, over the sample map of 1024 x 640.
class KovMinimapTest : public GuiScreenTest
{
protected:
    KovMinimapTest()
    {
        // A constructor cannot use the fatal ASSERT macros, so a failure here is only recorded,
        // and each test checks m_minimap before using it.
        EXPECT_TRUE(m_graphics->ReadTypeFile("interface/minimap.gfx"));
        m_graphics->LoadStartupTypes();
        auto gui = std::make_unique<CKovGui>(m_graphics.get());
        CList<CString> layouts;
        layouts.AddTail(CString("interface/minimap.gui"));
        gui->LoadLayouts(layouts);
        m_minimap = gui->CreateMinimap("minimap_pic");
        // Moving the pointer does not move the gui itself, so m_minimap remains valid.
        m_gui = std::move(gui);
        if (m_minimap == nullptr)
            return;
        m_minimap->SetCamera(&m_camera, {1024.0f, 640.0f});
        m_minimap->Show();
        // The pointer starts far from the picture, so no hover is left over when a test begins.
        MoveTo(0, 0);
    }

    // A point of the picture, from its top left; the hover follows a frame
    // later.
    void MoveInto(int x, int y)
    {
        const CPoint<int> corner = m_minimap->GetPosition();
        MoveTo(corner.x + x, corner.y + y);
        Frame();
    }

    // One frame's dispatch of the event; whether a widget took it (the
    // dispatch drops a taken event from the list).
    bool Dispatched(int kind, int button)
    {
        m_events.AddTail(CInputEvent(&m_pointer, kind, button));
        Frame();
        const bool taken = m_events.IsEmpty();
        // An event nobody took is still in the list and would be dispatched again in the next
        // frame.
        m_events.RemoveAll();
        return taken;
    }

    CMapCamera m_camera{1024, 768, 1024, 640};
    CKovMinimap* m_minimap = nullptr;
};

TEST_F(KovMinimapTest, ALeftPressMovesTheCameraAndIsTakenOtherPressesPassThrough)
{
    ASSERT_NE(m_minimap, nullptr);
    // The picture keeps 8 pixels from the right and lower edges: 1024 - 192 - 8 = 824 and 768 -
    // 120 - 8 = 640.
    EXPECT_EQ(m_minimap->GetPosition(), (CPoint<int>{824, 640}));
    EXPECT_EQ(m_minimap->GetSize(), (CPoint<int>{192, 120}));
    MoveInto(97, 61);
    EXPECT_FALSE(Dispatched(CInputEvent::KIND_PRESSED, CInputEvent::BUTTON_RIGHT));
    MoveInto(97, 61);
    EXPECT_FALSE(Dispatched(CInputEvent::KIND_RELEASED, CInputEvent::BUTTON_LEFT));
    // 400 is where the camera starts, so neither the right press nor the left release has moved
    // it.
    EXPECT_EQ(m_camera.offsetX, 400.0f);
    MoveInto(97, 61);
    EXPECT_TRUE(Dispatched(CInputEvent::KIND_PRESSED, CInputEvent::BUTTON_LEFT));
    // 97 - 1 = 96 pixels at 1024 / 192 give 512, and 61 - 1 = 60 pixels at 640 / 120 give 320.
    EXPECT_EQ(m_camera.offsetX, 512.0f);
    EXPECT_EQ(m_camera.offsetY, 320.0f);
}

TEST_F(KovMinimapTest, APressOnTheEdgeOrAwayFromThePictureIsLeftAlone)
{
    ASSERT_NE(m_minimap, nullptr);
    // Two points on the border, left and top, and one 30 pixels to the left of the picture.
    for (const CPoint<int> at : {CPoint<int>{0, 61}, CPoint<int>{97, 0}, CPoint<int>{-30, 61}}) {
        MoveInto(at.x, at.y);
        EXPECT_FALSE(Dispatched(CInputEvent::KIND_PRESSED, CInputEvent::BUTTON_LEFT)) << at.x << "," << at.y;
    }
    EXPECT_EQ(m_camera.offsetX, 400.0f);
}

TEST_F(KovMinimapTest, TheFrameFollowsTheCameraAndItsZoom)
{
    ASSERT_NE(m_minimap, nullptr);
    const CLineStrip* line = m_minimap->GetFrameLine();
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->IsShown());
    // Compares the line with MinimapCameraFrame() for the camera as it is now. This checks that
    // the widget passes on its position, size and view; the numbers themselves are pinned by the
    // geometry test.
    const auto expectFrame = [&] {
        m_minimap->Update(&m_pointer);
        const std::array<CPoint<int>, 5> frame =
            MinimapCameraFrame({m_minimap->GetPosition(), m_minimap->GetSize(), {1024.0f, 640.0f}},
                               {m_camera.offsetX, m_camera.offsetY}, {m_camera.GetViewWidth(), m_camera.GetViewHeight()});
        ASSERT_EQ(line->GetPointCount(), 5);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ((CPoint<int>{static_cast<int>(line->GetPoint(i).x), static_cast<int>(line->GetPoint(i).y)}),
                      frame[static_cast<std::size_t>(i)]) << i;
    };
    expectFrame();
    // Point 2 is the lower right corner and point 0 the upper left, so the difference is the width
    // of the frame.
    const int wide = line->GetPoint(2).x - line->GetPoint(0).x;
    // A camera at half the height sees less of the map, so the frame must shrink.
    m_camera.SetHeight(m_camera.GetHeight() / 2.0f);
    expectFrame();
    EXPECT_LT(line->GetPoint(2).x - line->GetPoint(0).x, wide);
    m_camera.SetMapPosition({100.0f, 100.0f});
    expectFrame();
    m_minimap->Hide();
    EXPECT_FALSE(line->IsShown());
}

} // namespace
