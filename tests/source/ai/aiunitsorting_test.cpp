#include <gtest/gtest.h>

#include <vector>

#include "source/map/theatre.h"
#include "tests/source/ai/tacticalagentworld.h"

namespace
{

constexpr int kCorpsLevel = 3;

class AIUnitSortingTest : public CTacticalAgentWorldTest
{
};

// At the front, divisions short of the readiness threshold (0.5 at equal
// powers) wait in reserve. While half the available ones are fewer than
// the reserve, the strongest reserve division at half the threshold or more
// is recalled: three available (the corps, of no headquarters brigade,
// counts itself) and two in reserve recall one, then four and one stop.
TEST_F(AIUnitSortingTest, TheStrongestReserveDivisionIsRecalledWhileTheReserveOutnumbersHalfTheAvailable)
{
    Plan().SetOurPower(CFixedPoint(1));
    Plan().SetTheirPower(CFixedPoint(1));
    m_agent->m_atFront = true;
    for (int division = 0; division < 2; ++division)
        Division(kRiverbend, {"infantry_brigade"});
    CArmy& worn = Division(kRiverbend, {"infantry_brigade"});
    SetShares(worn, 0.3f, 1.0f);
    CArmy& lessWorn = Division(kRiverbend, {"infantry_brigade"});
    SetShares(lessWorn, 0.4f, 1.0f);

    m_agent->SortUnits();
    EXPECT_EQ(m_agent->GetAvailableDivisions().GetSize(), 4);
    EXPECT_TRUE(m_agent->GetAvailableDivisions().Contains(&lessWorn));
    EXPECT_FALSE(lessWorn.IsAIReserve());
    ASSERT_EQ(m_agent->GetReserveDivisions().GetSize(), 1);
    EXPECT_EQ(m_agent->GetReserveDivisions().GetHeadData(), &worn);
    EXPECT_TRUE(worn.IsAIReserve());
}

// A corps with five direct divisions has one too many: the first found
// goes to the cheapest corps with room, the nearer of two, and the others
// stay once the full corps counts one fewer.
TEST_F(AIUnitSortingTest, AFifthDivisionGoesToTheCheapestCorpsWithRoom)
{
    CTheatre theatre(Tag(kGer));
    theatre.AssignNewID();
    m_agent->SetTheatreId(theatre.GetID());
    const int near = FirstLandNeighbour(kWestmark);
    const auto distance = [&](int id) { return Province(kWestmark).GetDistanceTo(Province(id)); };
    int far = kWestmark;
    for (int id = kWestmark; id <= kSandreach; ++id) {
        if (distance(id) > distance(far))
            far = id;
    }
    CArmy& full = Make(kGer, kWestmark, {}, kCorpsLevel);
    CArmy& farCorps = Make(kGer, far, {}, kCorpsLevel);
    CArmy& nearCorps = Make(kGer, near, {}, kCorpsLevel);
    for (CArmy* corps : {&full, &farCorps, &nearCorps})
        m_agent->m_landUnits.AddTail(corps);
    std::vector<CArmy*> divisions;
    for (int division = 0; division < 5; ++division) {
        divisions.push_back(&Make(kGer, kWestmark, {"infantry_brigade"}));
        divisions.back()->AttachChild(full);
        m_agent->m_landUnits.AddTail(divisions.back());
    }

    EXPECT_TRUE(m_agent->OrganiseUnits());
    EXPECT_EQ(nearCorps.GetPendingSubordinates(), 1);
    EXPECT_EQ(farCorps.GetPendingSubordinates(), 0);
    EXPECT_EQ(full.GetPendingSubordinates(), -1);
}

} // namespace
