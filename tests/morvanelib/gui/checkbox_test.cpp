/*
 * Tests check boxes and radio button groups by clicking on a laid-out screen and comparing what
 * observers hear. Boxes are created from the layout below, shown, and then joined to a recorder,
 * so the recorded list covers what the test itself does. The group tests reuse the same boxes and
 * add a second recorder, which keeps the group's events apart from those of its members. Clicks
 * depend on the positions in the layout, and tooltip delays on a clock that the tests set.
 */
#include "morvanelib/gui/checkbox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "morvanelib/graphics/2dobject.h"
#include "morvanelib/gui/radiobuttongroup.h"
#include "morvanelib/gui/textbox.h"
#include "tests/morvanelib/gui/guiscreen.h"

namespace
{

// The boxes in the left column are 30 apart from y = 50 on, so (105, 55), (105, 85), (105, 115)
// and (105, 145) each fall 5 inside the corner of one box. The tests rely on these places.
const char kBoxes[] = R"(guitypes = {
    guiButtonType = { name = "first" position = { x = 100 y = 50 } quadTextureSprite = "GFX_checkbox" }
    guiButtonType = { name = "second" position = { x = 100 y = 80 } quadTextureSprite = "GFX_checkbox" }
    guiButtonType = { name = "third" position = { x = 100 y = 110 } quadTextureSprite = "GFX_checkbox" }
    guiButtonType = { name = "tipped" position = { x = 200 y = 50 } quadTextureSprite = "GFX_checkbox"
        tooltip = "tip" tooltipText = "SOON" delayedTooltipText = "LATER" }
    textBoxType = { name = "tip" font = "Main_14" maxWidth = 100 maxHeight = 20 }
    guiButtonType = { name = "captioned" position = { x = 100 y = 140 } quadTextureSprite = "GFX_checkbox"
        buttonText = "Log" buttonFont = "Main_14" }
})";

// What a check box tells its observers, in order.
class CCheckRecorder : public CCheckBoxObserver, public CRadioButtonGroupObserver
{
public:
    void OnCheckBoxChanged() override { heard.push_back("changed"); }
    void OnChecked() override { heard.push_back("checked"); }
    void OnUnchecked() override { heard.push_back("unchecked"); }
    void OnCheckBoxChecked(CCheckBox*) override { heard.push_back("box checked"); }
    void OnSelectionChanged() override { heard.push_back("selection"); }

    // One list for both observer interfaces, so the order between their calls can be checked too.
    std::vector<std::string> heard;
};

class CheckBoxTest : public GuiScreenTest
{
protected:
    CheckBoxTest() { Load(kBoxes); }

    // Creates the box by its type's name. Each name is made once per test, and the recorder is
    // added last.
    CCheckBox& Make(const char* name)
    {
        CCheckBox* box = m_gui->CreateCheckBox(name);
        box->Show();
        box->AddObserver(&m_recorder);
        return *box;
    }

    using Heard = std::vector<std::string>;
    CCheckRecorder m_recorder;
};

TEST_F(CheckBoxTest, AClickChecksAndASecondClickUnchecks)
{
    CCheckBox& box = Make("first");
    Click(105, 55);
    EXPECT_TRUE(box.IsChecked());
    EXPECT_EQ(box.GetSprite()->GetFrame(), 2);
    Click(105, 55);
    EXPECT_FALSE(box.IsChecked());
    // Checking by click tells two things, the state and then the box itself; unchecking tells the
    // state alone.
    EXPECT_EQ(m_recorder.heard, (Heard{"checked", "box checked", "unchecked"}));
}

// A picture's box keeps its picture, which takes the click; the caption
// stands beside it.
TEST_F(CheckBoxTest, ACaptionedPictureBoxShowsItsBoxAndTakesClicks)
{
    CCheckBox& box = Make("captioned");
    ASSERT_NE(box.GetSprite(), nullptr);
    EXPECT_EQ(box.GetText(), "Log");
    Click(105, 145);
    EXPECT_TRUE(box.IsChecked());
    EXPECT_EQ(box.GetSprite()->GetFrame(), 2);
    box.SetText(CString("Popup"));
    EXPECT_EQ(box.GetText(), "Popup");
}

TEST_F(CheckBoxTest, OnlyALeftPressTogglesAndOnlyThenIsTheEventTaken)
{
    CCheckBox& box = Make("first");
    // The pointer is brought over the box first, so the events that follow are refused for their
    // kind or button and not for missing the box.
    MoveTo(105, 55);
    for (int kind : {CInputEvent::KIND_DOUBLE_CLICK, CInputEvent::KIND_RELEASED})
        Event(kind);
    Event(CInputEvent::KIND_PRESSED, CInputEvent::BUTTON_RIGHT);
    m_events.AddTail(CInputEvent::CInputEventFromKey(CKeyStroke(' ', 258)));
    Frame();
    // The key stroke is still in the list, so the box did not take it. It is cleared by hand to
    // let the next count speak for the left press alone.
    EXPECT_EQ(m_events.GetSize(), 1);
    m_events.RemoveAll();
    EXPECT_FALSE(box.IsChecked());
    m_events.AddTail(CInputEvent(&m_pointer, CInputEvent::KIND_PRESSED, CInputEvent::BUTTON_LEFT));
    Frame();
    // A taken event leaves the list, so zero means that the box took the press.
    EXPECT_EQ(m_events.GetSize(), 0);
    EXPECT_TRUE(box.IsChecked());
}

