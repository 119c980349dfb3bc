#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

#include "source/country/country.h"
#include "source/map/area.h"
#include "source/map/theatre.h"
#include "tests/source/ai/aiunitworld.h"

namespace
{

constexpr int kArmyLevel = 2;
constexpr int kCorpsLevel = 3;

class AIUnitHandOverTest : public CAIUnitWorldTest
{
protected:
    void TearDown() override
    {
        m_theatre.reset();
        CAIUnitWorldTest::TearDown();
    }

    // A German theatre of the provinces, which the agent heads.
    void GiveTheatre(CTestUnitAgent& agent, const std::vector<int>& ids)
    {
        m_theatre = std::make_unique<CTheatre>(Tag(kGer));
        m_theatre->AssignNewID();
        for (int id : ids) {
            m_theatre->AddProvince(&Province(id));
            Province(id).SetTheatre(m_theatre->GetID());
        }
        agent.m_theatreId = m_theatre->GetID();
    }

    // Up to count land provinces other than those excluded and not next to
    // the one kept apart.
    std::vector<int> FindProvincesApartFrom(const std::vector<int>& excluded, int apart, std::size_t count)
    {
        const std::vector<int> near = LandNeighbours(apart);
        std::vector<int> found;
        for (int id = kWestmark; id <= kSandreach && found.size() < count; ++id) {
            if (std::find(excluded.begin(), excluded.end(), id) == excluded.end() &&
                std::find(near.begin(), near.end(), id) == near.end())
                found.push_back(id);
        }
        return found;
    }

