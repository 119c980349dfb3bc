/*
 * Checks how a country's production and leadership sliders share out IC and leadership: scaling a
 * list to a hundred, taking or refusing a list, the daily output and the shares primed for a new
 * game. Results are read back from the country's sliders, pool, ledgers, dissent and written text.
 * The expected numbers rest on the defines and the 100 IC that CDistributionWorldTest sets up, so
 * a change there moves them. Modifier values add up within a test, so the order of the calls
 * counts.
 */
#include "source/economy/distributionsetting.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/source/economy/distributionworld.h"

namespace
{

// Takes thousandths, so Raw(33333) is 33.333. This gives exact values one step outside a limit,
// such as -0.001 or 100.001.
CFixedPoint Raw(int raw)
{
    CFixedPoint value;
    value.SetRaw(raw);
    return value;
}

CArray<CFixedPoint> Values(std::initializer_list<CFixedPoint> values)
{
    CArray<CFixedPoint> list;
    for (CFixedPoint value : values)
        list.Add(value);
    return list;
}

TEST(DistributionSetting, ListsAreScaledToAHundred)
{
    // 30 of 90 is 33.333 once cut to thousandths, so the scaled list adds up to 99.999 and not to
    // a full 100.
    const CArray<CFixedPoint> thirds = NormaliseDistribution(Values({CFixedPoint(30), CFixedPoint(30), CFixedPoint(30)}));
    ASSERT_EQ(thirds.GetSize(), 3);
    for (CFixedPoint value : thirds)
        EXPECT_EQ(value, Raw(33333));
    // Shares a little short of the whole stay within it.
    const CArray<CFixedPoint> belowWhole = NormaliseDistribution(Values({Raw(33333), Raw(33333), Raw(33333)}));
    for (CFixedPoint value : belowWhole)
        EXPECT_EQ(value, Raw(33333));
    // A sum below 0.1 scales by 0, and division by 0 gives -0.001.
    const CArray<CFixedPoint> tiny = NormaliseDistribution(Values({Raw(50), Raw(40)}));
    // 0.050 + 0.040 is 0.090, so both entries end at the same -0.001 although they differ in size.
    for (CFixedPoint value : tiny)
        EXPECT_EQ(value, Raw(-1));
}

class DistributionSettingTest : public CDistributionWorldTest
{
protected:
    void SetUp() override
    {
        CDistributionWorldTest::SetUp();
        SetUpWorld("GER = { color = { 1 2 3 } }\n");
    }
};

TEST_F(DistributionSettingTest, TheListSettersTakeOneValueOfZeroToAHundredPerSlider)
{
    CCountry& germany = Germany();
    const CArray<CFixedPoint> five = Values({CFixedPoint(10), CFixedPoint(20), CFixedPoint(30), CFixedPoint(40), CFixedPoint()});
    EXPECT_TRUE(germany.SetProductionDistribution(five));
    EXPECT_EQ(germany.GetProductionSlider(3), CFixedPoint(40));
    // In turn: too few values, too many, one just below 0 and one just above 100. The last two
    // lists have the right length, so their length is not what gets them refused.
    const CArray<CFixedPoint> refused[] = {
        Values({CFixedPoint(50), CFixedPoint(50)}),
        Values({CFixedPoint(10), CFixedPoint(20), CFixedPoint(30), CFixedPoint(40), CFixedPoint(), CFixedPoint()}),
        Values({Raw(-1), CFixedPoint(20), CFixedPoint(30), CFixedPoint(40), CFixedPoint(11)}),
        Values({Raw(100001), CFixedPoint(), CFixedPoint(), CFixedPoint(), CFixedPoint()}),
    };
    for (const CArray<CFixedPoint>& values : refused) {
        EXPECT_FALSE(germany.SetProductionDistribution(values));
        // A refused list must not be applied in part: the first slider still holds the 10 of the
        // accepted list.
        EXPECT_EQ(germany.GetProductionSlider(0), CFixedPoint(10));
    }
    // Leadership has four sliders to production's five, so the list that production took is too
    // long here.
    EXPECT_FALSE(germany.SetLeadershipDistribution(five));
    EXPECT_TRUE(germany.SetLeadershipDistribution(Values({CFixedPoint(), CFixedPoint(), CFixedPoint(), CFixedPoint(100)})));
    EXPECT_EQ(germany.GetLeadershipSlider(3), CFixedPoint(100));
}

// IC 100 at 20 per cent with a need of 15 IC: 5 IC become money.
TEST_F(DistributionSettingTest, ConsumerGoodsAboveTheNeedBecomeMoneyAndSpendResources)
{
    SetModifier(kModifierPeaceConsumerGoodsDemand, Raw(150));
    CDistributionSetting& goods = Production(0);
    goods.SetPercentage(CFixedPoint(20));
    // The need is the demand of 0.150 times the country's 100 IC.
    EXPECT_EQ(goods.GetNeeded(), CFixedPoint(15));
    goods.DailyUpdate(CFixedPoint(100), false);
    EXPECT_EQ(Ledger(kLedgerHome, kGoodsMoney), CFixedPoint(5));
    EXPECT_EQ(Pool(kGoodsMoney), CFixedPoint(5));
    // All 20 IC of the slider spend resources, not just the surplus of 5: 2 energy, 1 metal and
    // 0.5 rare materials for each IC. The pool falls by the amount that the usage ledger counts as
    // positive.
    EXPECT_EQ(Pool(kGoodsEnergy), CFixedPoint(-40));
    EXPECT_EQ(Pool(kGoodsMetal), CFixedPoint(-20));
    EXPECT_EQ(Pool(kGoodsRareMaterials), CFixedPoint(-10));
    EXPECT_EQ(Ledger(kLedgerUsage, kGoodsEnergy), CFixedPoint(40));
    // 0.05 above the demand, times -2.0.
    EXPECT_EQ(Germany().GetDissent(), CFixedPoint());
    // The first update found no dissent to lower, and 0 stayed 0. Starting from 1, the change of
    // -0.100 becomes visible as 0.900.
    Germany().SetDissent(CFixedPoint(1));
    goods.DailyUpdate(CFixedPoint(100), false);
    EXPECT_EQ(Germany().GetDissent(), Raw(900));
}

TEST_F(DistributionSettingTest, SupplyOfficersAndDiplomacyTurnTheirShareIntoOutput)
{
    // 10 per cent of 100 IC is 10 IC, which at IC_TO_SUPPLIES = 1.5 makes 15 supplies and costs 1
    // metal for each IC.
    Production(2).SetPercentage(CFixedPoint(10));
    Production(2).DailyUpdate(CFixedPoint(100), false);
    EXPECT_EQ(Pool(kGoodsSupplies), CFixedPoint(15));
    EXPECT_EQ(Ledger(kLedgerHome, kGoodsSupplies), CFixedPoint(15));
    EXPECT_EQ(Pool(kGoodsMetal), CFixedPoint(-10));

    // Half of the 2 leadership handed in is 1.0, which at LEADERSHIP_TO_DIPLOMACY = 0.5 makes an
    // influence of 0.500.
    Leadership(0).SetPercentage(CFixedPoint(50));
    Leadership(0).DailyUpdate(CFixedPoint(2), false);
    Leadership(1).SetPercentage(CFixedPoint(50));
    Leadership(1).DailyUpdate(CFixedPoint(2), false);
    EXPECT_EQ(Germany().GetDiplomaticInfluence(), Raw(500));
    // 1.0 leadership at 10 officers each.
    EXPECT_NE(WriteCountry(Germany()).find("officers=10.000"), std::string::npos);
}

TEST_F(DistributionSettingTest, PrimingSetsANewGamesSharesAndChangesNoStock)
{
    SetModifier(kModifierPeaceConsumerGoodsDemand, Raw(200));
    Germany().SetDissent(CFixedPoint(3));
    // A demand of 0.200 sets consumer goods to 20, and the other four sliders split the remaining
    // 80 evenly.
    Germany().PrimeSliders(true);
    EXPECT_EQ(Germany().GetProductionSlider(0), CFixedPoint(20));
    for (int index = 1; index < CCountry::kProductionSliderCount; ++index)
        EXPECT_EQ(Germany().GetProductionSlider(index), CFixedPoint(20));
    for (int category = 0; category < kGoodsCount; ++category)
        EXPECT_EQ(Pool(category), CFixedPoint());
    EXPECT_EQ(Germany().GetDissent(), CFixedPoint(3));
    EXPECT_EQ(Germany().GetDiplomaticInfluence(), CFixedPoint());

    // The modifier adds up: demands of 0.300, -0.700 (held to 0.010) and 0.990.
    const struct
    {
        int added;
        CFixedPoint consumerGoods;
        CFixedPoint other;
    } cases[] = {{100, CFixedPoint(30), Raw(17500)}, {-1000, CFixedPoint(1), Raw(24750)}, {1690, CFixedPoint(99), Raw(250)}};
    for (const auto& entry : cases) {
        // Each entry adds to the sum left by the one before, so the cases depend on their order.
        // The limit does not change the stored sum: -0.700 + 1.690 gives the 0.990 of the last
        // case. The other sliders get a quarter of the rest each, as in (100 - 30) / 4 = 17.500.
        SetModifier(kModifierPeaceConsumerGoodsDemand, Raw(entry.added));
        Germany().PrimeSliders(true);
        EXPECT_EQ(Germany().GetProductionSlider(0), entry.consumerGoods) << entry.added;
        EXPECT_EQ(Germany().GetProductionSlider(4), entry.other) << entry.added;
    }
}

} // namespace
