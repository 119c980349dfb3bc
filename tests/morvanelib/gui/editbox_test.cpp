/*
 * Drives edit boxes with key strokes and clicks and compares the text, the visible line and the
 * caret. Focused builds a box from a small layout and gives it the focus directly; Offer sends one
 * key and tells whether the box took it; Type sends a string that way. The text a box holds and
 * the text it shows are checked separately, because a mask or a wrapped line makes them differ.
 * Expected places are computed from measured text widths, and blinking follows a clock that the
 * tests set.
 */
#include "morvanelib/gui/editbox.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "morvanelib/graphics/font.h"
#include "morvanelib/gui/fontlookup.h"
#include "morvanelib/gui/gui.h"
#include "morvanelib/input/inputevent.h"
#include "tests/morvanelib/graphics/nullgraphics.h"
#include "tests/morvanelib/gui/guitestwidgets.h"
#include "tests/morvanelib/gui/textbufferprobe.h"
#include "tests/morvanelib/tokens/readertestsupport.h"
#include "tests/support/fixturepath.h"

namespace
{

// Edit boxes of the given layout on a 1024 x 768 null device with the
// sample's graphics types, the caret "cursor" among them.
class EditBoxTest : public NullGraphicsTest
{
protected:
    // The old folder is saved before the body changes it; the type file's relative path needs the
    // sample folder.
    EditBoxTest() : m_previous(std::filesystem::current_path())
    {
        std::filesystem::current_path(FixturePath("/../../game"));
        Make();
        m_graphics->ReadTypeFile("interface/core.gfx");
        m_gui = std::make_unique<CGui>(m_graphics.get());
    }
    ~EditBoxTest() override
    {
        // The box types and boxes go before the graphics object they were made with, which the
        // base class still holds here.
        m_gui.reset();
        std::filesystem::current_path(m_previous);
    }

    // A shown, focused box of the layout "box".
    CEditBox* Focused(const char* orientation = "UPPER_LEFT", int width = 200)
    {
        // Position (10, 20) and border 4 return as the terms 10 + 4 and 20 + 4 in the caret
        // checks, so a change here moves those numbers.
        const auto reader = MakeTextReader(
            "guitypes = { editBoxType = { name = \"box\" position = { x = 10 y = 20 } size = { x = " +
            std::to_string(width) + " y = 24 } orientation = " + orientation +
            " font = \"fps\" borderSize = { x = 4 y = 4 } } }");
        m_gui->Read(*reader);
        m_gui->ForEachType();
        CEditBox* box = m_gui->CreateEditBox("box");
        box->Show();
        // Called directly, with no focus manager taking part.
        box->OnFocusGained();
        return box;
    }

    // The result is the handled mark that the box leaves on the event, so false means that the key
    // stays free for others.
    static bool Offer(CEditBox* box, const CKeyStroke& key)
    {
        CInputEvent event = CInputEvent::CInputEventFromKey(key);
        box->HandleInput(event, nullptr);
        return event.IsHandled();
    }

    static void Type(CEditBox* box, const std::string& text)
    {
        // The cast keeps bytes above 0x7F positive: 0xA7 goes in as 167, where a signed char would
        // give -89.
        for (char character : text)
            Offer(box, CKeyStroke(static_cast<unsigned char>(character), WM_CHAR));
    }

    // Reads the text object, which holds what is drawn; GetText on the box gives what was typed.
    static std::string Shown(const CEditBox* box) { return box->GetTextObject()->GetText().GetString(); }

    // Measures in the font the layout names, so the expectations hold whatever the glyph widths
    // are.
    int Width(const char* text) const
    {
        return FindFontOrFallback(m_graphics.get(), CString("fps")).GetTextWidth(CString(text));
    }

