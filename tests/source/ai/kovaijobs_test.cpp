#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "morvanelib/net/session.h"
#include "source/ai/aideploymentrating.h"
#include "source/ai/unitplan.h"
#include "source/app/kovidler.h"
#include "source/country/country.h"
#include "source/units/leader.h"
#include "source/units/leadercommands.h"
#include "tests/morvanelib/net/offlinesession.h"
#include "tests/source/ai/aiunitworld.h"

namespace
{

class KovAIJobsTest : public CAIUnitWorldTest
{
protected:
    void SetUp() override
    {
        CAIUnitWorldTest::SetUp();
        m_idler.SetSession(&m_session);
        SetCurrentIdler(&m_idler);
    }

    void TearDown() override
    {
        SetCurrentIdler(nullptr);
        for (auto& leader : m_leaders)
            leader->SetUnit(nullptr);
        CAIUnitWorldTest::TearDown();
        m_leaders.clear();
    }

    CUnit& Headquarters(int level, int province = kWestmark) { return Make(kGer, province, {}, level); }

    CUnit& Under(CUnit& parent, const std::vector<const char*>& types)
    {
        CUnit& unit = Make(kGer, kWestmark, types);
        unit.AttachChild(parent);
        return unit;
    }

    CLeader& Leader(int maxSkill, int rank)
    {
        m_leaders.push_back(std::make_unique<CLeader>());
        CLeader& leader = *m_leaders.back();
        leader.SetType(CLeader::kLand);
        leader.SetCountryTag(Tag(kGer));
        leader.SetMaxSkill(maxSkill);
        leader.SetRank(rank);
        leader.AssignNewId();
        Country(kGer).AddActiveLeader(&leader);
        return leader;
    }

    // Whether the leader of the better skill takes the division from the
    // one of the current skill.
    bool ReplacesLeader(int current, int better)
    {
        CUnit& division = Make(kGer, kWestmark, {"infantry_brigade", "infantry_brigade"});
        CLeader& holder = Leader(current, 1);
        m_session.PostCommand(new CAssignLeaderCommand(division, holder));
        m_session.Update();
        EXPECT_EQ(division.GetLeader(), &holder);
        CLeader& candidate = Leader(better, 1);
        m_ai->AssignLeaders();
        m_session.Update();
        return division.GetLeader() == &candidate;
    }

    static CArray<int> Wanting(const char* type, int count)
    {
        CArray<int> counts;
        counts.SetSize(GetSubUnitDataBase().GetCount());
        counts.SetAt(Type(type).GetIndex(), count);
        return counts;
    }

    CSession m_session{OfflineSessionParameters("SESSION")};
    CKovIdler m_idler;
    std::vector<std::unique_ptr<CLeader>> m_leaders;
};

// A headquarters has three command slots, less its children of the
// deployed unit's level; a lone brigade wants an army with room for it.
TEST_F(KovAIJobsTest, TheDeploymentRatingsPickAHeadquartersWithRoom)
{
    CUnit& corps = Headquarters(kDivisionLevel - 1);
    Under(corps, {"infantry_brigade"});
    Under(corps, {"infantry_brigade"});
    CUnit& division = Make(kGer, kWestmark, {"infantry_brigade", "infantry_brigade"});
    EXPECT_EQ(RateHeadquartersForDeployment(corps, division), &corps) << "one slot left";
    Under(corps, {"infantry_brigade"});
    EXPECT_EQ(RateHeadquartersForDeployment(corps, division), nullptr) << "every slot taken";

    CUnit& brigade = Make(kGer, kWestmark, {"infantry_brigade"});
    EXPECT_EQ(RateUnitForSingleSubUnit(corps, brigade), &corps);
    CUnit& fleet = Make<CNavy>(kGer, kOpenSea, {"destroyer"}, kDivisionLevel + 1);
    CUnit& ship = Make<CNavy>(kGer, kOpenSea, {"destroyer"}, kDivisionLevel + 1);
    EXPECT_EQ(RateUnitForSingleSubUnit(fleet, ship), nullptr) << "no fleet ranks above a fleet";
}

// Each missing sub-unit asks once, a hundred less each time; a later type's
// request of equal priority goes behind.
TEST_F(KovAIJobsTest, SubUnitRequestsCountDownByHundreds)
{
    CUnit& corps = Headquarters(kDivisionLevel - 1);
    CArray<int> wanted = Wanting("infantry_brigade", 3);
    wanted.SetAt(Type("armor_brigade").GetIndex(), 1);
    corps.GetPlan().SetMinForce(wanted);
    corps.RecountSubUnitTypes();
    m_ai->CreateUnitAgent(&corps);
    m_ai->BuildSubUnitRequests();

    std::vector<std::pair<const CSubUnitDefinition*, int>> requests;
    for (const auto* node = m_ai->GetReqProdQueue().GetHead(); node; node = node->next)
        requests.emplace_back(node->value.type, node->value.priority);
    const CSubUnitDefinition* infantry = &Type("infantry_brigade");
    const CSubUnitDefinition* armor = &Type("armor_brigade");
    const std::vector<std::pair<const CSubUnitDefinition*, int>> expected = {
        {infantry, 300}, {infantry, 200}, {infantry, 100}, {armor, 100}};
    EXPECT_EQ(requests, expected);
}

// A leader takes a unit over from another only when he rates a quarter
// better: skill 6 against 5 is not enough, 5 against 4 is.
TEST_F(KovAIJobsTest, ALeaderRatedAFifthBetterLeavesTheUnitAlone)
{
    EXPECT_FALSE(ReplacesLeader(5, 6));
    EXPECT_TRUE(m_ai->AreLeadersAssigned());
}

TEST_F(KovAIJobsTest, ALeaderRatedAQuarterBetterTakesTheUnitOver)
{
    EXPECT_TRUE(ReplacesLeader(4, 5));
}

} // namespace
