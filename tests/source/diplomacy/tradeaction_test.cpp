/*
 * Checks a trade proposal between Germany and Czechoslovakia from the editing of its terms to the
 * end of the agreement it leads to. The fixture builds one standard sale and sends actions the way
 * the game does, as commands that are validated before they execute. A proposal has to go out
 * first, then an answer with equal terms turns it into a route that both countries' status share.
 * The remaining tests cover the text made for a list of goods and the bounds put on terms that are
 * read from text.
 */
#include "source/diplomacy/tradeaction.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "morvanelib/net/command.h"
#include "morvanelib/tokens/keywordids.h"
#include "source/diplomacy/diplomaticactioncommand.h"
#include "source/economy/goodspool.h"
#include "tests/source/common/tokentext.h"
#include "tests/source/diplomacy/diplomacyworld.h"

namespace
{

// One day serves as the world's date, the date of the actions and the expected start date of the
// agreement.
const CKovDate kDay(1936, 3, 7);

std::string Text(const CString& text)
{
    return std::string(text.GetString());
}

// A unit of goods costs 2 (1.50 at relation 0); an agreement costs 1
// influence and brings 5 of relation, its end takes 3. Germany sells
// Czechoslovakia 5 metal a day.
class TradeActionTest : public CDiplomacyWorldTest
{
protected:
    // The base fixture comes first because the defines, the date and the two countries belong to
    // the world it sets up. Both sides start with 10 influence, so the cost of 1 for an agreement
    // shows up as 9.
    void SetUp() override
    {
        CDiplomacyWorldTest::SetUp();
        SetDefines({{39, "5"}, {40, "1"}, {41, "1"}, {42, "3"}}, "2");
        SetDate(kDay);
        for (int index : {kGer, kCze})
            Country(index).ChangeDiplomaticInfluence(CFixedPoint(10));
    }

    // The sign of the amount gives the direction as the actor sees it: -5 metal means that
    // Germany, the actor, delivers 5, and a positive amount means that it receives them.
    static CTradeAction Sale()
    {
        CTradeAction sale(Tag(kGer), Tag(kCze), kDay);
        sale.SetTrading(CFixedPoint(-5), kGoodsMetal);
        return sale;
    }

    // Gives false without executing when the command refuses the action, so a false result also
    // means that this call changed nothing in the world through Execute.
    static bool Run(CDiplomaticAction& action)
    {
        std::unique_ptr<CCommand> command = action.CreateCommand();
        if (!command->IsValid())
            return false;
        command->Execute();
        return true;
    }

