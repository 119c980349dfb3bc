/*
 * Checks instant text boxes on the null graphics device: their measured size, where their text is
 * drawn, and how windows build and show them. The fixture loads a shared layout, and the tests
 * create boxes from it by type name. A box draws through a text quad, so the checks compare the
 * box's own answers with the quad's caption, position and parent. The last two tests go through a
 * window, which also builds a listbox, and end with the text dump of its rows and scrollbar.
 */
#include "morvanelib/gui/instanttextbox.h"

#include <gtest/gtest.h>

#include "morvanelib/graphics/font.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/fontlookup.h"
#include "morvanelib/gui/guilistbox.h"
#include "morvanelib/gui/scrollbar.h"
#include "morvanelib/gui/textquad.h"
#include "tests/morvanelib/gui/guiscreen.h"

namespace
{

// The types differ in what the tests compare: "right" and "left" in their format alone, and
// "placed" by having a position of its own. The window holds a box and a listbox to be built along
// with it.
const char kBoxes[] = R"(guitypes = {
    instantTextBoxType = { name = "right" font = "plain" maxWidth = 120 maxHeight = 20 format = right }
    instantTextBoxType = { name = "left" font = "plain" maxWidth = 120 maxHeight = 20 format = left }
    instantTextBoxType = { name = "placed" position = { x = 7 y = 9 } font = "plain" maxWidth = 120 }
    windowType = { name = "holder" position = { x = 30 y = 40 } size = { x = 300 y = 300 }
        instantTextBoxType = { name = "value" position = { x = 5 y = 6 } font = "plain" maxWidth = 50 }
        listBoxType = { name = "list" position = { x = 10 y = 50 } size = { x = 100 y = 100 } }
    }
})";

// Looks at direct children only and compares addresses, so an object deeper in the tree is not
// found.
bool HasChild(const C2dObject& parent, const C2dObject* object)
{
    for (C2dObject* child = parent.GetFirstChild(); child; child = child->GetNextSibling())
    {
        if (child == object)
            return true;
    }
    return false;
}

class InstantTextBoxTest : public GuiScreenTest
{
protected:
    InstantTextBoxTest() { Load(kBoxes); }

    // A text of that width in the boxes' font.
    CString TextOfWidth(int width)
    {
        CFont& font = FindFontOrFallback(m_graphics.get(), CString("plain"));
        CString text;
        // Adds one x at a time until the width is reached. The check after the loop matters,
        // because the width must be a multiple of the letter's: with an x 9 wide, asking for 80
        // would stop at 81.
        while (font.GetTextWidth(text) < width)
            text += "x";
        EXPECT_EQ(font.GetTextWidth(text), width);
        return text;
    }
};

TEST_F(InstantTextBoxTest, ARightAlignedBoxAddsItsMaximumWidthToTheText)
{
    const CString text = TextOfWidth(80);
    struct Case
    {
        const char* type;
        int width;
    };
    // With the same text 80 wide, the right-aligned box reports 120 + 80 = 200 and the
    // left-aligned one just 80.
    for (const Case& c : {Case{"right", 200}, Case{"left", 80}})
    {
        CInstantTextBox* box = m_gui->CreateInstantTextBox(c.type);
        ASSERT_NE(box, nullptr);
        box->SetText(text);
        EXPECT_EQ(box->GetSize().x, c.width) << c.type;
    }
}

TEST_F(InstantTextBoxTest, EveryTextSetReachesTheQuadAndABoxWithoutParentHangsAtTheRoot)
{
    CInstantTextBox* box = m_gui->CreateInstantTextBox("right");
    ASSERT_NE(box, nullptr);
    // Created on its own, the box has no window to hang under, so its quad goes to the main root.
    EXPECT_TRUE(HasChild(m_graphics->GetMainRoot(), box->GetQuad()));
    box->SetText(CString("same"));
    // Changes the quad behind the box's back. If SetText skipped a text equal to the box's own,
    // the quad would keep "changed".
    box->GetQuad()->SetCaption(CString("changed"));
    box->SetText(CString("same"));
    EXPECT_EQ(box->GetQuad()->GetCaption(), CString("same"));
    EXPECT_EQ(box->GetText(), CString("same"));
    box->Show();
    EXPECT_TRUE(box->GetQuad()->IsShown());
    box->Hide();
    EXPECT_FALSE(box->GetQuad()->IsShown());
}

