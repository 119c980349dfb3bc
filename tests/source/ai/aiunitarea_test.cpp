#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "source/ai/aistrategy.h"
#include "source/country/country.h"
#include "source/economy/faction.h"
#include "source/map/area.h"
#include "source/map/areaborder.h"
#include "source/map/theatre.h"
#include "tests/source/ai/tacticalagentworld.h"

namespace
{

class AIUnitAreaTest : public CTacticalAgentWorldTest
{
protected:
    void SetRoads(int id) { Province(id).SetBuildingLevel(Building("roads"), CFixedPoint(1), true); }

    // Outlives the countries, which keep a link to it.
    CFaction m_faction{nullptr};
};

// A facing province scores by its mean distance to the plan's objectives
// in its area: alone it keeps that mean; of two, the nearer scores 100 and
// the farther 0.
TEST_F(AIUnitAreaTest, TheFacingProvincesAreScoredByTheirNearnessToTheObjectives)
{
    const std::vector<int> neighbours = LandNeighbours(kRiverbend);
    ASSERT_GE(neighbours.size(), 2u);
    const int facing = neighbours[0];
    const int objective = neighbours[1];
    for (int id : {facing, objective})
        SetHolders(id, kFra, kFra);
    MakeArea({facing, objective});
    Plan().ToggleObjective(objective);
    CList<CProvince*> area;
    Fill(area, {kRiverbend});

    SetRoads(facing);
    m_agent->UpdateFacingProvinces(area);
    ASSERT_EQ(m_agent->GetFacingProvinces().GetSize(), 1);
    const std::map<int, float> alone = m_agent->GetTargetScores();
    ASSERT_EQ(alone.size(), 1u);
    EXPECT_FLOAT_EQ(alone.at(facing), Province(facing).GetDistanceTo(Province(objective)).Get());

    SetRoads(objective);
    m_agent->UpdateFacingProvinces(area);
    const std::map<int, float> both = m_agent->GetTargetScores();
    ASSERT_EQ(both.size(), 2u);
    EXPECT_FLOAT_EQ(both.at(facing), 0.0f);
    EXPECT_FLOAT_EQ(both.at(objective), 100.0f);
}

// A border whose enemy the strategy may merely target is taken by a
// theatre, but by a "hot" one only while that war is prepared.
TEST_F(AIUnitAreaTest, AHotTheatreTakesATargetableBorderOnlyWhileThatWarIsPrepared)
{
    Country(kIta).JoinFaction(&m_faction);
    CAIStrategy& strategy = Country(kGer).GetStrategy();
    ASSERT_TRUE(strategy.MayTarget(Tag(kIta)));
    ASSERT_FALSE(strategy.IsHostile(Tag(kIta)));
    SetRoads(kWestmark);
    CTheatre theatre(Tag(kGer));
    theatre.AssignNewID();
    auto* border = new CAreaBorder();
    border->localEnemy = Tag(kIta);
    border->AddTail(&Province(kWestmark));
    theatre.AddFront(border, false);

    const struct
    {
        bool hot;
        bool prepared;
        bool taken;
    } cases[] = {{false, false, true}, {true, false, false}, {true, true, true}};
    for (const auto& item : cases) {
        theatre.SetHot(item.hot);
        if (item.prepared)
            strategy.PrepareWar(Tag(kIta), 1.0f);
        m_agent->SetUpFromTheatre(&theatre);
        EXPECT_EQ(m_agent->GetAreaProvinces().Contains(&Province(kWestmark)), item.taken)
            << "hot " << item.hot << ", prepared " << item.prepared;
    }
}

// Only an enemy area of more than five provinces makes a front: beside one
// of five the coverage is 1.0; beside one of six it is the share of front
// provinces held by a division, over at most the divisions available.
TEST_F(AIUnitAreaTest, TheFrontCoverageCountsOnlyLargeEnemyAreas)
{
    const int front = kRiverbend;
    const int enemy = FirstLandNeighbour(front);
    std::vector<int> enemyArea = {enemy};
    for (int id = kWestmark; id <= kSandreach && enemyArea.size() < 6; ++id) {
        if (id != front && id != enemy)
            enemyArea.push_back(id);
    }
    ASSERT_EQ(enemyArea.size(), 6u);
    for (int id : enemyArea)
        SetHolders(id, kFra, kFra);
    Fill(m_agent->m_areaProvinces, {front});
    // Under the corps, which no longer stands as a division of its own.
    m_agent->m_availableDivisions.AddTail(&Division(kSandreach, {"infantry_brigade"}));

    MakeArea(std::vector<int>(enemyArea.begin(), enemyArea.end() - 1));
    EXPECT_FLOAT_EQ(m_agent->GetFrontCoverage(), 1.0f) << "five provinces";
    MakeArea(enemyArea);
    EXPECT_FLOAT_EQ(m_agent->GetFrontCoverage(), 0.0f) << "six, the front unheld";
    Make(kGer, front, {"infantry_brigade"});
    EXPECT_FLOAT_EQ(m_agent->GetFrontCoverage(), 1.0f) << "six, the front held";
}

} // namespace
