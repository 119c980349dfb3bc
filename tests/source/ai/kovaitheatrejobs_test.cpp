#include <gtest/gtest.h>

#include <vector>

#include "source/map/areaborder.h"
#include "source/map/province.h"
#include "tests/source/ai/kovaijobsworld.h"

namespace
{

using KovAITheatreJobsTest = CKovAIJobsWorldTest;

// Both theatres behind the front: the north needs 4 divisions and has none,
// the south needs 2 and has 6. Divisions go north until the ratios meet,
// each by a detach and an attach: the 4 nearest the north's front, which
// fill the infantry it wants, and the south keeps the 2 farther away.
TEST_F(KovAITheatreJobsTest, DivisionsGoFromATheatreWithSpareToOneShortOfThem)
{
    SetObjectives(m_north, {kWestmark, kNorthcape, kHighcrag, kStonepeak});
    SetObjectives(m_south, {kRiverbend, kMidfield});
    WantForce(*m_north.headquarters, {{"infantry_brigade", 8}});
    auto* front = new CAreaBorder();
    front->AddTail(&Province(kWestmark));
    m_north.theatre->AddFront(front, false);
    ASSERT_EQ(m_south.headquarters->GetLocation(), kRiverbend);
    ASSERT_LT(Province(kWestmark).GetDistanceTo(Province(kRiverbend)),
              Province(kWestmark).GetDistanceTo(Province(kMidfield)));
    for (int count = 0; count < 4; ++count)
        DivisionUnder(*m_south.headquarters);
    std::vector<CUnit*> farther;
    for (int count = 0; count < 2; ++count) {
        farther.push_back(&DivisionUnder(*m_south.headquarters));
        farther.back()->SetLocation(&Province(kMidfield));
    }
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
    for (const CUnit* division : farther)
        EXPECT_EQ(division->GetParent(), m_south.headquarters);
}

} // namespace
