/*
 * Checks the daily run of a trade route between SWE and GER, in which SWE sends metal and GER
 * sends money. A test sets the goods and the stockpiles, calls UpdateTrade on a country and then
 * reads three things: the pools, the booked income and expense, and whether the route went
 * inactive. The order of the two countries in the route matters, because the first one runs it.
 */
#include <gtest/gtest.h>

#include "source/diplomacy/traderoute.h"
#include "source/economy/goodspool.h"
#include "tests/source/diplomacy/diplomacyworld.h"

namespace
{

class CountryTradeTest : public CDiplomacyWorldTest
{
protected:
    void SetUp() override
    {
        CDiplomacyWorldTest::SetUp();
        CreateTextDatabase(MakeBuffer("TRADE_INACTIVE_NO_RES;$COUNTRY$ lacks $RES$;x\nMETAL_IRO;Metal;x\n"
                                      ),
                           1);
        // SWE is the first country of the route, so its UpdateTrade moves the goods and that of
        // GER leaves the pools alone.
        m_route = Add<CTradeRoute>(kSwe, kGer);
    }

    static CGoodsPool& Pool(int index) { return *Country(index).GetPool(); }

    CTradeRoute* m_route = nullptr;
};

TEST_F(CountryTradeTest, ARouteMovesItsGoodsOnceADayAndBooksThemOnBothSides)
{
    m_route->SetTrading(kGoodsMetal, CFixedPoint(10), Tag(kSwe), false);
    m_route->SetTrading(kGoodsMoney, CFixedPoint(4), Tag(kGer), false);
    Pool(kSwe).Set(kGoodsMetal, CFixedPoint(30));
    Pool(kGer).Set(kGoodsMoney, CFixedPoint(5));
    Country(kGer).UpdateTrade();
    EXPECT_EQ(Pool(kSwe).Get(kGoodsMetal), CFixedPoint(30)) << "only the first country runs the route";
    // Both goods move in this one call: metal goes from 30 to 20 in SWE and from 0 to 10 in GER,
    // money from 5 to 1 in GER and from 0 to 4 in SWE.
    Country(kSwe).UpdateTrade();
    EXPECT_EQ(Pool(kSwe).Get(kGoodsMetal), CFixedPoint(20));
    EXPECT_EQ(Pool(kSwe).Get(kGoodsMoney), CFixedPoint(4));
    EXPECT_EQ(Pool(kGer).Get(kGoodsMetal), CFixedPoint(10));
    EXPECT_EQ(Pool(kGer).Get(kGoodsMoney), CFixedPoint(1));
    EXPECT_EQ(Country(kSwe).GetDailyBalance(kGoodsMetal), CFixedPoint(-10));
    EXPECT_EQ(Country(kGer).GetDailyIncome(kGoodsMetal), CFixedPoint(10));
    EXPECT_EQ(Country(kGer).GetDailyExpense(kGoodsMoney), CFixedPoint(4));
    EXPECT_FALSE(m_route->IsInactive());
}

TEST_F(CountryTradeTest, ARouteFailingAtItsFourthGoodsChangesNoStockpileAndNamesThatGoods)
{
    m_route->SetTrading(kGoodsMetal, CFixedPoint(10), Tag(kSwe), false);
    m_route->SetTrading(kGoodsMoney, CFixedPoint(4), Tag(kGer), false);
    // 3 metal cannot cover the 10 that are due. The money could be paid, yet it stays with GER
    // too, since the stockpiles change for all goods of the route or for none.
    Pool(kSwe).Set(kGoodsMetal, CFixedPoint(3));
    Pool(kGer).Set(kGoodsMoney, CFixedPoint(5));
    Country(kSwe).UpdateTrade();
    EXPECT_EQ(Pool(kSwe).Get(kGoodsMetal), CFixedPoint(3));
    EXPECT_EQ(Pool(kSwe).Get(kGoodsMoney), CFixedPoint(0));
    EXPECT_EQ(Pool(kGer).Get(kGoodsMoney), CFixedPoint(5));
    EXPECT_EQ(Country(kSwe).GetDailyIncome(kGoodsMoney), CFixedPoint(4)) << "the goods before stay booked";
    EXPECT_EQ(Country(kSwe).GetDailyExpense(kGoodsMetal), CFixedPoint(0));
    EXPECT_TRUE(m_route->IsInactive());
    EXPECT_EQ(m_route->GetInactiveCause(), Tag(kSwe));
    EXPECT_EQ(m_route->GetInactiveText().GetString(), Tag(kSwe).GetName().GetString() + " lacks Metal");
    // Exactly the amount due is enough and leaves 0. The next successful run also clears the
    // inactive mark, with no other call needed.
    Pool(kSwe).Set(kGoodsMetal, CFixedPoint(10));
    Country(kSwe).UpdateTrade();
    EXPECT_FALSE(m_route->IsInactive());
    EXPECT_EQ(Pool(kSwe).Get(kGoodsMetal), CFixedPoint(0));
}

TEST_F(CountryTradeTest, AtWarMoneyIsOwedWhereDebtsAreAllowed)
{
    CWar war;
    Status(kGer, kHun).SetWar(&war);
    // The status record alone does not put GER at war for the trade: its own war state has to be
    // brought up to date after SetWar.
    Country(kGer).UpdateWarState();
    Status(kGer, kSwe).SetAllowDebts(true);
    m_route->SetTrading(kGoodsMetal, CFixedPoint(10), Tag(kSwe), false);
    m_route->SetTrading(kGoodsMoney, CFixedPoint(4), Tag(kGer), false);
    Pool(kSwe).Set(kGoodsMetal, CFixedPoint(10));
    Country(kSwe).UpdateTrade();
    // GER has no money at all. SWE still receives its 4, the pool of GER stays at 0 instead of
    // going negative, and the 4 are written down as debt.
    EXPECT_EQ(Pool(kGer).Get(kGoodsMoney), CFixedPoint(0));
    EXPECT_EQ(Pool(kSwe).Get(kGoodsMoney), CFixedPoint(4));
    EXPECT_EQ(Status(kGer, kSwe).GetDebt(), CFixedPoint(4));
    EXPECT_FALSE(m_route->IsInactive());
    // The war is a local object, so the record must let go of its address before the test ends.
    Status(kGer, kHun).SetWar(nullptr);
}

} // namespace
