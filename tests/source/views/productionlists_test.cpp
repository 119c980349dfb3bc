/*
 * These tests drive the rows of the production screen's build queue, trade list and convoy list
 * from game state to widget. A test changes Germany's queue, routes or convoys, calls
 * ShowAndRefresh so that the list builds its rows, then takes a row and reads its texts, icons and
 * tooltips or calls its click handlers. Commands from the priority buttons collect in
 * Owner().posted and are executed by hand, while agreed popups post through m_idler to m_session
 * and take effect at m_session.Update(). Several tests end the object behind a row before the list
 * is refreshed: such a row must find nothing, keep its last texts and give empty tooltips.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/gui/textbox.h"
#include "source/app/kovdialoggui.h"
#include "source/common/localisedtext.h"
#include "source/diplomacy/diplomacy.h"
#include "source/diplomacy/traderoute.h"
#include "source/economy/convoy.h"
#include "source/economy/convoycommands.h"
#include "source/economy/goodspool.h"
#include "source/economy/productioncommands.h"
#include "source/game/gamestate.h"
#include "source/map/province.h"
#include "source/views/buildqueueentry.h"
#include "source/views/convoydetails.h"
#include "source/views/convoyentry.h"
#include "source/views/diplomacy/countrylistwidgets.h"
#include "source/views/percenttext.h"
#include "source/views/standardpostconfirm.h"
#include "source/views/tradeitem.h"
#include "tests/source/views/productionliststest.h"

namespace
{

// Expected texts go through the same lookup as the screen's, so the tests hold whatever the loaded
// language says.
CString Localised(const char* key)
{
    return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), key);
}

// Takes the share in raw thousandths, so 750 becomes 75 percent, written without decimals into the
// PERC slot of the text.
CString Progress(int statusRaw)
{
    return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "PEN_PARTIAL_PROGRESS", "PERC",
                            GetPercentText(CFixedPoint::FromRawSaturated(statusRaw), 0));
}

using QueueRowTest = ProductionListsTest;

// The light and the tooltip have different limits. The light is green only above 990, so 990
// itself is still orange, and red is for zero. The tooltip says full speed only at 1000: at 995
// the percent text already rounds to "100%", yet the tooltip still reports partial progress.
TEST_F(QueueRowTest, TheLightTurnsGreenAboveNinetyNinePercentAndTheTooltipSaysFullSpeedOnlyAtTheWhole)
{
    struct Case
    {
        int status;
        const char* light;
        CString tooltip;
        const char* percent;
    };
    const Case cases[] = {
        {995, "production_queue_green", Progress(995), "100%"},
        {990, "production_queue_orange", Progress(990), "99%"},
        {1000, "production_queue_green", Localised("PEN_FULL_SPEED"), "100%"},
        {750, "production_queue_orange", Progress(750), "75%"},
        {0, "production_queue_red", Localised("PEN_NO_PROGRESS"), "0%"},
    };
    // One item serves all cases, and its status goes down as well as up. The expectations
    // therefore hold only if the row shows the share given last, not a running sum.
    CConvoyConstruction& item = QueueTransports(1000);
    ShowAndRefresh();
    const CBuildQueueEntry& row = Row<CBuildQueueEntry>("build_queue", 0);
    for (const Case& c : cases) {
        item.AddProgress(CFixedPoint::FromRawSaturated(c.status));
        m_view->Refresh();
        // All three lights are checked each time, so a light left on from the previous case fails
        // too.
        for (const char* light : {"production_queue_red", "production_queue_orange", "production_queue_green"})
            EXPECT_EQ(RowIconShown(row, light), std::string(light) == c.light) << c.status << " " << light;
        EXPECT_EQ(row.GetTooltipText(row.GetWindow()->FindChild("unit_name")).text, c.tooltip) << c.status;
        EXPECT_EQ(RowText(row, "production_speed"), CString(c.percent)) << c.status;
    }
}

// The count leaves out the run in progress: a batch of 4 shows "+3", and a batch of 1 shows no
// text at all. The cost of 1 comes from QueueTransports and is written with two decimals.
TEST_F(QueueRowTest, TheSeriesCountsTheRunsAfterThisOneAndTheCostIsInIc)
{
    QueueTransports(1000, 1);
    QueueTransports(1000, 4);
    ShowAndRefresh();
    EXPECT_EQ(RowText(Row<CBuildQueueEntry>("build_queue", 0), "series_info"), CString());
    EXPECT_EQ(RowText(Row<CBuildQueueEntry>("build_queue", 1), "series_info"), CString("+3"));
    EXPECT_EQ(RowText(Row<CBuildQueueEntry>("build_queue", 0), "ic_cost"), CString("1.00") + Localised("IC"));
}

TEST_F(QueueRowTest, ThePriorityButtonsMoveTheItemAsTheirDirectionSays)
{
    struct Case
    {
        int row;
        // A pointer to the row's handler lets one loop click all four buttons.
        void (CBuildQueueEntry::*click)();
        // The expected queue from head to tail, given as the items' original positions. For
        // example, {0, 2, 1} means that the last of three items has moved up one place, and {2, 0,
        // 1} that it went straight to the head.
        std::vector<int> order;
    };
    const Case cases[] = {
        {2, &CBuildQueueEntry::OnMaxPrio, {2, 0, 1}},
        {2, &CBuildQueueEntry::OnPrio, {0, 2, 1}},
        {0, &CBuildQueueEntry::OnNonPrio, {1, 0, 2}},
        {0, &CBuildQueueEntry::OnMaxNonPrio, {1, 2, 0}},
    };
    for (const Case& c : cases) {
        // Every case starts from an empty queue, so that row numbers and item indexes agree. The
        // head is fetched anew each time because the removal changes the list.
        while (!Germany().GetProductionQueue().IsEmpty())
            Germany().RemoveFromProductionQueue(Germany().GetProductionQueue().GetHead()->value);
        // A braced list is evaluated from left to right, so items[0] is queued first and stands in
        // row 0.
        const CConstruction* items[] = {&QueueTransports(1000), &QueueTransports(1000), &QueueTransports(1000)};
        ShowAndRefresh();
        // Anything posted while the screen was shown is dropped, so that front() below is the
        // command of the click.
        Owner().posted.clear();
        (Row<CBuildQueueEntry>("build_queue", c.row).*c.click)();
        ASSERT_EQ(Posted<CChangePriorityCommand>().size(), 1u);
        // The owner only collects commands; the queue does not change until the command is
        // executed here.
        Owner().posted.front()->Execute();
        std::vector<int> order;
        // Turns the queue back into original positions by comparing addresses, in the form that
        // the case table uses.
        for (const auto* node = Germany().GetProductionQueue().GetHead(); node; node = node->next) {
            for (int index = 0; index < 3; ++index) {
                if (node->value == items[index])
                    order.push_back(index);
            }
        }
        EXPECT_EQ(order, c.order) << c.row;
    }
}

TEST_F(QueueRowTest, ACancelAgreedPostsOneCancelAndTheRowOfAGoneItemIsInert)
{
    CConvoyConstruction& item = QueueTransports(1000);
    ShowAndRefresh();
    CBuildQueueEntry& row = Row<CBuildQueueEntry>("build_queue", 0);
    // Clicking cancel only registers a popup with the current idler; nothing is posted yet.
    row.OnCancel();
    EXPECT_EQ(m_idler->GetUpdateableCount(), 1) << "the popup waits for an answer";
    // A second popup, owned by the test, is made so that its answer can be given directly.
    std::unique_ptr<CStandardPostConfirm> confirm = row.MakeCancelConfirm(*m_idler);
    confirm->OnAgree();
    // A repeated agreement must not post a second cancel.
    confirm->OnAgree();
    const int before = Germany().GetProductionQueue().GetSize();
    // Agreeing leaves the item queued, since the command waits in the session until the update
    // runs it.
    ASSERT_TRUE(Germany().GetProductionQueue().Contains(&item));
    m_session.Update();
    EXPECT_EQ(Germany().GetProductionQueue().GetSize(), before - 1);
    EXPECT_EQ(row.FindItem(), nullptr);
    const CString speed = RowText(row, "production_speed");
    // The view itself is not refreshed, so the row still exists although its item is gone. Its own
    // refresh has to leave the old text alone instead of reading the item.
    row.Refresh();
    EXPECT_EQ(RowText(row, "production_speed"), speed);
    EXPECT_EQ(row.GetTooltipText(row.GetWindow()->FindChild("cancel")).text, CString());
}

// Both items stand in Germany's queue and differ only in their builder, so the icon depends on
// builder against owner. The tooltip names the builder, here Sweden.
TEST_F(QueueRowTest, OnlyAnItemBuiltByAnotherCountryShowsWhoBuildsIt)
{
    CConvoyConstruction& own = QueueTransports(1000);
    own.SetBuilder(Germany().GetCountryTag());
    CConvoyConstruction& foreign = QueueTransports(1000);
    foreign.SetBuilder(LookupCountryTag("SWE"));
    ShowAndRefresh();
    const CBuildQueueEntry& ownRow = Row<CBuildQueueEntry>("build_queue", 0);
    const CBuildQueueEntry& foreignRow = Row<CBuildQueueEntry>("build_queue", 1);
    EXPECT_TRUE(ownRow.GetWindow()->GetIcon("original_country")->IsForceHidden());
    EXPECT_FALSE(foreignRow.GetWindow()->GetIcon("original_country")->IsForceHidden());
    EXPECT_EQ(foreignRow.GetTooltipText(foreignRow.GetWindow()->FindChild("original_country")).text,
              GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "PW_ORIGINAL", "COUNTRY",
                               LookupCountryTag("SWE").GetName()));
}

class TradeRowTest : public ProductionListsTest
{
protected:
    // An agreement in which the first country sends metal and the second
    // pays money.
    static CTradeRoute& AddRoute(const char* first, const char* second)
    {
        // The route is initialised with its two countries before it is added to diplomacy and
        // registered. A test that wants it gone by hand must undo both steps before deleting it.
        auto* route = new CTradeRoute();
        route->Init(LookupCountryTag(first), LookupCountryTag(second), CKovDate(1936, 1, 1));
        GetCurrentGameState().GetDiplomacy().AddRelation(route);
        route->Register();
        // The raw amount is in thousandths: 12500 is 12.5 and appears as "12.50" in the tooltip.
        route->SetTrading(kGoodsMetal, CFixedPoint::FromRawSaturated(12500), LookupCountryTag(first), false);
        route->SetTrading(kGoodsMoney, CFixedPoint(4), LookupCountryTag(second), false);
        return *route;
    }
    static int PictureX(const CTradeGoods& goods) { return goods.GetPosition().x; }
    // The row of the route; the sample's own agreements have theirs.
    CTradeItem& RowOf(const CTradeRoute& route) const
    {
        // The row is found by its route and not by index, because its place depends on the
        // agreements already there. The cast passes over rows of another type.
        for (const auto* node = List("trade_list").GetRows().GetHead(); node; node = node->next) {
            auto* row = dynamic_cast<CTradeItem*>(node->value);
            if (row != nullptr && row->FindRoute() == &route)
                return *row;
        }
        // A reference cannot say "not found", so the exception fails the test at the point where
        // the row is missing.
        throw std::out_of_range("no row of the route");
    }
};

// The same goods are sent with the two countries swapped. With Sweden first, Germany imports the
// metal, whose picture stands at the sales box, and its own money stands at the purchase box. With
// Germany first, both the boxes and the texts change places, while the partner stays Sweden.
TEST_F(TradeRowTest, ThePlayersGoodsStandInThePurchaseBoxWhicheverSideItIs)
{
    struct Case
    {
        const char* first;
        const char* second;
        const char* metalText;
        const char* moneyText;
    };
    const Case cases[] = {
        {"SWE", "GER", "PW_IMPORTING", "PW_EXPORTING"},
        {"GER", "SWE", "PW_EXPORTING", "PW_IMPORTING"},
    };
    // The expected places are read from the interface data, so moving a box there does not break
    // the test.
    const int sales = ReadPosition(m_gui, "production_trade_sales_box").x;
    const int purchase = ReadPosition(m_gui, "production_trade_purchase_box").x;
    for (const Case& c : cases) {
        CTradeRoute& route = AddRoute(c.first, c.second);
        ShowAndRefresh();
        const CTradeItem& row = RowOf(route);
        EXPECT_EQ(row.GetPartner(), LookupCountryTag("SWE"));
        ASSERT_EQ(row.GetSentByFirst().size(), 1u);
        ASSERT_EQ(row.GetSentToFirst().size(), 1u);
        const CTradeGoods& metal = *row.GetSentByFirst().front();
        const CTradeGoods& money = *row.GetSentToFirst().front();
        const bool germanyFirst = std::string(c.first) == "GER";
        EXPECT_EQ(PictureX(metal), germanyFirst ? purchase : sales) << c.first;
        EXPECT_EQ(PictureX(money), germanyFirst ? sales : purchase) << c.first;
        ASSERT_NE(metal.GetPicture(), nullptr);
        // The tooltip is asked of the whole view with the picture as the target, which also checks
        // that the view passes the question on to the goods in the row.
        const CString metalTooltip = m_view->GetTooltip(metal.GetPicture()).text;
        EXPECT_EQ(metalTooltip, GetLocalisedText(CSourceLocation(__FILE__, __LINE__), c.metalText,
                                                 {{"COUNTRY", LookupCountryTag("SWE").GetName()},
                                                  {"NUM", "12.50"},
                                                  {"TYPE", GetGoodsKey(kGoodsMetal)}}));
        const CString moneyTooltip = m_view->GetTooltip(money.GetPicture()).text;
        EXPECT_EQ(moneyTooltip, GetLocalisedText(CSourceLocation(__FILE__, __LINE__), c.moneyText,
                                                 {{"COUNTRY", LookupCountryTag("SWE").GetName()},
                                                  {"NUM", "4.00"},
                                                  {"TYPE", GetGoodsKey(kGoodsMoney)}}));
        // The route is unregistered and taken out of diplomacy before it is deleted, so neither
        // keeps a pointer to it. The refresh afterwards lets the list drop its row before the next
        // case adds a route.
        route.Unregister();
        GetCurrentGameState().GetDiplomacy().RemoveRelation(&route);
        delete &route;
        m_view->Refresh();
    }
}

TEST_F(TradeRowTest, AnInactiveRouteChargedToThePartnerIsMarkedOverThePurchaseBox)
{
    CTradeRoute& route = AddRoute("SWE", "GER");
    route.SetInactive(true);
    route.SetInactiveCause(LookupCountryTag("SWE"));
    ShowAndRefresh();
    const CTradeItem& row = RowOf(route);
    // The pointer is used again after the second refresh, so the row has to be updated in place
    // and not rebuilt.
    const CIcon* inactive = row.GetWindow()->GetIcon("inactive_icon");
    EXPECT_TRUE(inactive->IsVisible());
    EXPECT_EQ(row.GetTooltipText(inactive).text, Localised("TRADE_IS_INACTIVE"));
    route.SetInactive(false);
    m_view->Refresh();
    EXPECT_FALSE(inactive->IsVisible());
}

TEST_F(TradeRowTest, AnEndedRouteLeavesAnInertRowAndTheCancelPopupPostsTheEnd)
{
    CTradeRoute& route = AddRoute("SWE", "GER");
    ShowAndRefresh();
    CTradeItem& row = RowOf(route);
    CTradeCancelConfirm confirm(*m_idler, route);
    // Find gives -1 when the text is absent, so any other result means that the description names
    // the goods.
    EXPECT_NE(confirm.GetWindow()->GetTextBox("Description")->GetText().Find(GetGoodsKey(kGoodsMoney), 0), -1)
        << "Germany, the second country, sells the money";
    confirm.OnAgree();
    m_session.Update();
    EXPECT_EQ(row.FindRoute(), nullptr);
    row.Refresh();
    // With no route to end, the click must not open a popup; the idler's count of zero below shows
    // this.
    row.OnCancel();
    EXPECT_EQ(m_idler->GetUpdateableCount(), 0);
    EXPECT_EQ(row.GetTooltipText(row.GetWindow()->GetIcon("inactive_icon")).text, CString());
}

class ConvoyRowTest : public ProductionListsTest
{
protected:
    // The base set-up comes first because it provides the country. Germany must control at least
    // two provinces: the convoy runs from the first to the second in its list.
    void SetUp() override
    {
        ProductionListsTest::SetUp();
        const CList<int>& provinces = Germany().GetControlledProvinces();
        CProvince* from = GetCurrentGameState().GetProvince(provinces.GetHead()->value);
        CProvince* to = GetCurrentGameState().GetProvince(provinces.GetHead()->next->value);
        m_convoy = Germany().CreateConvoy(CID::New(), *from, *to, 0, 0, false);
    }

    // Points to a convoy that the game state holds; a test that cancels the convoy sets it back to
    // null.
    CConvoy* m_convoy = nullptr;
};

// Green needs the full 1000 thousandths, and 999 is already yellow. A route that cannot sail is
// red even at full efficiency, so that check comes before the efficiency.
TEST(ConvoyRouteColourTest, ARouteIsGreenOnlyAtFullEfficiencyAndRedWhenItCannotSail)
{
    EXPECT_STREQ(GetConvoyRouteColour(true, CFixedPoint::FromRawSaturated(1000)), "\xA7G");
    EXPECT_STREQ(GetConvoyRouteColour(true, CFixedPoint::FromRawSaturated(999)), "\xA7Y");
    EXPECT_STREQ(GetConvoyRouteColour(false, CFixedPoint::FromRawSaturated(1000)), "\xA7R");
    EXPECT_EQ(GetPercentText(CFixedPoint::FromRawSaturated(850), 1), CString("85.0"));
}

TEST_F(ConvoyRowTest, AConvoyWithoutGoodsSaysSoAndACancelledOneLeavesAnInertRow)
{
    ShowAndRefresh();
    CConvoyEntry& row = Row<CConvoyEntry>("convoy_queue", 0);
    const CString name = RowText(row, "convoy_name");
    EXPECT_NE(name.Find(m_convoy->GetStartProvince()->GetName(), 0), -1);
    // A null target asks for the tooltip of the row as a whole. Without goods it is the missing
    // ship text followed by the efficiency with one decimal.
    EXPECT_EQ(row.GetTooltipText(nullptr).text,
              Localised("NO_CONVOY_SHIP") + GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "CONV_EFF_IRO", "EFF",
                                                             GetPercentText(m_convoy->GetEfficiency(), 1)));
    // The command is executed directly, without the view hearing of it, which leaves the row on
    // screen with no convoy behind it.
    CCancelConvoyCommand(*m_convoy).Execute();
    m_convoy = nullptr;
    row.Refresh();
    // Selecting a row whose convoy is gone must not open the details window.
    row.Select();
    EXPECT_FALSE(m_view->GetConvoyDetails().IsVisible());
    EXPECT_EQ(RowText(row, "convoy_name"), name);
    EXPECT_EQ(row.GetTooltipText(nullptr).text, CString());
    // The list drops the row here, so the row reference must not be used beyond this point.
    m_view->Refresh();
    EXPECT_EQ(List("convoy_queue").GetRowCount(), 0);
}

} // namespace
