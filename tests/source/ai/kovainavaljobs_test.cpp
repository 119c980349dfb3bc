#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "source/economy/convoy.h"
#include "source/game/idcounters.h"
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
    int column;
    int distance;
    bool counts;
};

// The north's port, Northcape, lies at the case's naval distance from the
// Open Sea, where a French destroyer sails at war with Germany. The test
// world's seas are far smaller: a lone pixel of Northcape far north of the
// map's land, in the case's column, draws its centre 500 pixels north of
// the Open Sea's centre (33, 16), to (33, 516) or, from column 16, (16, 516).
class KovAIFleetReachTest : public CKovAIJobsWorldTest, public testing::WithParamInterface<CFleetReachCase>
{
protected:
    void PrepareMapFolder() override { AddNorthcapePixel(GetParam().column, 1009); }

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
    // The provinces bitmap grows up to the row, the new rows black (no
    // province) but for the one pixel. Rows are stored from the bottom,
    // each of three bytes a pixel (blue, green, red), none padded at 64.
    static void AddNorthcapePixel(int column, int row)
    {
        std::string bitmap = ReadFileBytes("map/provinces.bmp");
        const auto get = [&](std::size_t offset) {
            std::int32_t value = 0;
            std::memcpy(&value, bitmap.data() + offset, sizeof(value));
            return value;
        };
        const auto set = [&](std::size_t offset, std::size_t value) {
            const auto field = static_cast<std::int32_t>(value);
            std::memcpy(bitmap.data() + offset, &field, sizeof(field));
        };
        ASSERT_EQ(get(18), 64);
        ASSERT_LT(get(22), row);
        const std::size_t stride = 3 * 64;
        bitmap.append(stride * static_cast<std::size_t>(row + 1 - get(22)), '\0');
        bitmap.replace(static_cast<std::size_t>(get(10)) + stride * row + 3 * column, 3, "\x62\xF3\x6E");
        set(2, bitmap.size());
        set(22, row + 1);
        set(34, stride * (row + 1));
        WriteFileBytes("map/provinces.bmp", bitmap);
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
                         testing::Values(CFleetReachCase{57, 2000, true}, CFleetReachCase{16, 2001, false}),
                         [](const testing::TestParamInfo<CFleetReachCase>& info) {
                             return "At" + std::to_string(info.param.distance);
                         });

} // namespace
