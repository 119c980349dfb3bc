/*
 * Drives a simple listbox with fake rows and checks where it puts them, how often it lays out and
 * who frees them. CTestRow stores the position and depth it is given and keeps a shared count of
 * living rows. CCountingListbox counts calls of Layout before passing them on. The fixture builds
 * a listbox from a placement, and the tests add heap rows, which the listbox deletes unless they
 * are taken out first.
 */
#include "morvanelib/gui/simplelistbox.h"

#include <gtest/gtest.h>

#include <vector>

#include "morvanelib/gui/listboxitem.h"
#include "morvanelib/log/logchanneltable.h"
#include "tests/morvanelib/gui/guiscreen.h"

namespace
{

// A row of a given size that records where and how deep it was put.
class CTestRow : public COption, public TListboxItem
{
public:
    // The counter is optional: a row made without one, such as a local row, is left out of the
    // count.
    explicit CTestRow(CPoint<short> size, int* live = nullptr) : m_size(size), m_live(live)
    {
        if (m_live)
            ++*m_live;
    }
    ~CTestRow() override
    {
        if (m_live)
            --*m_live;
    }

    void SetPosition(CPoint<short> position) override { placed = position; }
    void SetDepth(float value) override { depth = value; }
    CPoint<short> GetSize() const override { return m_size; }
    CPoint<int> GetPosition() const override { return {placed.x, placed.y}; }
    CPoint<int> GetAnchor() const override { return GetPosition(); }
    void AttachTo(C2dObject*) override {}

    CPoint<short> placed{-1, -1};
    float depth = 0.0f;

private:
    CPoint<short> m_size;
    int* m_live;
};

// Counts its layouts.
class CCountingListbox : public CSimpleListbox<CTestRow>
{
public:
    using CSimpleListbox<CTestRow>::CSimpleListbox;
    void Layout() override
    {
        ++layouts;
        CSimpleListbox<CTestRow>::Layout();
    }
    int layouts = 0;
};

class SimpleListboxTest : public GuiScreenTest
{
protected:
    CCountingListbox& Make(int orientation, short border = 0, int spacing = 0)
    {
        CListboxPlacement placement;
        placement.position = {100, 50};
        placement.size = {200, 100};
        placement.orientation = orientation;
        placement.border = border;
        placement.spacing = spacing;
        // This destroys the listbox of an earlier Make along with the rows it still holds, so
        // references and row pointers from before must not be used again.
        m_listbox = std::make_unique<CCountingListbox>(m_graphics.get(), m_gui.get(), placement, nullptr);
        return *m_listbox;
    }

    CTestRow* Row(short width, short height) { return new CTestRow({width, height}, &m_live); }

