/*
 * Clicks the minimap through SDL's real event queue and checks that the camera lands on the
 * matching point of the map. A click travels from the warped pointer and the pushed button event
 * through PollWindowMessages into the GUI's HandleInput, and each such step ends with a draw.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "source/map/mapcamera.h"
#include "source/views/kovminimap.h"
#include "tests/display/guidisplay.h"
#include "tests/display/sdlinput.h"
#include "tests/morvanelib/graphics/framecompare.h"

namespace
{

const std::string& kReferences = kGuiReferences;

// The sample's minimap on a shown window, driven by the events SDL queues.
class MinimapDisplayTest : public GuiDisplayTest
{
protected:
    MinimapDisplayTest()
    {
        Make(640, 480, {"interface/core.gfx", "interface/fonts.gfx", "interface/minimap.gfx"});
        CList<CString> layouts;
        layouts.AddTail(CString("interface/minimap.gui"));
        m_gui->LoadLayouts(layouts);
        SDL_ShowWindow(m_window);
        m_sdlPointer = std::make_unique<CWindowCursorDevice>(m_window, false, 0, 0, 0, 0);
    }
    ~MinimapDisplayTest() override
    {
        // The GUI belongs to the base class and would otherwise be destroyed after the pointer
        // device that HandleInput gave it.
        m_gui.reset();
        m_sdlPointer.reset();
    }

    void QueuedEventsFrame()
    {
        CInputEventList events;
        AddLeftButtonEvents(PollWindowMessages(), *m_sdlPointer, events);
        m_gui->HandleInput(m_sdlPointer.get(), &m_keyboard, events);
        Draw();
    }

    void ClickAt(int x, int y)
    {
        WarpPointerTo(m_window, x, y);
        // The pointer gets two frames at its new place before the button goes down; press and
        // release then take one frame each.
        QueuedEventsFrame();
        QueuedEventsFrame();
        for (const bool down : {true, false}) {
            PushLeftButton(m_window, *m_sdlPointer, down);
            QueuedEventsFrame();
        }
    }

    std::unique_ptr<CWindowCursorDevice> m_sdlPointer;
};

TEST_F(MinimapDisplayTest, APushedClickOnTheMinimapMovesTheCameraAndItsFrame)
{
    CMapCamera camera(640, 480, 1024, 640);
    CKovMinimap* minimap = m_gui->CreateMinimap("minimap_pic");
    ASSERT_NE(minimap, nullptr);
    minimap->SetCamera(&camera, {1024.0f, 640.0f});
    minimap->Show();
    Draw();
    EXPECT_EQ(minimap->GetPosition(), (CPoint<int>{440, 352}));
    ClickAt(440 + 145, 352 + 31);
    // The point 145, 31 of the picture counts as 144, 30 in a map area of 192 x 120. That gives x
    // = 144 * 1024 / 192 = 768, and y, counted from the bottom, (120 - 30) * 640 / 120 = 480.
    EXPECT_FLOAT_EQ(camera.offsetX, 144.0f * 1024.0f / 192.0f);
    EXPECT_FLOAT_EQ(camera.offsetY, (120.0f - 30.0f) * 640.0f / 120.0f);
    EXPECT_TRUE(MatchesReference(Draw(), kReferences + "minimap_clicked_640x480.png", {8, 0.002}));
    ExpectDumpMatches(m_gui->DumpObjects().GetString(), "minimap_clicked_dump.txt");
}

} // namespace
