/*
 * Builds windows from layouts and checks the children they get, where they stand, what is logged
 * for faulty types, and how moving, hiding and releasing a window affects what it holds. The first
 * fixture uses windows with mixed children; the second nests one window in another to see that
 * buttons are clicked and captioned where the layout puts them. Log lines are counted as well as
 * looked for, since some messages must come once and others at every call. Released objects last
 * until the next frame, so tests may still ask them for their state.
 */
#include "morvanelib/gui/fixedwindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "morvanelib/graphics/spritetype.h"
#include "morvanelib/gui/checkbox.h"
#include "morvanelib/gui/guibutton.h"
#include "morvanelib/gui/editbox.h"
#include "morvanelib/gui/icon.h"
#include "morvanelib/gui/overlappingelementsbox.h"
#include "morvanelib/gui/spritebutton.h"
#include "morvanelib/gui/scrollbar.h"
#include "morvanelib/gui/textbox.h"
#include "morvanelib/gui/textquad.h"
#include "morvanelib/log/logchanneltable.h"
#include "tests/morvanelib/gui/buttonfixture.h"
#include "tests/morvanelib/gui/guiscreen.h"

namespace
{

// "bar" is 200 x 100 at (50, 40) with a 300 x 200 background picture; its
// children are declared kind against kind.
const char kWindows[] = R"(guitypes = {
    windowType = { name = "bar" position = { x = 50 y = 40 } size = { x = 200 y = 100 } background = "back"
        guiButtonType = { name = "back" quadTextureSprite = "GFX_window_background" }
        textBoxType = { name = "far" position = { x = 300 y = -5 } font = "Main_14" maxWidth = 50 maxHeight = 20 }
        windowType = { name = "inner" position = { x = 10 y = 10 } size = { x = 50 y = 50 }
            checkboxType = { name = "deep" position = { x = 5 y = 5 } quadTextureSprite = "GFX_checkbox" }
        }
        checkboxType = { name = "tick" position = { x = 20 y = 60 } quadTextureSprite = "GFX_checkbox" }
        textBoxType = { name = "near" position = { x = -5 y = -5 } font = "Main_14" maxWidth = 50 maxHeight = 20 }
        editBoxType = { name = "entry" position = { x = 10 y = 30 } size = { x = 100 y = 20 } font = "Main_14" }
        scrollbarType = { name = "missingParts" position = { x = 0 y = 80 } size = { x = 100 y = 20 } horizontal = 1 }
        iconType = { name = "picture" spriteType = "GFX_two_frame_icon" position = { x = 10 y = 60 } }
        OverlappingElementsBoxType = { name = "later" }
    }
    windowType = { name = "centred" orientation = CENTER position = { x = 10 y = 20 } size = { x = 40 y = 40 } }
    windowType = { name = "plain" size = { x = 80 y = 60 }
        textBoxType = { name = "far" position = { x = 300 y = 300 } font = "Main_14" maxWidth = 50 maxHeight = 20 }
    }
})";

class FixedWindowTest : public GuiScreenTest
{
protected:
    FixedWindowTest() { Load(kWindows); }

    CFixedWindow& Make(const char* name)
    {
        CFixedWindow* window = m_gui->CreateWindow(name);
        // The function returns a reference, so the ASSERT form, which returns without a value,
        // cannot be used here.
        EXPECT_NE(window, nullptr);
        window->Show();
        return *window;
    }

    // Counts the lines that contain the text; a line holding it twice still counts once.
    int CountLogged(unsigned int channel, const std::string& part) const
    {
        int count = 0;
        for (const std::string& line : m_log.GetLines(channel))
            count += line.find(part) != std::string::npos;
        return count;
    }
};

