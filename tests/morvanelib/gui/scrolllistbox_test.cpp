/*
 * Fills listboxes with rows of known heights and checks which rows are in view, where they stand
 * and how the scrollbar follows. Two ways of scrolling are covered: by whole rows, where one unit
 * of the scrollbar is one row, and smooth, where the value is the share of the overflowing height.
 * Rows are handed over by pointer and deleted by the listbox or the manager unless a test takes
 * one back. The remaining tests count live rows and live gui objects to show that trimming,
 * releasing and closing leave nothing behind. Released objects go with the next frame, so those
 * counts are read after one.
 */
#include "morvanelib/gui/guilistbox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/scrollbar.h"
#include "tests/morvanelib/gui/guiscreen.h"

namespace
{

// The sizes are chosen for the sums in the tests: 200 pixels hold ten rows of 20, and 60 pixels
// hold three. One row of each height makes 100 pixels, which overflows the log by 40.
const char kLists[] = R"(guitypes = {
    windowType = { name = "row20" size = { x = 100 y = 20 } }
    windowType = { name = "row30" size = { x = 100 y = 30 } }
    windowType = { name = "row50" size = { x = 100 y = 50 } }
    scrollbarType = { name = "bar" size = { x = 20 y = 100 } maxValue = 1 stepSize = 1 }
    listBoxType = { name = "stepped" position = { x = 10 y = 10 } size = { x = 100 y = 200 } scrollbarType = "bar" }
    listBoxType = { name = "plain" position = { x = 10 y = 10 } size = { x = 100 y = 200 } }
    listBoxType = { name = "log" position = { x = 300 y = 10 } size = { x = 100 y = 60 } scrollbarType = "bar" }
    windowType = {
        name = "screen" size = { x = 400 y = 300 }
        listBoxType = { name = "entries" position = { x = 10 y = 10 } size = { x = 100 y = 60 } scrollbarType = "bar" }
    }
})";

// A pointer whose wheel the test turns.
class CWheelPointer : public CScriptedPointer
{
public:
    int GetWheelDelta() const override { return wheel; }
    int wheel = 0;
};

// A standard row that counts the rows alive.
class CCountedRow : public CStandardlistboxItem
{
public:
    // The counter is the fixture's and taken by reference, so a deletion by the listbox or the
    // manager shows up in the test.
    CCountedRow(CGui* gui, const char* type, int& live) : CStandardlistboxItem(gui, nullptr, CString(type)), m_live(live)
    {
        ++m_live;
    }
    ~CCountedRow() override { --m_live; }

private:
    int& m_live;
};

class ScrollListboxTest : public GuiScreenTest
{
protected:
    ScrollListboxTest() { Load(kLists); }

    CGuiListbox& Make(const char* type)
    {
        CGuiListbox* listbox = m_gui->CreateListbox(type);
        EXPECT_NE(listbox, nullptr);
        return *listbox;
    }

    // Passes each row on without keeping it; a test that needs one later fetches it with RowAt.
    void Fill(CGuiListbox& listbox, const std::vector<const char*>& types)
    {
        for (const char* type : types)
            listbox.AddItem(new CCountedRow(m_gui.get(), type, m_live), true);
    }

    // The rows shown, by index.
    static std::vector<int> Shown(const CScrollListbox& listbox)
    {
        std::vector<int> shown;
        int index = 0;
        // The index moves on for hidden rows too, so the result holds places in the whole list,
        // not places in the view.
        for (auto* node = listbox.GetRows().GetHead(); node; node = node->next, ++index)
        {
            if (node->value->IsShown())
                shown.push_back(index);
        }
        return shown;
    }

    // Both ends are included: Range(0, 9) stands for ten rows.
    static std::vector<int> Range(int first, int last)
    {
        std::vector<int> values;
        for (int value = first; value <= last; ++value)
            values.push_back(value);
        return values;
    }

    // The index must be below the row count, because the walk does not look for the end of the
    // list.
    static CStandardlistboxItem* RowAt(const CScrollListbox& listbox, int index)
    {
        auto* node = listbox.GetRows().GetHead();
        while (index-- > 0)
            node = node->next;
        return node->value;
    }

