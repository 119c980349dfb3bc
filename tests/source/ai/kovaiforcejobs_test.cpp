#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "morvanelib/core/array.h"
#include "source/ai/unitplan.h"
#include "source/units/leader.h"
#include "source/units/subunitdatabase.h"
#include "tests/source/ai/kovaijobsworld.h"

namespace
{

using KovAIForceJobsTest = CKovAIJobsWorldTest;

// A leader of the north's fleet, and a free one, of the skills; an assigned
// one replaces the current only when rated 1.25 times as high.
struct CLeaderCase
{
    int current;
    int candidate;
    bool assigned;
};

void PrintTo(const CLeaderCase& c, std::ostream* out)
{
    *out << "skill " << c.current << " against " << c.candidate;
}

class KovAILeaderTest : public CKovAIJobsWorldTest, public ::testing::WithParamInterface<CLeaderCase>
{
protected:
    CLeader& Admiral(int skill)
    {
        auto* leader = new CLeader();
        leader->AssignNewId();
        leader->SetCountryTag(Tag(kGer));
        leader->SetType(CLeader::kSea);
        leader->SetRank(1);
        leader->SetMaxSkill(skill);
        Country(kGer).AddLeader(leader);
        Country(kGer).RebuildActiveLeaders();
        return *leader;
    }
};

TEST_P(KovAILeaderTest, ALeaderIsAssignedOnlyWhenRatedAQuarterAboveTheCurrentOne)
{
    CNavy& fleet = OwnGroup<CNavy>(kOpenSea, {"destroyer"});
    CLeader& current = Admiral(GetParam().current);
    fleet.SetLeader(&current);
    CLeader& candidate = Admiral(GetParam().candidate);
    EXPECT_FLOAT_EQ(CKovAI::RateLeader(candidate, fleet) / CKovAI::RateLeader(current, fleet),
                    static_cast<float>(GetParam().candidate) / GetParam().current);

    EXPECT_EQ(CountPosted([&] { m_ai->AssignLeaders(); }), GetParam().assigned ? 1 : 0);
    EXPECT_EQ(fleet.GetLeader(), GetParam().assigned ? &candidate : &current);
    EXPECT_TRUE(m_ai->AreLeadersAssigned());
}

INSTANTIATE_TEST_SUITE_P(Ratings, KovAILeaderTest,
                         ::testing::Values(CLeaderCase{5, 6, false}, CLeaderCase{4, 5, true}),
                         [](const ::testing::TestParamInfo<CLeaderCase>& info) {
                             return "Skill" + std::to_string(info.param.current) + "Against" +
                                    std::to_string(info.param.candidate);
                         });

// The north lacks 3 infantry and 1 armour brigades: the requests ask
// 300, 200 and 100 for infantry, and armour's 100 goes behind the equal one.
TEST_F(KovAIForceJobsTest, EachMissingSubUnitIsRequestedAtAFallingPriority)
{
    const int infantry = Type("infantry_brigade").GetIndex();
    const int armour = Type("armor_brigade").GetIndex();
    ASSERT_LT(infantry, armour);
    WantForce(*m_north.headquarters, {{"infantry_brigade", 3}, {"armor_brigade", 1}});
    WantForce(*m_south.headquarters, {});
    ASSERT_EQ(m_north.headquarters->GetAssignableCount()[infantry], 3);

    m_ai->BuildSubUnitRequests();
    struct Request
    {
        int type;
        int priority;
    };
    std::vector<Request> requests;
    for (const auto* node = m_ai->GetReqProdQueue().GetHead(); node; node = node->next)
        requests.push_back({node->value.unit->GetIndex(), node->value.priority});
    ASSERT_EQ(requests.size(), 4u);
    const Request expected[] = {{infantry, 300}, {infantry, 200}, {infantry, 100}, {armour, 100}};
    for (std::size_t index = 0; index < requests.size(); ++index) {
        EXPECT_EQ(requests[index].type, expected[index].type) << index;
        EXPECT_EQ(requests[index].priority, expected[index].priority) << index;
    }
}

// A lone tactical bomber behind the front goes to the theatre at the front,
// and never back, nor between two theatres behind it.
TEST_F(KovAIForceJobsTest, ALoneTacticalBomberMovesFromBehindTheFrontToTheFrontOnly)
{
    CAir& bomber = OwnGroup<CAir>(kRiverbend, {"tactical_bomber"});
    bomber.AttachChild(*m_south.headquarters);
    EXPECT_EQ(CountPosted([&] { m_ai->AllocateUnits(); }), 0) << "both behind the front";
    EXPECT_EQ(bomber.GetParent(), m_south.headquarters);

    CountPosted([&] { PutNorthAtFront(); });
    ASSERT_TRUE(m_north.agent->IsAtFront());
    ASSERT_FALSE(m_south.agent->IsAtFront());
    EXPECT_EQ(CountPosted([&] { m_ai->AllocateUnits(); }), 2) << "a detach and an attach";
    EXPECT_EQ(bomber.GetParent(), m_north.headquarters);

    EXPECT_EQ(CountPosted([&] { m_ai->AllocateUnits(); }), 0) << "the front keeps it";
    EXPECT_EQ(bomber.GetParent(), m_north.headquarters);
}

} // namespace
