#include <gtest/gtest.h>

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

} // namespace
