/*
 * Drives scrollbars through their setters and through simulated clicks, drags and holds, then
 * reads back the value, the knob's position and what observers were told. Values are compared in
 * per mille, so a bar from 0 to 1 runs from 0 to 1000 and starts at 500. The fixture loads the bar
 * types, and its Make function shows a bar before attaching the shared recorder. Pointer tests
 * depend on the pixel layout of the types, and their steps build on the value left by the step
 * before. The last test links two bars in a group that holds their sum constant.
 */
#include "morvanelib/gui/scrollbar.h"

#include <gtest/gtest.h>

#include <vector>

#include "morvanelib/gui/spritebutton.h"
#include "morvanelib/gui/scrollbargroup.h"
#include "morvanelib/log/logchanneltable.h"
#include "tests/morvanelib/gui/guiscreen.h"

namespace
{

// A horizontal slider from x 100 to 300 at y 200: its buttons 20 wide, its
// knob 10, so the knob travels 150 pixels from x 120. A vertical bar 16 x
// 200 at x 400, its "right" button on top.
const char kBars[] = R"(guitypes = {
    scrollbarType = { name = "slider" position = { x = 100 y = 200 } size = { x = 200 y = 20 }
        leftButton = "less" rightButton = "more" slider = "knob" track = "track"
        minValue = 0 maxValue = 1 stepSize = 0.001 startValue = 0.5 horizontal = 1 lockable = yes
        guiButtonType = { name = "less" quadTextureSprite = "GFX_slider_less" }
        guiButtonType = { name = "more" quadTextureSprite = "GFX_slider_more" }
        guiButtonType = { name = "knob" quadTextureSprite = "GFX_slider_knob" }
        guiButtonType = { name = "track" quadTextureSprite = "GFX_slider_track" }
    }
    scrollbarType = { name = "bar" position = { x = 400 y = 100 } size = { x = 16 y = 200 }
        leftButton = "down" rightButton = "up" slider = "knob" track = "track"
        minValue = 0 maxValue = 1 stepSize = 0.001 startValue = 0.5 horizontal = 0
        guiButtonType = { name = "up" quadTextureSprite = "GFX_scroll_up" }
        guiButtonType = { name = "down" quadTextureSprite = "GFX_scroll_down" }
        guiButtonType = { name = "knob" quadTextureSprite = "GFX_scroll_knob" }
        guiButtonType = { name = "track" quadTextureSprite = "GFX_scroll_track" }
    }
    scrollbargroupType = { name = "split" radioScrollbar = "a" radioScrollbar = "b" radioScrollbar = "gone"
        scrollbarType = { name = "a" parent = "bar" size = { x = 16 y = 200 } position = { x = 10 y = 10 }
            leftButton = "down" rightButton = "up" slider = "knob" track = "track"
            minValue = 0 maxValue = 1 stepSize = 0.001 horizontal = 0 }
        scrollbarType = { name = "b" parent = "bar" size = { x = 16 y = 200 } position = { x = 40 y = 10 }
            leftButton = "down" rightButton = "up" slider = "knob" track = "track"
            minValue = 0 maxValue = 1 stepSize = 0.001 horizontal = 0 }
    }
})";

// The values a scrollbar tells, in per mille, and how often it was told of
// a change.
class CValueRecorder : public CScrollbarObserver
{
public:
    void OnScrollbarChanged() override { ++changes; }
    // Keeps repeated values too, so that the size of the list is the number of reports.
    void OnValueChanged(TScrollbar*, int value) override { values.push_back(value); }

    std::vector<int> values;
    int changes = 0;
};

class ScrollbarTest : public GuiScreenTest
{
protected:
    ScrollbarTest() { Load(kBars); }

    CScrollbar& Make(const char* name)
    {
        CScrollbar* bar = m_gui->CreateScrollbar(name);
        bar->Show();
        // Attached after Show, so reports made before this point are not counted.
        bar->AddObserver(&m_recorder);
        return *bar;
    }

    static int PerMille(const CScrollbar& bar) { return ToPerMille(bar.GetValue()); }

    CValueRecorder m_recorder;
};

