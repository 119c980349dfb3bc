/*
 * Covers the window with one convoy's details, the settings window with the automatic switches,
 * and the convoy row that opens the details. The fixture gives Germany one convoy with full
 * transports and some spare ships. The windows change nothing themselves: their handlers post
 * commands, which the tests count in the owner's list, and in one case execute. What the buttons
 * show follows the convoy's state at the last Refresh, so a test that changes the convoy refreshes
 * before it looks again.
 */
#include <gtest/gtest.h>

#include "morvanelib/gui/button.h"
#include "morvanelib/gui/checkbox.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/instanttextbox.h"
#include "source/economy/convoy.h"
#include "source/economy/convoycommands.h"
#include "source/economy/goodspool.h"
#include "source/views/convoydetails.h"
#include "source/views/convoysettings.h"
#include "morvanelib/gui/guilistbox.h"
#include "source/views/convoyentry.h"
#include "tests/source/views/productionviewtest.h"

namespace
{

class ConvoyWindowsTest : public ProductionViewTest
{
protected:
    void SetUp() override
    {
        ProductionViewTest::SetUp();
        const CList<int>& provinces = Germany().GetControlledProvinces();
        // The route joins the first two controlled provinces, and the second is reached through
        // next, so fewer than two would mean following a null pointer.
        ASSERT_GE(provinces.GetSize(), 2);
        CProvince* from = GetCurrentGameState().GetProvince(provinces.GetHead()->value);
        CProvince* to = GetCurrentGameState().GetProvince(provinces.GetHead()->next->value);
        m_convoy = Germany().CreateConvoy(CID{42, 1}, *from, *to, 0, 0, false);
        // Filled to capacity so that the plus button for transports is off although five are
        // spare: it is the route that sets the limit here, not the supply of ships.
        m_convoy->SetTransports(m_convoy->GetCapacity());
        Germany().AddSpareTransports(5);
        Germany().AddSpareEscorts(2);
    }

    // The convoy is set before the window is shown, and the refresh comes last because it brings
    // the buttons in line with the convoy.
    CConvoyDetails& OpenDetails()
    {
        CConvoyDetails& details = m_view->GetConvoyDetails();
        details.SetConvoy(*m_convoy);
        details.Show();
        details.Refresh();
        return details;
    }
    // Looks for a button of that name first and falls back to a check box, so one helper serves
    // both kinds. The name must belong to one of them, as the check box is used without a null
    // check.
    bool Disabled(const char* name) const
    {
        const CFixedWindow& window = *m_view->GetConvoyDetails().GetWindow();
        if (const TButton* button = window.GetButton(name))
            return button->IsDisabled();
        return window.GetCheckBox(name)->GetState() == CCheckBox::STATE_DISABLED;
    }

