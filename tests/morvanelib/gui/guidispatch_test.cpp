/*
 * Checks how the GUI manager spreads one frame's input over its objects, using probe widgets that
 * record what they are offered. Tests queue events in m_events and pass the list to HandleInput
 * through Frame; a consumed event leaves the list, while others stay in it for the next frame.
 * Keys go to the focus object first and then along the object list from head to tail. Requests for
 * focus and for deletion are held back and settled in a dispatch, so several tests need a second
 * frame to see the outcome.
 */
#include <gtest/gtest.h>

#include "morvanelib/gui/gui.h"
#include "morvanelib/gui/textbox.h"
#include "morvanelib/platform/keyboard.h"
#include "morvanelib/window/windowmessage.h"
#include "tests/morvanelib/graphics/nullgraphics.h"
#include "tests/morvanelib/gui/guitestwidgets.h"

namespace
{

constexpr int kTab = 9;
constexpr int kEscape = 27;

// A GUI manager on the null device, its objects added head first, and one
// frame's events run through its dispatch.
class GuiDispatchTest : public NullGraphicsTest
{
protected:
    // The device has to be made before the manager that is built on it.
    GuiDispatchTest()
    {
        Make();
        m_gui = std::make_unique<CGui>(m_graphics.get());
    }
    // The manager holds a pointer to the keyboard after a dispatch, and left to the order of the
    // members it would be destroyed after the keyboard and the pointer. Resetting it here makes it
    // go first.
    ~GuiDispatchTest() override { m_gui.reset(); }

    // New widgets go to the head of the list, so the one added last is met first. The manager
    // deletes them, and the returned reference is good only until a dispatch after Release, or
    // DeleteAll, has done so.
    CProbeWidget& Add(const char* name)
    {
        auto* widget = new CProbeWidget(m_gui.get(), name);
        m_gui->AddObject(widget);
        return *widget;
    }

    void Key(int code, int message = WM_KEYDOWN)
    {
        m_events.AddTail(CInputEvent::CInputEventFromKey(CKeyStroke(code, message)));
    }
    void Press(int button) { m_events.AddTail(CInputEvent(&m_pointer, CInputEvent::KIND_PRESSED, button)); }

    // The event list is not cleared here; a test that runs several frames removes leftovers itself
    // where they would matter.
    void Frame() { m_gui->HandleInput(&m_pointer, &m_keyboard, m_events); }

    int EventsLeft() const { return m_events.GetSize(); }