    std::filesystem::path m_previous;
    std::unique_ptr<CGui> m_gui;
};

TEST_F(EditBoxTest, TheBoxRefusesCharactersWithAMeaningOfTheirOwnAndLeavesTabToTheManager)
{
    CEditBox* box = Focused();
    // Only this character is forbidden by the test; the box refuses the other three in the loop by
    // itself.
    box->AddForbiddenCharacter(0x60);
    Type(box, "ab");
    for (int refused : {int{'@'}, int{'"'}, 0xA7, 0x60}) {
        SCOPED_TRACE(refused);
        EXPECT_FALSE(Offer(box, CKeyStroke(refused, WM_CHAR)));
    }
    EXPECT_FALSE(Offer(box, CKeyStroke(9, WM_CHAR)));
    EXPECT_FALSE(Offer(box, CKeyStroke(9, WM_KEYDOWN)));
    EXPECT_FALSE(Offer(box, CKeyStroke(38, WM_KEYDOWN))) << "Up does not reach the layout";
    EXPECT_TRUE(Offer(box, CKeyStroke(37, WM_KEYDOWN)));
    // An empty key stroke counts as taken.
    EXPECT_TRUE(Offer(box, CKeyStroke()));
    EXPECT_EQ(box->GetText().GetString(), "ab");
    // Two letters put the caret at column 2, and the Left key moved it back to 1. The second
    // number is the line.
    EXPECT_EQ(box->GetCaret(), (CTextPosition{1, 0}));
}

TEST_F(EditBoxTest, AnInactiveOrHiddenBoxTakesNoKeys)
{
    CEditBox* box = Focused();
    box->OnFocusLost();
    EXPECT_FALSE(Offer(box, CKeyStroke('a', WM_CHAR)));
    // Active again, so the refusal that follows comes from being hidden. After Show the box takes
    // keys without being activated anew.
    box->Activate();
    box->Hide();
    EXPECT_FALSE(Offer(box, CKeyStroke('a', WM_CHAR)));
    box->Show();
    EXPECT_TRUE(Offer(box, CKeyStroke('a', WM_CHAR)));
    EXPECT_EQ(box->GetText().GetString(), "a");
}

TEST_F(EditBoxTest, ADisabledBoxAsksForTheFocusButNeverBecomesActive)
{
    CEditBox* box = Focused();
    box->OnFocusLost();
    box->SetDisabled(true);
    EXPECT_FALSE(box->CanTakeFocus());
    CScriptedPointer pointer;
    pointer.m_left = true;
    // The press counts for the box only when it is marked as hovered.
    box->SetHovered();
    CInputEvent click(&pointer, CInputEvent::KIND_PRESSED, CInputEvent::BUTTON_LEFT);
    box->HandleInput(click, &pointer);
    EXPECT_TRUE(click.IsHandled());
    EXPECT_TRUE(box->TakeFocusRequest());
    // The focus is given as if the request had been met; the box must stay inactive and show no
    // caret.
    box->OnFocusGained();
    EXPECT_FALSE(box->IsActive());
    EXPECT_FALSE(box->GetCaretObject()->IsShown());
}

TEST_F(EditBoxTest, AMaskHidesTheCharactersAndTheCaretFollowsTheMaskedLine)
{
    CEditBox* box = Focused();
    box->SetMask("*");
    Type(box, "abc");
    EXPECT_EQ(box->GetText().GetString(), "abc");
    EXPECT_EQ(Shown(box), "***");
    box->Update(nullptr);
    // The x is position, border and the width of the three mask characters plus 3. Using the width
    // of "abc" would put the caret off the visible text.
    EXPECT_EQ(box->GetCaretObject()->GetPosition(), (CPoint<int>{10 + 4 + Width("***") + 3, 20 + 4}));
}

TEST_F(EditBoxTest, TheCaretBlinksByTheTimerAndHidesAfterAKey)
{
    CEditBox* box = Focused();
    const C2dObject* caret = box->GetCaretObject();
    ASSERT_NE(caret, nullptr);
    EXPECT_TRUE(caret->IsShown());
    // Clock readings, not intervals. The last one goes back to 0.3, where the caret is visible
    // again.
    const double steps[] = {0.2, 0.7, 0.9, 0.3};
    const bool shown[] = {true, false, false, true};
    for (int step = 0; step < 4; ++step) {
        SCOPED_TRACE(steps[step]);
        m_clockSystem->m_seconds = steps[step];
        box->Update(nullptr);
        EXPECT_EQ(caret->IsShown(), shown[step]);
    }
    // The clock still stands at 0.3, where the caret was just visible, so it is the key that hides
    // it. It returns only after a hidden reading, 0.7, is followed by a visible one, 0.1.
    Type(box, "a");
    box->Update(nullptr);
    EXPECT_FALSE(caret->IsShown()) << "a key hides the caret until the next turn to visible";
    m_clockSystem->m_seconds = 0.7;
    box->Update(nullptr);
    m_clockSystem->m_seconds = 0.1;
    box->Update(nullptr);
    EXPECT_TRUE(caret->IsShown());
}

TEST_F(EditBoxTest, EnterInsertsNothingAndRaisesTheEventOnce)
{
    CEditBox* box = Focused();
    CTextBufferProbe probe;
    box->AddObserver(&probe);
    Type(box, "ab");
    EXPECT_TRUE(Offer(box, CKeyStroke(13, WM_CHAR)));
    EXPECT_EQ(box->GetText().GetString(), "ab");
    EXPECT_EQ(probe.eventC, 1);
    // Two changes for the two letters, none for Enter.
    EXPECT_EQ(probe.changed, 2);
    box->RemoveObserver(&probe);
}

TEST_F(EditBoxTest, TheOrientationMovesTextAndCaretByTheReferenceArea)
{
    CEditBox* box = Focused("CENTER_UP");
    box->Update(nullptr);
    // The middle of the 1024 wide screen is 512, so the caret stands at 512 + 10 + 4 + 3 = 529;
    // the y starts at the top edge.
    EXPECT_EQ(box->GetCaretObject()->GetPosition(), (CPoint<int>{512 + 10 + 4 + 3, 20 + 4}));
    box->SetPosition(-10, 0);
    EXPECT_EQ(box->GetPosition(), (CPoint<int>{-10, 0}));
    // The place from the layout is kept apart from the current position and does not follow
    // SetPosition.
    EXPECT_EQ(box->GetCreationPosition(), (CPoint<short>{10, 20}));
    EXPECT_EQ(box->GetTextObject()->GetPosition().x, 512 - 10 + 4);
}

TEST_F(EditBoxTest, AWrappedTextShowsOnlyTheLineWithTheCaret)
{
    CEditBox* box = Focused("UPPER_LEFT", 60);
    // Counts the letters in the first line: the inner width 60 - 8, less the width of one "O",
    // divided by the width of "a" and rounded up. Were "O" 8 and "a" 6 wide, this would give (52 -
    // 8 + 5) / 6 = 8.
    const int perLine = (60 - 8 - Width("O") + Width("a") - 1) / Width("a");
    const std::string first(perLine, 'a');
    Type(box, first + "bcd");
    EXPECT_EQ(Shown(box), "bcd");
    Offer(box, CKeyStroke(36, WM_KEYDOWN));
    EXPECT_EQ(box->GetCaret(), (CTextPosition{0, 1}));
    // The caret stands at column 0 of the second line, so Left takes it to the line above, and the
    // visible line changes with it.
    Offer(box, CKeyStroke(37, WM_KEYDOWN));
    EXPECT_EQ(box->GetCaret().line, 0);
    // The upper line is shown with its line break.
    EXPECT_EQ(Shown(box), first + "\n");
    box->ShowLine(1);
    EXPECT_EQ(Shown(box), "bcd");
}

TEST_F(EditBoxTest, AnUnknownTypeMakesNoBox)
{
    EXPECT_EQ(m_gui->CreateEditBox("missing"), nullptr);
    // A failed creation must not leave anything in the interface's object list.
    EXPECT_EQ(m_gui->GetObjects().GetSize(), 0);
}

} // namespace
