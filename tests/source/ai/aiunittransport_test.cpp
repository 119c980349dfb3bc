#include <gtest/gtest.h>

#include <vector>

#include "source/ai/unitplan.h"
#include "source/map/area.h"
#include "source/map/provincetemplate.h"
#include "tests/source/ai/aiunitworld.h"

namespace
{

constexpr int kCorpsLevel = 3;

class AIUnitTransportTest : public CAIUnitWorldTest
{
};

// A landing binds the armies its agent targets at the landing province
// while they head for the area of the embarkation port.
TEST_F(AIUnitTransportTest, ALandingBindsTheArmiesHeadingForItsEmbarkationArea)
{
    MakeArea({kWestmark, kNorthcape});
    CArmy& corps = Make(kGer, kWestmark, {"infantry_brigade"}, kCorpsLevel);
    CAITacticalUnit agent(*m_ai);
    ASSERT_TRUE(agent.AttachUnit(&corps));
    CArmy& division = Make(kGer, kNorthcape, {"infantry_brigade"});
    division.AttachChild(corps);
    EXPECT_FALSE(agent.IsUnitCommitted(division)) << "no target";

    division.SetTarget(kIsle);
    EXPECT_FALSE(agent.IsUnitCommitted(division)) << "no landing planned";
    corps.GetPlan().SetTransportState(kWestmark, kIsle);
    EXPECT_TRUE(agent.IsUnitCommitted(division));
    corps.GetPlan().SetTransportState(kSandreach, kIsle);
    EXPECT_FALSE(agent.IsUnitCommitted(division)) << "the port lies in another area";

    CArmy& paratroopers = Make(kGer, kSandreach, {"paratrooper_brigade"});
    EXPECT_FALSE(agent.IsUnitCommitted(paratroopers));
    paratroopers.SetStagingProvince(kSandreach);
    EXPECT_TRUE(agent.IsUnitCommitted(paratroopers));
    agent.DetachUnit(&corps);
}

TEST_F(AIUnitTransportTest, ThePortNearestOrOfTheLargestBaseIsFound)
{
    std::vector<int> ports;
    for (int id = kWestmark; id <= kSandreach; ++id) {
        if (Province(id).GetTemplate()->GetNavalBaseSeaZone() > 0)
            ports.push_back(id);
    }
    ASSERT_GE(ports.size(), 2u);
    COwnerArea& area = MakeArea({ports[0], ports[1]});
    CTestUnitAgent& agent = Agent();
    EXPECT_EQ(agent.FindPortNear(area, nullptr), nullptr) << "no naval base";

    Province(ports[0]).SetBuildingLevel(Building("naval_base"), CFixedPoint(1), true);
    Province(ports[1]).SetBuildingLevel(Building("naval_base"), CFixedPoint(1), true);
    EXPECT_EQ(agent.FindPortNear(area, nullptr), &Province(ports[0])) << "the first of equal bases";
    EXPECT_EQ(agent.FindPortNear(area, &Province(ports[1])), &Province(ports[1]));
    Province(ports[1]).SetBuildingLevel(Building("naval_base"), CFixedPoint(3), true);
    EXPECT_EQ(agent.FindPortNear(area, nullptr), &Province(ports[1]));
}

} // namespace
