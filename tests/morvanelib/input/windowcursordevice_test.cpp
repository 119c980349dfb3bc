/*
 * Drives a cursor device with window messages and a pointer position set by the test, then looks
 * at its getters and at what its observers were told. Messages change buttons and wheel at once,
 * while Update reads the pointer, reports movement and ages the wheel and input state.
 * CTestCursorDevice replaces the two steps that would need a real screen, and CRecordingObserver
 * keeps what it receives. Double clicks depend on time, so their test installs a clock it can move
 * by hand.
 */
#include "morvanelib/input/windowcursordevice.h"

#include <gtest/gtest.h>

#include "morvanelib/platform/systeminterface.h"
#include "morvanelib/window/windowmessage.h"
#include "tests/morvanelib/platform/elapsedtimer.h"

namespace {

// A device whose screen pointer the test places and whose cursor changes
// the test counts.
class CTestCursorDevice : public CWindowCursorDevice
{
public:
    // There is no window behind the device; the overrides below stand in for reading the pointer
    // and showing a cursor.
    CTestCursorDevice() : CWindowCursorDevice(nullptr, false, 0, 0, 0, 0) {}

    int screenX = 0;
    int screenY = 0;
    int applied = 0;

protected:
    void ReadScreenPosition(int& x, int& y) const override
    {
        x = screenX;
        y = screenY;
    }
    void ApplyCursor(SDL_Cursor*) override { ++applied; }
};

// Stores copies of the events in order of arrival, so a test can check both how many came and what
// they held.
struct CRecordingObserver : CCursorObserver
{
    void OnButtonPressed(const CButtonEvent& event) override { pressed.push_back(event); }
    void OnButtonReleased(const CButtonEvent& event) override { released.push_back(event); }
    void OnDoubleClick(const CButtonEvent& event) override { doubleClicks.push_back(event); }
    void OnMove(int x, int y) override { moves.push_back({x, y}); }
    void OnWheel() override { ++wheels; }

    std::vector<CButtonEvent> pressed;
    std::vector<CButtonEvent> released;
    std::vector<CButtonEvent> doubleClicks;
    std::vector<std::pair<int, int>> moves;
    int wheels = 0;
};

class WindowCursorDeviceTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // One observer joins each list, so a test sees an event whichever list it goes to.
        for (int list = 0; list < CCursorDevice::LIST_COUNT; ++list)
            device.AddObserver(static_cast<CCursorDevice::EObserverList>(list), &observer);
    }

    // Takes the raw wheel delta, where 120 is one notch.
    void Wheel(int notches)
    {
        // The delta travels in the upper 16 bits. Going through uint16_t stops a negative value
        // from filling the bits above: -250 becomes 0xFF06, then 0xFF060000.
        const auto high = static_cast<std::uintptr_t>(static_cast<std::uint16_t>(notches)) << 16;
        EXPECT_TRUE(device.OnWindowMessage(WM_MOUSEWHEEL, high, 0));
    }

    CTestCursorDevice device;
    CRecordingObserver observer;
};

TEST_F(WindowCursorDeviceTest, AWheelDeltaLastsOneUpdateAfterItsMessage)
{
    Wheel(240);
    EXPECT_EQ(device.GetWheelDelta(), 2);
    EXPECT_EQ(device.GetWheelTotal(), 2);
    device.Update();
    // The first Update keeps the delta so that code running after it can still read it; the second
    // clears it.
    EXPECT_EQ(device.GetWheelDelta(), 2);
    device.Update();
    EXPECT_EQ(device.GetWheelDelta(), 0);

    Wheel(-250);
    // -250 / 120 is cut toward zero to -2, which brings the total from 2 back to 0.
    EXPECT_EQ(device.GetWheelDelta(), -2);
    EXPECT_EQ(device.GetWheelTotal(), 0);
    device.SetWheelFactor(3);
    // The factor is applied on reading: the message came before the factor was set, yet -2 now
    // reads as -6.
    EXPECT_EQ(device.GetWheelDelta(), -6);
}

TEST_F(WindowCursorDeviceTest, AStepBelowOneNotchStillTellsTheObserversAndCountsAsInput)
{
    Wheel(60);
    // 60 / 120 gives 0 whole notches, so the delta alone cannot tell that the wheel moved.
    EXPECT_EQ(device.GetWheelDelta(), 0);
    EXPECT_EQ(observer.wheels, 1);
    EXPECT_TRUE(device.HadInput());
    device.Update();
    EXPECT_FALSE(device.HadInput());
}