    std::unique_ptr<CGui> m_gui;
    CScriptedPointer m_pointer;
    CNullKeyboard m_keyboard;
    CInputEventList m_events;
};

TEST_F(GuiDispatchTest, AKeyTheFocusConsumesReachesNoOtherObject)
{
    CProbeWidget& window = Add("window");
    CProbeWidget& field = Add("field");
    m_gui->SetFocus(&field);
    field.consumedKeys = {'a'};
    Key('a', WM_CHAR);
    Frame();
    // One entry means that consuming the key at the focus stage also prevents the second offer
    // that the walk of the list would bring.
    EXPECT_EQ(field.offered, (std::vector<int>{'a'}));
    EXPECT_TRUE(window.offered.empty());
    EXPECT_EQ(EventsLeft(), 0);
}

// The walk of the list meets the focus object again.
TEST_F(GuiDispatchTest, AKeyTheFocusLeavesIsOfferedToItTwiceThenToTheOthers)
{
    CProbeWidget& window = Add("window");
    CProbeWidget& field = Add("field");
    m_gui->SetFocus(&field);
    Key(kEscape);
    Frame();
    EXPECT_EQ(field.offered, (std::vector<int>{kEscape, kEscape}));
    EXPECT_EQ(window.offered, (std::vector<int>{kEscape}));
    EXPECT_EQ(EventsLeft(), 1);
}

TEST_F(GuiDispatchTest, AWalkStopsAtTheFirstObjectThatConsumes)
{
    CProbeWidget& tail = Add("tail");
    CProbeWidget& head = Add("head");
    // Added last, this widget is at the head and would be met first; being hidden is what keeps
    // the key from it.
    CProbeWidget& hidden = Add("hidden");
    hidden.Hide();
    head.consumedKeys = {kEscape};
    Key(kEscape);
    Frame();
    EXPECT_TRUE(hidden.offered.empty());
    EXPECT_EQ(head.offered.size(), 1u);
    EXPECT_TRUE(tail.offered.empty());
}

TEST_F(GuiDispatchTest, AWidgetReleasingItsWindowInItsHandlerIsDeletedAtTheNextDispatch)
{
    CProbeWidget& window = Add("window");
    CProbeWidget& button = Add("button");
    // The live count is global to all GUI objects, so the test compares against this starting
    // value and not against a fixed number.
    const int live = CGuiObject::GetLiveCount();
    button.onInput = [&] {
        // The widget releases itself and its window while its own handler is still running.
        // Deleting either at once would leave the dispatch working on a dead object, so both must
        // outlive this frame.
        button.Release();
        window.Release();
    };
    Key(kEscape);
    Frame();
    EXPECT_TRUE(m_gui->HasWindow(&window));
    EXPECT_EQ(CGuiObject::GetLiveCount(), live);
    Frame();
    EXPECT_EQ(CGuiObject::GetLiveCount(), live - 2);
    EXPECT_TRUE(m_gui->GetObjects().IsEmpty());
}

TEST_F(GuiDispatchTest, ReleasingTheFocusObjectClearsTheFocus)
{
    CProbeWidget& field = Add("field");
    m_gui->SetFocus(&field);
    field.Release();
    // The dispatch that deletes the object must also clear the focus, or the manager would keep a
    // pointer to freed memory.
    Frame();
    EXPECT_EQ(m_gui->GetFocusObject(), nullptr);
}

TEST_F(GuiDispatchTest, TabWithoutFocusPicksTheFocusableObjectNearestTheTail)
{
    CProbeWidget& tail = Add("tail");
    CProbeWidget& middle = Add("middle");
    CProbeWidget& head = Add("head");
    middle.focusable = true;
    head.focusable = true;
    tail.focusable = true;
    // From the tail the order is tail, middle, head. With tail hidden, the search passes on to
    // middle.
    tail.Hide();
    Key(kTab);
    Frame();
    EXPECT_EQ(m_gui->GetFocusObject(), &middle);
    EXPECT_EQ(EventsLeft(), 0);
    // From the focus object the search goes on towards the head.
    Key(kTab);
    Frame();
    EXPECT_EQ(m_gui->GetFocusObject(), &head);
    EXPECT_EQ(middle.lost, 1);
}

TEST_F(GuiDispatchTest, TabWithNothingElseFocusableStaysUnconsumed)
{
    CProbeWidget& only = Add("only");
    // This widget is not made focusable, so the focus object is the single candidate and there is
    // nowhere to move to.
    Add("plain");
    only.focusable = true;
    m_gui->SetFocus(&only);
    Key(kTab, WM_CHAR);
    Frame();
    EXPECT_EQ(m_gui->GetFocusObject(), &only);
    EXPECT_EQ(EventsLeft(), 1);
}

TEST_F(GuiDispatchTest, OfTwoFocusRequestsTheOneNearerTheTailWins)
{
    CProbeWidget& tail = Add("tail");
    CProbeWidget& head = Add("head");
    head.SetFocus();
    // The request made later wins here because tail is nearer the end of the list; position
    // decides, not the time of asking.
    tail.SetFocus();
    Frame();
    EXPECT_EQ(m_gui->GetFocusObject(), &tail);
    // The loser is passed over entirely and does not gain the focus even for a moment.
    EXPECT_EQ(head.gained, 0);
    // Both requests were cleared.
    Frame();
    EXPECT_EQ(tail.gained, 1);
}

TEST_F(GuiDispatchTest, AWidgetAskingDeletionNeverTakesTheFocus)
{
    CProbeWidget& going = Add("going");
    going.SetFocus();
    // Both requests are pending when the frame starts, and the deletion takes precedence.
    going.Release();
    Frame();
    EXPECT_EQ(m_gui->GetFocusObject(), nullptr);
}

TEST_F(GuiDispatchTest, AFocusObjectThatKeepsTheFocusDropsOtherRequests)
{
    CProbeWidget& keeper = Add("keeper");
    CProbeWidget& other = Add("other");
    keeper.SetFocus(true);
    Frame();
    other.SetFocus();
    Frame();
    EXPECT_EQ(m_gui->GetFocusObject(), &keeper);
    // The extra frame shows that the other widget's request was discarded and not merely put off.
    Frame();
    EXPECT_EQ(m_gui->GetFocusObject(), &keeper);
}

TEST_F(GuiDispatchTest, AClickOnNothingDropsTheFocusOnlyWithTheLeftButtonHeld)
{
    struct Case
    {
        int button;
        bool leftHeld;
        bool dropped;
    };
    for (const Case& c : {Case{1, true, true}, Case{2, false, false}, Case{4, false, false}})
    {
        CProbeWidget& field = Add("field");
        m_gui->SetFocus(&field);
        // Whether the left button is held is read from the pointer, apart from the button code in
        // the event, so the two are set separately. The field covers no area, and the press
        // therefore lands on nothing.
        m_pointer.m_left = c.leftHeld;
        Press(c.button);
        Frame();
        EXPECT_EQ(m_gui->GetFocusObject() == nullptr, c.dropped) << c.button;
        EXPECT_EQ(EventsLeft(), 1) << c.button;
        // Even the click that drops the focus stays unconsumed. It is removed and the field
        // released, with a frame to delete it, so that the next round starts without leftovers.
        m_events.RemoveAll();
        field.Release();
        Frame();
    }
}

TEST_F(GuiDispatchTest, APointerEventGoesToTheObjectsUnderThePointer)
{
    CProbeWidget& left = Add("left");
    CProbeWidget& right = Add("right");
    left.Cover(*m_graphics, 0, 0, 100, 100);
    right.Cover(*m_graphics, 100, 0, 100, 100);
    right.consumedButtons = {1};
    // The widgets cover x from 0 to 100 and from 100 to 200, so the point (150, 50) lies on the
    // right one alone.
    m_pointer.m_x = 150;
    m_pointer.m_y = 50;
    Press(1);
    Frame();
    // The probe records a pointer event as -1, which keeps it apart from key codes.
    EXPECT_EQ(right.offered, (std::vector<int>{-1}));
    EXPECT_TRUE(left.offered.empty());
    EXPECT_EQ(EventsLeft(), 0);
    EXPECT_TRUE(right.WasHoveredLastFrame());
    EXPECT_FALSE(left.WasHoveredLastFrame());
}

TEST_F(GuiDispatchTest, AnEmptyFrameStillUpdatesAndMovesTheFocus)
{
    CProbeWidget& field = Add("field");
    field.SetFocus();
    Frame();
    EXPECT_EQ(field.updates, 1);
    EXPECT_EQ(m_gui->GetFocusObject(), &field);
}

TEST_F(GuiDispatchTest, DeleteAllInAHandlerEndsTheDispatchsWalks)
{
    CProbeWidget& tail = Add("tail");
    tail.onInput = [&] { m_gui->DeleteAll(); };
    Add("head").onInput = [] {};
    Key(kEscape);
    // With a second key queued, the dispatch would have another walk to make after the first has
    // emptied the list; it must stop instead.
    Key(kEscape);
    Frame();
    EXPECT_TRUE(m_gui->GetObjects().IsEmpty());
    // Leftover keys are cleared so that the new widget is offered exactly one. That offer shows
    // the stop ended with the dispatch in which DeleteAll was called.
    m_events.RemoveAll();
    CProbeWidget& later = Add("later");
    Key(kEscape);
    Frame();
    EXPECT_EQ(later.offered.size(), 1u);
}

// Outside a dispatch the stop flag lasts until the next one ends.
TEST_F(GuiDispatchTest, AfterDeleteAllOutsideADispatchTheNextOneOffersNothing)
{
    m_gui->DeleteAll();
    CProbeWidget& fresh = Add("fresh");
    fresh.focusable = true;
    Key(kTab);
    Frame();
    // The skipped dispatch leaves out everything: offers, updates and the focus move that Tab
    // would cause. The frame after it works normally again.
    EXPECT_TRUE(fresh.offered.empty());
    EXPECT_EQ(fresh.updates, 0);
    EXPECT_EQ(m_gui->GetFocusObject(), nullptr);
    Frame();
    EXPECT_EQ(fresh.updates, 1);
}

TEST_F(GuiDispatchTest, HandleKeyDispatchesOneKey)
{
    CProbeWidget& window = Add("window");
    m_gui->HandleKey(&m_pointer, &m_keyboard, CKeyStroke(kEscape, WM_KEYDOWN));
    EXPECT_EQ(window.offered, (std::vector<int>{kEscape}));
    // The manager remembers the keyboard it was last given, also when a key comes in this way.
    EXPECT_EQ(m_gui->GetKeyboard(), &m_keyboard);
}

TEST_F(GuiDispatchTest, ListOrderAndDepth)
{
    // An empty list gives -1 as its top depth.
    EXPECT_FLOAT_EQ(m_gui->GetTopDepth(), -1.0f);
    CProbeWidget& first = Add("first");
    CProbeWidget& second = Add("second");
    first.SetDepth(2.5f);
    // The widget with this depth is at the tail, because second was added after it, so the value
    // is not simply that of the head.
    EXPECT_FLOAT_EQ(m_gui->GetTopDepth(), 2.5f);
    m_gui->MoveToHead(&first);
    EXPECT_EQ(m_gui->GetObjects().GetHeadData(), &first);
    m_gui->MoveToTail(&first);
    EXPECT_EQ(m_gui->GetObjects().GetTailData(), &first);
    // Constructing a widget with the manager does not put it in the list. This one lives on the
    // stack and must stay out, since the manager deletes its objects. Moving it to either end
    // changes nothing: the order and the size of 2 remain.
    CProbeWidget stranger(m_gui.get());
    m_gui->MoveToHead(&stranger);
    m_gui->MoveToTail(&stranger);
    EXPECT_EQ(m_gui->GetObjects().GetHeadData(), &second);
    EXPECT_EQ(m_gui->GetObjects().GetSize(), 2);
    EXPECT_FALSE(m_gui->HasWindow(&stranger));
}

TEST_F(GuiDispatchTest, AMissingTextBoxTypeFallsBackToTheDefaultBox)
{
    CTextBox* box = m_gui->CreateTextBox("missing");
    ASSERT_NE(box, nullptr);
    // The requested name is appended to the message without a space. Callers get a usable box
    // instead of null, filed at the head like other new objects.
    EXPECT_EQ(box->GetText().GetString(), "ERROR: The textbox didn't existmissing");
    EXPECT_EQ(box->GetName().GetString(), "defaultTextBox");
    EXPECT_EQ(m_gui->GetObjects().GetHeadData(), box);
}

TEST_F(GuiDispatchTest, TheDumpListsTheObjectsHeadToTail)
{
    CProbeWidget& tail = Add("tail");
    Add("head").Hide();
    m_gui->SetFocus(&tail);
    // Hidden objects are listed as well and marked as not visible. The whole text is compared, so
    // a change to the order or wording of the fields shows up here.
    EXPECT_EQ(m_gui->DumpObjects().GetString(),
              "probe \"head\" position 0 0 size 0 0 visible no focus no frame -1 text \"\"\n"
              "probe \"tail\" position 0 0 size 0 0 visible yes focus yes frame -1 text \"\"\n");
}

} // namespace
