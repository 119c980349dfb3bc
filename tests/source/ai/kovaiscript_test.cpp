/*
 * Checks how an AI tells that an offered trade route runs against what its country already trades.
 * The fixture puts one route into the world and has Sweden run it, so both ledgers hold a day's
 * trade before the test starts. UpdateTrade has to come last there, after the route and the stocks
 * are set. The test then asks the AIs of both sides about offers that are mere local values, so no
 * offer adds to the booked trade.
 */
#include <gtest/gtest.h>

#include "source/ai/kovai.h"
#include "source/diplomacy/traderoute.h"
#include "source/economy/goodspool.h"
#include "tests/source/diplomacy/diplomacyworld.h"

namespace
{

// Sweden sells Germany metal for money; each side's ledger books the day's
// trade once Sweden runs the route.
class KovAIScriptTest : public CDiplomacyWorldTest
{
protected:
    void SetUp() override
    {
        CDiplomacyWorldTest::SetUp();
        CTradeRoute* route = Add<CTradeRoute>(kSwe, kGer);
        route->SetTrading(kGoodsMetal, CFixedPoint(10), Tag(kSwe), false);
        route->SetTrading(kGoodsMoney, CFixedPoint(4), Tag(kGer), false);
        // The stocks cover the day: 30 metal against the 10 sent, 5 money against the 4 paid.
        Country(kSwe).GetPool()->Set(kGoodsMetal, CFixedPoint(30));
        Country(kGer).GetPool()->Set(kGoodsMoney, CFixedPoint(5));
        Country(kSwe).UpdateTrade();
    }

    // A route not yet agreed on, in which the side sends the goods.
    static CTradeRoute Offer(int first, int second, int side, int goods)
    {
        CTradeRoute route(Tag(first), Tag(second));
        route.SetTrading(goods, CFixedPoint(2), Tag(side), false);
        return route;
    }
};

TEST_F(KovAIScriptTest, ARouteAgainstTheWayTheCountryTradesAGoodsIsFound)
{
    // Without this booking the AIs would have no metal trade to compare an offer with.
    ASSERT_EQ(Country(kGer).GetLedger(kLedgerTradedFor).Get(kGoodsMetal), CFixedPoint(10));
    CKovAI germany(Tag(kGer).GetLetters(), kGer);
    CKovAI sweden(Tag(kSwe).GetLetters(), kSwe);
    struct Case
    {
        const CKovAI& ai;
        CTradeRoute route;
        bool found;
        const char* what;
    };
    const Case cases[] = {
        {germany, Offer(kGer, kCze, kGer, kGoodsMetal), true, "Germany would sell the metal it buys"},
        {germany, Offer(kCze, kGer, kGer, kGoodsMetal), true, "the same as the route's second country"},
        {germany, Offer(kCze, kGer, kCze, kGoodsMetal), false, "buying more metal"},
        {germany, Offer(kGer, kCze, kGer, kGoodsEnergy), false, "energy it does not trade"},
        {sweden, Offer(kSwe, kCze, kCze, kGoodsMetal), true, "Sweden would buy the metal it sells"},
        {sweden, Offer(kCze, kSwe, kCze, kGoodsMetal), true, "the same as the route's second country"},
        {sweden, Offer(kSwe, kCze, kSwe, kGoodsMoney), false, "money is no goods here"},
    };
    for (const Case& test : cases)
        EXPECT_EQ(test.ai.AlreadyTradingResourceOtherWay(test.route), test.found) << test.what;
}

} // namespace
