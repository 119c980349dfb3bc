#include "source/map/neighbours.h"

#include <gtest/gtest.h>

#include "tests/source/map/provinceworld.h"

namespace {

using NeighboursTest = CProvinceWorldTest;

bool IsVisitedLandNeighbour(const CProvince& province, const CProvince& other)
{
    bool found = false;
    ForEachLandNeighbour(province, [&](const CProvince& neighbour) { found = found || &neighbour == &other; });
    return found;
}

// Every pair of the test world, with its sea, its lake, its strait and its
// impassable link, answers as the walk over the land neighbours does.
TEST_F(NeighboursTest, LandNeighbourLookupAgreesWithTheWalk)
{
    int found = 0;
    for (int id = 1; id < kProvinceCount; ++id) {
        for (int otherId = 1; otherId < kProvinceCount; ++otherId) {
            const bool expected = IsVisitedLandNeighbour(Province(id), Province(otherId));
            EXPECT_EQ(IsLandNeighbour(Province(id), Province(otherId)), expected) << id << " " << otherId;
            found += expected ? 1 : 0;
        }
    }
    EXPECT_GT(found, 0);
    ASSERT_TRUE(Province(kHighcrag).GetTemplate()->IsAdjacentTo(kStonepeak));
    EXPECT_FALSE(IsLandNeighbour(Province(kHighcrag), Province(kStonepeak)));
}

} // namespace
