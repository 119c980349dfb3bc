/*
 * Drives a CGuiButton through a fixture's pointer moves, presses and waits, and checks what it
 * tells its observer, which sounds it plays, which state it ends in and when its tooltip shows.
 * Taking from the observer log or the sound list also empties it, so an expectation covers what
 * happened since the last take. The first group of tests shares one button made by the fixture's
 * constructor; the layout tests load their own types to check placement, failed creation and the
 * swapping of sprites.
 */
#include "morvanelib/gui/guibutton.h"

#include <gtest/gtest.h>

#include "morvanelib/gui/orientation.h"
#include "morvanelib/gui/textbox.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/window/windowmessage.h"
#include "tests/morvanelib/gui/buttonfixture.h"

namespace
{

// A button at (100, 50) with a tooltip box, sounds and the shortcut F1; the
// sample's standard button is 96 x 24.
class GuiButtonTest : public ButtonFixture
{
protected:
    // The types are loaded before the button is made, because CreateButton looks its type up by
    // name and that type names tipBox in turn. The observer is attached before the first frame
    // runs.
    GuiButtonTest()
    {
        Load(R"(textBoxType = { name = "tipBox" font = "Main_14" maxWidth = 200 maxHeight = 20 }
                guiButtonType = { name = "plain" position = { x = 100 y = 50 }
                    quadTextureSprite = "GFX_standard_button" clicksound = "click" oversound = "over"
                    upsound = "up" downsound = "down" tooltip = "tipBox" tooltipText = "FIRST_TIP"
                    delayedTooltipText = "LATER_TIP" shortcut = "F1" })");
        m_button = m_gui->CreateButton("plain");
        m_button->Show();
        m_button->AddObserver(&m_log);
        Frame();
    }

    // Null for a button whose type gives no tooltip box, as the layout tests show; this fixture's
    // type names one.
    CTextBox* Box() const { return m_button->GetTooltipBox(); }

