/*
 * Raises events on observer glue and checks which member functions of a screen they reach. CScreen
 * notes each call as a word, so a test compares the notes with what it expects. Glue takes the
 * screen and then member pointers by position, and an event whose slot is null does nothing. The
 * scrollbar's change member is the exception, as its glue cannot be built without it. The last
 * test puts glue on a real button observable, with observers that leave during a notification.
 */
#include "morvanelib/gui/observerglue.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

namespace {

// A screen that notes which of its members the glue called.
class CScreen {
public:
    void OnClicked() { calls.push_back("clicked"); }
    void OnPressed() { calls.push_back("pressed"); }
    void OnButton(CButton* button) { calls.push_back(button ? "button" : "no button"); }
    void OnChanged() { calls.push_back("changed"); }
    void OnValue(TScrollbar*, int value) { calls.push_back("value " + std::to_string(value)); }
    void OnToggled() { calls.push_back("toggled"); }
    void OnChatLine(CChatLine*) { calls.push_back("chat"); }

    std::vector<std::string> calls;
};

// A made-up address that is merely not null. It may be passed on and compared with null, but must
// not be dereferenced.
CButton* const kButton = reinterpret_cast<CButton*>(0x10);

TEST(ObserverGlueTest, ButtonGlueCallsOnlyItsBoundMembers)
{
    CScreen screen;
    CButtonObserverGlue<CScreen> glue(&screen, &CScreen::OnClicked);
    CButtonObserver& observer = glue;
    observer.Pressed();
    observer.Released();
    observer.Repeated();
    observer.Entered();
    observer.DoubleClicked();
    // ButtonClicked is separate from Clicked: with just the plain member bound, it must not reach
    // OnClicked.
    observer.ButtonClicked(kButton);
    observer.ButtonRightClicked(kButton);
    observer.ButtonDoubleClicked(kButton);
    EXPECT_TRUE(screen.calls.empty());
    observer.Clicked();
    EXPECT_EQ(screen.calls, (std::vector<std::string>{"clicked"}));
}

// Screens construct glue positionally: each slot serves its own event.
TEST(ObserverGlueTest, ButtonGlueMembersFollowTheirPositions)
{
    using CGlue = CButtonObserverGlue<CScreen>;
    struct Case {
        const char* event;
        void (*raise)(CButtonObserver&);
        CGlue glue;
    };
    CScreen screen;
    // Builds glue with one bound member and eight null ones. Slots 0 to 5 take a plain member and
    // 6 to 8 one that receives the button, so slot 7 becomes withButton[1].
    auto bound = [&](int slot) {
        CGlue::Notification plain[6] = {};
        CGlue::ButtonNotification withButton[3] = {};
        if (slot < 6)
            plain[slot] = &CScreen::OnClicked;
        else
            withButton[slot - 6] = &CScreen::OnButton;
        return CGlue(&screen, plain[0], plain[1], plain[2], plain[3], plain[4], plain[5],
                     withButton[0], withButton[1], withButton[2]);
    };
    // The number given to bound is a constructor position, so this table fixes the order of the
    // glue's arguments. Swapping two of them would compile, as their types match, and fail here.
    Case cases[] = {
        {"Clicked", [](CButtonObserver& o) { o.Clicked(); }, bound(0)},
        {"Pressed", [](CButtonObserver& o) { o.Pressed(); }, bound(1)},
        {"Released", [](CButtonObserver& o) { o.Released(); }, bound(2)},
        {"Repeated", [](CButtonObserver& o) { o.Repeated(); }, bound(3)},
        {"Entered", [](CButtonObserver& o) { o.Entered(); }, bound(4)},
        {"DoubleClicked", [](CButtonObserver& o) { o.DoubleClicked(); }, bound(5)},
        {"ButtonClicked", [](CButtonObserver& o) { o.ButtonClicked(kButton); }, bound(6)},
        {"ButtonRightClicked", [](CButtonObserver& o) { o.ButtonRightClicked(kButton); }, bound(7)},
        {"ButtonDoubleClicked", [](CButtonObserver& o) { o.ButtonDoubleClicked(kButton); }, bound(8)},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.event);
        // Raises all nine events on each glue, 81 in total, and expects a call only where event
        // and slot belong together.
        for (Case& other : cases) {
            screen.calls.clear();
            other.raise(c.glue);
            EXPECT_EQ(screen.calls.size(), &other == &c ? 1u : 0u) << other.event;
        }
    }
}

TEST(ObserverGlueTest, CheckBoxGlueMayBindOneMemberToBothToggles)
{
    CScreen screen;
    CCheckBoxObserverGlue<CScreen> glue(&screen, nullptr, &CScreen::OnToggled,
                                        &CScreen::OnToggled);
    glue.OnCheckBoxChanged();
    glue.OnChecked();
    glue.OnUnchecked();
    glue.OnCheckBoxChecked(nullptr);
    // Four events are raised but two calls arrive: OnToggled fills two slots and the first slot is
    // null.
    EXPECT_EQ(screen.calls, (std::vector<std::string>{"toggled", "toggled"}));
}

