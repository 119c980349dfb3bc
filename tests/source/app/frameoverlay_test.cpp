/*
 * Checks three calculations behind the frame overlay, each fed plain numbers and compared with
 * exact results. Timing samples go into a history that turns them, with a set of counters, into
 * the overlay's text; a countdown says frame by frame whether a banner still shows; a placement
 * function moves a tooltip from its point. The tests share no state and need no game folder,
 * window or device.
 */
#include <gtest/gtest.h>

#include "source/app/frameoverlay.h"

namespace
{

TEST(FrameOverlayTest, TimingsShowInTenthsOfMillisecondsWithTheAverageOfTheOlderSamples)
{
    CFrameTimingHistory history;
    // These older samples alone make the averages: 0.00305 s is 30.5 tenths of a millisecond,
    // shown as 30. With the newest sample counted in, the first average would be 33.
    for (int frame = 0; frame < 29; ++frame)
        history.Record({0.00305f, 0.0f, 0.00105f, 0.0f});
    // Values are cut, not rounded: 0.01234567 s is 123.4 tenths and shows 123, 0.00055 s is 5.5
    // and shows 5.
    history.Record({0.01234567f, 0.00055f, 0.00205f, 0.00015f});
    CFrameCounters counters;
    counters.quadsRendered = 12;
    counters.renderedObjects = 340;
    counters.rendered2dObjects = 56;
    counters.visibleQuads = 78;
    counters.mouseX = 640;
    counters.mouseY = 360;
    counters.graphicalObjects = 901;
    counters.guiObjects = 23;
    const CString expected("                    DEBUG INFO\n"
                           "--------------------------------------------------\n"
                           "  Other Time:                  123   Average: 30\n"
                           "  GraphicalMapUpdate:  5   Average: 0\n"
                           "  3D Render Time:               20   Average: 10\n"
                           "  2D Render Time:               1   Average: 0\n"
                           "\n"
                           "  Quads rendered:      12\n"
                           "  Rendered Objects:    340\n"
                           "  Rendered 2d Objects: 56\n\n"
                           "  Num Visible Quads: 78\n\n"
                           "  Current mouse position 640 360\n\n"
                           "  GFX Objects: 901\n"
                           "  GUI Objects: 23\n"
                           "--------------------------------------------------\n");
    EXPECT_EQ(history.BuildOverlayText(counters), expected);
    // The widget line appears only once a name is set; the text expected above has none.
    counters.widgetUnderMouse = "menubar";
    const CString withWidget = history.BuildOverlayText(counters);
    EXPECT_NE(std::string(withWidget.GetString()).find("  GUI Objects: 23\n  GUI Object under mouse: menubar\n---"),
              std::string::npos);
}

TEST(FrameOverlayTest, ABannerStaysFifteenDrawnFramesAndRestartsOnANewRequest)
{
    CBannerCountdown banner;
    int shown = 0;
    for (int frame = 0; frame < 40; ++frame)
        shown += banner.Advance(frame == 0) ? 1 : 0;
    EXPECT_EQ(shown, 15);
    shown = 0;
    // The first request shows frames 0 to 9, the second restarts the count at frame 10 and shows
    // 10 to 24: 25 frames, not 30.
    for (int frame = 0; frame < 40; ++frame)
        shown += banner.Advance(frame == 0 || frame == 10) ? 1 : 0;
    EXPECT_EQ(shown, 25);
}

TEST(FrameOverlayTest, TooltipsStandAboveTheirPointAndStayOnTheScreen)
{
    struct Case
    {
        int x;
        int y;
        // False lifts the text by its height, 100 - 40 = 60; true leaves y at the point.
        bool flag;
        int expectedX;
        int expectedY;
    };
    // A text 200 wide and 40 high on a 1280 x 720 viewport.
    const Case cases[] = {
        {10, 100, false, 10, 60}, {10, 100, true, 10, 100}, {1200, 700, true, 1080, 680}, {1200, 10, false, 1080, -30},
    };
    // Past the right edge x goes back to 1280 - 200 = 1080, past the bottom y goes to 720 - 40 =
    // 680. The top is not limited: 10 - 40 stays -30.
    for (const Case& c : cases) {
        CTextLine record;
        record.values[0] = static_cast<std::int16_t>(c.x);
        record.values[1] = static_cast<std::int16_t>(c.y);
        record.flag = c.flag;
        const CTextLine placed = PlaceTooltip(record, 200, 40, 1280, 720);
        EXPECT_EQ(placed.values[0], c.expectedX) << c.x << " " << c.y;
        EXPECT_EQ(placed.values[1], c.expectedY) << c.x << " " << c.y;
    }
    // Pulling a text of 2000 back from the right edge would give 1280 - 2000 = -720, so the left
    // edge has the last word.
    CTextLine wide;
    EXPECT_EQ(PlaceTooltip(wide, 2000, 40, 1280, 720).values[0], 0) << "never pushed left of the screen";
}

} // namespace
