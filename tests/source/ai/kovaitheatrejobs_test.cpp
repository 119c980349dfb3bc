#include <gtest/gtest.h>

#include "tests/source/ai/kovaijobsworld.h"

namespace
{

using KovAITheatreJobsTest = CKovAIJobsWorldTest;

// Both theatres behind the front: the north needs 4 divisions and has none,
// the south needs 2 and has 6. Divisions go north until the ratios meet,
// each by a detach and an attach, and the south keeps its 2.
TEST_F(KovAITheatreJobsTest, DivisionsGoFromATheatreWithSpareToOneShortOfThem)
{
    SetObjectives(m_north, {kWestmark, kNorthcape, kHighcrag, kStonepeak});
    SetObjectives(m_south, {kRiverbend, kMidfield});
    for (int count = 0; count < 6; ++count)
        DivisionUnder(*m_south.headquarters);
    SortAgents();
    ASSERT_FALSE(m_north.agent->IsAtFront());
    ASSERT_FALSE(m_south.agent->IsAtFront());

    EXPECT_EQ(CountPosted([&] { m_ai->BalanceDivisions(); }), 8);
    EXPECT_EQ(m_north.agent->GetNeededDivisionCount(), 4);
    EXPECT_EQ(m_south.agent->GetNeededDivisionCount(), 2);
    EXPECT_EQ(m_north.agent->GetAvailableDivisionCount(), 4);
    EXPECT_EQ(m_south.agent->GetAvailableDivisionCount(), 2);
    EXPECT_EQ(CountChildren(*m_north.headquarters), 4);
    EXPECT_EQ(CountChildren(*m_south.headquarters), 2);
}

} // namespace
