#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "morvanelib/tokens/keywordids.h"
#include "source/country/country.h"
#include "source/map/area.h"
#include "source/units/order.h"
#include "tests/source/ai/tacticalagentworld.h"

namespace
{

class AIUnitDeploymentTest : public CTacticalAgentWorldTest
{
protected:
    void SetUp() override
    {
        CTacticalAgentWorldTest::SetUp();
        std::vector<int> land;
        for (int id = kWestmark; id <= kSandreach; ++id) {
            Province(id).SetBuildingLevel(Building("roads"), CFixedPoint(5), true);
            land.push_back(id);
        }
        MakeArea(land);
    }

    CArmy& Available(int province, const std::vector<const char*>& types)
    {
        CArmy& division = Make(kGer, province, types);
        m_agent->m_availableDivisions.AddTail(&division);
        return division;
    }

    int Heading(const CUnit& unit) const
    {
        const int recorded = m_ai->GetRecordedDestination(unit);
        return recorded != 0 ? recorded : unit.GetLocation();
    }
};

// With no valued provinces every division but those of garrison brigades
// holds the line: a division marked for garrison duty before is released,
// and the seven are spread three, two and two over the three provinces.
TEST_F(AIUnitDeploymentTest, WithoutValuedProvincesOnlyGarrisonBrigadesGarrison)
{
    Fill(m_agent->m_areaProvinces, {kWestmark, kNorthcape, kRiverbend});
    ASSERT_GE(Province(kWestmark).GetInfrastructure(), CFixedPoint(0.3f));
    std::vector<CArmy*> divisions;
    for (int index = 0; index < 7; ++index)
        divisions.push_back(&Available(kMidfield, {"infantry_brigade"}));
    divisions[0]->SetAIGarrison(true);
    CArmy& garrison = Available(kMidfield, {"garrison_brigade"});

    m_agent->PlanDeployment(true);
    EXPECT_TRUE(garrison.IsAIGarrison());
    EXPECT_EQ(Heading(garrison), kMidfield);
    std::map<int, int> held;
    for (CArmy* division : divisions) {
        EXPECT_FALSE(division->IsAIGarrison());
        ++held[Heading(*division)];
    }
    EXPECT_EQ(held, (std::map<int, int>{{kWestmark, 3}, {kNorthcape, 2}, {kRiverbend, 2}}));
    EXPECT_FALSE(m_agent->IsFirstPass());
}

// Divisions standing on the line stay on it; each province of the line in
// turn takes divisions from one that holds more than it would after one
// more: of six at Westmark, Northcape takes three (Westmark keeping three),
// then Riverbend one (two and one after it).
TEST_F(AIUnitDeploymentTest, TheLineIsFilledFromItsProvincesWithASurplus)
{
    Fill(m_agent->m_areaProvinces, {kWestmark, kNorthcape, kRiverbend});
    std::vector<CArmy*> divisions;
    for (int index = 0; index < 6; ++index)
        divisions.push_back(&Available(kWestmark, {"infantry_brigade"}));

    m_agent->PlanDeployment(true);
    std::map<int, int> held;
    for (CArmy* division : divisions)
        ++held[Heading(*division)];
    EXPECT_EQ(held, (std::map<int, int>{{kWestmark, 2}, {kNorthcape, 3}, {kRiverbend, 1}}));
}

// Without a front every division garrisons, one to a valued province.
TEST_F(AIUnitDeploymentTest, AGarrisonProvinceTakesNoMoreThanItsShare)
{
    m_agent->m_provinceValues.AddTail(new CProvinceValue(kNorthcape, 50));
    std::vector<CArmy*> divisions;
    for (int index = 0; index < 6; ++index)
        divisions.push_back(&Available(kMidfield, {"infantry_brigade"}));

    m_agent->PlanDeployment(true);
    int sent = 0;
    for (CArmy* division : divisions)
        sent += Heading(*division) == kNorthcape ? 1 : 0;
    EXPECT_EQ(sent, 1);
}

// More valued provinces than garrisons: the most valuable gets one all the
// same.
TEST_F(AIUnitDeploymentTest, AFewGarrisonsGoToTheMostValuableProvinces)
{
    m_agent->m_provinceValues.AddTail(new CProvinceValue(kNorthcape, 50));
    m_agent->m_provinceValues.AddTail(new CProvinceValue(kWestmark, 40));
    m_agent->m_provinceValues.AddTail(new CProvinceValue(kRiverbend, 30));
    CArmy& first = Available(kMidfield, {"infantry_brigade"});
    CArmy& second = Available(kMidfield, {"infantry_brigade"});
    m_agent->m_areaProvinces.AddTail(&Province(kSandreach));
    m_agent->m_provinceValues.AddTail(new CProvinceValue(kSandreach, 25));

    m_agent->PlanDeployment(true);
    EXPECT_TRUE(first.IsAIGarrison());
    EXPECT_TRUE(second.IsAIGarrison());
    EXPECT_EQ(Heading(first), kNorthcape);
    EXPECT_EQ(Heading(second), kWestmark);
}

// A garrison standing in the valued province while still carrying an order
// for a province of ours elsewhere is stopped there once; the stop is
// carried out later, so the run must not choose it again.
TEST_F(AIUnitDeploymentTest, AGarrisonStoppedWhereItStandsIsPlacedOnce)
{
    m_agent->m_provinceValues.AddTail(new CProvinceValue(kNorthcape, 50));
    CArmy& division = Available(kNorthcape, {"infantry_brigade"});
    division.SetOrder(CreateOrderByType(&division, kKeywordStrategicRedeployment, &Province(kMidfield)));
    ASSERT_EQ(m_ai->GetOrderTargetProvince(division), kMidfield);

    m_agent->PlanDeployment(true);
    EXPECT_TRUE(division.IsAIGarrison());
    EXPECT_EQ(m_ai->GetRecordedDestination(division), 0);
}

struct CReserveCase
{
    float strength;
    int enemies;
    int idleFriends;
    bool leaves;
};

class AIUnitReserveTest : public AIUnitDeploymentTest, public testing::WithParamInterface<CReserveCase>
{
};

// A reserve division in a threatened province goes back to the second line
// when it is worn out, or when half as many idle armies as enemies stay.
TEST_P(AIUnitReserveTest, AThreatenedReserveLeavesWhenWeakOrCovered)
{
    SetHolders(kNorthcape, kFra, kFra);
    Fill(m_agent->m_secondLineProvinces, {kRiverbend});
    for (int enemy = 0; enemy < GetParam().enemies; ++enemy)
        Make(kFra, kNorthcape, {"infantry_brigade"});
    for (int friendly = 0; friendly < GetParam().idleFriends; ++friendly)
        Make(kGer, kWestmark, {"infantry_brigade"});
    CArmy& reserve = Make(kGer, kWestmark, {"infantry_brigade"});
    SetShares(reserve, GetParam().strength, 1.0f);
    m_agent->m_reserveDivisions.AddTail(&reserve);

    m_agent->PlanDeployment(true);
    EXPECT_EQ(Heading(reserve) == kRiverbend, GetParam().leaves);
}

INSTANTIATE_TEST_SUITE_P(Threats, AIUnitReserveTest,
                         testing::Values(CReserveCase{0.15f, 2, 0, true}, CReserveCase{0.5f, 2, 0, false},
                                         CReserveCase{0.5f, 2, 1, true}, CReserveCase{0.5f, 4, 1, false},
                                         CReserveCase{0.5f, 4, 2, true}),
                         [](const testing::TestParamInfo<CReserveCase>& info) {
                             return "Strength" + std::to_string(static_cast<int>(info.param.strength * 100.0f)) +
                                    "Enemies" + std::to_string(info.param.enemies) + "Idle" +
                                    std::to_string(info.param.idleFriends);
                         });

// A division marching through a large enemy area only takes its first step;
// a corps on such a march is stopped.
TEST_F(AIUnitDeploymentTest, AMarchThroughALargeEnemyAreaStopsAtItsFirstStep)
{
    for (int id : {kNorthcape, kHighcrag, kStonepeak, kLakeland})
        SetHolders(id, kFra, kFra);
    MakeArea({kNorthcape, kHighcrag, kStonepeak, kLakeland});
    CArmy& division = Division(kWestmark, {"infantry_brigade"});
    CArmy& corps = Make(kGer, kWestmark, {}, 3);
    for (CArmy* unit : {&division, &corps}) {
        unit->SetPath(Ids({kNorthcape, kHighcrag, kEastmark}));
        ASSERT_TRUE(m_ai->MoveUnit(*unit, kEastmark, 1, false, false));
        m_agent->m_landUnits.AddTail(unit);
    }

    m_agent->PlanDeployment(false);
    EXPECT_EQ(m_ai->GetRecordedDestination(division), kNorthcape);
    EXPECT_EQ(m_ai->GetRecordedDestination(corps), 0);
}

} // namespace
