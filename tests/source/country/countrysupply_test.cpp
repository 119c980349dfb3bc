/*
 * Checks which province a country's supply search names as the source for a given province. The
 * fixture shares a small map among three countries, builds the owner areas and sets the capitals;
 * the tests then ask for sources with or without an overlord. An answer is a province id, and 0
 * means that no source was found.
 */
#include <gtest/gtest.h>

#include "source/map/area.h"
#include "tests/source/map/provinceworld.h"

namespace
{

// Germany holds Westmark (its capital) and Northcape, France the rest of the
// north with its capital in Highcrag, Italy Riverbend and Midfield; Germany
// also holds Sandreach, cut off between Italy and France.
class CountrySupplyTest : public CProvinceWorldTest
{
protected:
    void SetUp() override
    {
        CProvinceWorldTest::SetUp();
        for (int id : {kWestmark, kNorthcape, kSandreach})
            SetHolders(id, kGer, kGer);
        for (int id : {kHighcrag, kStonepeak, kLakeland, kEastmark})
            SetHolders(id, kFra, kFra);
        for (int id : {kRiverbend, kMidfield})
            SetHolders(id, kIta, kIta);
        // Areas are formed from the holders, so these must be set before.
        BuildAllOwnerAreas();
        Country(kGer).SetActingCapitalId(kWestmark);
        Country(kFra).SetActingCapitalId(kHighcrag);
        Country(kIta).SetActingCapitalId(kMidfield);
    }

    // Starts each search with an empty list; a reused one would close the areas of the search
    // before.
    int Source(int askedIndex, int id)
    {
        CList<COwnerArea*> visited;
        return Country(askedIndex).FindSupplySource(Province(id), visited);
    }
};

TEST_F(CountrySupplyTest, AProvinceInItsControllersCapitalAreaIsSuppliedFromTheCapital)
{
    EXPECT_EQ(Source(kGer, kNorthcape), kWestmark);
    EXPECT_EQ(Source(kFra, kLakeland), kHighcrag);
}

TEST_F(CountrySupplyTest, ACutOffProvinceWithoutFriendsFallsBackToItsOwnArea)
{
    EXPECT_EQ(Source(kGer, kSandreach), kSandreach);
    EXPECT_EQ(Source(kGer, kMidfield), kRiverbend) << "controlled by another: the first of equals in its area";
}

TEST_F(CountrySupplyTest, ASubjectIsSuppliedThroughItsOverlordFirst)
{
    Country(kFra).SetOverlord(Tag(kGer));
    EXPECT_EQ(Source(kFra, kLakeland), kWestmark) << "the overlord's area borders the subject's";
    EXPECT_EQ(Source(kGer, kSandreach), kWestmark) << "through the subject's area to the overlord's capital";
}

TEST_F(CountrySupplyTest, EachAreaIsEnteredOncePerSearch)
{
    CList<COwnerArea*> visited;
    // Marks the area as entered beforehand, so the search that finds Westmark in the first test
    // now ends with 0.
    visited.AddTail(Province(kNorthcape).GetOwnerArea());
    EXPECT_EQ(Country(kGer).FindSupplySource(Province(kNorthcape), visited), 0);
    Province(kSandreach).UpdateCapitalConnection();
    EXPECT_EQ(Province(kSandreach).GetCapitalConnection(), kSandreach) << "the province asks its controller";
}

} // namespace