    // A turn of the wheel over the listboxes' corner.
    void Wheel(int delta)
    {
        m_wheelPointer.m_x = 50;
        m_wheelPointer.m_y = 50;
        m_wheelPointer.wheel = delta;
        // A wheel turn arrives as a press of the wheel button, and its amount is read from the
        // pointer. That is why this event carries the wheel pointer instead of the fixture's usual
        // one.
        m_events.AddTail(CInputEvent(&m_wheelPointer, CInputEvent::KIND_PRESSED, CInputEvent::BUTTON_WHEEL));
        m_gui->HandleInput(&m_wheelPointer, &m_keyboard, m_events);
        // Without this the next turn would send the old event again.
        m_events.RemoveAll();
        m_graphics->DrawAll(true);
    }

    int m_live = 0;
    CWheelPointer m_wheelPointer;
};

TEST_F(ScrollListboxTest, RowSteppedScrollbarCountsTheRowsBeyondTheTenInView)
{
    CGuiListbox& listbox = Make("stepped");
    listbox.Show();
    Fill(listbox, std::vector<const char*>(25, "row20"));
    CScrollbar* scrollbar = listbox.GetScrollbar();
    ASSERT_NE(scrollbar, nullptr);
    EXPECT_EQ(listbox.GetVisibleRows(), 10);
    EXPECT_EQ(scrollbar->GetRange().min, 0);
    // 25 rows less the 10 in view leave 15 to scroll past. The range is in per mille, so that is
    // 15000, and one row is a step of 1000.
    EXPECT_EQ(scrollbar->GetRange().max, 15000);
    EXPECT_EQ(scrollbar->GetRange().step, 1000);
    EXPECT_TRUE(scrollbar->IsVisible());
    EXPECT_EQ(Shown(listbox), Range(0, 9));
    scrollbar->SetValue(3.0f, true);
    EXPECT_EQ(Shown(listbox), Range(3, 12));
    EXPECT_EQ(RowAt(listbox, 3)->GetPosition(), (CPoint<int>{0, 0}));
    EXPECT_EQ(RowAt(listbox, 12)->GetPosition(), (CPoint<int>{0, 180}));
}

TEST_F(ScrollListboxTest, TenRowsFitAndHideTheScrollbar)
{
    CGuiListbox& listbox = Make("stepped");
    listbox.Show();
    Fill(listbox, std::vector<const char*>(10, "row20"));
    // With as many rows as fit, nothing is left to scroll and the range shrinks to 0.
    EXPECT_EQ(listbox.GetScrollbar()->GetRange().max, 0);
    EXPECT_FALSE(listbox.GetScrollbar()->IsVisible());
    EXPECT_EQ(Shown(listbox), Range(0, 9));
}

TEST_F(ScrollListboxTest, WithoutAScrollbarTheFirstRowsStayInView)
{
    CGuiListbox& listbox = Make("plain");
    listbox.Show();
    Fill(listbox, std::vector<const char*>(25, "row20"));
    EXPECT_EQ(listbox.GetScrollbar(), nullptr);
    EXPECT_EQ(Shown(listbox), Range(0, 9));
    // Has to do nothing here, as there is no scrollbar to move.
    listbox.ScrollToEnd();
    EXPECT_EQ(Shown(listbox), Range(0, 9));
}

TEST_F(ScrollListboxTest, TheWheelTowardTheUserScrollsToLaterRowsWithinTheRange)
{
    CGuiListbox& listbox = Make("stepped");
    listbox.Show();
    Fill(listbox, std::vector<const char*>(25, "row20"));
    MoveTo(50, 50);
    struct Case
    {
        int delta;
        float value;
    };
    // The cases build on each other: -1 leads to row 1, -4 to 5, and 2 back to 3. Then -40 would
    // reach 43 and stops at 15, and 100 would fall to -85 and stops at 0.
    const Case cases[] = {{-1, 1.0f}, {-4, 5.0f}, {2, 3.0f}, {-40, 15.0f}, {100, 0.0f}};
    for (const Case& c : cases)
    {
        Wheel(c.delta);
        EXPECT_FLOAT_EQ(listbox.GetScrollbar()->GetValue(), c.value) << c.delta;
    }
    Wheel(-2);
    EXPECT_EQ(Shown(listbox), Range(2, 11));
}

