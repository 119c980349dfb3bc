/*
 * Takes the convoy creation window through its two steps, picking an origin port and then a
 * destination port. FindConvoyPorts gives the ports that the list should show in each step. A
 * picked row is acted on when the settings window is next refreshed, and the second pick posts the
 * command that creates the convoy. The test then hands that command to the session and looks at
 * the country's convoys.
 */
#include "source/views/convoycreationwindow.h"

#include <gtest/gtest.h>

#include "morvanelib/core/sourcelocation.h"
#include "source/common/localisedtext.h"
#include "source/economy/convoy.h"
#include "source/economy/convoycommands.h"
#include "source/game/gamestate.h"
#include "source/map/area.h"
#include "source/map/province.h"
#include "source/views/convoysettings.h"
#include "tests/source/views/productionliststest.h"

namespace
{

class ConvoyCreationWindowTest : public ProductionListsTest
{
protected:
    CConvoyCreationWindow& Creation() const { return m_view->GetConvoySettings().GetCreationWindow(); }
    // Reads the list as it stands at the call, so Port(0) is an origin in the first step and a
    // destination after the refresh that follows the pick.
    CConvoyProvinceEntry& Port(int index) const
    {
        return GetListRow<CConvoyProvinceEntry>(*Creation().GetList(), index);
    }
    CString Title() const { return Creation().GetWindow()->GetInstantTextBox("title")->GetText(); }
    static CString Localised(const char* key) { return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), key); }
};

TEST_F(ConvoyCreationWindowTest, AResourceConvoyComesFromAnOverseasPortToOneOfTheCapitalsArea)
{
    // The last argument chooses between ports in the capital's area, true, and ports outside it,
    // false. A resource convoy runs from the second kind to the first, while a supply convoy
    // starts from the first.
    const std::vector<const CProvince*> overseas = FindConvoyPorts(Germany(), CConvoyCreationWindow::kResourceConvoy, false);
    const std::vector<const CProvince*> home = FindConvoyPorts(Germany(), CConvoyCreationWindow::kResourceConvoy, true);
    ASSERT_FALSE(overseas.empty()) << "Konigsberg lies outside the capital's area";
    ASSERT_FALSE(home.empty());
    for (const CProvince* port : overseas)
        EXPECT_NE(port->GetOwnerArea(), Germany().GetCapitalArea());
    for (const CProvince* port : home)
        EXPECT_EQ(port->GetOwnerArea(), Germany().GetCapitalArea());

    m_view->GetConvoySettings().Show();
    m_view->GetConvoySettings().OnCreateResource();
    EXPECT_TRUE(Creation().IsShown());
    EXPECT_EQ(Title(), Localised("CDW_ORIGIN"));
    ASSERT_EQ(Creation().GetList()->GetRowCount(), static_cast<int>(overseas.size()));
    Port(0).Select();
    EXPECT_TRUE(Creation().IsOriginStep()) << "a pick waits for the next refresh";
    m_view->GetConvoySettings().Refresh();
    EXPECT_FALSE(Creation().IsOriginStep());
    EXPECT_EQ(Creation().GetOrigin(), overseas.front()->GetId());
    EXPECT_EQ(Title(), Localised("CDW_DESTINATION"));
    ASSERT_EQ(Creation().GetList()->GetRowCount(), static_cast<int>(home.size()));
    Port(0).Select();
    // The refresh takes the second pick, posts the command and closes the window.
    m_view->GetConvoySettings().Refresh();
    ASSERT_EQ(Posted<CCreateConvoyCommand>().size(), 1u);
    EXPECT_FALSE(Creation().IsShown());
    // The posted command is owned by the owner's list, so it is released before the session gets
    // it. Clearing the list then destroys just an empty pointer, not the command.
    m_session.PostCommand(Owner().posted.front().release());
    Owner().posted.clear();
    // The convoy exists once the session has run the command, not when the window posts it.
    m_session.Update();
    ASSERT_EQ(Germany().GetConvoys().GetSize(), 1);
    EXPECT_EQ(Germany().GetConvoys().GetHead()->value->GetStartProvince(), overseas.front());
    EXPECT_EQ(Germany().GetConvoys().GetHead()->value->GetEndProvince(), home.front());
    // Either outcome is right: no overseas port is left, or another one now comes first. The empty
    // check has to stand first, since front() needs an element.
    EXPECT_TRUE(FindConvoyPorts(Germany(), CConvoyCreationWindow::kResourceConvoy, false).empty() ||
                FindConvoyPorts(Germany(), CConvoyCreationWindow::kResourceConvoy, false).front() != overseas.front())
        << "an area that sends a convoy offers no second origin";
}

TEST_F(ConvoyCreationWindowTest, CancelClosesWithoutPostingAndASupplyConvoyStartsAtHome)
{
    m_view->GetConvoySettings().Show();
    m_view->GetConvoySettings().OnCreateSupply();
    const std::vector<const CProvince*> home = FindConvoyPorts(Germany(), CConvoyCreationWindow::kSupplyConvoy, true);
    EXPECT_EQ(Creation().GetList()->GetRowCount(), static_cast<int>(home.size()));
    Port(0).Select();
    // Cancelled while the pick is still waiting, which is the case where a stale pick could take
    // effect later.
    Creation().OnCancel();
    EXPECT_FALSE(Creation().IsShown());
    // Origin and destination each take one refresh, so two of them give a pick that outlived the
    // cancel the chance to show itself.
    m_view->GetConvoySettings().Refresh();
    m_view->GetConvoySettings().Refresh();
    EXPECT_TRUE(Posted<CCreateConvoyCommand>().empty());
}

} // namespace
