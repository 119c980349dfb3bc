/*
 * Checks the figures a country works out from its industry, officers, sliders, production queue
 * and stockpile, and what its getters answer to indexes out of range. The fixture loads two
 * countries with nothing but a colour, so a test starts from empty values and sets just what it
 * needs. Fractions are compared as raw fixed-point numbers, where 1000 stands for one.
 */
#include <gtest/gtest.h>

#include "source/country/country.h"
#include "source/economy/construction.h"
#include "source/economy/distributionsetting.h"
#include "source/economy/faction.h"
#include "source/economy/law.h"
#include "tests/source/country/countryworld.h"

namespace
{

class CountryQueriesTest : public CCountryWorldTest
{
protected:
    void SetUp() override
    {
        CCountryWorldTest::SetUp();
        LoadCountries("GER = { color = { 1 2 3 } }\nENG = { color = { 4 5 6 } }\n");
    }

    // The indexes follow the order in the text given to LoadCountries: GER comes first and gets 1,
    // ENG gets 2.
    CCountry& Germany() { return *GetCountryDataBase().GetCountry(1); }
    CCountry& England() { return *GetCountryDataBase().GetCountry(2); }
};

// Builds a fraction from thousandths, so an expected 0.333 is exact and does not pass through a
// float.
CFixedPoint Raw(int raw)
{
    CFixedPoint value;
    value.SetRaw(raw);
    return value;
}

TEST_F(CountryQueriesTest, AMajorPowerHasMoreThanAHundredIC)
{
    struct Case
    {
        int maxIc;
        bool major;
    };
    for (const Case& c : {Case{0, false}, Case{100, false}, Case{101, true}}) {
        // The first number stays at 7 while the second changes, so the answer has to come from the
        // second. 100 and 101 show that the limit itself is not enough.
        Germany().SetIndustry(7, c.maxIc);
        EXPECT_EQ(Germany().IsMajor(), c.major) << c.maxIc;
    }
}

TEST_F(CountryQueriesTest, TheOfficerRatioIsOneWithoutNeedAndTwoAtMost)
{
    // The need is in thousandths, the officers in whole numbers: 3 officers for 2000 give 3 / 2 =
    // 1.5, or 1500 raw, while 9 for 2000 would give 4.5 and is held at 2000.
    struct Case
    {
        const char* officers;
        int neededRaw;
        int ratioRaw;
    };
    const Case cases[] = {
        {"3", 0, 1000},     // no sub-units
        {"0", 0, 1000},     // no sub-units and no officers
        {"3", 2000, 1500},  //
        {"4", 2000, 2000},  // twice the need
        {"9", 2000, 2000},  // more than twice
        {"0", 2000, 0},     //
        {"1", 3000, 333},   // truncated
    };
    for (const Case& c : cases) {
        ReadCountry(Germany(), std::string("GER = { officers = ") + c.officers + " }\n");
        Germany().SetUnitTotals(CFixedPoint(), Raw(c.neededRaw));
        EXPECT_EQ(Germany().GetOfficerRatio(), Raw(c.ratioRaw)) << c.officers << " for " << c.neededRaw;
    }
}

// Scripts may pass any number: outside a table the answer is the null object
// or nothing.
TEST_F(CountryQueriesTest, IndexesOutsideTheirTablesAnswerNothing)
{
    CCountry& germany = Germany();
    // The nearest wrong index on either side: one below the first slider and one past the last.
    for (int index : {-1, CCountry::kProductionSliderCount}) {
        EXPECT_EQ(germany.GetProductionDistributionAt(index), nullptr) << index;
        EXPECT_EQ(germany.GetICPart(index), CFixedPoint()) << index;
        EXPECT_FALSE(germany.IsSliderLocked(index)) << index;
        // Setting a lock out of range must be ignored as well, so the flag is read again after the
        // write.
        germany.SetSliderLocked(index, true);
        EXPECT_FALSE(germany.IsSliderLocked(index)) << index;
    }
    for (int index : {-1, CCountry::kLeadershipSliderCount})
        EXPECT_EQ(germany.GetLeadershipDistributionAt(index), nullptr) << index;
    EXPECT_EQ(germany.GetLawFromIndex(-1), GetNullLaw());
    EXPECT_EQ(germany.GetLawFromIndex(1000), GetNullLaw());
    EXPECT_EQ(germany.GetDiplomatDate(-1), CKovDate());
    EXPECT_EQ(germany.GetDiplomatDate(1000), CKovDate());
    EXPECT_EQ(germany.GetValueToCountry(-1), CFixedPoint());
    EXPECT_EQ(germany.GetValueToCountry(1000), CFixedPoint());
    // Ledgers are returned by reference, so a wrong index cannot answer null. Both wrong ones give
    // the same stand-by object, which must not be the home ledger.
    EXPECT_EQ(&germany.GetLedger(static_cast<EGoodsLedger>(-1)), &germany.GetLedger(kLedgerCount));
    EXPECT_NE(&germany.GetLedger(kLedgerCount), &germany.GetLedger(kLedgerHome));

    germany.SetSliderLocked(1, true);
    EXPECT_TRUE(germany.IsSliderLocked(1));
    EXPECT_FALSE(germany.IsSliderLocked(0));
    germany.SetSliderLocked(1, false);
    EXPECT_FALSE(germany.IsSliderLocked(1));
}

// 7 IC at 20 per cent is 1.4 IC.
TEST_F(CountryQueriesTest, AProductionSliderTakesItsShareOfTheIC)
{
    Germany().SetIndustry(7, 7);
    Germany().GetProductionDistributionAt(1)->SetPercentage(CFixedPoint(20));
    EXPECT_EQ(Germany().GetICPart(1), Raw(1400));
    EXPECT_EQ(Germany().GetTotalIC(), 7);
}

// Two countries without an acting capital do not share one stockpile.
TEST_F(CountryQueriesTest, TheUsedICIsTheCostOfTheWholeProductionQueue)
{
    EXPECT_EQ(Germany().GetUsedIC(), CFixedPoint());
    // 2.5 and 0.75 are exact both as floats and in thousandths, so the sum can be compared with
    // 3.25 without a tolerance.
    for (const float cost : {2.5f, 0.75f}) {
        auto* item = new CConvoyConstruction;
        item->SetCost(CFixedPoint(cost));
        Germany().AddToProductionQueue(item);
    }
    EXPECT_EQ(Germany().GetUsedIC(), CFixedPoint(3.25f));
}

TEST_F(CountryQueriesTest, ACountryWithoutActingCapitalKeepsItsOwnPool)
{
    // Capital 0 is the state of a country that was given none, which the rest of the test builds
    // on.
    ASSERT_EQ(Germany().GetCapital(), 0);
    CGoodsPool* german = Germany().GetPool();
    CGoodsPool* english = England().GetPool();
    ASSERT_NE(german, nullptr);
    ASSERT_NE(english, nullptr);
    EXPECT_NE(german, english);
    EXPECT_EQ(german, &Germany().GetLedger(kLedgerPool));
    // An id past the last province must be handled like a missing capital: the pool stays the
    // country's own ledger, the area is null and the distance zero.
    Germany().SetActingCapitalId(100000);
    EXPECT_EQ(Germany().GetPool(), german) << "an acting capital beyond the map";
    EXPECT_EQ(Germany().GetCapitalArea(), nullptr);
    EXPECT_EQ(Germany().GetDiplomaticDistance(England().GetCountryTag()), CFixedPoint());
}

TEST_F(CountryQueriesTest, ACountryOutsideAnyFactionLeadsNone)
{
    EXPECT_FALSE(Germany().HasFaction());
    EXPECT_FALSE(Germany().IsFactionLeader());
}

} // namespace