TEST_F(WindowCursorDeviceTest, ButtonsTellTheirListWithThePositionOfTheButtonConcerned)
{
    // x is in the low 16 bits and y in the next 16, giving (10, 20).
    const std::intptr_t at = (20 << 16) | 10;
    EXPECT_TRUE(device.OnWindowMessage(WM_LBUTTONDOWN, 0, at));
    EXPECT_TRUE(device.OnWindowMessage(WM_RBUTTONDOWN, 0, at));
    EXPECT_TRUE(device.OnWindowMessage(WM_MBUTTONDBLCLK, 0, 0xFFFFFFFF));
    EXPECT_TRUE(device.OnWindowMessage(WM_LBUTTONUP, 0, at));
    // A false answer means that the device did not handle the message.
    EXPECT_FALSE(device.OnWindowMessage(WM_KEYDOWN, 0, at));

    // The window system's double click is a press; only the click timers
    // make double clicks.
    ASSERT_EQ(observer.pressed.size(), 3u);
    const CButtonEvent& left = observer.pressed[0];
    // Only the pair of the button concerned is filled; the other two stay at -1.
    EXPECT_EQ(std::vector<int>({left.left[0], left.left[1], left.right[0], left.right[1], left.middle[0],
                                left.middle[1]}),
              std::vector<int>({10, 20, -1, -1, -1, -1}));
    EXPECT_EQ(observer.pressed[1].right[0], 10);
    // Client coordinates are unsigned 16-bit numbers.
    EXPECT_EQ(observer.pressed[2].middle[0], 65535);
    EXPECT_TRUE(observer.doubleClicks.empty());
    EXPECT_EQ(observer.released.size(), 1u);
    // Only the left button had a release, so the other two are still down.
    EXPECT_FALSE(device.IsLeftButtonDown());
    EXPECT_TRUE(device.IsRightButtonDown());
    EXPECT_TRUE(device.IsMiddleButtonDown());
}

TEST_F(WindowCursorDeviceTest, AnUpdateTellsTheScreenPositionAndKeepsTheStoredOneInsideTheBounds)
{
    device.SetBounds(1024, 768);
    device.screenX = 1500;
    device.screenY = -20;

    EXPECT_TRUE(device.Update());

    ASSERT_EQ(observer.moves.size(), 1u);
    // Observers and GetDelta get the raw position; the bounds apply only to the stored one. The
    // delta is counted from (0, 0).
    EXPECT_EQ(observer.moves[0], std::make_pair(1500, -20));
    int x = 0;
    int y = 0;
    device.GetDelta(x, y);
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(1500, -20));
    // The stored position is (1024, 0), so the pointer there has not moved.
    device.screenX = 1024;
    device.screenY = 0;
    // The bound itself is a legal position: x may be 1024, not just 1023.
    EXPECT_FALSE(device.Update());
    EXPECT_EQ(observer.moves.size(), 1u);
}

TEST_F(WindowCursorDeviceTest, TheSameCursorIsSetOnceExceptCursorZero)
{
    device.SetCursor(5);
    device.SetCursor(5);
    // The second call with 5 changes nothing, but each call with 0 applies the cursor again,
    // giving 1 + 2 = 3.
    EXPECT_EQ(device.applied, 1);
    device.SetCursor(0);
    device.SetCursor(0);
    EXPECT_EQ(device.applied, 3);
    device.SetCursor(16);
    device.SetCursor(-1);
    // 16 and -1 are out of range: nothing is applied and the current cursor stays 0.
    EXPECT_EQ(device.applied, 3);
    EXPECT_EQ(device.GetCursor(), 0);
}

TEST_F(WindowCursorDeviceTest, OnlySpeedsOneToFourAreTaken)
{
    // The starting speed lies outside the range the setter takes, so once changed it cannot be set
    // back to 5.
    EXPECT_EQ(device.GetSpeed(), 5);
    device.SetSpeed(3);
    device.SetSpeed(5);
    device.SetSpeed(0);
    EXPECT_EQ(device.GetSpeed(), 3);
}

TEST_F(WindowCursorDeviceTest, ARemovedObserverIsToldNothing)
{
    device.RemoveObserver(CCursorDevice::LIST_WHEEL, &observer);
    Wheel(120);
    EXPECT_EQ(observer.wheels, 0);
    // Removal concerns the named list only; the observer still stands in the move list.
    EXPECT_EQ(device.GetObserverCount(CCursorDevice::LIST_WHEEL), 0);
    EXPECT_EQ(device.GetObserverCount(CCursorDevice::LIST_MOVE), 1);
}

TEST(CursorDeviceClicksTest, ASecondPressOfTheSameButtonWithinTheIntervalIsADoubleClick)
{
    struct Case
    {
        unsigned int first;
        unsigned int second;
        double after;
        std::size_t doubleClicks;
    };
    // The interval of 0.2 seconds is inclusive. The last row shows that a double-click message
    // from the window system counts as an ordinary second press.
    const Case cases[] = {
        {WM_LBUTTONDOWN, WM_LBUTTONDOWN, 0.2, 1},
        {WM_LBUTTONDOWN, WM_LBUTTONDOWN, 0.21, 0},
        {WM_LBUTTONDOWN, WM_RBUTTONDOWN, 0.1, 0},
        {WM_MBUTTONDOWN, WM_MBUTTONDBLCLK, 0.05, 1},
    };
    for (const Case& each : cases)
    {
        auto* clock = new CElapsedClockSystem();
        // Installed before the device is built, so the device never works with another clock.
        SetSystemInterface(clock);
        {
            // A new device for each case keeps an earlier press from pairing with this one. The
            // block ends its life before the system interface is released.
            CTestCursorDevice device;
            CRecordingObserver observer;
            device.AddObserver(CCursorDevice::LIST_DOUBLE_CLICK, &observer);
            device.OnWindowMessage(each.first, 0, 0);
            clock->m_seconds = each.after;
            device.OnWindowMessage(each.second, 0, 0);
            EXPECT_EQ(observer.doubleClicks.size(), each.doubleClicks) << each.second << " after " << each.after;
        }
        ReleaseSystemInterface();
    }
}

} // namespace