    CGuiButton* m_button = nullptr;
};

TEST_F(GuiButtonTest, APressAndReleaseOverTheButtonClicksIt)
{
    // The button covers x from 100 to 196 and y from 50 to 74, so (110, 60) lies inside it, while
    // the (500, 500) used by other tests is well outside.
    MoveTo(110, 60);
    EXPECT_EQ(m_log.Take(), (std::vector<std::string>{"Entered"}));
    EXPECT_EQ(TakeSounds(), (std::vector<int>{kOver}));
    Press();
    EXPECT_EQ(m_button->GetState(), CButton::kStateDown);
    Frame();
    // Pressed is repeated for as long as the button is held, so the press and the one frame after
    // it leave three entries in the log.
    EXPECT_EQ(m_log.Take(), (std::vector<std::string>{"Pressed", "Pressed", "Pressed"}));
    Release();
    // The click is told before the release. Entered comes again at the end because the pointer
    // still rests on the button, and the over sound is played once more for the same reason.
    EXPECT_EQ(m_log.Take(), (std::vector<std::string>{"Clicked", "ButtonClicked", "Released", "Entered"}));
    EXPECT_EQ(TakeSounds(), (std::vector<int>{kDown, kClick, kOver}));
    EXPECT_EQ(m_button->GetState(), CButton::kStateOver);
    // A further frame with the pointer at rest repeats neither the hover message nor its sound.
    Frame();
    EXPECT_TRUE(m_log.Take().empty());
    EXPECT_TRUE(TakeSounds().empty());
}

TEST_F(GuiButtonTest, APressThatLeavesTheButtonClicksNothing)
{
    MoveTo(110, 60);
    Press();
    MoveTo(500, 500);
    // Leaving with the button held does not raise it; the state stays down until the release.
    EXPECT_EQ(m_button->GetState(), CButton::kStateDown);
    m_log.Take();
    Release();
    // Observers hear nothing of a release outside the button. It shows just in the state, which
    // goes to up and not to over, and in the up sound.
    EXPECT_EQ(m_log.Take(), std::vector<std::string>{});
    EXPECT_EQ(m_button->GetState(), CButton::kStateUp);
    EXPECT_EQ(TakeSounds(), (std::vector<int>{kOver, kDown, kUp}));
}

TEST_F(GuiButtonTest, OnlyARightPressAndReleaseOnTheButtonRightClicksIt)
{
    MoveTo(110, 60);
    m_log.Take();
    // A release without a press before it is not a right click; the pair that follows makes
    // exactly one.
    Release(CInputEvent::BUTTON_RIGHT);
    EXPECT_TRUE(m_log.Take().empty());
    Press(CInputEvent::BUTTON_RIGHT);
    Release(CInputEvent::BUTTON_RIGHT);
    EXPECT_EQ(m_log.Take(), (std::vector<std::string>{"ButtonRightClicked"}));
}

TEST_F(GuiButtonTest, ADoubleClickTellsItsObserversAndSounds)
{
    MoveTo(110, 60);
    m_log.Take();
    TakeSounds();
    // The double click arrives as a single event of its own kind, with no separate press or
    // release in this frame.
    Frame({Pointer(CInputEvent::KIND_DOUBLE_CLICK)});
    EXPECT_EQ(m_log.Take(), (std::vector<std::string>{"DoubleClicked", "ButtonDoubleClicked"}));
    EXPECT_EQ(TakeSounds(), (std::vector<int>{kClick}));
}

TEST_F(GuiButtonTest, ADisabledButtonTakesInputOnlyWhenItBlocksIt)
{
    MoveTo(110, 60);
    m_button->Disable();
    EXPECT_EQ(m_button->GetFrame(), CGuiButton::kFrameDisabled);
    m_log.Take();
    for (bool blocking : {false, true})
    {
        m_button->SetInputBlocking(blocking);
        CInputEvent event = Pointer(CInputEvent::KIND_PRESSED);
        // The event is handed straight to the button, without the manager's dispatch, so the test
        // marks the button as hovered itself.
        m_button->SetHovered();
        m_button->HandleInput(event, &m_pointer);
        // Blocking decides whether a disabled button swallows the press, not whether it acts on
        // it: the observers hear nothing in either round.
        EXPECT_EQ(event.IsHandled(), blocking);
    }
    EXPECT_TRUE(m_log.Take().empty());
    m_button->SetState(CButton::kStateDown);
    m_button->Enable();
    // Enabling does not reset the state, so the down state set while the button was disabled is
    // still there.
    EXPECT_EQ(m_button->GetState(), CButton::kStateDown);
}

TEST_F(GuiButtonTest, TheShortcutClicksOnlyAButtonThatTakesPointerInput)
{
    const CKeyStroke f1 = ParseKeyName("F1");
    ASSERT_FALSE(f1.IsEmpty());
    for (bool accepts : {true, false})
    {
        m_button->SetAcceptsPointer(accepts);
        // Blocking is on in both rounds, yet in the second the key stays unhandled. A button that
        // takes no pointer input leaves its shortcut for others, whatever its blocking setting.
        m_button->SetInputBlocking(true);
        CInputEvent event = CInputEvent::CInputEventFromKey(f1);
        m_button->HandleInput(event, &m_pointer);
        EXPECT_EQ(event.IsHandled(), accepts);
        EXPECT_EQ(m_log.Take(), accepts ? (std::vector<std::string>{"Clicked", "ButtonClicked"})
                                        : std::vector<std::string>{});
    }
}

TEST_F(GuiButtonTest, TheTooltipShowsItsTextsAfterTheirDelays)
{
    ASSERT_NE(Box(), nullptr);
    // The box stands 30 to the right of and 10 below the button's position, and it is still there
    // after the pointer has moved and the text has changed.
    EXPECT_EQ(Box()->GetPosition(), (CPoint<int>{130, 60}));
    EXPECT_FALSE(Box()->IsPoppedUp());
    MoveTo(110, 60);
    // The waits add up from the moment of hovering: no box at 0.5, the first text at 0.75 and
    // still at 2.0, the later text at 2.25. The box stays up through the change of text, until a
    // press hides it.
    Wait(0.5);
    EXPECT_FALSE(Box()->IsPoppedUp());
    Wait(0.25);
    EXPECT_TRUE(Box()->IsPoppedUp());
    EXPECT_EQ(Box()->GetText().GetString(), "FIRST_TIP");
    Wait(1.25);
    EXPECT_EQ(Box()->GetText().GetString(), "FIRST_TIP");
    Wait(0.25);
    EXPECT_EQ(Box()->GetText().GetString(), "LATER_TIP");
    EXPECT_TRUE(Box()->IsPoppedUp());
    EXPECT_EQ(Box()->GetPosition(), (CPoint<int>{130, 60}));
    Press();
    EXPECT_FALSE(Box()->IsPoppedUp());
}

TEST_F(GuiButtonTest, LeavingRestartsTheTooltipDelay)
{
    MoveTo(110, 60);
    Wait(0.4);
    MoveTo(500, 500);
    MoveTo(110, 60);
    // Without a restart the two waits would make 0.8, enough for the box to show. Counted from the
    // second entry it is 0.4, and the next wait brings it to 0.6, which is enough.
    Wait(0.4);
    EXPECT_FALSE(Box()->IsPoppedUp());
    Wait(0.2);
    EXPECT_TRUE(Box()->IsPoppedUp());
}

class GuiButtonLayoutTest : public ButtonFixture
{
};

TEST_F(GuiButtonLayoutTest, TheOrientationPlacesTheButtonInTheReferenceArea)
{
    struct Case
    {
        int orientation;
        CPoint<int> placed;
    };
    // The offset is added to the chosen anchor in the 1025 x 769 area: right gives 1025 + 10 =
    // 1035 and lower gives 769 + 20 = 789. Centres are halved as integers, so 512 + 10 = 522 and
    // 384 + 20 = 404. An unknown orientation such as 9 is placed like the upper left.
    const Case cases[] = {{kOrientationUpperLeft, {10, 20}},  {kOrientationUpperRight, {1035, 20}},
                          {kOrientationLowerLeft, {10, 789}}, {kOrientationLowerRight, {1035, 789}},
                          {kOrientationCenter, {522, 404}},   {kOrientationCenterUp, {522, 20}},
                          {kOrientationCenterDown, {522, 789}}, {9, {10, 20}}};
    for (const Case& c : cases)
        EXPECT_EQ(PlaceByOrientation(c.orientation, 10, 20, {1025, 769}), c.placed) << c.orientation;
    Load(R"(guiButtonType = { name = "centred" orientation = CENTER position = { x = 10 y = 20 }
                                quadTextureSprite = "GFX_round_button" })");
    CGuiButton* button = m_gui->CreateButton("centred");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(dynamic_cast<C2dObject*>(button->GetGraphicalObject())->GetPosition(), (CPoint<int>{522, 404}));
}

