/*
 * Checks how a row of equally wide elements is spaced and how the box holding it lays out,
 * reorders and gives up its rows. The first test calls the layout function directly; the others
 * use a fixture that loads the types, creates the holding window and fetches its box. Rows are
 * created by the tests and handed to the box by pointer, while the fixture keeps its own list to
 * read positions and drawing order. Showing the box or asking for a layout moves the rows, so the
 * order of calls matters.
 */
#include "morvanelib/gui/overlappingelementsbox.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "morvanelib/graphics/2dobject.h"
#include "morvanelib/gui/standardlistboxitem.h"
#include "morvanelib/gui/windowtype.h"
#include "tests/morvanelib/gui/guiscreen.h"

namespace
{

TEST(OverlappingRowTest, ElementsStandSideBySideUntilTheyMustOverlap)
{
    // The expected step is the smaller of 45 (40 wide plus 5 spacing) and (width - 40) / 4: width
    // 200 gives 40, 100 gives 15, and 400 gives 90, cut to 45. Format 0 centres and format 1
    // right-aligns a block of 4 x 45 = 180, hence the starts 110 and 220; format 7 gives the same
    // row as 2.
    const struct
    {
        int width;
        int format;
        std::vector<short> offsets;
    } cases[] = {
        {200, 2, {0, 40, 80, 120}},    {400, 2, {0, 45, 90, 135}}, {400, 1, {220, 265, 310, 355}},
        {400, 0, {110, 155, 200, 245}}, {100, 2, {0, 15, 30, 45}},  {400, 7, {0, 45, 90, 135}},
    };
    for (const auto& test : cases)
        EXPECT_EQ(LayOutOverlappingRow(test.width, 4, 40, 5, test.format), test.offsets)
            << test.width << " " << test.format;
    EXPECT_TRUE(LayOutOverlappingRow(100, 0, 40, 5, 2).empty());
}

// Rows of a 40 x 20 window whose face button the pointer finds; a box of
// 100 x 20 at the top left of a full-screen window, the rows left-aligned 5
// apart. Boxes are types of windows only.
class OverlappingElementsBoxTest : public GuiScreenTest
{
protected:
    OverlappingElementsBoxTest()
    {
        Load(R"(guitypes = {
            windowType = { name = "entry" size = { x = 40 y = 20 }
                guiButtonType = { name = "face" quadTextureSprite = "GFX_standard_button" } }
            windowType = { name = "holder" size = { x = 1024 y = 768 }
                OverlappingElementsBoxType = { name = "row" size = { x = 100 y = 20 } format = left spacing = 5 } }
        })");
        m_window = m_gui->CreateWindow(CString("holder"));
        m_box = m_window->GetOverlappingElementsBox(CString("row"));
    }
    ~OverlappingElementsBoxTest() override
    {
        // Deletes the rows while the base fixture's manager, which they were built with, still
        // exists. A box already emptied by a test has nothing left to delete.
        if (m_box)
            m_box->DeleteAll();
    }

    // A row's index in m_elements is its order of creation, which need not be its place in the
    // box.
    CStandardlistboxItem* Add(bool relayout = true)
    {
        auto* element = new CStandardlistboxItem(m_gui.get(), nullptr, CString("entry"));
        m_elements.push_back(element);
        m_box->AddItem(element, relayout);
        return element;
    }
    short X(int index) const { return static_cast<short>(m_elements[index]->GetPosition().x); }
    // The rows in the order they hang under the background, so are drawn.
    std::vector<int> DrawOrder() const
    {
        std::vector<int> order;
        for (C2dObject* child = m_box->GetBackground()->GetFirstChild(); child; child = child->GetNextSibling())
        {
            for (int index = 0; index < static_cast<int>(m_elements.size()); ++index)
            {
                // Matches a child to a row through the row's window; children belonging to no row
                // are left out.
                if (m_elements[index]->GetWindow()->GetGraphicalObject() == child)
                    order.push_back(index);
            }
        }
        return order;
    }

    CFixedWindow* m_window = nullptr;
    CStandardElementsBox* m_box = nullptr;
    std::vector<CStandardlistboxItem*> m_elements;
};

