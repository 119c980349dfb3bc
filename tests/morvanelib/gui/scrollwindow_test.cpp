#include "morvanelib/gui/scrollwindow.h"

#include <gtest/gtest.h>

#include "morvanelib/gui/borderbutton.h"
#include "morvanelib/gui/scrollbar.h"
#include "tests/morvanelib/gui/buttonfixture.h"

namespace
{

// The fixture's scrolling windows on the 1024 x 768 screen: "ScrollerWindow"
// (300 x 160 at (100, 100)) with a button straddling its right edge and one
// below it, "FittingWindow" whose one button fits.
class ScrollWindowTest : public ButtonFixture
{
protected:
    ScrollWindowTest()
    {
        m_gui->ReadLayoutFile(CString(FixturePath("/gui/scrollwindow.gui").c_str()));
        m_gui->ForEachType();
        m_window = Open("ScrollerWindow");
    }

    CScrollWindow* Open(const char* name)
    {
        CScrollWindow* window = m_gui->CreateScrollWindow(CString(name));
        window->Show();
        return window;
    }
    // One frame with the left button as given and the pointer at (x, y).
    void FrameAt(int x, int y, bool left)
    {
        m_pointer.m_x = x;
        m_pointer.m_y = y;
        m_pointer.m_left = left;
        Frame();
    }
    // Grabs the piece at (x, y) and drags it by (dx, dy) over as many frames,
    // then lets go.
    void Drag(int x, int y, int dx, int dy, int frames)
    {
        MoveTo(x, y);
        FrameAt(x, y, true);
        for (int frame = 1; frame <= frames; ++frame)
            FrameAt(x + dx * frame / frames, y + dy * frame / frames, true);
        FrameAt(x + dx, y + dy, false);
    }

    CScrollWindow* m_window = nullptr;
};

TEST_F(ScrollWindowTest, OnlyOverflowingContentShowsScrollbarsAndIsCutAtTheEdges)
{
    CScrollWindow* fitting = Open("FittingWindow");
    EXPECT_FALSE(fitting->GetHorizontalScrollbar()->IsVisible());
    EXPECT_FALSE(fitting->GetVerticalScrollbar()->IsVisible());
    EXPECT_TRUE(m_window->GetHorizontalScrollbar()->IsVisible());
    EXPECT_TRUE(m_window->GetVerticalScrollbar()->IsVisible());
    // The 96 x 24 button from x 350 sticks out by 46; the one below is cut
    // by its whole height.
    EXPECT_EQ(m_window->DumpLayout().GetString(), "inside at 110 110 cut 0 0 0 0\n"
                                                  "straddling at 350 160 cut 46 0 0 0\n"
                                                  "below at 110 400 cut 0 20 0 0\n"
                                                  "window at 100 100 size 300 160 offset 0 0\n");
    EXPECT_EQ(m_window->GetBorder(0)->GetObjectSize(), (CPoint<short>{310, 5}));
    EXPECT_EQ(m_window->GetBorder(2)->GetObjectSize(), (CPoint<short>{5, 170}));
}

TEST_F(ScrollWindowTest, TheScrollbarsShiftTheContent)
{
    m_window->GetVerticalScrollbar()->SetValue(80.0f, true);
    m_window->GetHorizontalScrollbar()->SetValue(20.5f, true);
    EXPECT_EQ(m_window->GetOffset(), (CPoint<int>{20, 80}));
    EXPECT_EQ(m_window->DumpLayout().GetString(), "inside at 90 30 cut 0 0 10 24\n"
                                                  "straddling at 330 80 cut 26 0 0 20\n"
                                                  "below at 90 320 cut 0 20 10 0\n"
                                                  "window at 100 100 size 300 160 offset 20 80\n");
}

TEST_F(ScrollWindowTest, DraggingTheBackgroundMovesItOneStepAFrameWithinTheScreen)
{
    // Clear of the buttons; halfway through, the window stands halfway.
    MoveTo(150, 200);
    FrameAt(150, 200, true);
    FrameAt(165, 210, true);
    EXPECT_EQ(m_window->GetPosition(), (CPoint<int>{115, 110}));
    FrameAt(180, 220, true);
    FrameAt(180, 220, false);
    EXPECT_EQ(m_window->GetPosition(), (CPoint<int>{130, 120}));
    // Past the top left corner it stops at 0.
    Drag(140, 125, -400, -400, 1);
    EXPECT_EQ(m_window->GetPosition(), (CPoint<int>{0, 0}));
    Drag(150, 100, 2000, 2000, 1);
    EXPECT_EQ(m_window->GetPosition(), (CPoint<int>{1019, 763}));

    CScrollWindow* fixed = Open("FittingWindow");
    fixed->SetPosition({500, 400});
    Drag(700, 500, 30, 20, 1);
    EXPECT_EQ(fixed->GetPosition(), (CPoint<int>{500, 400}));
}

TEST_F(ScrollWindowTest, AResizeOutsideTheLimitsIsRefusedWhole)
{
    // The right border stands at (400, 94), its sprite 20 high; grabbed past
    // the background's last column.
    Drag(403, 100, 40, 10, 1);
    EXPECT_EQ(m_window->GetSize(), (CPoint<int>{340, 170}));
    EXPECT_FALSE(m_window->IsResizing());
    Drag(442, 100, -200, 10, 1);
    EXPECT_EQ(m_window->GetSize(), (CPoint<int>{340, 170}));
    Drag(442, 100, 580, 10, 1);
    EXPECT_EQ(m_window->GetSize(), (CPoint<int>{340, 170}));
    Drag(442, 100, 578, 0, 1);
    EXPECT_EQ(m_window->GetSize(), (CPoint<int>{918, 170}));
}

TEST_F(ScrollWindowTest, HidingAndReleasingTakeTheFrameAndScrollbars)
{
    m_window->Hide();
    EXPECT_FALSE(m_window->GetHorizontalScrollbar()->IsVisible());
    EXPECT_FALSE(m_window->GetBorder(1)->IsVisible());
    m_window->Show();
    EXPECT_TRUE(m_window->GetBorder(1)->IsVisible());
    EXPECT_TRUE(m_window->GetVerticalScrollbar()->IsVisible());
    m_window->Release();
    EXPECT_TRUE(m_window->GetHorizontalScrollbar()->IsReleased());
    EXPECT_TRUE(m_window->GetBorder(3)->IsReleased());
    EXPECT_TRUE(m_window->GetBackground()->IsReleased());
}

} // namespace
