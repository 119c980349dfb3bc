#include <gtest/gtest.h>

#include "tests/source/map/provinceworld.h"

namespace
{

using CountryConvoysTest = CProvinceWorldTest;

TEST_F(CountryConvoysTest, TheFirstTransportStockIsHalfTheBaseICWhenThereIsNone)
{
    CCountry& germany = Country(kGer);
    germany.SetIndustry(7, 7);
    germany.InitTransports();
    EXPECT_EQ(germany.GetTransports(), 3);
    germany.SetIndustry(20, 20);
    germany.InitTransports();
    EXPECT_EQ(germany.GetTransports(), 3) << "a stock is kept";
}

// Germany's capital is Westmark in the north; France holds the rest of the
// north and the southern edges, Italy only Midfield in the south.
TEST_F(CountryConvoysTest, TradeGoesBySeaBetweenContinentsUnlessTheCapitalAreasTouch)
{
    for (int id : {kWestmark, kNorthcape})
        SetHolders(id, kGer, kGer);
    for (int id : {kHighcrag, kStonepeak, kLakeland, kEastmark, kRiverbend, kSandreach})
        SetHolders(id, kFra, kFra);
    SetHolders(kMidfield, kIta, kIta);
    BuildAllOwnerAreas();
    Country(kGer).SetActingCapitalId(kWestmark);
    Country(kFra).SetActingCapitalId(kHighcrag);
    Country(kIta).SetActingCapitalId(kMidfield);
    EXPECT_FALSE(Country(kGer).NeedConvoyToTradeWith(Tag(kFra))) << "one continent";
    EXPECT_TRUE(Country(kGer).NeedConvoyToTradeWith(Tag(kIta)));
    SetHolders(kRiverbend, kIta, kIta);
    SetHolders(kSandreach, kIta, kIta);
    BuildAllOwnerAreas();
    EXPECT_FALSE(Country(kGer).NeedConvoyToTradeWith(Tag(kIta))) << "Riverbend touches Westmark";
}

} // namespace
