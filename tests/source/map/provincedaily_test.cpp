/*
 * Runs the daily update of single provinces and checks what drifts from day to day: goods output,
 * revolt risk and control. The fixture gives three provinces to Germany and builds the owner
 * areas; each test then sets a starting state, runs some days and compares. The last test starts a
 * historical revolt directly, without any days passing.
 */
#include <gtest/gtest.h>

#include "source/map/area.h"
#include "tests/source/map/provinceworld.h"

namespace {

class ProvinceDailyTest : public CProvinceWorldTest
{
protected:
    void SetUp() override
    {
        CProvinceWorldTest::SetUp();
        for (int id : {kWestmark, kHighcrag, kRiverbend})
            SetHolders(id, kGer, kGer);
        BuildAllOwnerAreas();
    }

    // Only the named province is updated; the game date stands still and other provinces see no
    // day pass.
    void RunDays(int id, int days)
    {
        for (int day = 0; day < days; ++day)
            Province(id).DailyUpdate();
    }
};

TEST_F(ProvinceDailyTest, OutputRecoversByATenthPlusInfrastructureUpToItsMaximum)
{
    CProvince& province = Province(kWestmark);
    ASSERT_EQ(province.GetInfrastructure(), CFixedPoint(0.01f)) << "no roads at all";
    CGoodsPool& current = province.GetCurrentProducing();
    CGoodsPool& most = province.GetMaxProducing();
    current.Set(kGoodsMetal, CFixedPoint(1));
    most.Set(kGoodsMetal, CFixedPoint(2));
    current.Set(kGoodsEnergy, CFixedPoint(1.95f));
    most.Set(kGoodsEnergy, CFixedPoint(2));
    RunDays(kWestmark, 1);
    // 1 + 0.1 + 0.01 of infrastructure makes 1.11. Energy would reach 1.95 + 0.11 = 2.06 and is
    // held at its maximum of 2.
    EXPECT_EQ(current.Get(kGoodsMetal), CFixedPoint(1.11f));
    EXPECT_EQ(current.Get(kGoodsEnergy), CFixedPoint(2));
    EXPECT_EQ(current.Get(kGoodsSupplies), CFixedPoint()) << "a good without output stays at none";
}

TEST_F(ProvinceDailyTest, RevoltRiskClimbsToThePartisanSupportOnlyUnderAnEnemy)
{
    CProvince& province = Province(kWestmark);
    // A duration of -1 never runs out, so the support of 2 lasts through all the days below.
    province.AddTimedModifier("partisans", -1);
    RunDays(kWestmark, 3);
    EXPECT_EQ(province.GetBaseRevoltRisk(), CFixedPoint()) << "no drift under the owner";

    DeclareWar(kGer, kFra);
    province.SetController(Tag(kFra), CKovDate(), false, true);
    RunDays(kWestmark, 3);
    // 0.1 a day for three days. The 30 days that follow would bring 3.3 without the cap.
    EXPECT_EQ(province.GetBaseRevoltRisk(), CFixedPoint(0.3f));
    RunDays(kWestmark, 30);
    EXPECT_EQ(province.GetBaseRevoltRisk(), CFixedPoint(2)) << "capped at the partisan support";
    EXPECT_EQ(province.GetController(), Tag(kFra)) << "no control back in war";
}

TEST_F(ProvinceDailyTest, AnOwnerAtPeaceTakesControlBackTheNextDay)
{
    CProvince& province = Province(kRiverbend);
    // No war is declared here, unlike in the test before, so one update hands the province back.
    province.SetController(Tag(kFra), CKovDate(), false, true);
    RunDays(kRiverbend, 1);
    EXPECT_EQ(province.GetController(), Tag(kGer));
}

TEST_F(ProvinceDailyTest, TheHistoricalRevoltStartsFromThePartisanSupport)
{
    CProvince& partisans = Province(kWestmark);
    partisans.AddTimedModifier("partisans", -1);
    partisans.StartHistoricalRevolt();
    // The risk was zero and jumps straight to the support of 2, while the 0.5 set below is not
    // zero and is kept.
    EXPECT_EQ(partisans.GetBaseRevoltRisk(), CFixedPoint(2));

    CProvince& calm = Province(kHighcrag);
    calm.AddTimedModifier("partisans", -1);
    calm.SetRevoltRisk(CFixedPoint(0.5f), false);
    calm.StartHistoricalRevolt();
    EXPECT_EQ(calm.GetBaseRevoltRisk(), CFixedPoint(0.5f)) << "a risk from history stays";
}

} // namespace