    // The proposal as sent, then its acceptance as the recipient sends it.
    static bool ProposeAndAccept(CTradeAction proposal, CTradeAction answer)
    {
        if (!Run(proposal))
            return false;
        // Both actions are taken by value, so turning the answer into an acceptance leaves the
        // caller's own action as it was.
        answer.SetType(CDiplomaticAction::ACCEPT);
        return Run(answer);
    }
};

TEST_F(TradeActionTest, EditingTheTermsPricesTheGoodsForTheBuyer)
{
    CTradeAction sale = Sale();
    EXPECT_EQ(sale.GetTrading(kGoodsMetal, Tag(kGer)), CFixedPoint(5));
    EXPECT_EQ(sale.GetTrading(kGoodsMetal, Tag(kCze)), CFixedPoint());
    // Five metal at 1.50 make 7.50, which is 7500 raw because the fixed point counts thousandths.
    // The money stands on the buyer's side, opposite to the metal.
    EXPECT_EQ(sale.GetTrading(kGoodsMoney, Tag(kCze)).GetRaw(), 7500);
    EXPECT_EQ(sale.GetTrading(kGoodsMoney, Tag(kGer)), CFixedPoint());
    EXPECT_TRUE(sale.IsValidRoute());
    // A positive amount for the same goods replaces the earlier sale instead of adding to it, so
    // Germany's 5 metal are gone and Czechoslovakia now delivers 2.
    sale.SetTrading(CFixedPoint(2), kGoodsMetal);
    EXPECT_EQ(sale.GetTrading(kGoodsMetal, Tag(kCze)), CFixedPoint(2)) << "the other way now";
    EXPECT_EQ(sale.GetTrading(kGoodsMetal, Tag(kGer)), CFixedPoint());
    // Zero takes away the goods and the money priced for them, and a route that carries nothing is
    // not valid.
    sale.SetTrading(CFixedPoint(), kGoodsMetal);
    EXPECT_EQ(sale.GetTrading(kGoodsMetal, Tag(kCze)), CFixedPoint());
    EXPECT_EQ(sale.GetTrading(kGoodsMoney, Tag(kGer)), CFixedPoint());
    EXPECT_FALSE(sale.IsValidRoute());
}

TEST_F(TradeActionTest, TheGoodsListNamesEachKindInColour)
{
    std::array<CFixedPoint, CTradeRoute::kGoodsKinds> amounts{};
    EXPECT_EQ(Text(CTradeAction::FormatTradeGoods(amounts)), "TRADE_NOTHING");
    amounts[kGoodsMetal] = CFixedPoint(5);
    EXPECT_EQ(Text(CTradeAction::FormatTradeGoods(amounts)), "\xA7Y" "5.00 METAL_IRO\xA7W ");
    // The kinds come out in their own fixed order, not in the order in which the test fills them.
    // The last two are joined by AND and earlier ones by a comma, which takes three kinds to see.
    amounts[kGoodsSupplies] = CFixedPoint(1);
    EXPECT_EQ(Text(CTradeAction::FormatTradeGoods(amounts)),
              "\xA7Y" "1.00 SUPPLIES_IRO\xA7W  AND\xA7Y" "5.00 METAL_IRO\xA7W ");
    amounts[kGoodsFuel] = CFixedPoint(2);
    EXPECT_EQ(Text(CTradeAction::FormatTradeGoods(amounts)),
              "\xA7Y" "1.00 SUPPLIES_IRO\xA7W , \xA7Y" "2.00 FUEL_IRO\xA7W  AND\xA7Y" "5.00 METAL_IRO\xA7W ");
}

// Without ports between the two the agreement comes without a convoy.
TEST_F(TradeActionTest, AnAcceptedSaleBecomesAnAgreementThatAnEqualRouteEnds)
{
    ASSERT_TRUE(ProposeAndAccept(Sale(), Sale()));
    ASSERT_EQ(Status(kGer, kCze).GetTradeRoutes().GetSize(), 1);
    const CTradeRoute& route = *Status(kGer, kCze).GetTradeRoutes().GetHeadData();
    // Both directions of the status hold the same route object, so ending it for one side has to
    // take it from the other as well.
    EXPECT_EQ(Status(kCze, kGer).GetTradeRoutes().GetHeadData(), &route);
    EXPECT_EQ(route.GetStartDate(), kDay);
    EXPECT_EQ(route.GetTradedFromOf(kGoodsMetal), CFixedPoint(5));
    EXPECT_EQ(route.GetConvoy(), nullptr);
    EXPECT_EQ(Diplomacy().GetRelations().GetSize(), 1);
    EXPECT_EQ(Status(kCze, kGer).GetValue(), CFixedPoint(5));
    EXPECT_EQ(Country(kGer).GetDiplomaticInfluence(), CFixedPoint(9));

    // The agreement raised the relation from 0 to 5, which lowers the price. A sale built afresh
    // therefore asks for less than the agreed 7.50 and matches no running route, so it can't end
    // one.
    CTradeAction other = Sale();
    other.SetValue(false);
    EXPECT_FALSE(other.IsValid()) << "priced anew at the better relation";
    CTradeAction cancel(Tag(kGer), Tag(kCze), kDay);
    // Taking the terms from the running route itself keeps the agreed money, which is what makes
    // the cancellation match. The reference must not be read after the cancellation has run.
    cancel.SetRoute(route);
    cancel.SetValue(false);
    EXPECT_FALSE(cancel.RequiresAnswer());
    EXPECT_FALSE(cancel.UsesDiplomat());
    ASSERT_TRUE(Run(cancel));
    EXPECT_TRUE(Status(kGer, kCze).GetTradeRoutes().IsEmpty());
    EXPECT_TRUE(Diplomacy().GetRelations().IsEmpty());
    // The 5 gained by the agreement less the 3 for ending it.
    EXPECT_EQ(Status(kCze, kGer).GetValue(), CFixedPoint(2));
}

// The recipient may accept only the terms the actor proposed, once.
TEST_F(TradeActionTest, AnAnswerMustCarryTheProposedTerms)
{
    CTradeAction cheaper = Sale();
    cheaper.SetTrading(CFixedPoint(-9), kGoodsMetal);
    EXPECT_FALSE(ProposeAndAccept(Sale(), cheaper));
    EXPECT_TRUE(Status(kGer, kCze).GetTradeRoutes().IsEmpty());
    // The refused answer has not used up the proposal, so the right terms can be accepted here
    // without proposing again. That acceptance does use it up, and the second run fails.
    CTradeAction same = Sale();
    same.SetType(CDiplomaticAction::ACCEPT);
    ASSERT_TRUE(Run(same));
    EXPECT_FALSE(Run(same)) << "answered already";
    EXPECT_EQ(Status(kGer, kCze).GetTradeRoutes().GetSize(), 1);
}

// Amounts come from other machines: negative or huge ones are refused.
TEST_F(TradeActionTest, TermsFromOutsideMustJoinThePairWithinBounds)
{
    // In each list of seven amounts the fifth is metal and the third is money. The swapped pair in
    // the fifth case is the same sale written from the other end, with the amounts swapped too, so
    // it passes.
    const struct
    {
        const char* route;
        bool valid;
    } cases[] = {
        {"to = \"CZE\" from = \"GER\" trade_from = { 0 0 0 0 5.000 0 0 } trade_to = { 0 0 7.500 0 0 0 0 }", true},
        {"to = \"CZE\" from = \"GER\" trade_from = { 0 0 0 0 -5.000 0 0 } trade_to = { 0 0 7.500 0 0 0 0 }", false},
        {"to = \"CZE\" from = \"GER\" trade_from = { 0 0 0 0 50000 0 0 } trade_to = { 0 0 7.500 0 0 0 0 }", false},
        {"to = \"HUN\" from = \"GER\" trade_from = { 0 0 0 0 5.000 0 0 } trade_to = { 0 0 7.500 0 0 0 0 }", false},
        {"to = \"GER\" from = \"CZE\" trade_from = { 0 0 7.500 0 0 0 0 } trade_to = { 0 0 0 0 5.000 0 0 }", true},
        // The trade screen offers half the daily trade of 50 either way; the
        // money is priced, not offered.
        {"to = \"CZE\" from = \"GER\" trade_from = { 0 0 0 0 25.000 0 0 } trade_to = { 0 0 37.500 0 0 0 0 }", true},
        {"to = \"CZE\" from = \"GER\" trade_from = { 0 0 0 0 25.001 0 0 } trade_to = { 0 0 7.500 0 0 0 0 }", false},
        {"to = \"CZE\" from = \"GER\" trade_from = { 0 0 0 0 5.000 0 0 } trade_to = { 25.001 0 7.500 0 0 0 0 }", false},
    };
    for (const auto& c : cases) {
        // A new action from the keyword for each case keeps terms of an earlier case from leaking
        // into the next.
        const std::unique_ptr<CDiplomaticAction> read = CreateDiplomaticAction(kKeywordTradeAction);
        ReadFromText(*read, std::string("actor = \"GER\" recipient = \"CZE\" trade = { ") + c.route + " }");
        EXPECT_EQ(read->IsValid(), c.valid) << c.route;
    }
}

} // namespace