TEST(ObserverGlueTest, ScrollbarGlueServesItsFourEventsInItsOrder)
{
    CScreen screen;
    CScrollbarObserverGlue<CScreen> glue(&screen, &CScreen::OnChanged, nullptr, nullptr,
                                         &CScreen::OnValue);
    glue.OnReservedA(nullptr, 1);
    glue.OnReservedB(nullptr, 2);
    glue.OnValueChanged(nullptr, 250);
    glue.OnScrollbarChanged();
    // The calls come in the order the events were raised, not in slot order. The two null slots
    // let the reserved events pass without a call.
    EXPECT_EQ(screen.calls, (std::vector<std::string>{"value 250", "changed"}));
}

TEST(ObserverGlueTest, ScrollbarGlueWithoutItsChangeMemberIsRefused)
{
    using CGlue = CScrollbarObserverGlue<CScreen>;
    // Leaving out the change member, or writing a literal nullptr for it, is rejected at compile
    // time.
    static_assert(!std::is_constructible_v<CGlue, CScreen*>);
    static_assert(!std::is_constructible_v<CGlue, CScreen*, std::nullptr_t>);
    static_assert(!std::is_constructible_v<CGlue, CScreen*, std::nullptr_t, CGlue::ValueNotification>);
    CScreen screen;
    // A null held in a variable of the member type gets past the compiler, so the constructor has
    // to catch it by throwing.
    const CGlue::Notification unbound = nullptr;
    EXPECT_THROW(CGlue(&screen, unbound), std::invalid_argument);
}

TEST(ObserverGlueTest, SingleMemberGluesForwardTheirEvent)
{
    CScreen screen;
    CRadioButtonGroupObserverGlue<CScreen> radio(&screen, &CScreen::OnChanged);
    CTextBufferObserverGlue<CScreen> text(&screen, nullptr, nullptr, &CScreen::OnClicked);
    CChatMessageObserverGlue<CScreen> chat(&screen, &CScreen::OnChatLine);
    CChatMessageObserverGlue<CScreen> unboundChat(&screen);
    radio.OnSelectionChanged();
    text.OnTextBufferEventA();
    text.OnTextChanged();
    text.OnTextBufferEventC();
    chat.OnChatMessage(nullptr);
    unboundChat.OnChatMessage(nullptr);
    // Six events give three calls. The text glue has its member in the third position, which
    // answers OnTextChanged alone, and the chat glue built without a member stays silent.
    EXPECT_EQ(screen.calls, (std::vector<std::string>{"changed", "clicked", "chat"}));
}

// An observer that leaves the button's list when it hears a click.
class CLeaving : public CButtonObserverGlue<CLeaving> {
public:
    CLeaving(CButtonObservable& button, std::vector<int>& heard, int id)
        : CButtonObserverGlue<CLeaving>(this, &CLeaving::OnClicked), m_button(button),
          m_heard(heard), m_id(id)
    {
    }
    void OnClicked()
    {
        m_heard.push_back(m_id);
        // Runs while NotifyAll is still going through the observers, so the list has to bear
        // losing an entry in the middle of a round.
        m_button.RemoveObserver(this);
    }

private:
    CButtonObservable& m_button;
    std::vector<int>& m_heard;
    int m_id;
};

TEST(ObserverGlueTest, ButtonObservableNotifiesInOrderTwiceAddedTwiceAndSurvivesSelfRemoval)
{
    CButtonObservable button;
    std::vector<int> heard;
    CScreen screen;
    CButtonObserverGlue<CScreen> twice(&screen, &CScreen::OnClicked);
    CLeaving first(button, heard, 1);
    CLeaving second(button, heard, 2);
    // The list is first, twice, second, twice. After one round both leaving observers are gone and
    // the two entries of twice remain, adding 2 calls per round.
    button.AddObserver(&first);
    button.AddObserver(&twice);
    button.AddObserver(&second);
    button.AddObserver(&twice);

    button.NotifyAll(&CButtonObserver::Clicked);
    EXPECT_EQ(heard, (std::vector<int>{1, 2}));
    EXPECT_EQ(screen.calls.size(), 2u);

    button.NotifyAll(&CButtonObserver::Clicked);
    EXPECT_EQ(heard, (std::vector<int>{1, 2})) << "both left the list";
    EXPECT_EQ(screen.calls.size(), 4u);

    // Removing takes out one registration, not both. Removing first again, though it has already
    // left, has no effect, so the last round adds one call: 4 + 1 = 5.
    button.RemoveObserver(&twice);
    button.RemoveObserver(&first);
    button.NotifyAll(&CButtonObserver::Clicked);
    EXPECT_EQ(screen.calls.size(), 5u) << "one registration is left";
}

}  // namespace