TEST_F(ScrollbarTest, TheValueIsHeldInPerMilleAndTheGridSnapsIt)
{
    CScrollbar& bar = Make("bar");
    bar.SetValue(0.4567f, true);
    EXPECT_EQ(PerMille(bar), 457);
    struct Case
    {
        int step, value, snapped;
    };
    // A tie goes to the lower grid value, as with 450 on a grid of 100. With a step of 300 the
    // grid ends at 900, because 1200 would leave the range.
    for (const Case& c : {Case{100, 450, 400}, Case{100, 451, 500}, Case{300, 1000, 900}})
    {
        bar.SetRange(CScrollRange(0, 1000, c.step));
        bar.SetValuePerMille(c.value, true);
        EXPECT_EQ(PerMille(bar), c.snapped) << c.step << ": " << c.value;
    }
    // Step stops at the ends of the range but does not snap to the grid: the loop left a step of
    // 300, whose highest grid value is 900, and still the bar reaches 1000.
    bar.Step(5000, true);
    EXPECT_EQ(PerMille(bar), 1000);
    bar.Step(-5000, true);
    EXPECT_EQ(PerMille(bar), 0);
}

// A horizontal bar reports once more, with notification.
TEST_F(ScrollbarTest, OnlyAHorizontalBarSetsTheFlagAndTellsTwiceWithoutNotify)
{
    CScrollbar& vertical = Make("bar");
    vertical.SetValue(0.2f, false);
    EXPECT_FALSE(vertical.TakeChanged());
    // Passing false for notify does not silence the observers of a vertical bar; they hear of the
    // change once.
    EXPECT_EQ(m_recorder.values, (std::vector<int>{200}));
    EXPECT_EQ(m_recorder.changes, 1);
    CValueRecorder horizontalRecorder;
    CScrollbar& horizontal = Make("slider");
    horizontal.AddObserver(&horizontalRecorder);
    horizontal.SetValue(0.2f, false);
    EXPECT_TRUE(horizontal.TakeChanged());
    // Taking the flag also clears it, so a second call finds nothing new.
    EXPECT_FALSE(horizontal.TakeChanged());
    EXPECT_EQ(horizontalRecorder.values.size(), 2u);
    EXPECT_EQ(horizontalRecorder.changes, 2);
}

// 0.457 of 150 pixels is 68.55: the slider stands at pixel 68, the value
// stays what was set.
TEST_F(ScrollbarTest, AHorizontalBarKeepsAValueBetweenTwoPixels)
{
    // One pixel is worth about 6.7 per mille. A value read back from pixel 68 would be 453, so the
    // bar must not derive its value from the knob.
    CScrollbar& slider = Make("slider");
    slider.SetValue(0.457f, true);
    EXPECT_EQ(PerMille(slider), 457);
    // The knob's position is relative to the bar, and 20 is the width of the button before the
    // track.
    EXPECT_EQ(slider.GetSlider()->GetPosition().x, 20 + 68);
}

TEST_F(ScrollbarTest, AStepClickMovesTenThousandthsAHundredWithShiftNothingLocked)
{
    CScrollbar& slider = Make("slider");
    // x 285 lies on the right button (280 to 300) and adds 10 per mille; x 105 lies on the left
    // one, where Shift makes the step 100, from 510 down to 410.
    Click(285, 205);
    EXPECT_EQ(PerMille(slider), 510);
    m_keyboard.shift = true;
    Click(105, 205);
    EXPECT_EQ(PerMille(slider), 410);
    slider.LockSlider();
    Click(285, 205);
    EXPECT_EQ(PerMille(slider), 410);
    CScrollbar& vertical = Make("bar");
    m_keyboard.shift = false;
    // The top button of a vertical bar lowers the value, although the type names it as the right
    // button. Shift had to be let go first, since the keyboard state lasts across clicks.
    Click(405, 105);
    EXPECT_EQ(PerMille(vertical), 490);
}

TEST_F(ScrollbarTest, AHoldStepsOncePerFifteenHundredthsHeldAndTheReleaseOnceMore)
{
    CScrollbar& slider = Make("slider");
    MoveTo(285, 205);
    Event(CInputEvent::KIND_PRESSED);
    EXPECT_EQ(PerMille(slider), 500);
    m_clockSystem->m_seconds = 0.4;
    // Moving to the same point lets the bar look at the clock again. Each look adds one step of 10
    // per whole 0.15 seconds since the press, not since the last look: 0.4 gives 2 steps, 500 to
    // 520, and 0.7 gives 4 more, 520 to 560. The release adds a single step.
    MoveTo(285, 205);
    EXPECT_EQ(PerMille(slider), 520);
    m_clockSystem->m_seconds = 0.7;
    MoveTo(285, 205);
    EXPECT_EQ(PerMille(slider), 560);
    Event(CInputEvent::KIND_RELEASED);
    EXPECT_EQ(PerMille(slider), 570);
}

