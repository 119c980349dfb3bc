/*
 * Fills an overlapping box with four equal rows, rests the pointer on one and compares the drawn
 * window with a reference picture.
 */
#include <gtest/gtest.h>

#include <vector>

#include "morvanelib/gui/overlappingelementsbox.h"
#include "morvanelib/gui/standardlistboxitem.h"
#include "tests/display/guidisplay.h"
#include "tests/morvanelib/graphics/framecompare.h"
#include "tests/support/fixturepath.h"

namespace
{

// Four rows at 0, 8, 15 and 23; the pointer on the second brings it over
// the third and fourth.
TEST_F(GuiDisplayTest, TheHoveredRowOfAnOverlappingBoxIsDrawnOnTop)
{
    Make();
    m_gui->ReadLayoutFile(CString(FixturePath("/gui/overlappingelementsbox.gui").c_str()));
    m_gui->ForEachType();
    CFixedWindow* window = m_gui->CreateWindow(CString("PipHolder"));
    ASSERT_NE(window, nullptr);
    CStandardElementsBox* box = window->GetOverlappingElementsBox(CString("PipRow"));
    ASSERT_NE(box, nullptr);
    for (int count = 0; count < 4; ++count)
        box->AddItem(new CStandardlistboxItem(m_gui.get(), nullptr, CString("PipEntry")), false);
    window->Show();

    // No button is pressed in either frame, so the picture depends on hovering alone.
    Frame(210, 160);
    Frame(210, 160);
    EXPECT_TRUE(MatchesReference(Draw(), FixturePath("/gui/overlappingelementsbox_640x480.png"), {8, 0.01}));
    // The rows were built with the fixture's gui, so the box is emptied while that gui still
    // exists.
    box->DeleteAll();
}

} // namespace