    int m_live = 0;
    // Declared after m_live and so destroyed before it: rows freed by the listbox can still
    // decrement the counter.
    std::unique_ptr<CCountingListbox> m_listbox;
};

TEST_F(SimpleListboxTest, ANewListboxStandsAtDepth94AndItsRowsJustAboveIt)
{
    CCountingListbox& listbox = Make(kOrientationUpperLeft);
    EXPECT_FLOAT_EQ(listbox.GetDepth(), 94.0f);
    EXPECT_FALSE(listbox.IsVisible());
    CTestRow* row = Row(40, 20);
    listbox.AddItem(row, true);
    listbox.SetDepth(10.0f);
    EXPECT_FLOAT_EQ(listbox.GetDepth(), 10.0f);
    // SetDepth also reaches rows added earlier and puts them 0.1 above the listbox.
    EXPECT_FLOAT_EQ(row->depth, 10.1f);
}

TEST_F(SimpleListboxTest, TheLayoutRunsFromTheOrientationsCornerAfterBorderAndSpacing)
{
    struct Case
    {
        int orientation;
        CPoint<short> first;
    };
    // The placement's position is added to a corner: 0, 0 for upper left, 1024, 768 for lower
    // right and 512, 384 for center, while center-up matches upper left. Border 3 shifts both axes
    // and spacing 5 shifts y, so upper left starts at 100 + 3, 50 + 3 + 5.
    const Case cases[] = {
        {kOrientationUpperLeft, {100 + 3, 50 + 3 + 5}},
        {kOrientationLowerRight, {1124 + 3, 818 + 3 + 5}},
        {kOrientationCenter, {612 + 3, 434 + 3 + 5}},
        {kOrientationCenterUp, {100 + 3, 50 + 3 + 5}},
    };
    for (const Case& c : cases)
    {
        CCountingListbox& listbox = Make(c.orientation, 3, 5);
        CTestRow* first = Row(40, 20);
        CTestRow* second = Row(40, 20);
        listbox.AddItem(first, false);
        listbox.AddItem(second, true);
        EXPECT_EQ(first->placed, c.first) << c.orientation;
        // The step of 25 is the first row's height of 20 plus the spacing of 5. The cast is needed
        // because the sum is an int, which braces would refuse to narrow to short.
        EXPECT_EQ(second->placed, (CPoint<short>{c.first.x, static_cast<short>(c.first.y + 25)})) << c.orientation;
    }
}

TEST_F(SimpleListboxTest, CenterAtTakesHalfTheFirstRowsWidthAndHalfTheRunOfRows)
{
    CCountingListbox& listbox = Make(kOrientationUpperLeft, 0, 5);
    listbox.CenterAt({300, 300});
    // With no rows there is no size to halve, so the listbox lands on the point itself.
    EXPECT_EQ(listbox.GetPosition(), (CPoint<int>{300, 300}));
    listbox.AddItem(Row(40, 20), false);
    listbox.AddItem(Row(60, 30), false);
    listbox.CenterAt({300, 300});
    // x is 300 - 40 / 2 = 280, from the first row and not the wider second. The run is (20 + 5) +
    // (30 + 5) = 60, so y is 300 - 30 = 270.
    EXPECT_EQ(listbox.GetPosition(), (CPoint<int>{280, 270}));
}

TEST_F(SimpleListboxTest, ANullRowIsLoggedAndIgnored)
{
    CCountingListbox& listbox = Make(kOrientationUpperLeft);
    listbox.AddItem(nullptr, true);
    listbox.AddItemFirst(nullptr, true);
    EXPECT_EQ(listbox.GetRowCount(), 0);
    EXPECT_EQ(listbox.GetCount(), 0);
    // A refused row causes no layout, even though the flag passed is true.
    EXPECT_EQ(listbox.layouts, 0);
    EXPECT_TRUE(Logged(LOG_ERROR, "a null row is ignored"));
    listbox.Show();
    listbox.Hide();
}

TEST_F(SimpleListboxTest, RowsAndOptionsStayInStepAndDeleteAllFreesTheRows)
{
    CCountingListbox& listbox = Make(kOrientationUpperLeft);
    CTestRow* a = Row(40, 20);
    CTestRow* b = Row(40, 20);
    CTestRow* c = Row(40, 20);
    listbox.AddItem(a, false);
    listbox.AddItemFirst(b, false);
    // The place is given as a node of the option list, yet the row list must gain c at the same
    // spot: b, a becomes b, c, a in both.
    listbox.InsertItemAfter(c, listbox.GetOptions().GetHead());
    const std::vector<CTestRow*> order{b, c, a};
    std::vector<CTestRow*> rows;
    std::vector<CTestRow*> options;
    for (auto* node = listbox.GetRows().GetHead(); node; node = node->next)
        rows.push_back(node->value);
    for (auto* node = listbox.GetOptions().GetHead(); node; node = node->next)
        options.push_back(node->value);
    EXPECT_EQ(rows, order);
    EXPECT_EQ(options, order);

    CTestRow outsider({10, 10});
    const int layouts = listbox.layouts;
    listbox.RemoveItem(&outsider, true);
    EXPECT_EQ(listbox.GetRowCount(), 3);
    // Removing a row the listbox does not hold takes nothing out, but the layout still runs once.
    EXPECT_EQ(listbox.layouts, layouts + 1);

    listbox.DeleteAll();
    EXPECT_EQ(m_live, 0);
    EXPECT_EQ(listbox.GetCount(), 0);
}

TEST_F(SimpleListboxTest, RowsTakenOutWithRemoveAllOutliveTheListbox)
{
    CCountingListbox& listbox = Make(kOrientationUpperLeft);
    CTestRow* kept = Row(40, 20);
    listbox.AddItem(kept, false);
    listbox.RemoveAll();
    m_listbox.reset();
    EXPECT_EQ(m_live, 1);
    // RemoveAll hands the row back to the caller: the listbox no longer observes it or deletes it,
    // so the test has to.
    EXPECT_EQ(kept->GetObserverCount(), 0);
    delete kept;
    CCountingListbox& second = Make(kOrientationUpperLeft);
    second.AddItem(Row(40, 20), false);
    m_listbox.reset();
    EXPECT_EQ(m_live, 0);
}

TEST_F(SimpleListboxTest, AddItemsLaysOutOnceEvenWhenEmpty)
{
    CCountingListbox& listbox = Make(kOrientationUpperLeft);
    listbox.AddItems(CList<CTestRow*>());
    // An empty list still costs one layout, and two rows together cost one more, not two.
    EXPECT_EQ(listbox.layouts, 1);
    CList<CTestRow*> rows;
    rows.AddTail(Row(40, 20));
    rows.AddTail(Row(40, 20));
    listbox.AddItems(rows);
    EXPECT_EQ(listbox.layouts, 2);
    EXPECT_EQ(listbox.GetRowCount(), 2);
}

} // namespace
