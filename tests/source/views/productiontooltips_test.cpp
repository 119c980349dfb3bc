/*
 * Checks the tooltips that the production screen gives for its own widgets, its sliders and a
 * screen covered by a confirmation. Each test shows the screen, passes a widget to the view's
 * GetTooltip and compares the answer with text built from the same game data.
 */
#include <gtest/gtest.h>

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/gui/button.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/scrollbar.h"
#include "source/common/localisedtext.h"
#include "source/economy/distributionsetting.h"
#include "source/economy/technology.h"
#include "source/views/economyslider.h"
#include "tests/source/views/productionviewtest.h"

namespace
{

using ProductionTooltipsTest = ProductionViewTest;

TEST_F(ProductionTooltipsTest, AConfirmationSilencesTheWholeScreen)
{
    ShowAndRefresh();
    const CGuiObject* metal = Main().FindChild("metal_value");
    // The text must be there first, or the silence below would prove nothing.
    EXPECT_NE(m_view->GetTooltip(metal).text, CString());
    m_view->OpenConvoyConfirm();
    for (const char* name : {"metal_value", "theatres_calc_button", "escort"})
        EXPECT_EQ(m_view->GetTooltip(Main().FindChild(name)).text, CString()) << name;
}

TEST_F(ProductionTooltipsTest, TheScreensOwnWidgetsExplainThemselves)
{
    ShowAndRefresh();
    CString resource;
    Germany().GetResourceTooltip(resource, 4);
    EXPECT_EQ(m_view->GetTooltip(Main().FindChild("metal_value")).text, resource);
    EXPECT_EQ(m_view->GetTooltip(Main().FindChild("theatres_assign_button")).text,
              GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "THEATRE_ASSIGN_TROOPS_DESC"));
    // The tooltip names the missing technology only while the button is disabled for want of it.
    ASSERT_TRUE(Button("escort")->IsDisabled());
    CString escorts;
    // The expected name is that of the first technology in database order that allows escorts.
    for (const CTechnology* technology : CTechnologyDataBase::GetTechnologies()) {
        if (technology->AllowsEscorts()) {
            escorts = technology->GetName();
            break;
        }
    }
    EXPECT_EQ(m_view->GetTooltip(Button("escort")).text,
              GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "NEED") + " \xA7Y" + escorts);
}

TEST_F(ProductionTooltipsTest, ASlidersTooltipIsItsSettingsDetailForItsShareOfTheIc)
{
    ShowAndRefresh();
    // The list runs against the setting order, so setting 0 is at the tail.
    const CEconomySlider* first = m_view->GetSliders().GetTail()->value;
    ASSERT_EQ(first->GetIndex(), 0);
    const CGuiObject* slider = first->GetWindow()->GetScrollbar("actual_slider");
    ASSERT_NE(slider, nullptr);
    // The detail text takes a fraction of the total: 12 out of 120 IC would be 0.1.
    const float share = m_view->GetSliderValue(0) / static_cast<float>(Germany().GetTotalIC());
    EXPECT_EQ(m_view->GetTooltip(slider).text, first->GetSetting().GetDetailText(share).text);
}

} // namespace
