/*
 * Drives a sprite button and a tooltip button through the shared fixture: a layout is read, the
 * buttons are created and shown, then pointer moves, presses and frames are fed in step by step.
 * The log listens to the sprite button alone, and a Take hands over what was logged since the one
 * before, so the order of steps and checks matters.
 */
#include "morvanelib/gui/spritebutton.h"

#include <gtest/gtest.h>

#include "morvanelib/gui/textbox.h"
#include "morvanelib/gui/tooltipbutton.h"
#include "tests/morvanelib/gui/buttonfixture.h"

namespace
{

// A sprite button at (0, 0) and a tooltip button at (200, 100), both with
// tooltip boxes; the sample's standard button is 96 x 24.
class SpriteButtonTest : public ButtonFixture
{
protected:
    SpriteButtonTest()
    {
        Load(R"(textBoxType = { name = "tipBox" font = "Main_14" maxWidth = 200 maxHeight = 20 }
                guiButtonType = { name = "background" quadTextureSprite = "GFX_standard_button"
                                  tooltip = "tipBox" }
                guiButtonType = { name = "track" position = { x = 200 y = 100 }
                                  quadTextureSprite = "GFX_standard_button" tooltip = "tipBox"
                                  tooltipText = "TRACK_TIP" })");
        m_sprite = m_gui->CreateSpriteButton("background");
        m_sprite->Show();
        m_sprite->AddObserver(&m_log);
    }

    CSpriteButton* m_sprite = nullptr;
};

TEST_F(SpriteButtonTest, AHeldButtonClicksEachFrameThePointerMoved)
{
    MoveTo(10, 10);
    Press();
    EXPECT_EQ(m_sprite->GetState(), CButton::kStateHeld);
    EXPECT_EQ(m_sprite->GetGraphicalObject()->GetFrame(), 2);
    EXPECT_EQ(m_log.Take(), (std::vector<std::string>{"Pressed"}));
    m_pointer.m_x = 20;
    // The first frame sees the move and clicks; the second finds the pointer where it was and adds
    // nothing.
    Frame();
    Frame();
    EXPECT_EQ(m_log.Take(), (std::vector<std::string>{"Clicked"}));
    // 5y + 3x stays the same.
    m_pointer.m_x = 25;
    // 5 * 10 + 3 * 20 and 5 * 7 + 3 * 25 are both 110, so this move goes unnoticed.
    m_pointer.m_y = 7;
    Frame();
    EXPECT_TRUE(m_log.Take().empty());
    // Far outside the 96 x 24 button, yet a held button still clicks once and stays held until the
    // release.
    m_pointer.m_x = 500;
    m_pointer.m_y = 500;
    Frame();
    Frame();
    EXPECT_EQ(m_log.Take(), (std::vector<std::string>{"Clicked"}));
    EXPECT_EQ(m_sprite->GetState(), CButton::kStateHeld);
    Release();
    EXPECT_EQ(m_log.Take(), (std::vector<std::string>{"Released"}));
    EXPECT_EQ(m_sprite->GetState(), CButton::kStateUp);
}

TEST_F(SpriteButtonTest, TheSpriteButtonNeverShowsItsTooltip)
{
    CTextBox* box = m_sprite->GetTooltipBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetPosition(), (CPoint<int>{30, 10}));
    MoveTo(10, 10);
    Frame({Pointer(CInputEvent::KIND_NONE, CInputEvent::BUTTON_LEFT)});
    Wait(3.0);
    EXPECT_FALSE(box->IsPoppedUp());
}

TEST_F(SpriteButtonTest, ATooltipButtonKeepsItsBoxBesideIt)
{
    CTooltipButton* track = m_gui->CreateTooltipButton("track");
    track->Show();
    CTextBox* box = track->GetTooltipBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetDepth(), CTooltipButton::kTooltipDepth);
    // Setting the same position again must not add the offset (30, 10) a second time: the box
    // stays at (230, 110).
    for (int round = 0; round < 2; ++round)
    {
        track->SetPosition(200, 100);
        EXPECT_EQ(box->GetPosition(), (CPoint<int>{230, 110}));
    }
    MoveTo(210, 110);
    Wait(0.75);
    EXPECT_TRUE(box->IsPoppedUp());
    EXPECT_EQ(box->GetText().GetString(), "TRACK_TIP");
    MoveTo(500, 500);
    EXPECT_FALSE(box->IsPoppedUp());
}

} // namespace