TEST_F(FixedWindowTest, AChildRightOfOrBelowTheBackgroundIsReportedAndKept)
{
    CFixedWindow& window = Make("bar");
    // The y of -5 is logged as an unsigned 16-bit number, 65536 - 5 = 65531. The size in the
    // message is the window's 200 x 100, not the 300 x 200 of its picture.
    EXPECT_EQ(CountLogged(LOG_SYSTEM_INTERFACE, " Illegal object boundaries with x: 300 and y: 65531 in a window "
                                                "with size x: 200 and y: 100"),
              1);
    // One report for the whole window: "near", at (-5, -5), lies off the upper left and is not
    // reported.
    EXPECT_EQ(CountLogged(LOG_SYSTEM_INTERFACE, "Illegal object boundaries"), 1);
    // The reported child is still there, and is found whatever the case of its name.
    EXPECT_NE(window.GetTextBox("FAR"), nullptr);
    EXPECT_NE(window.GetTextBox("near"), nullptr);
    CFixedWindow& plain = Make("plain");
    EXPECT_EQ(plain.GetBackground(), nullptr);
    EXPECT_EQ(plain.GetWindowSize(), (CPoint<int>{80, 60}));
    // The child at (300, 300) lies well outside the 80 x 60 of "plain", but without a background
    // there is no report, so the count stays at 1.
    EXPECT_EQ(CountLogged(LOG_SYSTEM_INTERFACE, "Illegal object boundaries"), 1);
}

TEST_F(FixedWindowTest, MissingPartsAreLoggedAndLeftOutWhileEveryKindIsBuilt)
{
    CFixedWindow& window = Make("bar");
    ASSERT_NE(window.GetOverlappingElementsBox("later"), nullptr);
    EXPECT_TRUE(window.GetOverlappingElementsBox("later")->IsVisible());
    EXPECT_TRUE(Logged(LOG_ERROR, "has no part"));
    ASSERT_NE(window.GetScrollbar("missingParts"), nullptr);
    // The scrollbar itself exists although its parts do not. Setting a value must then work
    // without a slider.
    EXPECT_EQ(window.GetScrollbar("missingParts")->GetSlider(), nullptr);
    window.GetScrollbar("missingParts")->SetValue(0.5f, true);
}

TEST_F(FixedWindowTest, IconsAreChildrenThatShowHideAndBelongWithTheWindow)
{
    CFixedWindow& window = Make("bar");
    CIcon* icon = window.GetIcon("Picture");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(window.FindChild("picture"), icon);
    // Icons are found by the general search and count as owned, just like the other children.
    EXPECT_TRUE(window.Owns(icon));
    EXPECT_TRUE(icon->IsVisible());
    window.Hide();
    EXPECT_FALSE(icon->IsVisible());
}

TEST_F(FixedWindowTest, TheOrientationIsTakenInTheReferenceArea)
{
    const auto* type = dynamic_cast<const CWindowType*>(m_gui->FindType("centred"));
    ASSERT_NE(type, nullptr);
    // Made from the type and not through m_gui, to pass a reference area of 400 x 300; it is
    // therefore added to m_gui by hand.
    CFixedWindow* window = type->CreateWindow(m_graphics.get(), m_gui.get(), &m_gui->GetRootGroup(), 400, 300,
                                              nullptr);
    m_gui->AddObject(window);
    // Half the area plus the layout's offset: 200 + 10 and 150 + 20. The window's own 40 x 40 is
    // not taken off, so its corner and not its middle stands at the centre.
    EXPECT_EQ(window->GetPosition(), (CPoint<int>{210, 170}));
    window->SetOrientedPosition({0, 0});
    EXPECT_EQ(window->GetPosition(), (CPoint<int>{200, 150}));
}

TEST_F(FixedWindowTest, AMissingSubwindowIsLoggedAtEveryCall)
{
    CFixedWindow& window = Make("bar");
    EXPECT_EQ(window.GetWindow("foo"), nullptr);
    EXPECT_EQ(window.GetWindow("foo"), nullptr);
    // Two lines for two calls with the same name: the message is not held back after the first.
    EXPECT_EQ(CountLogged(LOG_KERNEL_DEBUG, "Warning: Atempt to access nonexistant subwindow foo in window 2 bar"),
              2);
    // Subwindows are looked up with exact case, unlike the icon and text box lookups above.
    EXPECT_EQ(window.GetWindow("Inner"), nullptr);
    ASSERT_NE(window.GetWindow("inner"), nullptr);
    EXPECT_NE(window.GetWindow("inner")->GetCheckBox("deep"), nullptr);
}

// The drawing order is the file's: a child declared after the subwindow
// hangs after it.
TEST_F(FixedWindowTest, ChildrenAreAttachedInFileOrder)
{
    CFixedWindow& window = Make("bar");
    std::vector<std::string> names;
    for (auto* node = window.GetConstructedChildren().GetHead(); node; node = node->next)
        names.push_back(node->value->GetName().GetString());
    // "back" is absent, as the background is kept apart from the children. The rest stand in the
    // order of the layout, even where kinds alternate.
    EXPECT_EQ(names, (std::vector<std::string>{"far", "inner", "tick", "near", "entry", "missingParts", "picture",
                                                 "later"}));
    ASSERT_NE(window.GetEditBox("entry"), nullptr);
    EXPECT_EQ(window.FindChild("entry"), window.GetEditBox("entry"));
    EXPECT_TRUE(window.Owns(window.GetEditBox("entry")));
}

