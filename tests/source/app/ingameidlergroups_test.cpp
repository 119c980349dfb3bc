/*
 * Exercises the numbered unit groups of the in-game screen and the panel heading that goes with a
 * multiple selection. The fixture enters the screen, gives it a scripted keyboard and gathers the
 * player's selectable armies. Storing calls the group handler directly with Ctrl reported as held,
 * while recalling sends a character through the queue and runs a frame. Results are read back from
 * the group table, the selection, the camera and the unit panels.
 */
#include <gtest/gtest.h>

#include <vector>

#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/textbox.h"
#include "morvanelib/platform/keyboard.h"
#include "morvanelib/window/windowmessage.h"
#include "source/country/country.h"
#include "source/map/province.h"
#include "source/map/provincetemplate.h"
#include "source/units/unit.h"
#include "source/views/singleunitpanel.h"
#include "source/views/unitpanels.h"
#include "tests/source/app/ingameframetest.h"

namespace
{

class CControlKeyboard : public CNullKeyboard
{
public:
    bool IsControlDown() const override { return control; }
    bool control = false;
};

// The sample's German armies in the game, the screen entered.
class InGameGroupsTest : public InGameFrameTest
{
protected:
    void SetUp() override
    {
        InGameFrameTest::SetUp();
        m_idler->Enter();
        m_idler->SetContext(nullptr, &m_keyboard);
        const CCountry* germany = GetCurrentGameState().GetPlayerCountry().GetCountry();
        for (const auto* node = germany->GetUnits().GetHead(); node; node = node->next) {
            if (node->value->IsArmy() && node->value->CanBeSelected())
                m_armies.push_back(node->value);
        }
        // The tests index the first two armies unchecked; a fatal failure in SetUp keeps the test
        // body from running.
        ASSERT_GE(m_armies.size(), 2u);
    }

    void Select(std::initializer_list<CUnit*> units)
    {
        m_idler->ClearSelection();
        for (CUnit* unit : units)
            m_idler->AddToSelection(unit);
    }

    void StoreGroup(int group)
    {
        m_keyboard.control = true;
        m_idler->OnUnitGroupKey(group);
        // Released at once, so that a later number press counts as a recall and not as another
        // store.
        m_keyboard.control = false;
    }

    // The number key as the window delivers it without Ctrl: its character
    // alone.
    void PressNumber(int group)
    {
        // The sum gives a digit only for groups 0 to 9: group 3 becomes the character '3'.
        Key('0' + group, WM_CHAR);
        Frames(1);
    }

    CControlKeyboard m_keyboard;
    std::vector<CUnit*> m_armies;
};

TEST_F(InGameGroupsTest, CtrlStoresTheSelectionAndAUnitReportsItsFirstGroup)
{
    CUnit* first = m_armies[0];
    CUnit* second = m_armies[1];
    EXPECT_EQ(m_idler->GetUnitGroupIndex(*first), -1);
    Select({first, second});
    StoreGroup(5);
    StoreGroup(2);
    // Group 5 was stored before group 2, so the answer 2 shows that the lowest number wins, not
    // the earliest store.
    EXPECT_EQ(m_idler->GetUnitGroupIndex(*first), 2);
    EXPECT_EQ(m_idler->GetUnitGroups().Get(5), (std::vector<CID>{first->GetID(), second->GetID()}));

    m_idler->ClearSelection();
    StoreGroup(5);
    EXPECT_EQ(m_idler->GetUnitGroups().Get(5).size(), 2u) << "Ctrl with nothing selected keeps the group";
}

TEST_F(InGameGroupsTest, ANumberKeyRecallsTheGroupAndASecondPressCentresOnItsFirstUnit)
{
    CUnit* first = m_armies[0];
    CUnit* second = m_armies[1];
    Select({first, second});
    StoreGroup(3);
    // Leaves one unit selected, so the recall must visibly change the count from 1 to 2 and put
    // the first army back in front.
    Select({second});

    PressNumber(3);
    ASSERT_EQ(m_idler->GetSelectionCount(), 2);
    EXPECT_EQ(m_idler->GetSelection().GetFirst(), first);

    // Moves the view away first; otherwise a camera already on the province would pass without any
    // centring.
    m_idler->GetMapCamera().SetMapPosition({1.0f, 1.0f});
    PressNumber(3);
    EXPECT_EQ(m_idler->GetSelectionCount(), 2);
    const CPoint<int>& centre = first->GetLocationProvince()->GetTemplate()->GetCentre();
    EXPECT_FLOAT_EQ(m_idler->GetCamera()->offsetX, static_cast<float>(centre.x));
}

TEST_F(InGameGroupsTest, TwoSelectedUnitsAreHeadedByTheirNumberAndKind)
{
    const CFixedWindow* heading = m_idler->GetUnitPanels()->GetMultiPanel();
    ASSERT_NE(heading, nullptr);
    Select({m_armies[0], m_armies[1]});
    Frames(1);
    EXPECT_TRUE(heading->IsVisible());
    EXPECT_EQ(heading->GetTextBox("desc")->GetText(), "2 Armies");

    Select({m_armies[0]});
    Frames(1);
    EXPECT_FALSE(heading->IsVisible());
    EXPECT_EQ(m_idler->FindUnitOfWidget(m_idler->GetUnitPanels()->GetSingleUnitPanel().GetWindow()), m_armies[0]);
}

} // namespace
