#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "morvanelib/core/array.h"
#include "source/ai/unitplan.h"
#include "source/country/country.h"
#include "source/units/deployment.h"
#include "source/units/leader.h"
#include "source/units/subunitdatabase.h"
#include "tests/source/ai/kovaijobsworld.h"

namespace
{

using KovAIForceJobsTest = CKovAIJobsWorldTest;

constexpr int kFleetLevel = 5;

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

// What each theatre's headquarters lacks, both standing in the capital's
// area, and the theatre whose headquarters receives the finished division.
struct CDeploymentCase
{
    const char* name;
    std::vector<std::pair<const char*, int>> northWants;
    std::vector<std::pair<const char*, int>> southWants;
    const char* divisionType;
    bool toSouth;
};

void PrintTo(const CDeploymentCase& c, std::ostream* out)
{
    *out << c.name;
}

class CDeploymentWorldTest : public CKovAIJobsWorldTest
{
protected:
    // A division (or, of a fleet's level, a fleet) of two brigades of the
    // type, waiting on Germany's queue.
    template <typename TUnit = CArmy>
    void Finish(const char* type, int level = kDivisionLevel)
    {
        auto unit = std::make_unique<TUnit>();
        unit->AssignNewID();
        unit->SetOwner(Tag(kGer));
        unit->SetLevel(level);
        AddSubUnitOf(*unit, Type(type));
        AddSubUnitOf(*unit, Type(type));
        m_finished.push_back(unit.get());
        auto deployment = std::make_unique<CUnitDeployment>(Tag(kGer));
        deployment->AssignNewID();
        deployment->SetUnit(std::move(unit));
        Country(kGer).AddToDeploymentQueue(std::move(deployment));
    }

    // A placed division is the country's; the fixture's units are its own.
    void TearDown() override
    {
        for (CUnit* unit : m_finished) {
            if (!Country(kGer).GetUnits().Contains(unit))
                continue;
            unit->DetachFromParent();
            Country(kGer).RemoveUnit(unit);
            delete unit;
        }
        CKovAIJobsWorldTest::TearDown();
    }

    std::vector<CUnit*> m_finished;
};

class KovAIDeploymentTest : public CDeploymentWorldTest, public ::testing::WithParamInterface<CDeploymentCase>
{
};

TEST_P(KovAIDeploymentTest, AFinishedDivisionGoesToTheTheatreThatLacksItsBrigadesTheSameDay)
{
    const CDeploymentCase& c = GetParam();
    Country(kGer).SetActingCapitalId(kWestmark);
    m_south.headquarters->SetLocation(&Province(kHighcrag));
    WantForce(*m_north.headquarters, c.northWants);
    WantForce(*m_south.headquarters, c.southWants);
    Finish(c.divisionType);

    EXPECT_EQ(CountPosted([&] { m_ai->DeployUnits(); }), 1);
    EXPECT_TRUE(Country(kGer).GetDeploymentQueue().IsEmpty());
    const CSide& needing = c.toSouth ? m_south : m_north;
    const CSide& other = c.toSouth ? m_north : m_south;
    ASSERT_EQ(CountChildren(*needing.headquarters), 1);
    EXPECT_EQ(CountChildren(*other.headquarters), 0);
    const CUnit& placed = *needing.headquarters->GetChildren().GetHead()->value;
    EXPECT_EQ(placed.GetLocationProvince(), needing.headquarters->GetLocationProvince());
    EXPECT_EQ(placed.GetSubUnitCount(), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Needs, KovAIDeploymentTest,
    ::testing::Values(
        CDeploymentCase{"NeitherLacksAnythingTheFirstTakesIt", {}, {}, "infantry_brigade", false},
        CDeploymentCase{"TheSouthLacksMoreInfantry", {{"infantry_brigade", 1}}, {{"infantry_brigade", 3}},
                        "infantry_brigade", true},
        CDeploymentCase{"TheNorthLacksMoreInfantry", {{"infantry_brigade", 4}}, {{"infantry_brigade", 2}},
                        "infantry_brigade", false},
        CDeploymentCase{"OnlyTheSouthLacksArmour", {{"infantry_brigade", 6}}, {{"armor_brigade", 1}},
                        "armor_brigade", true}),
    [](const ::testing::TestParamInfo<CDeploymentCase>& info) { return std::string(info.param.name); });

using KovAIDeploymentProvinceTest = CDeploymentWorldTest;

// Without a receiver in the capital's area the division stands alone in
// the area's province of most industry and forts, the capital counting 10
// more; without a capital's area it waits.
TEST_F(KovAIDeploymentProvinceTest, WithoutAReceiverInTheCapitalsAreaADivisionStandsInItsCapital)
{
    m_south.headquarters->SetLocation(&Province(kWestmark));
    Finish("infantry_brigade");
    EXPECT_EQ(CountPosted([&] { m_ai->DeployUnits(); }), 0) << "no capital";

    Country(kGer).SetCapital(kMidfield);
    Country(kGer).SetActingCapitalId(kMidfield);
    EXPECT_EQ(CountPosted([&] { m_ai->DeployUnits(); }), 1);
    EXPECT_TRUE(Country(kGer).GetDeploymentQueue().IsEmpty());
    ASSERT_EQ(m_finished.size(), 1u);
    EXPECT_EQ(m_finished.front()->GetLocationProvince(), &Province(kMidfield));
    EXPECT_EQ(m_finished.front()->GetParent(), nullptr);
    EXPECT_EQ(CountChildren(*m_north.headquarters) + CountChildren(*m_south.headquarters), 0);
}

// A fleet stands only at a naval base of the capital's area: finished while
// the area has none, it waits, looked at again each run, and the run after
// the capital's port gets one places it there.
TEST_F(KovAIDeploymentProvinceTest, AFleetWaitsForANavalBaseInTheCapitalsAreaAndIsPlacedThere)
{
    Country(kGer).SetCapital(kNorthcape);
    Country(kGer).SetActingCapitalId(kNorthcape);
    Finish<CNavy>("destroyer", kFleetLevel);
    EXPECT_EQ(CountPosted([&] { m_ai->DeployUnits(); }), 0) << "no naval base";
    EXPECT_EQ(CountPosted([&] { m_ai->DeployUnits(); }), 0) << "still none";

    Province(kNorthcape).SetBuildingLevel(Building("naval_base"), CFixedPoint(1), true);
    EXPECT_EQ(CountPosted([&] { m_ai->DeployUnits(); }), 1);
    EXPECT_TRUE(Country(kGer).GetDeploymentQueue().IsEmpty());
    ASSERT_EQ(m_finished.size(), 1u);
    EXPECT_EQ(m_finished.front()->GetLocationProvince(), &Province(kNorthcape));
}

} // namespace