TEST_F(ScrollListboxTest, SmoothScrollingPlacesRowsByTheShareOfTheOverflow)
{
    CGuiListbox& listbox = Make("log");
    listbox.EnableSmoothScrolling();
    listbox.Show();
    Fill(listbox, {"row20", "row30", "row50"});
    CScrollbar* scrollbar = listbox.GetScrollbar();
    EXPECT_EQ(scrollbar->GetRange().max, 1000);
    EXPECT_EQ(scrollbar->GetRange().step, 10);

    // Half of the 40 overflowing pixels is 20, exactly the height of row 0, which leaves the view.
    // Row 1 moves to the top. Row 2 is placed at 30 but would end at 80, beyond the 60 in view, so
    // it is not shown; the hidden list still holds just the row scrolled off the top.
    scrollbar->SetValue(0.5f, true);
    EXPECT_EQ(listbox.GetHiddenRows().GetSize(), 1);
    EXPECT_EQ(listbox.GetHiddenRows().GetHeadData(), RowAt(listbox, 0));
    EXPECT_EQ(Shown(listbox), std::vector<int>{1});
    EXPECT_EQ(RowAt(listbox, 1)->GetPosition(), (CPoint<int>{0, 0}));
    EXPECT_EQ(RowAt(listbox, 2)->GetPosition(), (CPoint<int>{0, 30}));
    EXPECT_TRUE(scrollbar->IsVisible());

    // All 40 pixels now cut into row 1, which runs from 20 to 50. A row cut at the top counts as
    // hidden, and row 2 is placed at 0 instead of 10.
    scrollbar->SetValue(1.0f, true);
    EXPECT_EQ(listbox.GetHiddenRows().GetSize(), 2);
    EXPECT_EQ(Shown(listbox), std::vector<int>{2});
    EXPECT_EQ(RowAt(listbox, 2)->GetPosition(), (CPoint<int>{0, 0}));
    EXPECT_EQ(listbox.GetContentSize(), (CPoint<short>{100, 100}));
}

TEST_F(ScrollListboxTest, ARowHandedBackIsNoLongerListedAsHidden)
{
    CGuiListbox& listbox = Make("log");
    listbox.EnableSmoothScrolling();
    listbox.Show();
    Fill(listbox, {"row50", "row50"});
    // The two rows overflow by 40 pixels, so at the end row 0 starts above the view and is listed
    // as hidden.
    listbox.ScrollToEnd();
    CStandardlistboxItem* first = RowAt(listbox, 0);
    ASSERT_TRUE(listbox.GetHiddenRows().Contains(first));
    // Passing false hands the row back alive. It must leave the hidden list as well, because the
    // test deletes it and the following Show lays out again.
    listbox.RemoveItem(first, false);
    EXPECT_TRUE(listbox.GetHiddenRows().IsEmpty());
    delete first;
    listbox.Show();
    EXPECT_EQ(listbox.GetItemCount(), 1);
}

TEST_F(ScrollListboxTest, AHiddenSmoothListboxShowsNoRow)
{
    CGuiListbox& listbox = Make("log");
    listbox.EnableSmoothScrolling();
    Fill(listbox, {"row20", "row20"});
    // Both rows would fit, so the listbox being hidden is the sole reason that none is shown.
    EXPECT_TRUE(Shown(listbox).empty());
    listbox.Show();
    EXPECT_EQ(Shown(listbox), (std::vector<int>{0, 1}));
    EXPECT_FALSE(listbox.GetScrollbar()->IsVisible());
}

