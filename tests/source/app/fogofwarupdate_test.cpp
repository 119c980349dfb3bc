/*
 * Works out which provinces a player sees and checks how that sight is applied to the map. The
 * tests set owners, controllers, relations and armies in a small world and compare the provinces
 * seen with sets built from the map's adjacencies. ComputeHiddenProvinces only answers, while
 * ApplyFogOfWar writes the result into the provinces and posts redraws to their screen. The last
 * test therefore runs several applications in a row, each building on the flags left by the one
 * before.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "source/app/fogofwarupdate.h"
#include "source/app/kovidler.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/diplomacy/relationkinds.h"
#include "source/map/provincetemplate.h"
#include "source/units/unit.h"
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
        // The answer is indexed by province id from 0. Entry 0 has to be hidden as well, or a
        // player without provinces would not give an empty set.
        const std::vector<bool> hidden = ComputeHiddenProvinces(GetCurrentGameState(), Tag(kGer));
        std::set<int> ids;
        for (int id = 0; id < static_cast<int>(hidden.size()); ++id) {
            if (!hidden[id])
                ids.insert(id);
        }
        return ids;
    }
};

TEST_F(FogOfWarUpdateTest, AnOwnProvinceShowsItsNeighbours)
{
    EXPECT_TRUE(Seen().empty()) << "a player without provinces sees nothing";

    SetHolders(kWestmark, kGer, kGer);
    ASSERT_GT(Around(kWestmark).size(), 1u);
    EXPECT_EQ(Seen(), Around(kWestmark));
}

// A war partner and an ally share the sight of their land, not of what lies
// around it: Lakeland lies away from Westmark, and so do some of its
// neighbours.
TEST_F(FogOfWarUpdateTest, AWarPartnersOrAnAllysProvinceShowsOnlyItself)
{
    SetHolders(kWestmark, kGer, kGer);
    SetHolders(kLakeland, kFra, kFra);
    const std::set<int> westmark = Around(kWestmark);
    ASSERT_EQ(westmark.count(kLakeland), 0u);
    const std::set<int> lakeland = Around(kLakeland);
    // At least one neighbour of Lakeland must lie outside the player's own sight, or the test
    // could not tell Lakeland alone from Lakeland with its surroundings.
    ASSERT_TRUE(std::any_of(lakeland.begin(), lakeland.end(),
                            [&](int id) { return id != kLakeland && westmark.count(id) == 0; }));
    EXPECT_EQ(Seen(), westmark) << "a stranger's province stays hidden";

    std::set<int> expected = westmark;
    expected.insert(kLakeland);
    CDiplomacyStatus& relation = *Country(kFra).GetRelation(Tag(kGer));
    relation.SetFightingWarTogether(true);
    EXPECT_EQ(Seen(), expected) << "war partner";
    // Cleared before the alliance is set, so each relation is seen to give the sight on its own.
    relation.SetFightingWarTogether(false);

    CAlliance alliance;
    relation.SetSlot(kSlotAlliance, &alliance);
    EXPECT_EQ(Seen(), expected) << "ally";
    // The alliance lives on this test's stack, so the relation must let go of it before the test
    // ends.
    relation.SetSlot(kSlotAlliance, nullptr);
}

// An ally's army shows the province it stands in and that province's
// neighbours, even in a stranger's land.
TEST_F(FogOfWarUpdateTest, AnAlliedArmyShowsItsProvinceAndNeighbours)
{
    SetHolders(kEastmark, kIta, kIta);
    auto* army = new CArmy();
    Country(kFra).AddUnit(army);
    army->SetLocation(&Province(kEastmark));
    // France has no tie to the player yet, so neither its army nor the Italian land shows
    // anything.
    EXPECT_TRUE(Seen().empty()) << "a stranger's army shows nothing";

    CAlliance alliance;
    CDiplomacyStatus& relation = *Country(kFra).GetRelation(Tag(kGer));
    relation.SetSlot(kSlotAlliance, &alliance);
    EXPECT_EQ(Seen(), Around(kEastmark));
    relation.SetSlot(kSlotAlliance, nullptr);
}

TEST_F(FogOfWarUpdateTest, AProvinceThePlayerControlsShowsItsNeighbours)
{
    // France owns the province and the player only controls it, so control alone is enough for the
    // wider sight.
    SetHolders(kMidfield, kFra, kGer);
    EXPECT_EQ(Seen(), Around(kMidfield));
}

// The flags the provinces hold after applying the player's sight.
std::set<int> Fogged(CGameState& state)
{
    std::set<int> ids;
    for (int id = 1; id < state.GetNumProvinces(); ++id) {
        if (!state.GetProvince(id)->IsVisible())
            ids.insert(id);
    }
    return ids;
}

TEST_F(FogOfWarUpdateTest, ApplyingFlagsWhatThePlayerDoesNotSeeAndRedrawsOnlyChanges)
{
    CCurrentGameState& state = GetCurrentGameState();
    SetHolders(kWestmark, kGer, kGer);
    CKovIdler screen;
    // The provinces post their redraws to this screen, which is what makes the changes countable.
    for (int id = 1; id < kProvinceCount; ++id)
        Province(id).SetInterface(&screen);
    std::set<int> hidden;
    for (int id = 1; id < kProvinceCount; ++id) {
        if (Around(kWestmark).count(id) == 0)
            hidden.insert(id);
    }

    ApplyFogOfWar(state, Tag(kGer));
    EXPECT_EQ(Fogged(state), hidden);
    // The provinces start out fogged: those that stay hidden keep their flag and post nothing.
    EXPECT_EQ(screen.GetPostedRefreshIds().size(), Around(kWestmark).size()) << "only those that came into sight";

    screen.ClearPostedRefreshes();
    ApplyFogOfWar(state, Tag(kGer));
    EXPECT_TRUE(screen.GetPostedRefreshIds().empty()) << "nothing changed, nothing to redraw";

    // Westmark lost: it falls out of sight even though the player's
    // intelligence there is as low as the sight says.
    SetHolders(kWestmark, kFra, kFra);
    // The province already counts as hidden by this test before the new sight is applied, so
    // ApplyFogOfWar cannot use it to find changes and has to go by the visible flag.
    ASSERT_TRUE(Province(kWestmark).IsHiddenByFogOfWar());
    ApplyFogOfWar(state, Tag(kGer));
    EXPECT_FALSE(Province(kWestmark).IsVisible());

    // With the fog switched off the next application uncovers all provinces, whoever holds them.
    state.SetFogOfWar(false);
    ApplyFogOfWar(state, Tag(kGer));
    EXPECT_TRUE(Fogged(state).empty());
    // The screen is a local of this test, so the provinces must not keep a pointer to it.
    for (int id = 1; id < kProvinceCount; ++id)
        Province(id).SetInterface(nullptr);
}

} // namespace