// The screen point is where the quad draws its box for an upper-left
// orientation; the default box is taller than its text.
TEST_F(InstantTextBoxTest, APlacedTextIsDrawnAtItsTypesPositionMovedByTheOffset)
{
    struct Case
    {
        const char* type;
        CPoint<int> drawn;
    };
    // "left" has no position, so the offset alone gives 40 55. "placed" adds its 7 9 to that and
    // gives 47 64.
    for (const Case& c : {Case{"left", {40, 55}}, Case{"placed", {47, 64}}})
    {
        CInstantTextBox* box = m_gui->CreateInstantTextBox(c.type);
        ASSERT_NE(box, nullptr);
        box->SetText(CString("text"));
        box->PlaceText({40, 55});
        EXPECT_EQ(box->GetQuad()->GetScreenPoint(), c.drawn) << c.type;
        // The offset counts from the type's position, not from the last place: "placed" goes to 7
        // - 40 = -33 and 9 - 55 = -46, which is the first point less 80 and 110.
        box->PlaceText({-40, -55});
        EXPECT_EQ(box->GetQuad()->GetScreenPoint(), (CPoint<int>{c.drawn.x - 80, c.drawn.y - 110})) << c.type;
    }
}

TEST_F(InstantTextBoxTest, ANarrowerBoxLaysTheNextTextOutInItsNewWidth)
{
    CInstantTextBox* box = m_gui->CreateInstantTextBox("right");
    // The width is set before the text, as the next text set is what gets laid out with it.
    box->SetMaxWidth(60);
    box->SetText(TextOfWidth(80));
    // The new maximum enters the size, 60 + 80 = 140, while the extent is the bare text and stays
    // 80.
    EXPECT_EQ(box->GetSize().x, 140);
    EXPECT_EQ(box->GetTextExtent().x, 80);
    // "holder" names a window type, so no text box can be made from it.
    EXPECT_EQ(m_gui->CreateInstantTextBox("holder"), nullptr);
}

TEST_F(InstantTextBoxTest, AWindowBuildsItsListboxesAndInstantTextBoxesUnderItself)
{
    CFixedWindow* window = m_gui->CreateWindow("holder");
    ASSERT_NE(window, nullptr);
    CInstantTextBox* box = window->GetInstantTextBox("value");
    CGuiListbox* listbox = window->GetListbox("list");
    ASSERT_NE(box, nullptr);
    ASSERT_NE(listbox, nullptr);
    // Both lookups must lead to the same object: the general one by name and the one for
    // listboxes.
    EXPECT_EQ(window->FindChild("list"), listbox);
    // The quad and the listbox's frame hang under the window's graphical object here, not under
    // the main root as for a box without parent.
    EXPECT_TRUE(HasChild(*window->GetGraphicalObject(), box->GetQuad()));
    EXPECT_TRUE(HasChild(*window->GetGraphicalObject(), listbox->GetFrame()));
    EXPECT_TRUE(window->Owns(listbox));
    // Showing and hiding the window carries over to the widgets it built, with no call on them.
    window->Show();
    EXPECT_TRUE(box->IsVisible());
    EXPECT_TRUE(listbox->IsVisible());
    window->Hide();
    EXPECT_FALSE(listbox->IsVisible());
}

TEST_F(InstantTextBoxTest, TheWindowDumpShowsTheRowsAndTheScrollbar)
{
    // A row is 20 high and the list 40, so two rows fit. With three rows there is one step to
    // scroll, which the bar's maxValue = 1 and stepSize = 1 match.
    Load(R"(guitypes = {
        windowType = { name = "row" size = { x = 100 y = 20 } }
        scrollbarType = { name = "bar" size = { x = 20 y = 100 } maxValue = 1 stepSize = 1 }
        windowType = { name = "lists" size = { x = 300 y = 300 }
            listBoxType = { name = "rows" size = { x = 100 y = 40 } scrollbarType = "bar" }
        }
    })");
    CFixedWindow* window = m_gui->CreateWindow("lists");
    CGuiListbox* listbox = window->GetListbox("rows");
    window->Show();
    for (int i = 0; i < 3; ++i)
        listbox->AddItem(new CStandardlistboxItem(m_gui.get(), nullptr, CString("row")), true);
    // Scrolls down by one row: row 0 leaves the view, row 1 moves to the top at 0 and row 2
    // follows at 20.
    listbox->GetScrollbar()->SetValue(1.0f, true);
    const std::string dump = m_gui->DumpWindow(*window).GetString();
    // The dump prints the scrollbar's numbers in thousandths, so the value 1 appears as 1000.
    EXPECT_NE(dump.find("\n    scrollbar value 1000 range 0 1000 1000 visible yes\n"
                        "    row 0 shown no position 0 0\n"
                        "    row 1 shown yes position 0 0\n"
                        "    row 2 shown yes position 0 20\n"),
              std::string::npos)
        << dump;
}

} // namespace
