/*
 * Exercises the button piece that CreateBorderPiece makes from a button type. Each poll goes
 * through the helper Poll, which sets the hover mark and the left button, runs the piece's update
 * and hands back what the observer log gathered. The tests compare these logs poll by poll, then
 * look at the piece's state, sprite frame and tooltip box. Time comes from the fixture's clock, so
 * tooltip delays pass without waiting.
 */
#include "morvanelib/gui/borderbutton.h"

#include <gtest/gtest.h>

#include "morvanelib/graphics/graphicalobject.h"
#include "morvanelib/gui/buttontype.h"
#include "morvanelib/gui/textbox.h"
#include "tests/morvanelib/gui/buttonfixture.h"

namespace
{

// A border piece of the sample's 96 x 24 button sprite at (0, 0), with a
// tooltip box. The test polls it as its window does, once a step.
class BorderButtonTest : public ButtonFixture
{
protected:
    // The piece is made straight from its type, not by m_gui, so it has to be added by hand. The
    // observer joins after Show, so the log starts with the first poll.
    BorderButtonTest()
    {
        Load(R"(textBoxType = { name = "tipBox" font = "Main_14" maxWidth = 200 maxHeight = 20 }
                guiButtonType = { name = "frame" quadTextureSprite = "GFX_standard_button"
                                  tooltip = "tipBox" tooltipText = "FRAME_TIP" })");
        const auto* type = dynamic_cast<const CButtonType*>(m_gui->FindType(CString("frame")));
        m_border = type->CreateBorderPiece(nullptr);
        m_gui->AddObject(m_border);
        m_border->Show();
        m_border->AddObserver(&m_log);
    }

    // One poll with the pointer over the piece or not, the left button as
    // given.
    std::vector<std::string> Poll(bool over, bool left)
    {
        // The hover mark lasts for one poll. A poll with over false leaves it unset, which is why
        // the last poll of the hold test gives Released without Repeated.
        if (over)
            m_border->SetHovered();
        m_pointer.m_left = left;
        m_border->UpdateFromPointer(&m_pointer);
        m_border->UpdateFrame(&m_pointer);
        // Taking the log empties it, so each expectation sees the events of its own poll alone.
        return m_log.Take();
    }

    CBorderButton* m_border = nullptr;
};

using Events = std::vector<std::string>;

TEST_F(BorderButtonTest, AHoldRepeatsEveryPollWhereverThePointerGoes)
{
    EXPECT_EQ(Poll(true, true), Events{"Repeated"});
    EXPECT_EQ(m_border->GetState(), CButton::kStateHeld);
    for (int poll = 0; poll < 3; ++poll)
        EXPECT_EQ(Poll(false, true), Events{"Repeated"}) << poll;
    EXPECT_EQ(Poll(false, false), Events{"Released"});
    EXPECT_EQ(m_border->GetState(), CButton::kStateUp);
}

TEST_F(BorderButtonTest, APressAndReleaseOverItRepeatsOnBothFrames)
{
    EXPECT_EQ(Poll(true, true), Events{"Repeated"});
    // The poll that lets go over the piece still reports the repeat before the release. The next
    // one, hovered with the button up, reports Released again although nothing was pressed in
    // between.
    EXPECT_EQ(Poll(true, false), (Events{"Repeated", "Released"}));
    EXPECT_EQ(Poll(true, false), Events{"Released"});
}

TEST_F(BorderButtonTest, ItShowsOneFrameButWhenDisabled)
{
    CGraphicalObject* sprite = m_border->GetSpriteObject();
    ASSERT_NE(sprite, nullptr);
    Poll(true, true);
    EXPECT_EQ(sprite->GetFrame(), 1);
    m_border->Disable();
    EXPECT_EQ(sprite->GetFrame(), 4);
    EXPECT_FALSE(m_border->GetTooltipBox()->IsPoppedUp());
}

TEST_F(BorderButtonTest, ItsTooltipFollowsItAndPopsUpOnlyBetweenTheDelays)
{
    CTextBox* box = m_border->GetTooltipBox();
    ASSERT_NE(box, nullptr);
    m_border->SetPosition(100, 50);
    // The box stands 30 right of and 10 below the place given: 100 + 30 and 50 + 10. The piece's
    // own GetPosition stays at zero.
    EXPECT_EQ(box->GetPosition(), (CPoint<int>{130, 60}));
    EXPECT_EQ(m_border->GetPosition(), (CPoint<int>{}));
    m_border->SetObjectSize(300, 12);
    EXPECT_EQ(m_border->GetObjectSize(), (CPoint<short>{300, 12}));

    // Show pops it up; the next refresh outside state 2 hides it.
    m_border->Show();
    EXPECT_TRUE(box->IsPoppedUp());
    m_border->RefreshVisual(&m_pointer);
    EXPECT_FALSE(box->IsPoppedUp());

    m_pointer.m_x = 110;
    m_pointer.m_y = 55;
    m_border->SetState(CButton::kStateOver);
    m_border->RefreshVisual(&m_pointer);
    EXPECT_EQ(m_border->GetPointerPosition(), (CPoint<int>{110, 55}));
    // The refresh before this one ran in the over state at the old time. One second later the
    // delay has passed and the box comes up.
    m_clock->m_seconds += 1.0;
    m_border->RefreshVisual(&m_pointer);
    EXPECT_TRUE(box->IsPoppedUp());
    EXPECT_EQ(box->GetText().GetString(), "FRAME_TIP");
    // A refresh without a pointer must leave a box that is up as it is.
    m_border->RefreshVisual(nullptr);
    EXPECT_TRUE(box->IsPoppedUp());
}

} // namespace