TEST_F(FixedWindowTest, DraggingTheBackgroundStopsAtTheTopAndLeftOnly)
{
    CFixedWindow& window = Make("bar");
    // The first step only takes the pointer as its anchor.
    MoveTo(60, 50);
    // Pressed 10 right of and below the window's corner at (50, 40), which is on the background.
    Event(CInputEvent::KIND_PRESSED);
    MoveTo(59, 50);
    // From the anchor (59, 50) this is a step of (-58, -49), which would put the window at (-8,
    // -9); both values are held at 0.
    MoveTo(1, 1);
    EXPECT_EQ(window.GetPosition(), (CPoint<int>{0, 0}));
    // The step counts from the pointer's last place, (1, 1), so it is (699, 599) from a window at
    // (0, 0). The part cut off at the edge is not made up for.
    MoveTo(700, 600);
    EXPECT_EQ(window.GetPosition(), (CPoint<int>{699, 599}));
    Event(CInputEvent::KIND_RELEASED);
    // After the release the pointer moves the window no more.
    MoveTo(10, 10);
    EXPECT_EQ(window.GetPosition(), (CPoint<int>{699, 599}));
}

TEST_F(FixedWindowTest, ShowHideAndReleaseTakeTheChildrenAlong)
{
    CFixedWindow& window = Make("bar");
    CCheckBox* tick = window.GetCheckBox("tick");
    TWindow* inner = window.GetWindow("inner");
    EXPECT_TRUE(tick->IsVisible());
    EXPECT_TRUE(inner->GetWidget().IsVisible());
    window.Hide();
    EXPECT_FALSE(tick->IsVisible());
    // Hiding reaches through the inner window to its own children, and so does the ownership check
    // below.
    EXPECT_FALSE(inner->GetCheckBox("deep")->IsVisible());
    EXPECT_TRUE(window.Owns(inner->GetCheckBox("deep")));
    EXPECT_FALSE(window.Owns(nullptr));
    // Taken before the release to show that Release only marks the objects: the count is the same
    // afterwards, and the next frame clears the list.
    const int live = CGuiObject::GetLiveCount();
    window.Release();
    EXPECT_TRUE(tick->IsReleased());
    EXPECT_EQ(CGuiObject::GetLiveCount(), live);
    Frame();
    EXPECT_TRUE(m_gui->GetObjects().IsEmpty());
}

TEST_F(FixedWindowTest, AddedChildrenAreReleasedTogether)
{
    CFixedWindow& window = Make("plain");
    // The layouts have no type of this name; the box is wanted just as an object to hang into the
    // window.
    CTextBox* added = m_gui->CreateTextBox("missing");
    window.AddChild("added", added);
    EXPECT_EQ(window.FindChild("added"), added);
    // Releases what AddChild brought in and forgets its name, while the window itself lives on.
    window.ReleaseAddedChildren();
    EXPECT_EQ(window.FindChild("added"), nullptr);
    EXPECT_TRUE(added->IsReleased());
    EXPECT_FALSE(window.IsReleased());
}

// "outer" at (100, 100) holds "inner" at (50, 40); the sample's standard
// button is 96 x 24.
const char kButtonWindows[] = R"(guitypes = {
    windowType = { name = "outer" position = { x = 100 y = 100 } size = { x = 400 y = 300 }
        guiButtonType = { name = "top" position = { x = 300 y = 10 } quadTextureSprite = "GFX_standard_button"
            buttonText = "OK" buttonFont = "Main_14" }
        windowType = { name = "inner" position = { x = 50 y = 40 } size = { x = 200 y = 100 }
            guiButtonType = { name = "captioned" position = { x = 10 y = 20 } quadTextureSprite = "GFX_standard_button"
                buttonText = "OK" buttonFont = "Main_14" }
            guiButtonType = { name = "plain" position = { x = 10 y = 60 } quadTextureSprite = "GFX_standard_button" }
            guiButtonType = { name = "later" position = { x = 120 y = 60 } quadTextureSprite = "GFX_standard_button"
                buttonFont = "Main_14" }
        }
    }
})";

