/*
 * Runs the cursor device against a real SDL window. The first test loads the sample's cursor files
 * with one path broken and checks the handle at each index and the log; the second moves the
 * system pointer and checks the position the device reports inside the window.
 */
#include "morvanelib/input/windowcursordevice.h"

#include <string>

#include "morvanelib/log/logchanneltable.h"
#include "tests/display/displaywindow.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/support/fixturepath.h"

namespace {

// A name's place here is its cursor index. The test's loops count on 13 names, so they must change
// with this list.
const char* const kCursorNames[] = {
    "normal.cur",      "busy.ani",      "cant_move.cur", "dragselect.ani",   "selected.cur",
    "no_move.ani",     "friendly_move.ani", "attack_move.ani", "embark.cur", "exploration.cur",
    "deploy_valid.ani", "deploy_not_valid.cur", "objective.cur",
};

class WindowCursorDeviceDisplayTest : public DisplayTest
{
};

TEST_F(WindowCursorDeviceDisplayTest, AFileThatCannotBeLoadedAndEveryMissingNameGiveTheArrow)
{
    std::vector<CString> paths;
    for (const char* name : kCursorNames)
        paths.emplace_back((std::string(SampleGameDir()) + "/gfx/cursors/" + name).c_str());
    paths[3] = "no/such/cursor.ani";
    CWindowCursorDevice device(MakeWindow(64, 64), false, 0, 0, 0, 0);
    // Has to exist before LoadCursors, or the error line would go unrecorded.
    const CLogRecorder log;

    device.LoadCursors(paths);

    const std::vector<std::string> lines = log.GetLines(LOG_KERNEL_RELEASE);
    // Only the broken path is logged; the indices from 13 up, which have no path at all, add no
    // line.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("Error loading cursor: no/such/cursor.ani"), std::string::npos);
    SDL_Cursor* const arrow = device.GetCursorHandle(3);
    ASSERT_NE(arrow, nullptr);
    for (int index = 13; index < CWindowCursorDevice::CURSOR_COUNT; ++index)
        EXPECT_EQ(device.GetCursorHandle(index), arrow);
    for (int index = 0; index < 13; ++index) {
        if (index != 3) {
            EXPECT_NE(device.GetCursorHandle(index), nullptr) << index;
            EXPECT_NE(device.GetCursorHandle(index), arrow) << index;
        }
    }
    device.SetCursor(1);
    EXPECT_EQ(SDL_GetCursor(), device.GetCursorHandle(1));
}

TEST_F(WindowCursorDeviceDisplayTest, ThePositionIsReadLiveRelativeToTheWindowsInside)
{
    SDL_Window* window = MakeWindow(200, 100);
    SDL_SetWindowPosition(window, 100, 50);
    SDL_ShowWindow(window);
    CWindowCursorDevice device(window, false, 0, 0, 0, 0);
    int left = 0;
    int top = 0;
    // Asked back because a window manager may put the window somewhere other than requested.
    SDL_GetWindowPosition(window, &left, &top);

    SDL_WarpMouseGlobal(left + 30, top + 20);
    int x = 0;
    int y = 0;
    device.GetPosition(x, y);

    EXPECT_EQ(std::make_pair(x, y), std::make_pair(30, 20));

    // A pointer moved by no device, as a warp or a remote desktop moves it,
    // is followed too, once the window's events have come.
    SDL_WarpMouseInWindow(window, 150, 70);
    // Gives the window system about 100 ms, ten passes of 10 ms, to deliver the movement.
    for (int pass = 0; pass < 10; ++pass) {
        SDL_PumpEvents();
        SDL_Delay(10);
    }
    device.GetPosition(x, y);
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(150, 70));
}

} // namespace
