/*
 * Checks the trade route by itself, apart from the proposals that create it. The tests follow the
 * price of goods through the relation between payer and supplier, the direction in which goods and
 * money flow, and the rules for a valid route. Further tests take an inactive route through text,
 * binary form and a copy, and let a war remove the routes of a pair. The last argument of
 * SetTrading decides whether the money is priced along with the goods.
 */
#include <gtest/gtest.h>

#include "source/diplomacy/traderoute.h"
#include "source/economy/goodspool.h"
#include "tests/source/common/blockbytes.h"
#include "tests/source/common/tokentext.h"
#include "tests/source/diplomacy/diplomacyworld.h"

namespace
{

using TradeRouteTest = CDiplomacyWorldTest;

TEST_F(TradeRouteTest, ThePriceFallsWithThePayersRelationTowardsTheSupplier)
{
    SetDefines({}, "2");
    // Ten units at the base cost of 2 make 20. Relation 200 halves that to 10, relation 0 gives 15
    // and -200 the full 20. At -50 the straight line gives 16.25, and rounding in fixed point
    // makes it 16.260.
    const struct
    {
        int relation;
        int costRaw;
    } cases[] = {{0, 15000}, {100, 12500}, {-50, 16260}, {200, 10000}, {-200, 20000}};
    for (const auto& c : cases) {
        Status(kGer, kSwe).SetValue(CFixedPoint(c.relation));
        EXPECT_EQ(CTradeRoute::GetCost(kGoodsMetal, CFixedPoint(10), Tag(kSwe), Tag(kGer)).GetRaw(), c.costRaw)
            << c.relation;
    }
}

TEST_F(TradeRouteTest, ARouteIsAOneWaySaleForMoneyOrAGiftWhereRulesAllowIt)
{
    // Goods both ways are refused at 10 against 5 but pass at 0.001 each, so tiny amounts don't
    // count as a second direction. Metal for nothing is refused, while a payment of 0.001 is
    // enough to make it a sale.
    const struct
    {
        double fromMetal;
        double toFuel;
        double toMoney;
        bool valid;
    } cases[] = {{10, 5, 0, false}, {10, 0, 0, false}, {10, 0, 0.001, true}, {0.001, 0.001, 1, true}};
    for (const auto& c : cases) {
        CTradeRoute route(Tag(kSwe), Tag(kGer));
        route.SetTrading(kGoodsMetal, CFixedPoint(c.fromMetal), Tag(kSwe), false);
        route.SetTrading(kGoodsFuel, CFixedPoint(c.toFuel), Tag(kGer), false);
        route.SetTrading(kGoodsMoney, CFixedPoint(c.toMoney), Tag(kGer), false);
        EXPECT_EQ(route.IsValid(), c.valid) << c.fromMetal << " " << c.toFuel << " " << c.toMoney;
        // Of the two refused cases, the two-way trade comes with a rule text, while the gift is
        // refused with an empty one.
        EXPECT_EQ(route.GetRuleText().IsEmpty(), c.valid || c.toFuel == 0);
    }
}

TEST_F(TradeRouteTest, AKindFlowsOneWayAndTheMoneyFollowsTheGoods)
{
    SetDefines({}, "2");
    CTradeRoute route(Tag(kSwe), Tag(kGer));
    route.SetTrading(kGoodsMetal, CFixedPoint(4), Tag(kGer), false);
    // Metal sent from Sweden clears the 4 that Germany was sending, since a kind flows one way.
    // With pricing on, the call returns 10 * 2 * 0.75 = 15 and enters it as Germany's money.
    const CFixedPoint value = route.SetTrading(kGoodsMetal, CFixedPoint(10), Tag(kSwe), true);
    EXPECT_EQ(value, CFixedPoint(15));
    EXPECT_EQ(route.GetTradedToOf(kGoodsMetal), CFixedPoint());
    EXPECT_EQ(route.GetTradedToOf(kGoodsMoney), CFixedPoint(15));
    EXPECT_EQ(route.GetConvoyResponsible(), Tag(kGer)) << "the paying to country";
    // Without money there is no paying side, and the convoy falls to the supplier.
    route.SetTrading(kGoodsMoney, CFixedPoint(), Tag(kGer), false);
    EXPECT_EQ(route.GetConvoyResponsible(), Tag(kSwe));
}

TEST_F(TradeRouteTest, AnInactiveRouteKeepsItsStateThroughASaveButNotThroughACopy)
{
    CTradeRoute route(Tag(kSwe), Tag(kGer));
    route.SetTrading(kGoodsMetal, CFixedPoint(10), Tag(kSwe), false);
    SetDate(CKovDate(1936, 2, 1));
    route.SetInactive(true);
    // The date moves on before the second call, so a call that overwrote the first date would show
    // as March.
    SetDate(CKovDate(1936, 3, 1));
    route.SetInactive(true);
    route.SetInactiveCause(Tag(kGer));
    route.SetInactiveText("TRADE_INACTIVE_CONVOY");
    EXPECT_EQ(route.GetLastInactive(), CKovDate(1936, 2, 1)) << "the first date is kept";
    CTradeRoute loaded;
    ReadFromText(loaded, WriteToText(route));
    EXPECT_TRUE(loaded.IsInactive());
    EXPECT_EQ(loaded.GetInactiveCause(), Tag(kGer));
    EXPECT_EQ(loaded.GetLastInactive(), CKovDate(1936, 2, 1));
    EXPECT_EQ(WriteToText(loaded), WriteToText(route));
    EXPECT_TRUE(loaded.IsEqual(route));
    const std::string binary = WriteNamedBlock("trade", route, true);
    EXPECT_EQ(binary.find("inactive"), std::string::npos) << "its keys cross binary saves as keyword ids";
    CTradeRoute fromBinary;
    ReadBlockBytes(fromBinary, binary, true);
    EXPECT_EQ(WriteToText(fromBinary), WriteToText(route));
    // The copy takes over the inactive flag but starts with an empty date.
    const CTradeRoute copy(route);
    EXPECT_TRUE(copy.IsInactive());
    EXPECT_EQ(copy.GetLastInactive(), CKovDate());
    route.SetInactive(false);
    EXPECT_EQ(WriteToText(route).find("inactive"), std::string::npos) << "an active route saves no inactivity";
}

TEST_F(TradeRouteTest, AWarBetweenThePartnersEndsTheirRoutes)
{
    // Two routes with equal terms: the lookup compares terms, not addresses, and so returns the
    // first of them in the list.
    Add<CTradeRoute>(kSwe, kGer);
    CTradeRoute* route = Add<CTradeRoute>(kSwe, kGer);
    EXPECT_EQ(Status(kGer, kSwe).FindTradeRoute(*route), Status(kGer, kSwe).GetTradeRoutes().GetHeadData());
    CWar war;
    Status(kGer, kSwe).SetWar(&war);
    EXPECT_TRUE(Status(kSwe, kGer).GetTradeRoutes().IsEmpty());
    EXPECT_TRUE(Diplomacy().GetRelations().IsEmpty());
    // The war lives on this function's stack and the status outlives it, so the pointer has to be
    // cleared before the function returns.
    Status(kGer, kSwe).SetWar(nullptr);
}

} // namespace
