/*
 * Tests the production screen as a whole: its resource texts and slider shares, what opens and
 * hides what, and the commands it sends. Game state is changed directly and reaches the widgets
 * through the view's Refresh, while the screen's own actions end as commands in Owner().posted,
 * which the tests inspect and sometimes execute. The sliders are listed in reverse, with setting 0
 * at the tail, and several tests depend on that order.
 */
#include "source/views/productionview.h"

#include <gtest/gtest.h>

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/gui/button.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/guilistbox.h"
#include "morvanelib/gui/instanttextbox.h"
#include "source/common/localisedtext.h"
#include "source/config/defines.h"
#include "source/country/country.h"
#include "source/country/slidercommands.h"
#include "source/country/theatreplancommand.h"
#include "source/economy/construction.h"
#include "source/economy/distributionsetting.h"
#include "source/economy/technology.h"
#include "source/economy/technologystatus.h"
#include "source/game/automationcommand.h"
#include "source/map/building.h"
#include "source/views/airbuilder.h"
#include "source/views/confirmbuild.h"
#include "source/views/economyslider.h"
#include "source/views/shipbuilder.h"
#include "tests/source/common/tokentext.h"
#include "tests/source/config/definestext.h"
#include "tests/source/views/productionviewtest.h"

namespace
{

// The stock is followed by income minus expense in brackets: 7.5 less 5 gives a green "+2.5", and
// 3 less 5 a red "-2.0". A net of zero is yellow and has no sign.
TEST(ProductionResourceTextTest, TheNetIsColouredByItsSign)
{
    struct Case
    {
        double income;
        double expense;
        const char* text;
    };
    const Case cases[] = {
        {5.0, 5.0, "100(\xA7Y" "0.0\xA7W)"},
        {7.5, 5.0, "100(\xA7G+2.5\xA7W)"},
        {3.0, 5.0, "100(\xA7R-2.0\xA7W)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetResourceText(CFixedPoint(100), CFixedPoint(c.income), CFixedPoint(c.expense)), CString(c.text))
            << c.income;
    }
}

// Values come in list order and shares go out in setting order, that is reversed, with 100000 as
// the whole. Room is given out from the head: for 60 and 50 of 100 the head takes 60000, the tail
// is cut to the 40000 left, and the result reads {40000, 60000}. Thirds are cut to 33333, and a
// total of zero gives no shares.
TEST(SliderSharesTest, SharesRunInSettingOrderAndNeverPassTheWhole)
{
    struct Case
    {
        std::vector<float> headFirst;
        float total;
        std::vector<int> shares;
    };
    const Case cases[] = {
        {{30.0f, 30.0f, 30.0f}, 90.0f, {33333, 33333, 33333}},
        {{60.0f, 50.0f}, 100.0f, {40000, 60000}},
        {{10.0f, 40.0f}, 50.0f, {80000, 20000}},
        {{30.0f}, 0.0f, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetSliderShares(c.headFirst, c.total), c.shares) << c.total;
}

TEST_F(ProductionViewTest, TheScreenIsTheSecondCountryViewAndShowsItself)
{
    EXPECT_EQ(m_view->GetArea(), 1);
    EXPECT_FALSE(m_view->IsVisible());
    m_view->Show();
    EXPECT_TRUE(m_view->IsVisible());
    m_view->Hide();
    EXPECT_FALSE(m_view->IsVisible());
}

TEST_F(ProductionViewTest, ShipsBeingBuiltAreShownInBrackets)
{
    // With five ships to a construction, a batch of 3 adds 15 to the bracket.
    SetEconomyDefines({{kConvoyConstructionSize, "5"}});
    const int transports = Germany().GetTransports();
    const int escorts = Germany().GetEscorts();
    ShowAndRefresh();
    // With nothing queued the number stands alone, without a bracket.
    EXPECT_EQ(Text("transports_value"), CString::FromInt(transports));
    // One batch of each kind is queued, so a bracket that counted both kinds would show 30.
    for (const bool escort : {false, true}) {
        auto* item = new CConvoyConstruction();
        item->SetEscort(escort);
        item->SetSize(3);
        Germany().AddToProductionQueue(item);
    }
    m_view->Refresh();
    EXPECT_EQ(Text("transports_value"), CString::FromInt(transports) + " (+15)");
    EXPECT_EQ(Text("escorts_value"), CString::FromInt(escorts) + " (+15)");
    EXPECT_EQ(Main().GetListbox("build_queue")->GetRowCount(), 2);
}

TEST_F(ProductionViewTest, EscortsNeedTheirTechnologyAndCapitalBuildingsTheirs)
{
    ShowAndRefresh();
    const CTechnology* escorts = GetTechnologyDataBase().GetTechnologyByName(CString("convoy_escorts"));
    ASSERT_NE(escorts, nullptr);
    ASSERT_FALSE(Germany().GetTechnologyStatus().AllowsEscorts());
    EXPECT_TRUE(Button("escort")->IsDisabled());
    Germany().GetTechnologyStatus().SetLevel(*escorts, 1);
    // Setting the level is followed by a recompute of what the technologies allow, and the button
    // follows at the next refresh.
    Germany().GetTechnologyStatus().Recompute();
    m_view->Refresh();
    EXPECT_FALSE(Button("escort")->IsDisabled());
    for (const char* name : {"rocket_test_site", "nuclear_reactor"}) {
        const CBuilding* building = GetBuildingDataBase().GetBuildingByName(CString(name));
        ASSERT_NE(building, nullptr);
        ASSERT_TRUE(building->IsCapital());
        // The button is compared with the technology status instead of a fixed answer, so the test
        // does not depend on what Germany knows at the start.
        EXPECT_EQ(Button(name)->IsDisabled(), !Germany().GetTechnologyStatus().IsBuildingAvailable(*building));
    }
}

TEST_F(ProductionViewTest, ABuilderOpenedOverAnotherHidesItAndTheScreenButKeepsTheFrame)
{
    ShowAndRefresh();
    m_view->OpenShipBuilder();
    // Opening the first builder may post as well; clearing leaves only what the change of builder
    // sends.
    Owner().posted.clear();
    m_view->OpenAirBuilder();
    EXPECT_FALSE(m_view->GetShipBuilder().IsVisible());
    EXPECT_TRUE(m_view->GetAirBuilder().IsVisible());
    EXPECT_FALSE(Main().IsVisible());
    // The view still counts as visible although its main window is hidden, because a builder is
    // open in its place and the frame widgets stay on.
    EXPECT_TRUE(m_view->IsVisible());
    for (const char* name : {"close_button", "mode_arrow_left", "mode_arrow_right", "headline_prod"})
        EXPECT_TRUE(Main().FindChild(name)->IsVisible()) << name;
    EXPECT_EQ(Posted<CChangeInvestmentCommand>().size(), 1u);
    // Together the two checks say that opening a builder sends the investment once and nothing
    // else.
    EXPECT_EQ(Owner().posted.size(), 1u);
}

TEST_F(ProductionViewTest, AConfirmationHidesTheQueuesUntilItIsDone)
{
    ShowAndRefresh();
    CGuiListbox* queue = Main().GetListbox("build_queue");
    CGuiListbox* needs = Main().GetListbox("ai_need_queue");
    ASSERT_TRUE(queue->IsVisible());
    m_view->OpenConvoyConfirm();
    ASSERT_NE(m_view->GetConfirmation(), nullptr);
    m_view->Refresh();
    EXPECT_FALSE(queue->IsVisible());
    EXPECT_FALSE(needs->IsVisible());
    // Cancelling only marks the confirmation as done. The next refresh drops it, and after one
    // more the queues must be back.
    m_view->GetConfirmation()->OnCancel();
    m_view->Refresh();
    EXPECT_EQ(m_view->GetConfirmation(), nullptr);
    m_view->Refresh();
    EXPECT_TRUE(queue->IsVisible());
    EXPECT_TRUE(needs->IsVisible());
}

TEST_F(ProductionViewTest, AGuardedShowLeavesAnOpenBuilderAndTheNextShowWorks)
{
    ShowAndRefresh();
    m_view->OpenAirBuilder();
    // The guard is spent by a single Show: the first call leaves the builder open, and the second
    // brings the main window back.
    m_view->GuardNextShow();
    m_view->Show();
    EXPECT_FALSE(Main().IsVisible());
    EXPECT_TRUE(m_view->GetAirBuilder().IsVisible());
    m_view->Show();
    EXPECT_TRUE(Main().IsVisible());
}

// A builder, a confirmation and the convoy settings are opened one after another, so Hide has to
// deal with all of them in one call.
TEST_F(ProductionViewTest, HidingDropsTheConfirmationAndClosesEveryChild)
{
    ShowAndRefresh();
    m_view->OpenBrigadeBuilder();
    m_view->OpenEscortConfirm();
    m_view->OpenConvoySettings();
    m_view->Hide();
    EXPECT_EQ(m_view->GetConfirmation(), nullptr);
    EXPECT_FALSE(m_view->IsVisible());
}

TEST_F(ProductionViewTest, TheInvestmentGoesOutAsSharesUnlessAutomatedOrWithoutIC)
{
    ShowAndRefresh();
    const int count = m_view->GetSliders().GetSize();
    ASSERT_GT(count, 0);
    // The sliders share 90 equally, whatever their number, so the command carries one value for
    // each.
    for (auto* node = m_view->GetSliders().GetHead(); node; node = node->next)
        node->value->SetValue(90.0f / static_cast<float>(count));
    m_view->PostInvestment();
    const auto commands = Posted<CChangeInvestmentCommand>();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_TRUE(commands[0]->IsValid());
    EXPECT_EQ(commands[0]->GetValues().GetSize(), count);

    Owner().posted.clear();
    // While the area is automated, closing the screen must not send the player's sliders.
    GetCurrentGameState().GetLocalPlayer().automation[1] = 1;
    m_view->OnClose();
    EXPECT_TRUE(Owner().posted.empty());
    // Automation is switched off again so that only the missing IC can hold back the second post.
    GetCurrentGameState().GetLocalPlayer().automation[1] = 0;
    Germany().SetIndustry(0, 0);
    m_view->Refresh();
    m_view->OnClose();
    EXPECT_TRUE(Owner().posted.empty());
}

// Shares cut to thousandths fall short of the whole; the country still
// takes them.
TEST_F(ProductionViewTest, SharesThatFallShortOfTheWholeAreStillTaken)
{
    const int count = Germany().GetProductionDistribution().GetSize();
    ASSERT_GE(count, 3);
    // Three shares of 33333 make 99999 and three of 33332 make 99996, both short of 100000. After
    // the command runs, the first two settings must still be equal, so the shortfall may not be
    // put on one of them alone.
    for (const int third : {33333, 33332}) {
        CArray<CFixedPoint> shares;
        for (int index = 0; index < count; ++index)
            shares.Add(CFixedPoint::FromRawSaturated(index < 3 ? third : 0));
        CChangeInvestmentCommand command(LookupCountryTag("GER"), shares);
        EXPECT_TRUE(command.IsValid()) << third;
        command.Execute();
        EXPECT_EQ(Germany().GetProductionDistributionAt(0)->GetPercentage(),
                  Germany().GetProductionDistributionAt(1)->GetPercentage());
    }
}

TEST_F(ProductionViewTest, SliderValuesAreReadBySettingFromTheTail)
{
    ShowAndRefresh();
    m_view->GetSliders().GetTail()->value->SetValue(12.0f);
    EXPECT_FLOAT_EQ(m_view->GetSliderValue(0), 12.0f);
    // An index beyond the settings reads as zero.
    EXPECT_FLOAT_EQ(m_view->GetSliderValue(99), 0.0f);
}

TEST_F(ProductionViewTest, ALockGoesOutOnceByListPositionAndIsReadAtTheNextBind)
{
    ShowAndRefresh();
    const int count = m_view->GetSliders().GetSize();
    // The tail is setting 0, but the command numbers locks by list position from the head, hence
    // count - 1 below.
    m_view->GetSliders().GetTail()->value->Lock();
    Owner().posted.clear();
    m_view->Refresh();
    // The second refresh must not send the same lock again.
    m_view->Refresh();
    const auto locks = Posted<CSetSliderLockCommand>();
    ASSERT_EQ(locks.size(), 1u);
    EXPECT_EQ(locks[0]->GetIndex(), count - 1);
    EXPECT_TRUE(locks[0]->IsLocked());

    locks[0]->Execute();
    EXPECT_TRUE(Germany().IsSliderLocked(count - 1));
    // A new view binds its sliders from the country, so the lock seen afterwards comes from the
    // executed command and not from the widget that was clicked.
    m_view = std::make_unique<CProductionView>(Owner());
    EXPECT_TRUE(m_view->GetSliders().GetTail()->value->IsLocked());
    EXPECT_FALSE(m_view->GetSliders().GetHead()->value->IsLocked());
}

TEST_F(ProductionViewTest, TheTheatreButtonsAndTheDeploymentBoxPostCommands)
{
    // The screen is never shown here; these actions post without it.
    m_view->RecalculateTheatres();
    m_view->AssignTheatreTroops();
    m_view->ToggleAutoDeployment();
    const auto plans = Posted<CPlanTheatresCommand>();
    ASSERT_EQ(plans.size(), 2u);
    EXPECT_FALSE(plans[0]->IsAssignment());
    EXPECT_TRUE(plans[1]->IsAssignment());
    const auto automation = Posted<CSetAutomationCommand>();
    ASSERT_EQ(automation.size(), 1u);
    EXPECT_EQ(automation[0]->GetArea(), 6);
    EXPECT_EQ(automation[0]->GetValue(), 1);
    EXPECT_TRUE(automation[0]->IsValid());

    // The flag is cleared first, so that finding it set proves that the plan command did it.
    Germany().GetStrategy().SetTheatresDirty(false);
    plans[0]->Execute();
    EXPECT_TRUE(Germany().GetStrategy().AreTheatresDirty());
}

TEST_F(ProductionViewTest, OnlyTheMachineLeadingTheCountrySendsLocksAndTheatrePlans)
{
    const CCountryTag germany = LookupCountryTag("GER");
    CSetSliderLockCommand lock(germany, 0, true);
    CPlanTheatresCommand plan(germany, true);
    CChangeInvestmentCommand investment(germany, CArray<CFixedPoint>());
    // The investment command serves as the yardstick: whatever it allows a sender, locks and
    // theatre plans must allow too, and the same for refusals. Its empty share list does not
    // matter, as only the sender is asked about.
    for (const CCommandSender& sender : {CCommandSender{1, false}, CCommandSender{1, true}, CCommandSender{2, false}}) {
        EXPECT_EQ(lock.IsAllowedFrom(sender), investment.IsAllowedFrom(sender)) << sender.machineId;
        EXPECT_EQ(plan.IsAllowedFrom(sender), investment.IsAllowedFrom(sender)) << sender.machineId;
    }
    EXPECT_FALSE(lock.IsAllowedFrom(CCommandSender{2, false}));
    EXPECT_FALSE(plan.IsAllowedFrom(CCommandSender{2, false}));
    // Valid positions run from 0 to the number of settings less one, so the count itself and -1
    // are both refused.
    EXPECT_FALSE(CSetSliderLockCommand(germany, Germany().GetProductionDistribution().GetSize(), true).IsValid());
    EXPECT_FALSE(CSetSliderLockCommand(germany, -1, true).IsValid());
}

} // namespace
