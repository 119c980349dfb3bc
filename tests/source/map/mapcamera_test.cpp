/*
 * Drives CMapCamera frame by frame with a fake keyboard and pointer and checks its height and
 * offsets. Each frame passes one keyboard poll event through Update and reports whether the camera
 * handled it. The scroll and zoom speeds come from the global settings, which the fixture fixes
 * for the test and puts back afterwards. Some tests set height and offset directly to start from
 * an exact place.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "morvanelib/input/inputevent.h"
#include "morvanelib/platform/cursordevice.h"
#include "morvanelib/platform/keyboard.h"
#include "source/config/settings.h"
#include "source/map/mapcamera.h"

namespace
{

constexpr int kMapWidth = 1000;
constexpr int kMapHeight = 600;
constexpr int kKeyUp = 38;
constexpr int kKeyLeft = 37;

// A code counts as down while it is in held, so keys stay pressed over several frames until a test
// changes the set.
class CHeldKeys : public CNullKeyboard
{
public:
    bool IsKeyDown(int code) const override { return held.count(code) != 0; }

    std::set<int> held;
};

// A pointer in the middle of an 800 x 600 screen unless moved.
class CTestPointer : public CCursorDevice
{
public:
    void GetPosition(int& px, int& py) const override
    {
        px = x;
        py = y;
    }
    int GetWheelDelta() const override { return wheel; }

    int x = 400;
    int y = 300;
    int wheel = 0;
};

class MapCameraTest : public testing::Test
{
protected:
    // The copy is taken before the body changes the speeds, so the destructor can restore the
    // settings for other tests.
    MapCameraTest() : m_saved(*GetSettings())
    {
        GetSettings()->m_scrollSpeed = 100.0f;
        GetSettings()->m_zoomSpeed = 100.0f;
    }
    ~MapCameraTest() override { *GetSettings() = m_saved; }

    // One frame with the keyboard poll event the in-game screen queues.
    bool Frame(float seconds = 0.0f)
    {
        // Update marks the event in this list, so the answer is read from the list and not from a
        // copy of the event.
        std::vector<CInputEvent> events{CInputEvent::CInputEventFromKey(CKeyStroke())};
        camera.Update(keys, pointer, kMapWidth, events, seconds);
        return events.front().IsHandled();
    }

    CSettings m_saved;
    CMapCamera camera{800, 600, kMapWidth, kMapHeight};
    CHeldKeys keys;
    CTestPointer pointer;
};

// The camera starts at height 330, and 330 * 0.8 = 264. From 900 a step out would reach 1080 and
// stops at 1000; from 55 a step in would reach 44 and stops at 50, the limit before the first
// update.
TEST_F(MapCameraTest, ZoomButtonsStepByAFifthWithinTheBounds)
{
    camera.ZoomIn();
    EXPECT_FLOAT_EQ(camera.GetHeight(), 264.0f);
    EXPECT_FLOAT_EQ(camera.GetEye().y, 264.0f);
    camera.SetHeight(900.0f);
    camera.ZoomOut();
    EXPECT_FLOAT_EQ(camera.GetHeight(), 1000.0f);
    camera.SetHeight(55.0f);
    camera.ZoomIn();
    EXPECT_FLOAT_EQ(camera.GetHeight(), 50.0f);
}

TEST_F(MapCameraTest, FirstUpdateTakesTheZoomLimitAndSetsTheViewExtent)
{
    EXPECT_EQ(camera.GetMinHeight(), 50);
    Frame();
    EXPECT_EQ(camera.GetMinHeight(), 40);
    EXPECT_EQ(camera.GetViewWidth(), 492);
    EXPECT_EQ(camera.GetViewHeight(), 361);
    camera.SetMinZoom(0.0f);
    camera.SetMinZoom(70.0f);
    // The new limit is checked after another update, as with the first one.
    Frame();
    EXPECT_EQ(camera.GetMinHeight(), 70);
}

// A notch takes 16 off the height: 60 becomes 44, and the next one would reach 28 but stops at 40.
// The first frame has already brought that limit down from 50.
TEST_F(MapCameraTest, WheelNotchesZoomOnlyWhenArmedAndStopAtTheLimit)
{
    Frame();
    camera.SetHeight(60.0f);
    pointer.wheel = 1;
    Frame();
    EXPECT_FLOAT_EQ(camera.GetHeight(), 60.0f) << "the wheel is read only once armed";
    camera.SetActive(false);
    Frame();
    EXPECT_FLOAT_EQ(camera.GetHeight(), 44.0f);
    camera.SetActive(false);
    Frame();
    EXPECT_FLOAT_EQ(camera.GetHeight(), 40.0f);
    camera.SetActive(true);
    camera.MarkDirtyIfIdle();
    pointer.wheel = -1;
    Frame();
    EXPECT_FLOAT_EQ(camera.GetHeight(), 40.0f) << "an active camera ignores the wheel";
}

TEST_F(MapCameraTest, ScrollingWestWrapsAroundTheMap)
{
    struct Case
    {
        float startX;
        float height;
        float expectedX;
    };
    // A 0.1 s frame at height 40 steps by one map unit.
    const Case cases[] = {{0.3f, 40.0f, -0.7f}, {-1.3f, 40.0f, kMapWidth - 2.3f}, {500.0f, 40.0f, 499.0f}};
    // The offset may rest a little below zero: 0.3 goes to -0.7 and stays there, while -1.3 goes
    // to -2.3 and is moved up by the map width to 997.7.
    keys.held = {kKeyLeft};
    for (const Case& c : cases) {
        camera.offsetX = c.startX;
        camera.height = c.height;
        EXPECT_TRUE(Frame(0.1f));
        EXPECT_NEAR(camera.offsetX, c.expectedX, 1e-4f) << c.startX;
    }
}

TEST_F(MapCameraTest, LongFramesCapTheStepAtAQuarterOfTheHeight)
{
    keys.held = {kKeyUp};
    camera.offsetY = 200.0f;
    Frame(2.0f);
    EXPECT_FLOAT_EQ(camera.offsetY, 200.0f + 330.0f / 4.0f);
}

// At this height the bound is 520. A step of one from 519.5 would pass it, so the step is dropped
// as a whole and the offset isn't set to the bound.
TEST_F(MapCameraTest, NorthBoundStopsTheKeyButTheEventIsStillHandled)
{
    keys.held = {kKeyUp};
    camera.height = 40.0f;
    camera.offsetY = kMapHeight - 80 - 0.5f;
    EXPECT_TRUE(Frame(0.1f));
    EXPECT_FLOAT_EQ(camera.offsetY, kMapHeight - 80 - 0.5f);
}

// Starts at 515: the poll event adds 1, which is still below the bound of 520, and the edge adds
// 10 without stopping there, which gives 526.
TEST_F(MapCameraTest, TopEdgeMovesTenStepsPastTheBound)
{
    pointer.y = 2;
    camera.height = 40.0f;
    camera.offsetY = kMapHeight - 80 - 5.0f;
    Frame(0.1f);
    // One step from the poll event, then ten from the edge.
    EXPECT_FLOAT_EQ(camera.offsetY, kMapHeight - 80 + 6.0f);
    camera.SetScrollLock(true);
    const float locked = camera.offsetY;
    // The pointer still rests at the top edge, so the lock alone keeps the camera in place, and
    // the event stays unhandled.
    EXPECT_FALSE(Frame(0.1f));
    EXPECT_FLOAT_EQ(camera.offsetY, locked);
}

// The x of the point becomes offsetX and its z becomes offsetY, less 20.
TEST_F(MapCameraTest, LookAtPutsThePointAboveTheMiddle)
{
    camera.LookAt(glm::vec3(120.0f, 0.0f, 300.0f));
    EXPECT_FLOAT_EQ(camera.offsetX, 120.0f);
    EXPECT_FLOAT_EQ(camera.offsetY, 280.0f);
}

} // namespace