TEST_F(CheckBoxTest, SettingTellsOnlyOfTheStateAndQuietSettingNothing)
{
    CCheckBox& box = Make("first");
    // Setting by code gives "checked" without the "box checked" that a click adds. The two quiet
    // calls change the state and leave nothing in the record.
    box.SetChecked();
    box.SetUnchecked();
    box.SetCheckedQuiet();
    EXPECT_TRUE(box.IsChecked());
    box.SetUncheckedQuiet();
    EXPECT_EQ(m_recorder.heard, (Heard{"checked", "unchecked"}));
}

TEST_F(CheckBoxTest, ADisabledBoxIgnoresClicksAndIsEnabledUnchecked)
{
    CCheckBox& box = Make("first");
    box.SetCheckedQuiet();
    box.Disable();
    Click(105, 55);
    // The disabled state replaces the checked one, and the sprite shows frame 4 in place of 2.
    EXPECT_EQ(box.GetState(), CCheckBox::STATE_DISABLED);
    EXPECT_EQ(box.GetSprite()->GetFrame(), 4);
    box.SetUncheckedQuiet();
    EXPECT_FALSE(box.IsChecked());
    // Disabled once more, so that Enable starts from the disabled state; it ends unchecked, and
    // none of these steps is heard.
    box.Disable();
    box.Enable();
    EXPECT_EQ(box.GetState(), CCheckBox::STATE_UNCHECKED);
    EXPECT_TRUE(m_recorder.heard.empty());
}

TEST_F(CheckBoxTest, TheTooltipShowsAfterHalfASecondAndTheDelayedTextAfterTwo)
{
    CCheckBox& box = Make("tipped");
    CTextBox* tip = box.GetTooltipBox();
    ASSERT_NE(tip, nullptr);
    MoveTo(205, 55);
    MoveTo(205, 55);
    EXPECT_FALSE(tip->IsPoppedUp());
    // The clock is set to a reading, not moved on by it: 0.6 is past the half second, and 2.5
    // below is past the two seconds. The pointer rests on the box from time zero.
    m_clockSystem->m_seconds = 0.6;
    MoveTo(205, 55);
    EXPECT_TRUE(tip->IsPoppedUp());
    // Kept in a string of its own, since the box's text is replaced before the comparison.
    const CString soon = tip->GetText();
    m_clockSystem->m_seconds = 2.5;
    MoveTo(205, 55);
    EXPECT_FALSE(tip->GetText() == soon);
    MoveTo(600, 600);
    MoveTo(600, 600);
    EXPECT_FALSE(tip->IsPoppedUp());
    // Releasing the check box must release its tooltip box with it.
    box.Release();
    EXPECT_TRUE(tip->IsReleased());
}

class RadioButtonGroupTest : public CheckBoxTest
{
protected:
    // The boxes join the group before they are shown and observed, so nothing from the set-up
    // reaches m_recorder.
    RadioButtonGroupTest()
    {
        for (const char* name : {"first", "second", "third"})
            m_group.AddMember(m_gui->CreateCheckBox(name), CString(name));
        m_group.AddObserver(&m_groupRecorder);
        for (const char* name : {"first", "second", "third"})
        {
            m_group.GetMember(name)->Show();
            m_group.GetMember(name)->AddObserver(&m_recorder);
        }
    }

    CRadioButtonGroup m_group{nullptr};
    CCheckRecorder m_groupRecorder;
};

TEST_F(RadioButtonGroupTest, AClickSelectsTheMemberAndUnchecksTheOthersQuietly)
{
    // Selecting by name tells the members' observers nothing, so the three entries expected below
    // all come from the click. The first box loses its check without an "unchecked".
    m_group.Select("first");
    Click(105, 85);
    EXPECT_EQ(m_group.GetSelected(), m_group.GetMember("second"));
    EXPECT_FALSE(m_group.GetMember("first")->IsChecked());
    EXPECT_TRUE(m_group.GetMember("second")->IsChecked());
    EXPECT_EQ(m_recorder.heard, (Heard{"checked", "checked", "box checked"}));
    EXPECT_EQ(m_groupRecorder.heard, (Heard{"selection"}));
}

TEST_F(RadioButtonGroupTest, TheSelectedMembersClickIsTakenAndChangesNothing)
{
    // This click selects the third box. Both records are then cleared, so that the second press is
    // judged alone.
    Click(105, 115);
    m_recorder.heard.clear();
    m_groupRecorder.heard.clear();
    MoveTo(105, 115);
    m_events.AddTail(CInputEvent(&m_pointer, CInputEvent::KIND_PRESSED, CInputEvent::BUTTON_LEFT));
    Frame();
    // The press on the selected box is still taken from the list, although it changes nothing.
    EXPECT_EQ(m_events.GetSize(), 0);
    EXPECT_TRUE(m_group.GetMember("third")->IsChecked());
    EXPECT_TRUE(m_recorder.heard.empty());
    EXPECT_TRUE(m_groupRecorder.heard.empty());
}

TEST_F(RadioButtonGroupTest, SelectingIsQuietAndANonMemberSelectsNothing)
{
    // The capital letter is on purpose: member names are found whatever their case.
    m_group.Select("Second");
    EXPECT_EQ(m_group.GetSelected(), m_group.GetMember("second"));
    EXPECT_TRUE(m_group.GetMember("second")->IsChecked());
    // An unknown name clears the selection and the checks, and does not keep the old member.
    m_group.Select("missing");
    EXPECT_EQ(m_group.GetSelected(), nullptr);
    for (const char* name : {"first", "second", "third"})
        EXPECT_FALSE(m_group.GetMember(name)->IsChecked()) << name;
    EXPECT_TRUE(m_recorder.heard.empty());
    // Checking a member by code does not make it the group's selection; that takes a click or
    // Select.
    m_group.GetMember("first")->SetChecked();
    EXPECT_EQ(m_group.GetSelected(), nullptr);
}

} // namespace