TEST_F(OverlappingElementsBoxTest, AHiddenBoxLaysOutWhenShownAndOnRequest)
{
    ASSERT_NE(m_box, nullptr);
    EXPECT_FALSE(m_box->IsVisible());
    for (int count = 0; count < 4; ++count)
        Add();
    // Each Add asked for a layout, but a hidden box leaves its rows at 0.
    EXPECT_EQ(X(1), 0);
    m_box->Show();
    // Four rows in 100 pixels stand (100 - 40) / 4 = 15 apart.
    EXPECT_EQ(std::vector<short>({X(0), X(1), X(2), X(3)}), std::vector<short>({0, 15, 30, 45}));
    Add(false);
    // A layout of five rows would have moved this one to 12.
    EXPECT_EQ(X(1), 15);
    EXPECT_EQ(X(4), 0);
    m_box->RemoveItem(m_elements[4], true);
    EXPECT_EQ(X(1), 15);
    // The removed row is still alive and goes back in at the front, so row 4 now leads and the
    // step shrinks to (100 - 40) / 5 = 12.
    m_box->AddItemFirst(m_elements[4], true);
    EXPECT_EQ(std::vector<short>({X(4), X(0), X(1), X(2), X(3)}), std::vector<short>({0, 12, 24, 36, 48}));
    EXPECT_EQ(m_box->GetCount(), 5);
    EXPECT_EQ(m_box->GetPosition(), (CPoint<int>{}));
    EXPECT_EQ(m_box->GetSize(), (CPoint<int>{}));
    m_box->DeleteAll();
    EXPECT_EQ(m_box->GetCount(), 0);
}

// The manager finds a box's type in the windows that nest it, however deep.
TEST_F(OverlappingElementsBoxTest, TheManagerBuildsAFreeBoxOfAWindowsType)
{
    Load(R"(guitypes = {
        windowType = { name = "outer" size = { x = 300 y = 200 }
            windowType = { name = "inner" size = { x = 200 y = 100 }
                OverlappingElementsBoxType = { name = "deepRow" size = { x = 60 y = 20 } } } }
    })");
    const struct
    {
        const char* name;
        bool made;
    } cases[] = {{"row", true}, {"deepRow", true}, {"face", false}, {"holder", false}, {"noSuchRow", false}};
    for (const auto& test : cases)
    {
        CStandardElementsBox* box = m_gui->CreateOverlappingElementsBox(CString(test.name));
        EXPECT_EQ(box != nullptr, test.made) << test.name;
        EXPECT_TRUE(!box || m_gui->GetObjects().GetHeadData() == box) << test.name;
    }
}

TEST_F(OverlappingElementsBoxTest, ThePositionCountsFromTheScreenCentre)
{
    m_box->SetPosition(-50, 20);
    // The centre of the 1024 x 768 screen is (512, 384), so the background lands at (512 - 50, 384
    // + 20); the box itself gives back the offset.
    EXPECT_EQ(m_box->GetBackground()->GetPosition(), (CPoint<int>{462, 404}));
    EXPECT_EQ(m_box->GetBoxPosition(), (CPoint<int>{-50, 20}));
}

TEST_F(OverlappingElementsBoxTest, TheRowUnderThePointerIsDrawnOverTheOthersWhileThere)
{
    for (int count = 0; count < 3; ++count)
        Add();
    m_window->Show();
    EXPECT_EQ(DrawOrder(), (std::vector<int>{0, 1, 2}));
    // Three rows stand 20 apart, so x 20 is the first column of row 1 and still lies within row 0
    // beneath it.
    MoveTo(20, 5);
    Frame();
    EXPECT_TRUE(m_elements[1]->Owns(m_gui->GetHoveredObject()));
    EXPECT_EQ(DrawOrder(), (std::vector<int>{0, 2, 1}));
    MoveTo(900, 700);
    Frame();
    EXPECT_EQ(DrawOrder(), (std::vector<int>{0, 1, 2}));
}

// A box gone before its rows leaves them observed by nobody.
TEST_F(OverlappingElementsBoxTest, RowsOutliveTheirBoxAndItsChoice)
{
    CStandardlistboxItem* first = Add();
    CStandardlistboxItem* second = Add();
    m_box->Show();
    first->Select();
    second->Select();
    EXPECT_FALSE(first->IsSelected());
    // The rows come back alive, which leaves the test to delete them at its end.
    m_box->RemoveAll();
    EXPECT_EQ(m_box->GetCount(), 0);
    EXPECT_EQ(second->GetObserverCount(), 0);

    const auto* holder = dynamic_cast<const CWindowType*>(m_gui->FindType(CString("holder")));
    const auto* type = dynamic_cast<const COverlappingElementsBoxType*>(holder->FindChildType(CString("row")));
    auto box = std::make_unique<CStandardElementsBox>(type, m_graphics.get(), m_gui.get(), CPoint<int>{},
                                                      CPoint<int>{100, 20}, 0);
    box->AddItem(first, true);
    EXPECT_EQ(first->GetObserverCount(), 1);
    // The box goes while it still holds the row. It has to withdraw as observer, or the selection
    // calls below could reach a destroyed box.
    box.reset();
    EXPECT_EQ(first->GetObserverCount(), 0);
    first->Deselect();
    second->Select();
    EXPECT_TRUE(second->IsSelected());
    delete first;
    delete second;
}

} // namespace
