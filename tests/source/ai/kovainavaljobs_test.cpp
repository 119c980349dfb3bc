#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>

#include "source/economy/convoy.h"
#include "source/game/idcounters.h"
#include "source/map/map.h"
#include "source/map/provincetemplate.h"
#include "source/units/unit.h"
#include "tests/morvanelib/io/tempdirectory.h"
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

struct CFleetReachCase
{
    int distance;
    bool counts;
};

// The north's port, Northcape, lies at the case's naval distance from the
// Open Sea, where a French destroyer sails at war with Germany. The test
// world's seas are far smaller: the distance is written into the map's
// naval distance cache, which the build of the world then reads.
class KovAIFleetReachTest : public CKovAIJobsWorldTest, public testing::WithParamInterface<CFleetReachCase>
{
protected:
    void PrepareMapFolder() override
    {
        // A first build writes the caches that the second reads.
        const CMap& map = *CreateMap(nullptr);
        const int port = map.GetProvinceTemplate(kNorthcape)->GetNavalIndex();
        const int sea = map.GetProvinceTemplate(kOpenSea)->GetNavalIndex();
        const int count = map.GetNavalNodeCount();
        DestroyMap();
        SetCachedNavalDistance(port, sea, count, GetParam().distance);
    }

    void SetUp() override
    {
        CKovAIJobsWorldTest::SetUp();
        Province(kNorthcape).SetBuildingLevel(Building("naval_base"), CFixedPoint(1), true);
        m_north.theatre->RebuildAreas();
        DeclareWar(kGer, kFra);
        Country(kGer).RebuildWarList();
        Country(kFra).RebuildWarList();
        m_french = &Make<CNavy>(kFra, kOpenSea, {"destroyer"}, 5);
        Country(kFra).AddUnit(m_french);
    }

    void TearDown() override
    {
        Country(kFra).GetUnits().RemoveAll();
        CKovAIJobsWorldTest::TearDown();
    }

    CNavy* m_french = nullptr;

private:
    // The cache holds the upper triangle of the nodes' table row by row, the
    // diagonal included, two bytes a cell, the low byte first.
    static void SetCachedNavalDistance(int first, int second, int count, int distance)
    {
        const int low = std::min(first, second);
        const int high = std::max(first, second);
        const std::size_t cell = static_cast<std::size_t>(low * (count - 1) - low * (low - 1) / 2 + high);
        std::string bytes = ReadFileBytes("map/cache/navaldist.bin");
        ASSERT_LT(2 * cell + 1, bytes.size());
        bytes[2 * cell] = static_cast<char>(distance & 0xFF);
        bytes[2 * cell + 1] = static_cast<char>(distance >> 8);
        WriteFileBytes("map/cache/navaldist.bin", bytes);
    }
};

// Only the ports within naval distance 2000 of an enemy fleet count for it:
// the north, whose one port lies at 2000, hunts the destroyer; at 2001 no
// theatre has a port in reach, and no one does.
TEST_P(KovAIFleetReachTest, APortCountsForAnEnemyFleetWithinTwoThousand)
{
    ASSERT_EQ(Province(kNorthcape).GetNavalDistanceTo(Province(kOpenSea)).GetTruncated(), GetParam().distance);
    ASSERT_TRUE(m_south.theatre->GetPorts().IsEmpty());
    m_ai->AssignNavalTargets();
    const CList<CID>& targets = m_north.agent->GetFleetTargets();
    if (GetParam().counts) {
        ASSERT_EQ(targets.GetSize(), 1);
        EXPECT_EQ(targets.GetHeadData(), m_french->GetID());
    } else {
        EXPECT_TRUE(targets.IsEmpty());
    }
    EXPECT_TRUE(m_south.agent->GetFleetTargets().IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Reach, KovAIFleetReachTest,
                         testing::Values(CFleetReachCase{2000, true}, CFleetReachCase{2001, false}),
                         [](const testing::TestParamInfo<CFleetReachCase>& info) {
                             return "At" + std::to_string(info.param.distance);
                         });

} // namespace
