/*
 * Checks the idler's map tooltip: when the window shows, what text it holds, where it stands and
 * that it lets clicks through. The test idler answers with a record the test fills in, and Show
 * hands that record on together with a pointer position, a time in seconds and a fixed screen
 * size. The window is made in the fixture's gui and released before that gui is torn down. The
 * last test drives the gui itself with scripted input.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "morvanelib/graphics/graphics.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/input/inputeventlist.h"
#include "source/app/kovidler.h"
#include "tests/morvanelib/gui/buttonfixture.h"
#include "tests/source/views/viewtest.h"

namespace
{

// Answers the record the test sets.
class CTooltipIdler : public CKovIdler
{
public:
    // Stands in for the map lookup, so the tests need no province under the pointer.
    CTextLine GetMapTooltip() override { return record; }
    CTextLine record;
};

class KovIdlerTooltipTest : public CViewTest
{
protected:
    void SetUp() override
    {
        CViewTest::SetUp();
        m_idler.CreateTooltipWindow(*m_gui);
        ASSERT_NE(m_idler.GetTooltipWindow(), nullptr);
    }
    void TearDown() override
    {
        // The window was made in the base fixture's gui, so it has to be released before the base
        // tears down.
        m_idler.ReleaseTooltipWindow();
        CViewTest::TearDown();
    }

    // Sets only the two texts. The place and the flag in the record keep their values from one
    // call to the next, so a test sets them beforehand.
    void Show(const char* text, const char* extended, CPoint<int> mouse, double seconds)
    {
        m_idler.record.text = text;
        m_idler.record.second = extended;
        m_idler.UpdateTooltip(mouse, seconds, {1024, 768});
    }

    CTooltipIdler m_idler;
};

TEST_F(KovIdlerTooltipTest, TheWindowStartsHiddenAndABlankTextKeepsItHidden)
{
    EXPECT_FALSE(m_idler.GetTooltipWindow()->IsVisible());
    // Text made only of spaces, tabs and line breaks counts as blank. In the next call the same
    // characters around a word are cut off, which leaves just Berlin.
    Show(" \n\t ", "", {10, 10}, 0.0);
    EXPECT_FALSE(m_idler.GetTooltipWindow()->IsVisible());
    Show("  Berlin \n", "", {10, 10}, 0.0);
    EXPECT_TRUE(m_idler.GetTooltipWindow()->IsVisible());
    EXPECT_EQ(m_idler.GetShownTooltip(), CString("Berlin"));
    Show("", "", {10, 10}, 0.0);
    EXPECT_FALSE(m_idler.GetTooltipWindow()->IsVisible());
}

// The rest starts at the whole second the pointer last moved; a move
// removes the extended part at once.
TEST_F(KovIdlerTooltipTest, TheExtendedPartFollowsAfterMoreThanASecondOfRest)
{
    // The rest counts from 5, not from 5.7. At 6.0 exactly one second has passed, which is not
    // enough, and at 6.1 it is 1.1 seconds, so the extended part appears. Counted from 5.7 it
    // would still be missing at 6.1.
    Show("Berlin", "Capital", {10, 10}, 5.7);
    EXPECT_EQ(m_idler.GetShownTooltip(), CString("Berlin"));
    Show("Berlin", "Capital", {10, 10}, 6.0);
    EXPECT_EQ(m_idler.GetShownTooltip(), CString("Berlin"));
    Show("Berlin", "Capital", {10, 10}, 6.1);
    EXPECT_EQ(m_idler.GetShownTooltip(), CString("Berlin\n--------------\nCapital"));
    // One pixel is enough to count as a move. The rest starts again at 6, so only 0.2 seconds have
    // passed.
    Show("Berlin", "Capital", {11, 10}, 6.2);
    EXPECT_EQ(m_idler.GetShownTooltip(), CString("Berlin"));
}

TEST_F(KovIdlerTooltipTest, ABoxPlacedByItsBottomStandsAboveThePointAndStaysOnScreen)
{
    // The record's two values give the point and the flag tells which edge sits there: false puts
    // the bottom of the box on it, true the top. The pointer stays at 0, 0 to show that the place
    // comes from the record.
    m_idler.record.values[0] = 100;
    m_idler.record.values[1] = 100;
    m_idler.record.flag = false;
    Show("Berlin", "", {0, 0}, 0.0);
    CFixedWindow& window = *m_idler.GetTooltipWindow();
    EXPECT_EQ(window.GetPosition().x, 100);
    EXPECT_LT(window.GetPosition().y, 100);
    // On a screen 1024 wide this leaves only 4 pixels to the right, so the box has to move left,
    // but not past 0. The height is not affected.
    m_idler.record.values[0] = 1020;
    m_idler.record.flag = true;
    Show("Warsaw", "", {0, 0}, 0.0);
    EXPECT_LT(window.GetPosition().x, 1020);
    EXPECT_GE(window.GetPosition().x, 0);
    EXPECT_EQ(window.GetPosition().y, 100);
}

// The box stands by the pointer: a press and release over it belong to the
// button it covers.
TEST_F(KovIdlerTooltipTest, AClickOnTheTooltipReachesTheButtonUnderIt)
{
    CFixedWindow* topBar = m_gui->CreateWindow("topbar");
    ASSERT_NE(topBar, nullptr);
    topBar->Show();
    // Made after the bar, as the idler makes it after its windows.
    m_idler.CreateTooltipWindow(*m_gui);
    auto* button = dynamic_cast<CButton*>(topBar->FindChild("topbarbutton_prod"));
    ASSERT_NE(button, nullptr);
    CButtonLog log;
    button->AddObserver(&log);
    const CPoint<int> corner{topBar->GetPosition().x + button->GetPosition().x,
                            topBar->GetPosition().y + button->GetPosition().y};
    // The tooltip's top left corner is put on the button's, and the pointer then goes 10 pixels
    // further in on both axes, so that it is over both of them.
    m_idler.record.values[0] = static_cast<std::int16_t>(corner.x);
    m_idler.record.values[1] = static_cast<std::int16_t>(corner.y);
    m_idler.record.flag = true;
    Show("Production", "", corner, 0.0);
    ASSERT_TRUE(m_idler.GetTooltipWindow()->IsVisible());

    CScriptedPointer pointer;
    pointer.m_x = corner.x + 10;
    pointer.m_y = corner.y + 10;
    CInputEventList events;
    // Plays one frame: it queues the event if there is one, sets the button state to match, lets
    // the gui handle the input and draws. A kind of 0 is a frame without an event. The list is
    // emptied so that no event is handled twice.
    const auto frame = [&](int kind) {
        if (kind != 0)
            events.AddTail(CInputEvent(&pointer, kind, CInputEvent::BUTTON_LEFT));
        pointer.m_left = kind == CInputEvent::KIND_PRESSED;
        m_gui->HandleInput(&pointer, nullptr, events);
        events.RemoveAll();
        m_gui->GetGraphics()->DrawAll(true);
    };
    frame(0);
    frame(0);
    frame(CInputEvent::KIND_PRESSED);
    frame(CInputEvent::KIND_RELEASED);
    const std::vector<std::string> seen = log.Take();
    // Searched for and not compared as a whole list, because the observer may note other things on
    // the way to the click.
    EXPECT_NE(std::find(seen.begin(), seen.end(), "Clicked"), seen.end());
    // The log is a local object, so it has to be taken off the button before it goes out of scope.
    button->RemoveObserver(&log);
    topBar->Release();
}

} // namespace
