#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "source/ai/unitplan.h"
#include "source/country/country.h"
#include "source/economy/goodspool.h"
#include "source/map/area.h"
#include "source/map/terrain.h"
#include "source/map/theatre.h"
#include "tests/source/ai/aiunitworld.h"

namespace
{

constexpr int kTheatreLevel = 0;

// The unit world with the ships and planes of the force needs as well, and
// a theatre of four provinces, two of them mountains and one plains, each
// an objective of its headquarters' plan.
class AIUnitForcesTest : public CAIUnitWorldTest
{
protected:
    void SetUp() override
    {
        CAIUnitWorldTest::SetUp();
        LoadCarriers("30");
        m_provinces = PickTerrain();
        ASSERT_EQ(m_provinces.size(), 4u) << "the world has two mountains, a plains and another province";
    }

    void TearDown() override
    {
        m_agent.reset();
        m_theatre.reset();
        m_sovietAI.reset();
        CAIUnitWorldTest::TearDown();
    }

    // An agent of the country's AI heading the theatre, with the first
    // objectives of its area.
    CTestUnitAgent& TheatreAgent(CKovAI& ai, int country, int objectives)
    {
        for (int id : m_provinces)
            SetHolders(id, country, country);
        // Made after the handover: the fixture's world holds provinces
        // without areas, which an area's update on a handover would adopt.
        MakeArea(m_provinces);
        m_theatre = std::make_unique<CTheatre>(Tag(country));
        m_theatre->AssignNewID();
        for (int id : m_provinces)
            m_theatre->AddProvince(&Province(id));
        m_theatre->RebuildAreas();
        m_headquarters = &Make(country, m_provinces[0], {}, kTheatreLevel);
        m_agent = std::make_unique<CTestUnitAgent>(ai);
        m_agent->m_theatreId = m_theatre->GetID();
        m_agent->AttachUnit(m_headquarters);
        for (int k = 0; k < objectives; ++k)
            m_headquarters->GetPlan().ToggleObjective(m_provinces[k]);
        for (int id : m_provinces)
            m_agent->m_areaProvinces.AddTail(&Province(id));
        return *m_agent;
    }

    CAIUnit::CForceNeeds WorkOut(CTestUnitAgent& agent)
    {
        CAIUnit::CForceNeeds needs;
        EXPECT_TRUE(agent.WorkOutTheatreForces(needs));
        return needs;
    }

    static int Index(const char* key) { return Type(key).GetIndex(); }

    // The ships and planes again, the transport ship and plane of the
    // capability.
    void LoadCarriers(const std::string& capability)
    {
        WriteGameFile("units/fleet.txt", kFleetTypes + TransportTypes(capability));
        GetSubUnitDataBase().Reset();
        LoadSubUnitDatabase();
        ReloadCountries();
    }

    std::vector<int> m_provinces;
    std::unique_ptr<CTheatre> m_theatre;
    std::unique_ptr<CKovAI> m_sovietAI;
    std::unique_ptr<CTestUnitAgent> m_agent;
    CUnit* m_headquarters = nullptr;

private:
    // Two mountains, one plains and one of neither.
    std::vector<int> PickTerrain()
    {
        std::vector<int> mountains;
        std::vector<int> plains;
        std::vector<int> others;
        for (int id = kWestmark; id <= kSandreach; ++id) {
            const CTerrain* terrain = Province(id).GetTerrain();
            if (terrain == nullptr)
                continue;
            std::vector<int>& kind = terrain->IsMountain() ? mountains : terrain->IsPlains() ? plains : others;
            kind.push_back(id);
        }
        if (mountains.size() < 2 || plains.empty() || others.empty())
            return {};
        return {mountains[0], mountains[1], plains[0], others[0]};
    }

    static std::string TransportTypes(const std::string& capability)
    {
        return "transport_ship = { type = naval transport = yes transport_capability = " + capability +
               " max_strength = 100 default_organisation = 30 }\n"
               "transport_plane = { type = air transport_capability = " +
               capability + " max_strength = 100 default_organisation = 30 }\n";
    }