    std::unique_ptr<CTheatre> m_theatre;
};

TEST_F(AIUnitHandOverTest, ADivisionLeavesOnlyWhenEnoughIdleDivisionsFaceTheHostileArmies)
{
    CTestUnitAgent& agent = Agent();
    CArmy& leaving = Make(kGer, kWestmark, {"infantry_brigade"});
    EXPECT_TRUE(agent.MayLeave(leaving, nullptr)) << "no hostile neighbour";

    const int neighbour = FirstLandNeighbour(kWestmark);
    SetHolders(neighbour, kFra, kFra);
    DeclareWar(kGer, kFra);
    Country(kGer).RebuildWarList();
    EXPECT_FALSE(agent.MayLeave(leaving, nullptr)) << "nobody stays";
    CArmy& first = Make(kGer, kWestmark, {"infantry_brigade"});
    EXPECT_TRUE(agent.MayLeave(leaving, nullptr)) << "a hostile neighbour without armies";

    Make(kFra, neighbour, {"infantry_brigade"});
    Make(kFra, neighbour, {"infantry_brigade"});
    EXPECT_FALSE(agent.MayLeave(leaving, nullptr));
    CArmy& second = Make(kGer, kWestmark, {"infantry_brigade"});
    EXPECT_TRUE(agent.MayLeave(leaving, nullptr));

    // One that leaves too, or that is on its way elsewhere, does not stay.
    CList<CUnit*> alsoLeaving;
    alsoLeaving.AddTail(&second);
    EXPECT_FALSE(agent.MayLeave(leaving, &alsoLeaving));
    m_ai->MoveUnit(first, FirstLandNeighbour(kWestmark), 1, false, false);
    EXPECT_FALSE(agent.MayLeave(leaving, nullptr));
}

// Three enemy brigades in a small lost area call for six; two are on their
// way, so divisions from farther away are sent until four more go. An area
// of four provinces is no small one: nothing is sent while it has four.
TEST_F(AIUnitHandOverTest, ALostSmallAreaDrawsTwiceTheEnemyBrigades)
{
    CTestUnitAgent& agent = Agent();
    const int lost = kWestmark;
    const int neighbour = FirstLandNeighbour(lost);
    GiveTheatre(agent, {neighbour});
    const COwnerArea* alone = &MakeArea({lost});
    int far = 0;
    ForEachNeighbour(Province(neighbour), true, [&](const CProvince& next) {
        if (far == 0 && next.IsLand() && next.GetId() != lost && !next.IsAdjacentToArea(alone))
            far = next.GetId();
    });
    ASSERT_NE(far, 0);
    const std::vector<int> others = FindProvincesApartFrom({lost, neighbour, far}, far, 3);
    ASSERT_EQ(others.size(), 3u);
    for (int id : {lost, others[0], others[1], others[2]})
        SetHolders(id, kGer, kFra);
    COwnerArea& area = MakeArea({lost, others[0], others[1], others[2]});
    COwnerArea& home = MakeArea({neighbour, far});
    home.ComputeNeighbours();
    area.ComputeNeighbours();
    DeclareWar(kGer, kFra);
    Country(kGer).RebuildWarList();
    Make(kFra, lost, {"infantry_brigade", "infantry_brigade", "infantry_brigade"});

    CArmy& onTheWay = Make(kGer, neighbour, {"infantry_brigade", "infantry_brigade"});
    m_ai->MoveUnit(onTheWay, lost, 1, false, false);
    agent.m_landUnits.AddTail(&onTheWay);
    std::vector<CArmy*> divisions;
    for (int division = 0; division < 3; ++division) {
        divisions.push_back(&Make(kGer, far, {"infantry_brigade", "infantry_brigade", "infantry_brigade"}));
        agent.m_landUnits.AddTail(divisions.back());
    }

    agent.OnProvinceControllerChanged(&Country(kGer), &Province(lost));
    EXPECT_EQ(m_ai->GetRecordedDestination(*divisions[0]), 0) << "an area of four";
    LeaveFormerArea(Province(others.back()));
    // Another country's loss is not the agent's business.
    agent.OnProvinceControllerChanged(&Country(kFra), &Province(lost));
    EXPECT_EQ(m_ai->GetRecordedDestination(*divisions[0]), 0);
    agent.OnProvinceControllerChanged(&Country(kGer), &Province(lost));
    EXPECT_EQ(m_ai->GetRecordedDestination(*divisions[0]), lost);
    EXPECT_EQ(m_ai->GetRecordedDestination(*divisions[1]), lost);
    EXPECT_EQ(m_ai->GetRecordedDestination(*divisions[2]), 0);
}

// Once every division of a corps is chosen, the corps goes whole in their
// place; while one of them stays, the chosen divisions go alone.
TEST_F(AIUnitHandOverTest, AFullyChosenCorpsIsHandedOverWhole)
{
    CTestUnitAgent& agent = Agent();
    CArmy& army = Make(kGer, kWestmark, {}, kArmyLevel);
    ASSERT_TRUE(agent.AttachUnit(&army));
    GiveTheatre(agent, {kWestmark});
    CArmy& corps = Make(kGer, kWestmark, {}, kCorpsLevel);
    corps.AttachChild(army);
    std::vector<CArmy*> divisions;
    for (int division = 0; division < 2; ++division) {
        divisions.push_back(&Make(kGer, kWestmark, {"infantry_brigade"}));
        divisions.back()->AttachChild(corps);
        agent.m_landUnits.AddTail(divisions.back());
    }
    CTheatre taker(Tag(kGer));

    const CList<CUnit*> one = agent.PickDivisionsToHandOver(1, {}, false, taker, 1.0f);
    ASSERT_EQ(one.GetSize(), 1);
    EXPECT_EQ(one.GetHeadData(), divisions[0]);
    const CList<CUnit*> both = agent.PickDivisionsToHandOver(2, {}, false, taker, 1.0f);
    ASSERT_EQ(both.GetSize(), 1);
    EXPECT_EQ(both.GetHeadData(), &corps);
    agent.DetachUnit(&army);
}

TEST_F(AIUnitHandOverTest, TheMeanDistanceCountsTheProvinceItselfTwice)
{
    CTestUnitAgent& agent = Agent();
    CList<CProvince*> provinces;
    EXPECT_FLOAT_EQ(agent.GetMeanDistance(Province(kWestmark), provinces), 10000.0f);
    const int neighbour = FirstLandNeighbour(kWestmark);
    provinces.AddTail(&Province(neighbour));
    const float apart = Province(kWestmark).GetDistanceTo(Province(neighbour)).Get();
    EXPECT_FLOAT_EQ(agent.GetMeanDistance(Province(kWestmark), provinces), apart);
    provinces.AddTail(&Province(kWestmark));
    EXPECT_FLOAT_EQ(agent.GetMeanDistance(Province(kWestmark), provinces), apart);
}

// With all its armies in one province the sub-command gathers next to it.
TEST_F(AIUnitHandOverTest, ASubCommandRalliesNextToItsArmies)
{
    CTestUnitAgent& agent = Agent();
    std::vector<int> ids;
    for (int id = kWestmark; id <= kSandreach; ++id)
        ids.push_back(id);
    MakeArea(ids);
    for (int id : ids)
        Province(id).SetBuildingLevel(Building("roads"), CFixedPoint(2), true);
    CArmy& corps = Make(kGer, kWestmark, {}, 3);
    Make(kGer, kWestmark, {"infantry_brigade"}).AttachChild(corps);
    Make(kGer, kWestmark, {"infantry_brigade"}).AttachChild(corps);
    int nearest = 0;
    float shortest = 1.0e9f;
    ForEachNeighbour(Province(kWestmark), true, [&](const CProvince& neighbour) {
        const float distance = Province(kWestmark).GetDistanceTo(neighbour).Get();
        if (neighbour.IsLand() && distance < shortest) {
            shortest = distance;
            nearest = neighbour.GetId();
        }
    });
    CProvince* rally = agent.ChooseRallyProvince(&corps);
    ASSERT_NE(rally, nullptr);
    EXPECT_EQ(rally->GetId(), nearest);
    EXPECT_EQ(agent.ChooseRallyProvince(nullptr), nullptr);
}

} // namespace
