#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "source/app/fogofwarupdate.h"
#include "source/map/provincetemplate.h"
#include "tests/source/map/provinceworld.h"

namespace
{

class FogOfWarUpdateTest : public CProvinceWorldTest
{
protected:
    // The province and its neighbours.
    std::set<int> Around(int id)
    {
        std::set<int> ids{id};
        for (const CAdjacency& adjacency : Province(id).GetTemplate()->GetAdjacencies())
            ids.insert(adjacency.province);
        return ids;
    }
    std::set<int> Seen()
    {
        const std::vector<bool> hidden = ComputeHiddenProvinces(GetCurrentGameState(), Tag(kGer));
        std::set<int> ids;
        for (int id = 0; id < static_cast<int>(hidden.size()); ++id) {
            if (!hidden[id])
                ids.insert(id);
        }
        return ids;
    }
};

TEST_F(FogOfWarUpdateTest, AnOwnProvinceShowsItsNeighboursAWarPartnersOnlyItself)
{
    EXPECT_TRUE(Seen().empty()) << "a player without provinces sees nothing";

    SetHolders(kWestmark, kGer, kGer);
    ASSERT_GT(Around(kWestmark).size(), 1u);
    EXPECT_EQ(Seen(), Around(kWestmark));

    SetHolders(kEastmark, kFra, kFra);
    EXPECT_EQ(Seen(), Around(kWestmark)) << "a stranger's province stays hidden";
    Country(kFra).GetRelation(Tag(kGer))->SetFightingWarTogether(true);
    std::set<int> expected = Around(kWestmark);
    expected.insert(kEastmark);
    EXPECT_EQ(Seen(), expected);
}

TEST_F(FogOfWarUpdateTest, AProvinceThePlayerControlsShowsItsNeighbours)
{
    SetHolders(kMidfield, kFra, kGer);
    EXPECT_EQ(Seen(), Around(kMidfield));
}

} // namespace
