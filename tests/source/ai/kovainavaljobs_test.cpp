#include <gtest/gtest.h>

#include "source/economy/convoy.h"
#include "source/game/idcounters.h"
#include "source/units/unit.h"
#include "tests/source/ai/kovaijobsworld.h"

namespace
{

// The north has a port on the Narrows and hunts a French destroyer there.
class KovAINavalJobsTest : public CKovAIJobsWorldTest
{
protected:
    void SetUp() override
    {
        CKovAIJobsWorldTest::SetUp();
        Province(kNorthcape).SetBuildingLevel(Building("naval_base"), CFixedPoint(1), true);
        m_north.theatre->RebuildAreas();
        ASSERT_FALSE(m_north.theatre->GetPorts().IsEmpty());
        CNavy& french = Make<CNavy>(kFra, kNarrows, {"destroyer"}, 5);
        m_north.agent->AddFleetTarget(french.GetID());
    }
};

// Submarines and transports are no warships: without one the surface
// fleets stay where they are, and a destroyer then takes them north.
TEST_F(KovAINavalJobsTest, ANavyOfSubmarinesAndTransportsMovesNoSurfaceFleet)
{
    CNavy& submarines = OwnGroup<CNavy>(kOpenSea, {"submarine"});
    CNavy& transports = OwnGroup<CNavy>(kOpenSea, {"transport_ship"});
    EXPECT_EQ(CountPosted([&] { m_ai->OrganiseFleets(); }), 0);
    EXPECT_EQ(submarines.GetParent(), nullptr);
    EXPECT_EQ(transports.GetParent(), nullptr);

    CNavy& destroyers = OwnGroup<CNavy>(kOpenSea, {"destroyer"});
    EXPECT_EQ(CountPosted([&] { m_ai->OrganiseFleets(); }), 2);
    EXPECT_EQ(destroyers.GetParent(), m_north.headquarters);
    EXPECT_EQ(transports.GetParent(), m_north.headquarters);
    EXPECT_EQ(submarines.GetParent(), nullptr) << "no theatre raids convoys";
}

// A French convoy from Isle to Lakeland at war weighs a twentieth of its
// capacity, whole, for the north, the only theatre with a port: 100 weighs
// 5, 10 nothing.
TEST_F(KovAINavalJobsTest, AnEnemyConvoyWeighsATwentiethOfItsCapacity)
{
    SetHolders(kIsle, kFra, kFra);
    SetHolders(kLakeland, kFra, kFra);
    DeclareWar(kGer, kFra);
    Country(kGer).RebuildWarList();
    Country(kFra).RebuildWarList();
    Province(kIsle).SetBuildingLevel(Building("naval_base"), CFixedPoint(1), true);
    CConvoy& convoy = *Country(kFra).CreateConvoy(NewConvoyId(), Province(kIsle), Province(kLakeland), 0, 0, true);
    const int thirds = convoy.GetPath().GetSize() / 3;
    ASSERT_GT(thirds, 0);
    struct Case
    {
        int capacity;
        int weight;
    };
    for (const Case& c : {Case{100, 5}, Case{10, 0}}) {
        // The capacity is 1 and a tenth of the end's naval base per three
        // provinces of the route.
        const int level = (c.capacity - 1) * 10 / thirds;
        Province(kLakeland).SetBuildingLevel(Building("naval_base"), CFixedPoint(level), true);
        ASSERT_EQ(convoy.GetCapacity(), c.capacity);
        m_ai->AssignNavalTargets();
        EXPECT_EQ(m_north.agent->GetConvoyTargets().GetSize(), 1) << c.capacity;
        EXPECT_EQ(m_north.agent->GetConvoyRaidWeight(), c.weight) << c.capacity;
    }
}

} // namespace
