#include <gtest/gtest.h>

#include "source/economy/convoy.h"
#include "tests/source/map/provinceworld.h"

namespace
{

class ConvoyLinksTest : public CProvinceWorldTest
{
protected:
    void SetUp() override
    {
        CProvinceWorldTest::SetUp();
        for (int id : {kWestmark, kNorthcape, kHighcrag, kStonepeak, kLakeland, kSandreach})
            SetHolders(id, kGer, kGer);
        BuildAllOwnerAreas();
        Country(kGer).SetActingCapitalId(kWestmark);
    }
};

// A convoy whose route was not found stays listed in its ports, which keeps
// the automation from sending a second convoy there.
TEST_F(ConvoyLinksTest, TheRebuildListsEveryConvoyOnceAtBothEndsAndAlongItsRoute)
{
    CCountry& germany = Country(kGer);
    CloseOpenSeaToGermany();
    CConvoy& stranded = *germany.CreateConvoy(CID{42, 1}, Province(kWestmark), Province(kSandreach), 0, 0, true);
    ASSERT_TRUE(stranded.GetPath().IsEmpty());
    SetHolders(kMidfield, kGer, kGer);
    CConvoy& routed = *germany.CreateConvoy(CID{42, 2}, Province(kSandreach), Province(kWestmark), 0, 0, false);
    ASSERT_GE(routed.GetPath().GetSize(), 2);

    // The second rebuild follows a route found again between the two, and
    // the third one without any change.
    for (int rebuild = 0; rebuild < 3; ++rebuild) {
        if (rebuild == 1)
            routed.FindRoute();
        GetCurrentGameState().RebuildConvoyLinks();
        EXPECT_EQ(ConvoyListings(kWestmark, stranded), 1) << rebuild;
        EXPECT_EQ(ConvoyListings(kSandreach, stranded), 1) << rebuild;
        for (const auto* node = routed.GetPath().GetHead(); node; node = node->next)
            EXPECT_EQ(ConvoyListings(node->value, routed), 1) << node->value << " " << rebuild;
    }
}

} // namespace
