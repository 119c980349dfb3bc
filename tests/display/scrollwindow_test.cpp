#include <gtest/gtest.h>

#include "morvanelib/graphics/frameimage.h"
#include "morvanelib/gui/scrollbar.h"
#include "morvanelib/gui/scrollwindow.h"
#include "tests/display/guidisplay.h"
#include "tests/morvanelib/graphics/framecompare.h"
#include "tests/support/fixturepath.h"

namespace
{

// The scrolling window of its fixture layout scrolled half way both ways
// shows the parts of its buttons inside it and no more.
TEST_F(GuiDisplayTest, AScrolledWindowShowsOnlyWhatIsInside)
{
    Make();
    m_gui->ReadLayoutFile(CString(FixturePath("/gui/scrollwindow.gui").c_str()));
    m_gui->ForEachType();
    CScrollWindow* window = m_gui->CreateScrollWindow(CString("ScrollerWindow"));
    ASSERT_NE(window, nullptr);
    window->Show();
    window->GetHorizontalScrollbar()->SetValue(150.0f, true);
    window->GetVerticalScrollbar()->SetValue(80.0f, true);

    Frame(600, 400);
    Frame(600, 400);
    EXPECT_TRUE(MatchesReference(Draw(), FixturePath("/gui/scrollwindow_640x480.png"), {8, 0.01}));
}

} // namespace
