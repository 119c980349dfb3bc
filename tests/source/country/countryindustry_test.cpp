/*
 * Checks a country's daily economy on a small map: how much industry the stock can feed, how crude
 * oil becomes fuel, what a subject passes to its master and where the output of cut-off provinces
 * ends up. The fixture shares the provinces out among three countries, and the tests set
 * stockpiles by hand before calling one step and comparing pools and ledgers.
 */
#include <gtest/gtest.h>

#include "source/map/area.h"
#include "tests/source/map/provinceworld.h"

namespace
{

// Germany holds the north-west (Westmark, Northcape) with its capital in
// Westmark; France the rest of the north, Italy the south.
class CountryIndustryTest : public CProvinceWorldTest
{
protected:
    void SetUp() override
    {
        CProvinceWorldTest::SetUp();
        for (int id : {kWestmark, kNorthcape})
            SetHolders(id, kGer, kGer);
        for (int id : {kHighcrag, kStonepeak, kLakeland, kEastmark, kIsle})
            SetHolders(id, kFra, kFra);
        for (int id : {kRiverbend, kMidfield, kSandreach})
            SetHolders(id, kIta, kIta);
        // Built after the provinces have their holders, since the areas follow ownership.
        BuildAllOwnerAreas();
        Country(kGer).SetActingCapitalId(kWestmark);
        Country(kFra).SetActingCapitalId(kHighcrag);
    }

    static CGoodsPool& Pool(int index) { return *Country(index).GetPool(); }
};

TEST_F(CountryIndustryTest, TheStockpileRunsTheIndustryItCanFeed)
{
    CCountry& italy = Country(kIta);
    italy.UpdateIndustry(false);
    EXPECT_EQ(italy.GetTotalIC(), 1) << "at least one IC without provinces' IC";
    // Metal is the scarce good: 10 of it feed 10 IC, while energy and rare materials suffice for
    // at least that much.
    Pool(kIta).Set(kGoodsMetal, CFixedPoint(10));
    Pool(kIta).Set(kGoodsEnergy, CFixedPoint(100));
    Pool(kIta).Set(kGoodsRareMaterials, CFixedPoint(100));
    EXPECT_EQ(italy.GetRunnableIndustry(), CFixedPoint(10));
    EXPECT_TRUE(italy.CanRunIndustry(CFixedPoint(10)));
    EXPECT_FALSE(italy.CanRunIndustry(CFixedPoint(10.5)));
    Pool(kIta).Set(kGoodsMetal, CFixedPoint(0.5));
    italy.UpdateIndustry(true);
    EXPECT_EQ(italy.GetTotalIC(), 0) << "half an IC of metal runs no whole IC";
    EXPECT_EQ(italy.GetLedger(kLedgerUsedIndustry).Get(kGoodsEnergy), CFixedPoint(2));
}

TEST_F(CountryIndustryTest, RefiningTakesHalfTheBaseICInCrudeOilUntilTheFuelStockIsFull)
{
    CCountry& italy = Country(kIta);
    italy.SetIndustry(15, 15);
    // Half of the base 15 is 7.5, of which the whole 7 is refined.
    const struct
    {
        int fuelRaw;
        int crude;
        int refined;
    } cases[] = {{0, 100, 7}, {0, 3, 3}, {98999999, 100, 7}, {99000000, 100, 0}};
    for (const auto& c : cases) {
        const CFixedPoint fuel = CFixedPoint::FromRawSaturated(c.fuelRaw);
        Pool(kIta).Set(kGoodsFuel, fuel);
        Pool(kIta).Set(kGoodsCrudeOil, CFixedPoint(c.crude));
        italy.RefineOil();
        EXPECT_EQ(Pool(kIta).Get(kGoodsCrudeOil), CFixedPoint(c.crude - c.refined)) << c.fuelRaw;
        EXPECT_EQ(Pool(kIta).Get(kGoodsFuel), fuel + CFixedPoint(c.refined)) << c.fuelRaw;
    }
}

TEST_F(CountryIndustryTest, ASubjectSendsWhatItHoldsAbove2000ToItsMaster)
{
    Country(kFra).SetOverlord(Tag(kGer));
    // 2500 sends 500 and keeps 2000; exactly 2000 sends nothing.
    for (double metal : {2500.0, 2000.0}) {
        Pool(kFra).Set(kGoodsMetal, CFixedPoint(metal));
        Pool(kGer).Set(kGoodsMetal, CFixedPoint());
        Country(kFra).CollectResources();
        const CFixedPoint sent(metal - 2000);
        EXPECT_EQ(Pool(kFra).Get(kGoodsMetal), CFixedPoint(metal) - sent) << metal;
        EXPECT_EQ(Pool(kGer).Get(kGoodsMetal), sent) << metal;
        EXPECT_EQ(Country(kGer).GetDailyIncome(kGoodsMetal), sent) << metal;
        EXPECT_EQ(Country(kFra).GetDailyExpense(kGoodsMetal), sent) << metal;
        // Clears the 500 of income from the first pass, as the second expects 0.
        Country(kGer).ResetDailyUsage();
    }
}

TEST_F(CountryIndustryTest, ACutOffProvinceAddsItsDaysOutputOnceToItsAreasFirstPortOrKeepsIt)
{
    // Sandreach lies between Italy and France, who give Germany no way through.
    SetHolders(kSandreach, kGer, kGer);
    // Sandreach changed hands after SetUp, so the areas have to be built anew.
    BuildAllOwnerAreas();
    for (int id : {kNorthcape, kSandreach})
        Province(id).GetCurrentProducing().Set(kGoodsMetal, CFixedPoint(3));
    Country(kGer).CollectResources();
    EXPECT_EQ(Pool(kGer).Get(kGoodsMetal), CFixedPoint(3)) << "Northcape lies in the capital's area";
    EXPECT_EQ(Country(kGer).GetLedger(kLedgerHome).Get(kGoodsMetal), CFixedPoint(3));
    Country(kGer).CollectResources();
    // Two collections of 3 each have gathered here, and none of it reached the stockpile.
    EXPECT_EQ(Province(kSandreach).GetPool().Get(kGoodsMetal), CFixedPoint(6)) << "no port: it keeps its output";
    Province(kSandreach).CreatePort(kOpenSea);
    Province(kSandreach).SetBuildingLevel(Building("naval_base"), CFixedPoint(1), true);
    Country(kGer).CollectResources();
    // 6 + 3 = 9. The province is now also the port of its area, and counting the output both as
    // kept and as delivered would give 12.
    EXPECT_EQ(Province(kSandreach).GetPool().Get(kGoodsMetal), CFixedPoint(9)) << "its own port takes it once";
}

} // namespace