    CConvoy* m_convoy = nullptr;
};

TEST_F(ConvoyWindowsTest, TheShipButtonsPostOneShipEach)
{
    CConvoyDetails& details = OpenDetails();
    details.OnTransportsPlus();
    details.OnTransportsMinus();
    details.OnEscortsPlus();
    details.OnEscortsMinus();
    EXPECT_EQ(Posted<CChangeTransportsInConvoyCommand>().size(), 2u);
    EXPECT_EQ(Posted<CChangeEscortsInConvoyCommand>().size(), 2u);
    // Four handler calls give four commands in total, so none of them posts anything beyond its
    // own.
    EXPECT_EQ(Owner().posted.size(), 4u);
}

TEST_F(ConvoyWindowsTest, TransportsStopAtTheRoutesCapacityEscortsAtTheFreeOnes)
{
    OpenDetails();
    EXPECT_TRUE(Disabled("transports_plus"));
    EXPECT_FALSE(Disabled("transports_minus"));
    EXPECT_FALSE(Disabled("escorts_plus"));
    EXPECT_TRUE(Disabled("escorts_minus"));
    const CString capacity = CString::FromInt(m_convoy->GetCapacity());
    // The text is the number of transports over the capacity, so a full convoy with a capacity of
    // 3 would read "3/3".
    EXPECT_EQ(m_view->GetConvoyDetails().GetWindow()->GetInstantTextBox("transports_value")->GetText(),
              capacity + "/" + capacity);
    // With no transports the convoy is below its capacity again, and the refresh turns the plus
    // button back on.
    m_convoy->SetTransports(0);
    m_view->GetConvoyDetails().Refresh();
    EXPECT_FALSE(Disabled("transports_plus"));
}

TEST_F(ConvoyWindowsTest, TheGoodsGoAsSevenFlagsWithoutMoney)
{
    CConvoyDetails& details = OpenDetails();
    CFixedWindow& window = *details.GetWindow();
    for (const char* name : {"ship_supplies", "ship_fuel", "ship_oil", "ship_metal", "ship_energy", "ship_raremat"})
        window.GetCheckBox(name)->SetCheckedQuiet();
    // Drops whatever was posted so far, so the single command counted below comes from
    // OnGoodsChanged.
    Owner().posted.clear();
    details.OnGoodsChanged();
    const auto changes = Posted<CChangeResourcesInConvoyCommand>();
    ASSERT_EQ(changes.size(), 1u);
    ASSERT_TRUE(changes[0]->IsValid());
    changes[0]->Execute();
    // Six boxes are checked but the command carries a flag for money as well, which has no box and
    // must stay false.
    for (int goods = 0; goods < kGoodsCount; ++goods)
        EXPECT_EQ(m_convoy->IsShipped(goods), goods != kGoodsMoney) << goods;
}

TEST_F(ConvoyWindowsTest, ATradeRoutesConvoyKeepsItsGoodsAndItsExistence)
{
    // Set before the window opens, because the refresh in OpenDetails is what locks the goods and
    // the cancel button. Escorts may still be added.
    m_convoy->SetForTradeRoute(true);
    OpenDetails();
    for (const char* name : {"ship_supplies", "ship_raremat", "cancel"})
        EXPECT_TRUE(Disabled(name)) << name;
    EXPECT_FALSE(Disabled("escorts_plus"));
}

TEST_F(ConvoyWindowsTest, AGoneConvoyHidesTheWindowAndItsButtonsPostNothing)
{
    CConvoyDetails& details = OpenDetails();
    Germany().DissolveConvoy(m_convoy);
    // The dissolved convoy must not be used through this pointer any more.
    m_convoy = nullptr;
    Owner().posted.clear();
    // Called before the refresh on purpose: the window is still open for a convoy that no longer
    // exists, and the handlers have to cope with that by themselves.
    details.OnTransportsPlus();
    details.OnGoodsChanged();
    EXPECT_TRUE(Owner().posted.empty());
    details.Refresh();
    EXPECT_FALSE(details.IsVisible());
    details.Show();
    details.OnCancel();
    EXPECT_TRUE(Owner().posted.empty());
    EXPECT_FALSE(details.IsVisible());
}

TEST_F(ConvoyWindowsTest, TheAutomaticSwitchesRuleOutTheirKindOfConvoy)
{
    CCountry& germany = Germany();
    // The commands toggle and do not set, so a switch that is already on must be left alone or it
    // would go off.
    if (!germany.IsAutoResourceConvoyOn())
        germany.ToggleAutoResourceConvoy();
    if (!germany.IsAutoSupplyConvoyOn())
        germany.ToggleAutoSupplyConvoy();
    const CConvoyChoices automatic = FindConvoyChoices(germany);
    EXPECT_FALSE(automatic.resource);
    EXPECT_FALSE(automatic.supply);
    CConvoySettings& settings = m_view->GetConvoySettings();
    m_view->OpenConvoySettings();
    settings.Refresh();
    EXPECT_TRUE(settings.GetWindow()->GetButton("create_resource")->IsDisabled());
    EXPECT_TRUE(settings.GetWindow()->GetButton("create_supply")->IsDisabled());
    EXPECT_TRUE(settings.GetWindow()->GetCheckBox("auto_supply")->IsChecked());
}

TEST_F(ConvoyWindowsTest, TheSwitchesPostTheirToggles)
{
    CConvoySettings& settings = m_view->GetConvoySettings();
    settings.OnAutoResource();
    settings.OnAutoSupply();
    settings.OnAutoMaintain();
    EXPECT_EQ(Posted<CToggleAutoResourceConvoysCommand>().size(), 1u);
    EXPECT_EQ(Posted<CToggleAutoSupplyConvoysCommand>().size(), 1u);
    EXPECT_EQ(Posted<CToggleAutoMaintainConvoysCommand>().size(), 1u);
}

TEST_F(ConvoyWindowsTest, AConvoyRowOpensItsDetails)
{
    ShowAndRefresh();
    CGuiListbox* convoys = Main().GetListbox("convoy_queue");
    ASSERT_EQ(convoys->GetRowCount(), 1);
    EXPECT_FALSE(m_view->GetConvoyDetails().IsVisible());
    // The cast is unchecked and relies on the rows of convoy_queue being convoy entries. The one
    // row is the fixture's convoy.
    static_cast<CConvoyEntry*>(convoys->GetRows().GetHead()->value)->Select();
    EXPECT_TRUE(m_view->GetConvoyDetails().IsVisible());
}

} // namespace
