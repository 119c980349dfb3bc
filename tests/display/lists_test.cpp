/*
 * Fills two list boxes of one laid-out window, scrolls the first through its scrollbar and the
 * second to its end, then compares the drawn window with a stored picture.
 */
#include <gtest/gtest.h>

#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/guilistbox.h"
#include "morvanelib/gui/instanttextbox.h"
#include "morvanelib/gui/scrollbar.h"
#include "tests/display/guidisplay.h"
#include "tests/morvanelib/graphics/framecompare.h"
#include "tests/support/fixturepath.h"

namespace
{

// Every fourth row, from the fourth, is a dark one, so that the rows in view
// tell how far the list is scrolled.
TEST_F(GuiDisplayTest, AListScrolledToItsFourthRowShowsRowsThreeToTwelve)
{
    Make();
    m_gui->ReadLayoutFile(CString(FixturePath("/gui/lists.gui").c_str()));
    m_gui->ForEachType();
    CFixedWindow* window = m_gui->CreateWindow("ListsWindow");
    ASSERT_NE(window, nullptr);
    window->Show();
    CGuiListbox* entries = window->GetListbox("entries");
    CGuiListbox* log = window->GetListbox("log");
    ASSERT_NE(entries, nullptr);
    ASSERT_NE(log, nullptr);
    for (int index = 0; index < 25; ++index)
    {
        // Rows 3, 7, 11 and so on are dark, so a list scrolled to row 3 opens with a dark row and
        // shows rows 7 and 11 as its fifth and ninth.
        const char* type = index % 4 == 3 ? "DarkListRow" : "StandardListRow";
        entries->AddItem(new CStandardlistboxItem(m_gui.get(), nullptr, CString(type)), true);
    }
    entries->GetScrollbar()->SetValue(3.0f, true);
    log->EnableSmoothScrolling();
    // The maximum is set before the rows go in: of the eight added, five are expected to remain,
    // one more than the maximum of 4.
    log->SetMaxRows(4);
    for (int line = 0; line < 8; ++line)
        log->AddItem(new CStandardlistboxItem(m_gui.get(), nullptr, CString(line % 2 ? "DarkListRow" : "StandardListRow")),
                     true);
    log->ScrollToEnd();
    window->GetInstantTextBox("count")->SetText(CString("25"));
    EXPECT_EQ(log->GetRowCount(), 5);
    EXPECT_TRUE(MatchesReference(Draw(), kGuiReferences + "lists_640x480.png", {8, 0.002}));
}

} // namespace