TEST_F(ScrollListboxTest, ARollingLogDeletesItsOldestRowPastItsMaximum)
{
    CGuiListbox& listbox = Make("log");
    listbox.EnableSmoothScrolling();
    listbox.SetMaxRows(100);
    listbox.Show();
    // One row beyond the maximum of 100 is kept. The next row added makes the oldest go, so the
    // count stays at 101.
    Fill(listbox, std::vector<const char*>(101, "row20"));
    CStandardlistboxItem* oldest = RowAt(listbox, 0);
    CStandardlistboxItem* second = RowAt(listbox, 1);
    Fill(listbox, {"row20"});
    EXPECT_EQ(listbox.GetRowCount(), 101);
    EXPECT_EQ(m_live, 101);
    EXPECT_EQ(RowAt(listbox, 0), second);
    // The oldest row is deleted by now; its pointer serves only as an address to look up.
    EXPECT_FALSE(listbox.GetOptions().Contains(oldest));
    listbox.ScrollToEnd();
    EXPECT_FLOAT_EQ(listbox.GetScrollbar()->GetValue(), 1.0f);
    // The 60 pixels in view hold the last three rows of 20.
    EXPECT_EQ(Shown(listbox), (std::vector<int>{98, 99, 100}));
}

TEST_F(ScrollListboxTest, SizingKeepsTheScrollbarShownWhileRowsOverflow)
{
    CGuiListbox& listbox = Make("stepped");
    listbox.Show();
    Fill(listbox, std::vector<const char*>(12, "row20"));
    // Half the height shows 5 of the 12 rows and leaves 7 to scroll past. At 400 pixels 20 rows
    // would fit, so the scrollbar goes.
    listbox.SetSize({100, 100});
    EXPECT_EQ(listbox.GetVisibleRows(), 5);
    EXPECT_EQ(listbox.GetScrollbar()->GetRange().max, 7000);
    EXPECT_TRUE(listbox.GetScrollbar()->IsVisible());
    EXPECT_EQ(listbox.GetScrollbar()->GetSize().y, 100);
    listbox.SetSize({100, 400});
    EXPECT_FALSE(listbox.GetScrollbar()->IsVisible());
    EXPECT_EQ(Shown(listbox), Range(0, 11));
}

TEST_F(ScrollListboxTest, RowWindowsCarryTheListboxsNameAndPropagatedFlag)
{
    CGuiListbox& listbox = Make("stepped");
    // Set before the rows are added, so their windows must take it over on joining.
    listbox.SetPropagatedFlag(false);
    Fill(listbox, {"row20", "row20"});
    CFixedWindow* window = RowAt(listbox, 1)->GetWindow();
    EXPECT_FALSE(window->IsPropagated());
    // The rename comes after the rows were added, and the listbox must still recognise their
    // windows as its own.
    listbox.SetName(CString("entries"));
    EXPECT_TRUE(listbox.Owns(window));
    EXPECT_TRUE(listbox.Owns(&listbox));
    CProbeWidget stranger(m_gui.get());
    EXPECT_FALSE(listbox.Owns(&stranger));
}

TEST_F(ScrollListboxTest, AReleasedListboxGoesWithItsRowWindowsAndScrollbar)
{
    const int before = CGuiObject::GetLiveCount();
    CGuiListbox& listbox = Make("stepped");
    Fill(listbox, {"row20", "row20"});
    // The listbox is deleted during the following frame, so its reference must not be used after
    // that.
    listbox.Release();
    Frame();
    EXPECT_EQ(m_live, 0);
    EXPECT_EQ(CGuiObject::GetLiveCount(), before);
}

// Closing every window releases the rows' windows before their listbox and
// deletes them first: the listbox, deleted after them, must not touch them.
TEST_F(ScrollListboxTest, ClosingEveryWindowDeletesAScreensListboxAfterItsRowWindows)
{
    const int before = CGuiObject::GetLiveCount();
    CFixedWindow* screen = m_gui->CreateWindow("screen");
    ASSERT_NE(screen, nullptr);
    CGuiListbox* entries = screen->GetListbox("entries");
    ASSERT_NE(entries, nullptr);
    // These rows are 120 pixels high in a view of 60, so the screen is closed while some of them
    // are out of view.
    Fill(*entries, {"row20", "row30", "row50", "row20"});
    Fill(Make("log"), {"row20", "row20", "row20", "row20"});
    m_gui->CloseAll();
    Frame();
    EXPECT_EQ(m_live, 0);
    EXPECT_EQ(CGuiObject::GetLiveCount(), before);
    EXPECT_TRUE(m_gui->GetObjects().IsEmpty());
}

} // namespace
