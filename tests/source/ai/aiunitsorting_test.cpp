#include <gtest/gtest.h>

#include <vector>

#include "source/config/defineindex.h"
#include "source/map/theatre.h"
#include "tests/source/ai/tacticalagentworld.h"

namespace
{

constexpr int kCorpsLevel = 3;

class AIUnitSortingTest : public CTacticalAgentWorldTest
{
protected:
    struct CNearAndFar
    {
        int near = 0;
        int far = 0;
    };

    // Two land provinces, the second farther from the one given than the
    // first but less than twice as far; 0 for the second when none are.
    CNearAndFar FindNearAndLessThanTwiceAsFar(int from)
    {
        const auto distance = [&](int id) { return Province(from).GetDistanceTo(Province(id)); };
        for (int near = kWestmark; near <= kSandreach; ++near) {
            for (int far = kWestmark; far <= kSandreach; ++far) {
                if (near != from && distance(near) < distance(far) && distance(far) < distance(near) * CFixedPoint(2))
                    return {near, far};
            }
        }
        return {};
    }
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
// goes to the cheapest corps with room, and the others stay once the full
// corps counts one fewer. The distance beyond a corps' radio range counts
// twice: without radio the nearer of two wins; once the farther one's
// signals reach the division, it costs less than twice the nearer's way.
TEST_F(AIUnitSortingTest, AFifthDivisionGoesToTheCheapestCorpsWithRoom)
{
    CTheatre theatre(Tag(kGer));
    theatre.AssignNewID();
    m_agent->SetTheatreId(theatre.GetID());
    const auto [near, far] = FindNearAndLessThanTwiceAsFar(kWestmark);
    ASSERT_NE(far, 0);
    CArmy& full = Make(kGer, kWestmark, {}, kCorpsLevel);
    CArmy& farCorps = Make(kGer, far, {"signals_brigade"}, kCorpsLevel);
    CArmy& nearCorps = Make(kGer, near, {}, kCorpsLevel);
    for (CArmy* corps : {&full, &farCorps, &nearCorps})
        m_agent->m_landUnits.AddTail(corps);
    for (int division = 0; division < 5; ++division) {
        CArmy& unit = Make(kGer, kWestmark, {"infantry_brigade"});
        unit.AttachChild(full);
        m_agent->m_landUnits.AddTail(&unit);
    }

    const struct
    {
        const char* radioDistance;
        const CArmy* receiver;
    } cases[] = {{"0", &nearCorps}, {"100000", &farCorps}};
    for (const auto& item : cases) {
        SetMilitaryDefines({{kMilitaryRadioCorpsLeaderDistance, item.radioDistance}});
        EXPECT_TRUE(m_agent->OrganiseUnits());
        EXPECT_EQ(nearCorps.GetPendingSubordinates(), item.receiver == &nearCorps ? 1 : 0) << item.radioDistance;
        EXPECT_EQ(farCorps.GetPendingSubordinates(), item.receiver == &farCorps ? 1 : 0) << item.radioDistance;
        EXPECT_EQ(full.GetPendingSubordinates(), -1) << item.radioDistance;
    }
}

} // namespace
