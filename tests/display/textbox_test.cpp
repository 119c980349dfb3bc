#include <gtest/gtest.h>

#include "morvanelib/graphics/2dobject.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/textbox.h"
#include "tests/display/guidisplay.h"
#include "tests/morvanelib/graphics/framecompare.h"

namespace
{

// The sample's plain text box and its tooltip window, each with a text in
// the bitmap font "Main_14": the tooltip's text stands on its background.
TEST_F(GuiDisplayTest, ATextBoxAndATooltipWindowShowTheirTexts)
{
    Make(320, 240);
    CTextBox* box = m_gui->CreateTextBox("defaultTextBox");
    ASSERT_NE(box, nullptr);
    box->SetPosition(10, 10);
    EXPECT_TRUE(box->SetText(CString("Tirana holds")));
    box->Show();
    CFixedWindow* tooltip = m_gui->CreateWindow("ToolTip");
    ASSERT_NE(tooltip, nullptr);
    tooltip->SetPosition({40, 100});
    CTextBox* tooltipText = tooltip->GetTextBox("ToolTipText");
    ASSERT_NE(tooltipText, nullptr);
    EXPECT_TRUE(tooltipText->SetText(CString("Infantry division\nStrength 100%")));
    tooltip->Show();
    const CFrameImage shown = Draw();
    EXPECT_TRUE(MatchesReference(shown, kGuiReferences + "textboxes_320x240.png", {16, 0.01}));
    // The texts alone are more than the tolerance lets pass.
    box->Hide();
    tooltipText->Hide();
    EXPECT_GT(CompareFrames(shown, Draw(), {16, 0.0}).differingShare, 0.01);
}

// The pointer finds a text box where its text is drawn, from the box's top
// row to its bottom one, and nowhere below.
TEST_F(GuiDisplayTest, ThePointerFindsATextBoxWhereItsTextIsDrawn)
{
    Make(320, 240);
    CTextBox* box = m_gui->CreateTextBox("defaultTextBox");
    ASSERT_NE(box, nullptr);
    box->SetPosition(10, 40);
    box->SetText(CString("Tirana holds"));
    box->Show();
    Draw();
    const C2dObject& text = *box->GetTextObject();
    const CPoint<float> corner = text.GetScreenPosition();
    const CPoint<short> size = text.GetSize();
    ASSERT_GT(size.y, 2);
    const int middle = static_cast<int>(corner.x) + size.x / 2;
    const int top = static_cast<int>(corner.y);
    const struct
    {
        int y;
        bool found;
    } rows[] = {{top, true}, {top + size.y / 2, true}, {top + size.y - 1, true}, {top + size.y + 2, false}};
    for (const auto& row : rows) {
        Frame(middle, row.y);
        Frame(middle, row.y);
        EXPECT_EQ(m_gui->GetHoveredObject() == box, row.found) << "row " << row.y << " of a box from " << top;
    }
}

} // namespace
