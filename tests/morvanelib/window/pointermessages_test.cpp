/*
 * Follows mouse input from SDL events to GUI events and checks when a press counts as a double
 * click. Each event goes through TranslateEvent into window messages, and ReadPointerMessage then
 * turns those into input events with the help of a CWindowCursorDevice, which remembers earlier
 * clicks. Time comes from a clock the test sets by hand, so the gaps between clicks are exact and
 * nothing waits.
 */
#include "morvanelib/window/pointermessages.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "morvanelib/input/inputevent.h"
#include "morvanelib/input/windowcursordevice.h"
#include "morvanelib/platform/systeminterface.h"
#include "morvanelib/window/sdlmessages.h"
#include "tests/morvanelib/platform/elapsedtimer.h"
#include "tests/morvanelib/window/sdlevents.h"

namespace {

// SDL button events read as the application's loop reads them, by a window
// pointer whose click timers run on the test's clock.
class PointerMessagesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The clock is installed before the pointer is made, since the pointer's click timers run
        // on it. The fixture keeps a plain pointer to it so that Read can set the time.
        SetSystemInterface(m_clock = new CElapsedClockSystem());
        m_pointer = std::make_unique<CWindowCursorDevice>(nullptr, false, 0, 0, 100, 100);
    }
    void TearDown() override
    {
        // The pointer goes first, while the system interface its timers use is still there.
        m_pointer.reset();
        ReleaseSystemInterface();
    }

    // The kinds of the GUI events the SDL event makes at the time.
    std::vector<int> Read(double at, Uint32 type, Uint8 button)
    {
        // The time has to be set before the message is read, because that is when the click is
        // timed.
        m_clock->m_seconds = at;
        std::vector<CWindowMessage> messages;
        // SDL's own click count is fixed at 1, so a double click can come only from the pointer's
        // timing.
        TranslateEvent(MakeButtonEvent(type, button, 1), messages);
        std::vector<int> kinds;
        for (const CWindowMessage& message : messages) {
            CInputEvent event;
            if (ReadPointerMessage(*m_pointer, message, event))
                kinds.push_back(event.m_kind);
        }
        return kinds;
    }

    // A press and its release 0.01 s later, returned in that order. Gaps between clicks run from
    // press to press.
    std::vector<int> Click(double at, Uint8 button = SDL_BUTTON_LEFT)
    {
        std::vector<int> kinds = Read(at, SDL_MOUSEBUTTONDOWN, button);
        for (int kind : Read(at + 0.01, SDL_MOUSEBUTTONUP, button))
            kinds.push_back(kind);
        return kinds;
    }

    CElapsedClockSystem* m_clock = nullptr;
    std::unique_ptr<CWindowCursorDevice> m_pointer;
};

constexpr int kPress = CInputEvent::KIND_PRESSED;
constexpr int kRelease = CInputEvent::KIND_RELEASED;
constexpr int kDouble = CInputEvent::KIND_DOUBLE_CLICK;

TEST_F(PointerMessagesTest, APressWithinTheDoubleClickTimeOfTheLastIsADoubleClick)
{
    struct Case
    {
        double gap;
        std::vector<int> second;
    };
    // The limit lies between the last two gaps: 0.2 s still makes a double click and 0.3 s does
    // not.
    const Case cases[] = {
        {0.15, {kDouble, kRelease}},
        {0.2, {kDouble, kRelease}},
        {0.3, {kPress, kRelease}},
    };
    double start = 0.0;
    for (const Case& each : cases) {
        EXPECT_EQ(Click(start), (std::vector<int>{kPress, kRelease}));
        EXPECT_EQ(Click(start + each.gap), each.second) << "second click after " << each.gap << " s";
        // Ten seconds part the pairs, so the first click of a pair is never taken for the second
        // half of the one before.
        start += 10.0;
    }
}

TEST_F(PointerMessagesTest, OnlyTheSameButtonsPressMakesADoubleClickAndTheWheelStaysAPress)
{
    EXPECT_EQ(Click(0.0), (std::vector<int>{kPress, kRelease}));
    // The right press comes between two left ones. It is not a double click itself, and it does
    // not stop the left press at 0.1 from pairing with the one at 0.0.
    EXPECT_EQ(Click(0.05, SDL_BUTTON_RIGHT), (std::vector<int>{kPress, kRelease}));
    EXPECT_EQ(Click(0.1), (std::vector<int>{kDouble, kRelease}));

    std::vector<CWindowMessage> messages;
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 1;
    TranslateEvent(wheel, messages);
    ASSERT_EQ(messages.size(), 1u);
    CInputEvent event;
    ASSERT_TRUE(ReadPointerMessage(*m_pointer, messages[0], event));
    EXPECT_EQ(event.m_kind, kPress);
    EXPECT_EQ(event.m_button, CInputEvent::BUTTON_WHEEL);
    // A key message is no pointer message, so the function returns false; Read skips messages on
    // that same result.
    EXPECT_FALSE(ReadPointerMessage(*m_pointer, {WM_KEYDOWN, 65, 0}, event));
}

TEST_F(PointerMessagesTest, AfterForgettingTheClicksTheNextPressStandsAlone)
{
    EXPECT_EQ(Click(0.0), (std::vector<int>{kPress, kRelease}));
    m_pointer->ForgetClicks();
    // Only 0.05 s have passed, so without ForgetClicks this would be a double click. The press at
    // 0.1 then pairs with this one, so forgetting clears the past and leaves the timing working.
    EXPECT_EQ(Click(0.05), (std::vector<int>{kPress, kRelease}));
    EXPECT_EQ(Click(0.1), (std::vector<int>{kDouble, kRelease}));
}

} // namespace
