/*
 * Checks the numbered unit groups: storing a selection, reading it back and finding the group of a
 * unit.
 */
#include <gtest/gtest.h>

#include <vector>

#include "source/app/unitgroups.h"

namespace
{

const CID kFirst{4712, 1};
const CID kSecond{4712, 2};

TEST(UnitGroupsTest, AUnitInTwoGroupsReportsTheLowerAndAnUnknownOneNone)
{
    CUnitGroups groups;
    groups.Store(5, {kFirst});
    groups.Store(2, {kSecond, kFirst});
    // The unit was stored in group 5 first, yet 2 is reported: the lowest number wins, not the
    // oldest entry.
    EXPECT_EQ(groups.FindGroup(kFirst), 2);
    EXPECT_EQ(groups.FindGroup(kSecond), 2);
    EXPECT_EQ(groups.FindGroup(CID{4712, 3}), -1);
}

TEST(UnitGroupsTest, StoringNothingOrOutsideTheTenChangesNoGroup)
{
    CUnitGroups groups;
    groups.Store(3, {kFirst, kSecond});
    groups.Store(3, {});
    EXPECT_EQ(groups.Get(3), (std::vector<CID>{kFirst, kSecond}));
    // Valid groups run from 0 to 9; these are the nearest numbers outside, and reading them gives
    // an empty list.
    for (const int outside : {-1, 10}) {
        groups.Store(outside, {kSecond});
        EXPECT_TRUE(groups.Get(outside).empty()) << outside;
    }
    groups.Store(3, {kSecond});
    EXPECT_EQ(groups.Get(3), std::vector<CID>{kSecond}) << "a new selection replaces the group";
}

} // namespace
