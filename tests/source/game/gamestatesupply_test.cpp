/*
 * Runs the daily supply flow on a small map where one country holds six provinces around its
 * capital. Building the network gives provinces their distance from the capital, and sorting by it
 * puts the farthest first; the flow then passes requests and goods along those connections. A test
 * builds the network before it runs a day, because the sort and the flow both rest on it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "source/map/provincebuilding.h"
#include "source/map/provincetemplate.h"
#include "source/units/unit.h"
#include "tests/source/units/unitbuilder.h"
#include "tests/source/map/provinceworld.h"

namespace
{

// Germany holds the northern ring with its capital in Westmark.
class GameStateSupplyTest : public CProvinceWorldTest
{
protected:
    static constexpr int kSupplyTax = 14;
    static constexpr int kSupplyPoolDays = 15;

    void SetUp() override
    {
        CProvinceWorldTest::SetUp();
        SetMilitaryDefines({{kSupplyPoolDays, "3"}});
        // kMidfield gets no holder here, which is why it can serve below as a province without a
        // source.
        for (int id : {kWestmark, kNorthcape, kHighcrag, kStonepeak, kLakeland, kEastmark})
            SetHolders(id, kGer, kGer);
        BuildAllOwnerAreas();
        Country(kGer).SetActingCapitalId(kWestmark);
    }

    void SetInfrastructure(int id, double value)
    {
        // One level is worth 0.2, so 0.5 becomes level 2.5 and 1.0 becomes level 5.
        Province(id).SetBuildingLevel(Building("roads"), CFixedPoint(value / 0.2), true);
    }

    int StepLength(int id) { return Province(id).GetTemplate()->GetSizeClass(); }

    // One day of the flow, with the day's usage cleared and the army's
    // demand registered first.
    void RunDay()
    {
        GetCurrentGameState().RegisterSupplyDemand();
        // The fixture owns this army, so its demand is registered by a call of its own, before the
        // flow reads it.
        if (m_army)
            m_army->RegisterSupplyDemand();
        Country(kGer).ResetDailyUsage();
        GetCurrentGameState().SortProvinceOrder();
        GetCurrentGameState().DailySupplyFlow();
    }

    CArmy& AddArmy(int id, double supplies)
    {
        // A second call replaces the earlier army, which ends references returned before.
        m_army = std::make_unique<CArmy>(4);
        m_army->SetOwner(Tag(kGer));
        AddSubUnitOf(*m_army, MakeSubUnitType({{kStatSupplyConsumption, static_cast<float>(supplies)}}));
        m_army->SetLocation(&Province(id));
        return *m_army;
    }

    std::unique_ptr<CArmy> m_army;
};

TEST_F(GameStateSupplyTest, TheStepFactorFollowsTheInfrastructureOfTheProvinceEntered)
{
    const struct
    {
        // The expected factors fit 4 minus four times the infrastructure, with 1 as the least:
        // 0.25 gives 3, 0.5 gives 2, and 1.0 would give 0 but stays at 1.
        double infrastructure;
        int factor;
    } cases[] = {{0.75, 1}, {0.5, 2}, {0.25, 3}, {1.0, 1}};
    for (const auto& c : cases) {
        SetInfrastructure(kNorthcape, c.infrastructure);
        GetCurrentGameState().BuildSupplyNetwork();
        EXPECT_EQ(Province(kNorthcape).GetCapitalConnection(), kWestmark);
        EXPECT_EQ(Province(kWestmark).GetSupplyDistance(), 0);
        EXPECT_EQ(Province(kNorthcape).GetSupplyDistance(), c.factor * StepLength(kNorthcape)) << c.infrastructure;
    }
}

TEST_F(GameStateSupplyTest, ProvincesWithoutASourceStayAtDistanceZeroAndTheOrderIsFarthestFirst)
{
    GetCurrentGameState().BuildSupplyNetwork();
    // The capital is at distance 0 as well, so a zero alone does not tell a source from an
    // unconnected province.
    EXPECT_EQ(Province(kMidfield).GetSupplyDistance(), 0);
    GetCurrentGameState().SortProvinceOrder();
    const std::vector<CProvince*>& order = GetCurrentGameState().GetProvinceOrder();
    ASSERT_EQ(order.size(), static_cast<size_t>(GetCurrentGameState().GetNumProvinces()));
    for (size_t index = 1; index < order.size(); ++index) {
        const CProvince& before = *order[index - 1];
        const CProvince& after = *order[index];
        // Equal distances are ordered by rising id. As neighbours must differ strictly, no
        // province can appear twice.
        EXPECT_TRUE(before.GetSupplyDistance() > after.GetSupplyDistance() ||
                    (before.GetSupplyDistance() == after.GetSupplyDistance() && before.GetId() < after.GetId()));
    }
}

TEST_F(GameStateSupplyTest, TheCapitalNeverRequestsAndItsCountryPaysForWhatIsAskedOfIt)
{
    SetInfrastructure(kWestmark, 1.0);
    GetCurrentGameState().BuildSupplyNetwork();
    Province(kWestmark).GetPool().Set(kGoodsSupplies, CFixedPoint(100));
    AddArmy(kNorthcape, 1);
    RunDay();
    EXPECT_EQ(Province(kNorthcape).GetPool().Get(kGoodsSupplies), CFixedPoint()) << "nothing seen in stock yet";
    EXPECT_EQ(Province(kWestmark).GetDrawn().Get(kGoodsSupplies), CFixedPoint(2)) << "two days of need asked";
    EXPECT_EQ(Country(kGer).GetLedger(kLedgerUsage).Get(kGoodsSupplies), CFixedPoint(2));
    // The first day just places the request for 2. On the second, 1 arrives, taking Westmark from
    // 100 to 99, and the usage reads 2 again, not 4, since it is cleared daily.
    RunDay();
    EXPECT_EQ(Province(kNorthcape).GetPool().Get(kGoodsSupplies), CFixedPoint(1)) << "at most the infrastructure";
    EXPECT_EQ(Province(kWestmark).GetPool().Get(kGoodsSupplies), CFixedPoint(99));
    EXPECT_EQ(Province(kWestmark).GetThroughput().Get(kGoodsSupplies), CFixedPoint(1));
    EXPECT_EQ(Country(kGer).GetLedger(kLedgerUsage).Get(kGoodsSupplies), CFixedPoint(2));
    // The army is a member and outlives the fixture's TearDown(), so it leaves its province while
    // the map still exists.
    m_army->SetLocation(nullptr);
}

TEST_F(GameStateSupplyTest, SurplusGoesOneStepBackTowardsTheSource)
{
    GetCurrentGameState().BuildSupplyNetwork();
    Province(kNorthcape).GetPool().Set(kGoodsSupplies, CFixedPoint(10));
    Province(kNorthcape).GetPool().Set(kGoodsFuel, CFixedPoint(4));
    // No army asks for anything, so the whole stock of Northcape is surplus and moves in one day.
    RunDay();
    EXPECT_EQ(Province(kNorthcape).GetPool().Get(kGoodsSupplies), CFixedPoint());
    EXPECT_EQ(Province(kWestmark).GetPool().Get(kGoodsSupplies), CFixedPoint(10));
    EXPECT_EQ(Province(kWestmark).GetPool().Get(kGoodsFuel), CFixedPoint(4));
}

} // namespace
