/*
 * Checks how an agent handles sea transport: which armies count as committed to a landing, which
 * port of an area it picks, and when a loaded fleet leaves. The embarkation port and the landing
 * are set on the plan of the corps attached to the agent, and an army is matched to them by its
 * target. The fixture adds its own unit types to the game data before a test makes units. Ports
 * are looked up from the map, since the tests assume no fixed ids for them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "source/ai/unitplan.h"
#include "source/map/area.h"
#include "source/map/provincetemplate.h"
#include "tests/source/ai/tacticalagentworld.h"

namespace
{

constexpr int kCorpsLevel = 3;
constexpr int kFleetLevel = 5;

// The unit world with transport ships and a land type that cannot move.
class AIUnitTransportTest : public CAIUnitWorldTest
{
protected:
    void SetUp() override
    {
        CAIUnitWorldTest::SetUp();
        // The file must be written before the database is emptied and read again, or no unit could
        // be made of the two shipping types.
        WriteGameFile("units/shipping.txt", kShippingTypes);
        GetSubUnitDataBase().Reset();
        LoadSubUnitDatabase();
        ReloadCountries();
    }

    // The land provinces whose coast has a port.
    std::vector<int> FindPorts()
    {
        std::vector<int> ports;
        for (int id = kWestmark; id <= kSandreach; ++id) {
            // Goes by the province template, not by buildings, so a province is listed even while
            // it has no naval base. Ids come out in ascending order.
            if (Province(id).GetTemplate()->GetNavalBaseSeaZone() > 0)
                ports.push_back(id);
        }
        return ports;
    }

private:
    // An empty ship carries 30 and a railway gun weighs 10, so it is the speed of 0 that sets the
    // gun apart, not its size.
    static constexpr const char* kShippingTypes =
        "transport_ship = { type = naval transport = yes transport_capability = 30 max_strength = 100 "
        "default_organisation = 30 }\n"
        "railway_gun_brigade = { type = land max_strength = 3 default_organisation = 30 softness = 1 "
        "combat_width = 1 maximum_speed = 0 transport_weight = 10 }\n";
};

// A landing binds the armies its agent targets at the landing province
// while they head for the area of the embarkation port.
TEST_F(AIUnitTransportTest, ALandingBindsTheArmiesHeadingForItsEmbarkationArea)
{
    // Northcape shares the area with the port at Westmark, so the division counts without standing
    // in the port itself. Sandreach stays outside.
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
    // Only the embarkation port changes; the landing still matches the division's target.
    corps.GetPlan().SetTransportState(kSandreach, kIsle);
    EXPECT_FALSE(agent.IsUnitCommitted(division)) << "the port lies in another area";

    // Under no corps and without a target, this unit is committed by its staging province alone.
    CArmy& paratroopers = Make(kGer, kSandreach, {"paratrooper_brigade"});
    EXPECT_FALSE(agent.IsUnitCommitted(paratroopers));
    paratroopers.SetStagingProvince(kSandreach);
    EXPECT_TRUE(agent.IsUnitCommitted(paratroopers));
    agent.DetachUnit(&corps);
}

TEST_F(AIUnitTransportTest, ThePortNearestOrOfTheLargestBaseIsFound)
{
    const std::vector<int> ports = FindPorts();
    ASSERT_GE(ports.size(), 2u);
    COwnerArea& area = MakeArea({ports[0], ports[1]});
    CTestUnitAgent& agent = Agent();
    EXPECT_EQ(agent.FindPortNear(area, nullptr), nullptr) << "no naval base";

    Province(ports[0]).SetBuildingLevel(Building("naval_base"), CFixedPoint(1), true);
    Province(ports[1]).SetBuildingLevel(Building("naval_base"), CFixedPoint(1), true);
    EXPECT_EQ(agent.FindPortNear(area, nullptr), &Province(ports[0])) << "the first of equal bases";
    // Bases are still equal here, so the province passed in decides, not the order in the area.
    EXPECT_EQ(agent.FindPortNear(area, &Province(ports[1])), &Province(ports[1]));
    Province(ports[1]).SetBuildingLevel(Building("naval_base"), CFixedPoint(3), true);
    EXPECT_EQ(agent.FindPortNear(area, nullptr), &Province(ports[1]));
}

// A loaded fleet that may dock at the landing waits while a unit that
// still fits is near the port; one that cannot move never comes, so the
// fleet sails for the landing without dividing by its speed of 0.
TEST_F(AIUnitTransportTest, ADockingFleetWaitsForANearUnitButNotForOneThatCannotMove)
{
    const std::vector<int> ports = FindPorts();
    ASSERT_GE(ports.size(), 2u);
    const int embark = ports[0];
    const int landing = ports[1];
    for (int port : ports)
        Province(port).SetBuildingLevel(Building("naval_base"), CFixedPoint(1), true);
    MakeArea({embark});
    // A destination of 0 means that no move was recorded for the fleet.
    const struct
    {
        const char* waiting;
        int destination;
    } cases[] = {{"infantry_brigade", 0}, {"railway_gun_brigade", landing}};
    for (const auto& item : cases) {
        // Each round has its own corps, agent and fleet, so the first fleet's result cannot pass
        // for the second's.
        CArmy& corps = Make(kGer, embark, {}, kCorpsLevel);
        CTestTacticalAgent agent(*m_ai);
        ASSERT_TRUE(agent.AttachUnit(&corps));
        corps.GetPlan().SetTransportState(embark, landing);
        CNavy& fleet = Make<CNavy>(kGer, embark, {"transport_ship"}, kFleetLevel);
        agent.m_transportFleets.AddTail(&fleet);
        CArmy& loaded = Make(kGer, embark, {"infantry_brigade"});
        CArmy& waiting = Make(kGer, embark, {item.waiting});
        for (CArmy* army : {&loaded, &waiting}) {
            army->SetTarget(landing);
            // The lists are filled by hand, as neither the fleet nor the armies are attached under
            // the corps.
            agent.m_landUnits.AddTail(army);
        }
        fleet.LoadUnit(loaded);
        agent.HandleLoadedTransport(fleet);
        EXPECT_EQ(m_ai->GetRecordedDestination(fleet), item.destination) << item.waiting;
        agent.DetachUnit(&corps);
    }
}

} // namespace