TEST_F(GuiButtonLayoutTest, ATypeWithoutTooltipOrGraphicalObjectMakesLess)
{
    Load(R"(guiButtonType = { name = "quiet" quadTextureSprite = "GFX_round_button" tooltip = "NOTOOLTIP" }
            guiButtonType = { name = "untold" quadTextureSprite = "GFX_round_button" }
            guiButtonType = { name = "empty" tooltip = "tipBox" }
            guiButtonType = { name = "unknown" quadTextureSprite = "GFX_no_such_sprite" })");
    for (const char* name : {"quiet", "untold"})
    {
        CGuiButton* button = m_gui->CreateButton(name);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->GetTooltipBox(), nullptr);
    }
    // Counted after the two buttons that succeed, so that the three failed calls below must leave
    // the list at the same length.
    const int objects = m_gui->GetObjects().GetSize();
    EXPECT_EQ(m_gui->CreateButton("empty"), nullptr);
    EXPECT_EQ(m_gui->CreateButton("unknown"), nullptr);
    EXPECT_EQ(m_gui->CreateButton("missing"), nullptr);
    EXPECT_TRUE(Logged(LOG_ERROR, "Button type empty gives neither"));
    // A released object stays in the list until a later dispatch, so the count is compared after a
    // frame has run.
    Frame();
    EXPECT_EQ(m_gui->GetObjects().GetSize(), objects);
}

TEST_F(GuiButtonLayoutTest, ANewSpriteTakesTheOldOnesPlace)
{
    Load(R"(guiButtonType = { name = "a" quadTextureSprite = "GFX_round_button" position = { x = 5 y = 6 } }
            guiButtonType = { name = "b" quadTextureSprite = "GFX_round_button" })");
    CGuiButton* first = m_gui->CreateButton("a");
    CGuiButton* second = m_gui->CreateButton("b");
    C2dObject& root = m_graphics->GetMainRoot();
    ASSERT_EQ(root.GetFirstChild(), first->GetGraphicalObject());
    EXPECT_FALSE(first->SetSprite("GFX_no_such_sprite"));
    EXPECT_TRUE(first->SetSprite("GFX_standard_button"));
    // The new graphical object takes the old one's place among its siblings instead of going to
    // the end, so the second button's object still follows it. Position and frame carry over too.
    EXPECT_EQ(root.GetFirstChild(), first->GetGraphicalObject());
    EXPECT_EQ(root.GetFirstChild()->GetNextSibling(), second->GetGraphicalObject());
    EXPECT_EQ(dynamic_cast<C2dObject*>(first->GetGraphicalObject())->GetPosition(), (CPoint<int>{5, 6}));
    EXPECT_EQ(first->GetGraphicalObject()->GetFrame(), CGuiButton::kFrameUp);
}

// The frame override picks the picture the sprite draws, whatever the state,
// also after a new sprite; -1 hands the picture back to the state.
TEST_F(GuiButtonLayoutTest, TheFrameOverrideChoosesThePictureTheSpriteDraws)
{
    Load(R"(guiButtonType = { name = "toggle" quadTextureSprite = "GFX_round_button" })");
    CGuiButton* button = m_gui->CreateButton("toggle");
    ASSERT_NE(button, nullptr);
    button->SetFrameOverride(2);
    EXPECT_EQ(button->GetFrameOverride(), 2);
    EXPECT_EQ(button->GetGraphicalObject()->GetLayer(), 2);
    // The new sprite brings a new graphical object, so the override has to be applied to it again.
    ASSERT_TRUE(button->SetSprite("GFX_standard_button"));
    EXPECT_EQ(button->GetGraphicalObject()->GetLayer(), 2) << "a new sprite";
    button->SetFrameOverride(-1);
    EXPECT_EQ(button->GetGraphicalObject()->GetLayer(), -1);
}

} // namespace
