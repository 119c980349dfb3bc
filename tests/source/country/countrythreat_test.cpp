/*
 * Checks how an act of Germany raises the threat that other countries feel, in the two ways a
 * country can spread it. SpreadThreat weighs the amount by the distance from the province of the
 * act to the acting capital of the country that feels it. SpreadThreatByDistance walks outwards
 * from the province and charges a controller where the walk first meets it. The fixture shares the
 * provinces out among three countries and sets the capitals, since both results depend on who
 * holds what.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "source/map/provincetemplate.h"
#include "tests/source/map/provinceworld.h"

namespace
{

// Germany spreads threat from Westmark; France holds the rest of the north
// with its capital in Eastmark, Italy the south with its capital in Midfield.
class CountryThreatTest : public CProvinceWorldTest
{
protected:
    void SetUp() override
    {
        CProvinceWorldTest::SetUp();
        for (int id : {kWestmark, kNorthcape})
            SetHolders(id, kGer, kGer);
        for (int id : {kHighcrag, kStonepeak, kLakeland, kEastmark})
            SetHolders(id, kFra, kFra);
        for (int id : {kRiverbend, kMidfield, kSandreach})
            SetHolders(id, kIta, kIta);
        Country(kFra).SetActingCapitalId(kEastmark);
        Country(kIta).SetActingCapitalId(kMidfield);
    }

    // The threat is kept by the country that feels it, in its relation towards the one that caused
    // it, hence the swapped order.
    static CFixedPoint Threat(int from, int towards) { return Country(towards).GetRelation(Tag(from))->GetThreat(); }
};

TEST_F(CountryThreatTest, EachCountryFeelsAShareByTheDistanceOfItsCapitalAtLeastAFifth)
{
    Country(kGer).SpreadThreat(CFixedPoint(10), CFixedPoint(1), Province(kWestmark));
    for (int index : {kFra, kIta}) {
        // The distance counts in hundreds and as at least 1. With an amount of 10, a distance of
        // 400 gives 10 / 4 = 2.5, anything up to 100 gives the full 10, and from 2000 on the
        // expected value stays at 0.5.
        const CFixedPoint distance =
            Province(kWestmark).GetDistanceTo(*Country(index).GetActingCapitalLocation()) / CFixedPoint(100);
        const CFixedPoint expected = std::max(CFixedPoint(10) / std::max(distance, CFixedPoint(1)), CFixedPoint(0.5));
        EXPECT_EQ(Threat(kGer, index), expected) << index;
    }
    EXPECT_EQ(Threat(kGer, kReb), CFixedPoint()) << "no capital, no threat";
    const CFixedPoint before = Threat(kGer, kIta);
    Country(kGer).SpreadThreat(CFixedPoint(10), CFixedPoint(1), Province(kMidfield));
    EXPECT_EQ(Threat(kGer, kIta), before + CFixedPoint(10)) << "the capital's own province gives the whole amount";
}

TEST_F(CountryThreatTest, ThreatNeverFallsBelowZeroAndAFullNegativeImpactSpreadsNothing)
{
    Country(kGer).SpreadThreat(CFixedPoint(-10), CFixedPoint(1), Province(kWestmark));
    EXPECT_EQ(Threat(kGer, kFra), CFixedPoint());
    // The amounts that follow are positive, so that a share let through by either way of spreading
    // would show above the zero left from before.
    SetValues(Country(kGer).GetGlobalModifier(), "threat_impact = -1");
    Country(kGer).SpreadThreat(CFixedPoint(10), CFixedPoint(1), Province(kWestmark));
    Country(kGer).SpreadThreatByDistance(CFixedPoint(10), CFixedPoint(1), Province(kWestmark));
    EXPECT_EQ(Threat(kGer, kFra), CFixedPoint());
    EXPECT_EQ(Threat(kGer, kIta), CFixedPoint());
}

TEST_F(CountryThreatTest, TheWalkChargesEachOtherControllerOnceAtItsNearestProvince)
{
    Country(kGer).SpreadThreatByDistance(CFixedPoint(1), CFixedPoint(2), Province(kWestmark));
    // Eastmark (across the seam) and Riverbend are Westmark's neighbours.
    const auto share = [this](int id) {
        // A larger size class fades the share more: class 3 gives 1 - 0.39 = 0.61, doubled to
        // 1.22, while class 8 would fall to -0.04 and is held at 0.05, doubled to 0.10.
        const CFixedPoint faded =
            CFixedPoint(1) - CFixedPoint(0.13) * CFixedPoint(Province(id).GetTemplate()->GetSizeClass());
        return std::max(faded, CFixedPoint(0.05)) * CFixedPoint(2);
    };
    const CFixedPoint france = Threat(kGer, kFra);
    EXPECT_EQ(france, share(kEastmark));
    EXPECT_EQ(Threat(kGer, kIta), share(kRiverbend));
    EXPECT_EQ(Threat(kGer, kGer), CFixedPoint());
    // France holds four provinces but paid for Eastmark alone. A second walk charges it afresh, so
    // the threat doubles exactly.
    Country(kGer).SpreadThreatByDistance(CFixedPoint(1), CFixedPoint(2), Province(kWestmark));
    EXPECT_EQ(Threat(kGer, kFra), france * CFixedPoint(2)) << "charged once a walk";
    Country(kGer).SpreadThreatByDistance(CFixedPoint(), CFixedPoint(1), Province(kWestmark));
    EXPECT_EQ(Threat(kGer, kFra), france * CFixedPoint(2)) << "an amount of 0 charges nobody";
}

} // namespace