TEST_F(ScrollbarTest, TheTrackAndTheSliderFollowThePointerAlongTheTrack)
{
    CScrollbar& slider = Make("slider");
    ASSERT_EQ(slider.GetTrackLength(), 150);
    // The knob's left edge jumps to the pointer: 150 - 120 = 30 of 150 pixels, which is 200 per
    // mille.
    Click(150, 205);
    EXPECT_EQ(PerMille(slider), 200);
    EXPECT_EQ(slider.GetSlider()->GetPosition().x, 50);
    MoveTo(152, 205);
    Event(CInputEvent::KIND_PRESSED);
    // The knob was grabbed 2 pixels from its edge, but that distance is not kept: 195 - 120 = 75
    // pixels gives exactly 500.
    MoveTo(195, 205);
    EXPECT_EQ(PerMille(slider), 500);
    MoveTo(600, 205);
    EXPECT_EQ(PerMille(slider), 1000);
    // Let go far outside the bar, the knob must still return to its up state.
    Event(CInputEvent::KIND_RELEASED);
    EXPECT_EQ(slider.GetSlider()->GetState(), CButton::kStateUp);
}

TEST_F(ScrollbarTest, ARightClickOnTheSliderTogglesTheLockButNotTheOwnersLock)
{
    CScrollbar& slider = Make("slider");
    // At 500 per mille the knob covers x 195 to 205, so x 198 hits it.
    Click(198, 205, CInputEvent::BUTTON_RIGHT);
    EXPECT_TRUE(slider.IsSliderLocked());
    Click(150, 205);
    EXPECT_EQ(PerMille(slider), 500);
    Click(198, 205, CInputEvent::BUTTON_RIGHT);
    EXPECT_FALSE(slider.IsSliderLocked());
    // A lock set by the owner outranks the one toggled by the pointer: the right click leaves it
    // in place, and one UnlockSlider call frees the slider.
    slider.LockSlider();
    Click(198, 205, CInputEvent::BUTTON_RIGHT);
    EXPECT_TRUE(slider.IsSliderLocked());
    slider.UnlockSlider();
    EXPECT_FALSE(slider.IsSliderLocked());
}

// A range without width would divide by zero placing the slider.
TEST_F(ScrollbarTest, ARangeWithoutWidthKeepsTheSliderAtTheStart)
{
    CScrollbar& slider = Make("slider");
    slider.SetRange(CScrollRange(500, 500, 1));
    slider.SetValuePerMille(700, true);
    EXPECT_EQ(PerMille(slider), 500);
    EXPECT_EQ(slider.GetSlider()->GetPosition().x, 20);
}

TEST_F(ScrollbarTest, AGroupKeepsItsTotalAndHearsOnlyTheMovesOfOthers)
{
    CScrollbarGroup* group = m_gui->CreateScrollbarGroup("split");
    ASSERT_NE(group, nullptr);
    // The type lists three members, but no scrollbar is called "gone"; that name is logged and
    // passed over, and the group works with the other two.
    ASSERT_EQ(group->GetMemberCount(), 2);
    EXPECT_TRUE(Logged(LOG_ERROR, "has no member gone"));
    CScrollbar* a = group->GetMember("a");
    CScrollbar* b = group->GetMember("b");
    EXPECT_EQ(PerMille(*a) + PerMille(*b), 1000);
    b->AddObserver(&m_recorder);
    a->SetValuePerMille(700, true);
    EXPECT_EQ(PerMille(*a), 700);
    EXPECT_EQ(PerMille(*b), 300);
    EXPECT_FLOAT_EQ(group->GetMemberValue("b"), 0.3f);
    // Bounds the reports from b for one move of a. A longer list could mean that b's correction
    // was itself balanced again.
    EXPECT_LE(m_recorder.values.size(), 2u);
}

} // namespace