    static constexpr const char* kFleetTypes =
        "battleship = { type = naval capital = yes max_strength = 100 default_organisation = 30 }\n"
        "heavy_cruiser = { type = naval max_strength = 100 default_organisation = 30 }\n"
        "light_cruiser = { type = naval max_strength = 100 default_organisation = 30 }\n"
        "submarine = { type = naval sub = yes max_strength = 100 default_organisation = 30 }\n"
        "naval_bomber = { type = air max_strength = 100 default_organisation = 30 }\n"
        "multi_role = { type = air max_strength = 100 default_organisation = 30 }\n";
};

// Twelve brigades over two mountains and a plains province of four: a
// quarter of them mountain brigades, a twelfth each armour and mobile (the
// best mobile type the files have), the rest infantry; a country spending
// more than it earns halves armour and mobile. The optimum is half as much
// again, halves rounded to even.
TEST_F(AIUnitForcesTest, TheLandBrigadesFollowTheTerrainAndTheBalance)
{
    CTestUnitAgent& agent = TheatreAgent(*m_ai, kGer, 4);
    struct Case
    {
        int usage;
        int mountain;
        int armour;
        int mobile;
        int infantry;
        int infantryOptimum;
    };
    const Case cases[] = {{0, 3, 1, 1, 7, 10}, {5, 3, 0, 0, 9, 14}};
    for (const Case& c : cases) {
        Country(kGer).AddUsage(kGoodsMoney, CFixedPoint(c.usage));
        const CAIUnit::CForceNeeds needs = WorkOut(agent);
        EXPECT_EQ(needs.minimum[Index("bergsjaeger_brigade")], c.mountain) << c.usage;
        EXPECT_EQ(needs.minimum[Index("armor_brigade")], c.armour) << c.usage;
        EXPECT_EQ(needs.minimum[Index("motorized_brigade")], c.mobile) << c.usage;
        EXPECT_EQ(needs.minimum[Index("infantry_brigade")], c.infantry) << c.usage;
        EXPECT_EQ(needs.optimum[Index("bergsjaeger_brigade")], 4) << c.usage;
        EXPECT_EQ(needs.optimum[Index("infantry_brigade")], c.infantryOptimum) << c.usage;
    }
}

// The area's provinces count the terrain; without them and without fronts
// there is nothing to plan; an agent without a theatre plans nothing.
TEST_F(AIUnitForcesTest, NothingIsWorkedOutWithoutTerrainToCountOrATheatre)
{
    CTestUnitAgent& agent = TheatreAgent(*m_ai, kGer, 1);
    agent.m_areaProvinces.RemoveAll();
    CAIUnit::CForceNeeds needs;
    EXPECT_FALSE(agent.WorkOutTheatreForces(needs));
    agent.m_facingProvinces.AddTail(&Province(m_provinces[2]));
    ASSERT_TRUE(agent.WorkOutTheatreForces(needs));
    EXPECT_EQ(needs.minimum[Index("armor_brigade")], 1) << "three brigades over one plains province";
    EXPECT_EQ(needs.minimum[Index("motorized_brigade")], 1);
    EXPECT_EQ(needs.minimum[Index("infantry_brigade")], 1);
    agent.m_theatreId = CID();
    EXPECT_FALSE(agent.WorkOutTheatreForces(needs));
}

// Enemy ships are answered kind by kind: a capital ship by a capital ship, a
// heavy cruiser by a cruiser, any other warship by a destroyer, of which
// half are kept but never fewer than the transports / 3 and the capital
// ships. The threat they make calls for naval bombers.
TEST_F(AIUnitForcesTest, EnemyFleetsAndShippingCallForShips)
{
    CTestUnitAgent& agent = TheatreAgent(*m_ai, kGer, 1);
    CNavy& fleet = Make<CNavy>(kFra, kOpenSea,
                               {"battleship", "battleship", "battleship", "heavy_cruiser", "light_cruiser",
                                "light_cruiser", "submarine", "transport_ship"},
                               5);
    agent.m_fleetTargets.AddTail(fleet.GetID());
    agent.m_fleetTargets.AddTail(CID());
    agent.m_transportWeightNeeded = 100;

    const CAIUnit::CForceNeeds needs = WorkOut(agent);
    EXPECT_EQ(needs.minimum[Index("battleship")], 3);
    EXPECT_EQ(needs.minimum[Index("heavy_cruiser")], 1);
    EXPECT_EQ(needs.minimum[Index("transport_ship")], 4) << "ceiling of 100 / 30";
    EXPECT_EQ(needs.minimum[Index("destroyer")], 4) << "three warships halved, raised to 4 / 3 + 3";
    EXPECT_EQ(needs.minimum[Index("naval_bomber")], 1) << "a threat of 0.45 + 0.07 + 0.04";
    EXPECT_EQ(needs.minimum[Index("multi_role")], 0);
    ASSERT_EQ(agent.GetFleetTargetLocations().GetSize(), 1);
    EXPECT_EQ(agent.GetFleetTargetLocations().GetHeadData(), &Province(kOpenSea));

    // Run again, the locations are rebuilt, not added to.
    WorkOut(agent);
    EXPECT_EQ(agent.GetFleetTargetLocations().GetSize(), 1);
}

// Transports of capability 0 carry nothing, so none is asked for, and
// nothing divides by their capability.
TEST_F(AIUnitForcesTest, CarriersOfNoCapabilityAreNotAskedFor)
{
    LoadCarriers("0");
    CTestUnitAgent& agent = TheatreAgent(*m_ai, kGer, 1);
    agent.m_landUnits.AddTail(&Make(kGer, m_provinces[0], {"paratrooper_brigade"}));
    agent.m_transportWeightNeeded = 100;
    const CAIUnit::CForceNeeds needs = WorkOut(agent);
    EXPECT_EQ(needs.minimum[Index("transport_plane")], 0);
    EXPECT_EQ(needs.minimum[Index("transport_ship")], 0);
}

// The Soviet Union plans half as many land brigades again per division and
// a third of the rest.
TEST_F(AIUnitForcesTest, TheSovietUnionWantsMoreLandAndLessElse)
{
    m_sovietAI = std::make_unique<CKovAI>("SOV", kSov);
    CTestUnitAgent& agent = TheatreAgent(*m_sovietAI, kSov, 2);
    agent.m_transportWeightNeeded = 180;

    const CAIUnit::CForceNeeds needs = WorkOut(agent);
    int land = 0;
    for (const char* key : {"bergsjaeger_brigade", "armor_brigade", "motorized_brigade", "infantry_brigade"})
        land += needs.minimum[Index(key)];
    EXPECT_EQ(land, 9);
    EXPECT_EQ(needs.minimum[Index("transport_ship")], 2) << "six transports / 3";
    EXPECT_EQ(needs.optimum[Index("transport_ship")], 3);
    EXPECT_EQ(needs.minimum[Index("destroyer")], 1) << "2 escorts / 3, rounded";
}

} // namespace
