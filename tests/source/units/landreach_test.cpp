/*
 * Checks whether land units can get from one province to another, judged by owner areas, adjacency
 * and access rights. Each test shapes the map with SetHolders, MakeArea and Link and then asks
 * CanReachProvince through Reach, or asks an army directly. Being in one area or next to the
 * target is enough by itself, while a linked area also needs land access.
 */
#include <gtest/gtest.h>

#include "source/map/area.h"
#include "source/units/landreach.h"
#include "source/units/unit.h"
#include "tests/source/units/unitworld.h"

namespace {

// Germany holds the land but Westmark, Midfield and Sandreach, which France
// holds at peace with it: Riverbend has no neighbour German units may enter.
class LandReachTest : public CUnitWorldTest
{
protected:
    void SetUp() override
    {
        CUnitWorldTest::SetUp();
        for (int id : {kWestmark, kMidfield, kSandreach})
            SetHolders(id, kFra, kFra);
    }

    bool Reach(int start, int target, bool accessGiven)
    {
        return CanReachProvince(Country(kGer), Province(start), Province(target), false, accessGiven);
    }

    // The two areas in one area group, as a country's and its subject's
    // touching areas are.
    static void Link(COwnerArea& a, COwnerArea& b)
    {
        // The first area must join the new group before the second, because the second finds the
        // group through it.
        AddAreaToGroup(new CAreaGroup(), &a);
        AddAreaToGroup(a.GetGroup(), &b);
    }
};

TEST_F(LandReachTest, AnAreaANeighbourOrWithAccessALinkedAreaIsReached)
{
    MakeArea({kNorthcape, kLakeland});
    COwnerArea& riverbend = MakeArea({kRiverbend});
    COwnerArea& eastmark = MakeArea({kEastmark});
    MakeArea({kMidfield});
    EXPECT_TRUE(Reach(kNorthcape, kLakeland, false)) << "one owner area";
    EXPECT_TRUE(Reach(kRiverbend, kMidfield, false)) << "the neighbour itself, even one it may not enter";
    EXPECT_FALSE(Reach(kRiverbend, kEastmark, false)) << "no land access";
    EXPECT_FALSE(Reach(kRiverbend, kEastmark, true)) << "no link and no way by the areas";

    Link(riverbend, eastmark);
    EXPECT_FALSE(Reach(kRiverbend, kEastmark, false)) << "a link needs land access first";
    EXPECT_TRUE(Reach(kRiverbend, kEastmark, true));
    // Once Midfield is German, Riverbend has a neighbour its units may enter, so the linked area
    // is reached even with accessGiven false.
    SetHolders(kMidfield, kGer, kGer);
    EXPECT_TRUE(Reach(kRiverbend, kEastmark, false)) << "an own neighbour gives access";
}

TEST_F(LandReachTest, AnImpassableAdjacencyLeadsNowhere)
{
    SetHolders(kNorthcape, kFra, kFra);
    SetHolders(kStonepeak, kFra, kFra);
    // Separate areas rule out the answer for a shared area, so only the adjacency counts.
    // Stonepeak and Northcape are both French, which leaves the kind of adjacency as the
    // difference between the two results.
    MakeArea({kHighcrag});
    MakeArea({kStonepeak});
    EXPECT_FALSE(Reach(kHighcrag, kStonepeak, false));
    EXPECT_TRUE(Reach(kHighcrag, kNorthcape, false));
}

TEST_F(LandReachTest, AnExpelledArmyMayLeaveWithoutAccess)
{
    CArmy army;
    army.SetOwner(Tag(kGer));
    AddSubUnitOf(army, MakeSubUnitType({{kStatDefaultOrganisation, 30}}));
    army.SetLocation(&Province(kRiverbend));
    Link(MakeArea({kRiverbend}), MakeArea({kEastmark}));
    // Both calls pass the same arguments; only the expelled flag changes the answer from no to
    // yes.
    EXPECT_FALSE(army.CanReach(Province(kEastmark), false, false));
    army.SetExpelled(true);
    EXPECT_TRUE(army.CanReach(Province(kEastmark), false, false));
}

} // namespace