// Holds both windows, so that tests can reach a button by name without knowing which window it is
// in.
class WindowButtonTest : public GuiScreenTest
{
protected:
    WindowButtonTest()
    {
        Load(kButtonWindows);
        m_outer = m_gui->CreateWindow("outer");
        m_outer->Show();
        // GetWindow returns the TWindow interface; the cast through its widget gives the full
        // window class, whose FindChild is needed below.
        m_inner = dynamic_cast<CFixedWindow*>(&m_outer->GetWindow("inner")->GetWidget());
    }

    CGuiButton& Button(const char* name) const
    {
        // The outer window is asked first and the inner one if that gives no button, so names must
        // differ between the two.
        auto* button = dynamic_cast<CGuiButton*>(m_outer->FindChild(name));
        if (!button)
            button = dynamic_cast<CGuiButton*>(m_inner->FindChild(name));
        EXPECT_NE(button, nullptr) << name;
        return *button;
    }

    CFixedWindow* m_outer = nullptr;
    CFixedWindow* m_inner = nullptr;
};

struct CPlacedButton
{
    const char* name;
    // The upper left corner on the screen, with the offsets of the windows around the button added
    // in.
    CPoint<int> corner;
};

// Each button has its sprite's size and takes a click at its laid-out place,
// nested windows and caption or not, and no click just outside it.
TEST_F(WindowButtonTest, AButtonIsClickedWhereItsWindowsPlaceIt)
{
    // The sums of the layout's positions: "top" is at 100 + 300 and 100 + 10, "captioned" at 100 +
    // 50 + 10 and 100 + 40 + 20, "plain" at 160 and 100 + 40 + 60.
    for (const CPlacedButton& placed : {CPlacedButton{"top", {400, 110}}, CPlacedButton{"captioned", {160, 160}},
                                        CPlacedButton{"plain", {160, 200}}})
    {
        CGuiButton& button = Button(placed.name);
        EXPECT_EQ(button.GetSize(), (CPoint<int>{96, 24})) << placed.name;
        EXPECT_EQ(button.GetObjectSize(), (CPoint<short>{96, 24})) << placed.name;
        CButtonLog log;
        button.AddObserver(&log);
        // Two misses: 2 left of the button at half its height, then just below its 24 rows.
        // Neither point lies on another button.
        Click(placed.corner.x - 2, placed.corner.y + 12);
        Click(placed.corner.x + 48, placed.corner.y + 25);
        // Counts one kind of event, since a pointer moving over a button may log others. Taking
        // the log empties it, so the second count covers the last click alone.
        const auto clicks = [&log] {
            const std::vector<std::string> events = log.Take();
            return std::count(events.begin(), events.end(), "Clicked");
        };
        EXPECT_EQ(clicks(), 0) << placed.name;
        Click(placed.corner.x + 48, placed.corner.y + 12);
        EXPECT_EQ(clicks(), 1) << placed.name;
        // The log ends with this turn of the loop while the button lives on, so it must not stay
        // subscribed.
        button.RemoveObserver(&log);
    }
}

// The sprite is drawn, and the caption over it in the sprite's box; a
// caption set later comes over the sprite the same way.
TEST_F(WindowButtonTest, ACaptionIsDrawnOverTheSprite)
{
    for (const char* name : {"captioned", "later"})
    {
        CGuiButton& button = Button(name);
        // "captioned" has a text already and gets a new one; "later" has only a font and gets its
        // first caption here.
        button.SetText(CString("Go"), nullptr);
        auto* sprite = dynamic_cast<CSprite*>(button.GetGraphicalObject());
        ASSERT_NE(sprite, nullptr) << name;
        // The sibling after the sprite is drawn after it, which puts the caption on top.
        const auto* caption = dynamic_cast<const CTextQuad*>(sprite->GetNextSibling());
        ASSERT_NE(caption, nullptr) << name;
        EXPECT_EQ(caption->GetCaption(), CString("Go")) << name;
        EXPECT_EQ(caption->GetDrawSize(), (CPoint<int>{96, 24})) << name;
    }
    // Without a caption nothing comes between the sprite and that of the next button in the
    // layout.
    EXPECT_EQ(Button("plain").GetGraphicalObject()->GetNextSibling(), Button("later").GetGraphicalObject());
}

} // namespace
