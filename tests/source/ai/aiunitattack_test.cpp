#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "source/country/country.h"
#include "source/map/area.h"
#include "source/modifiers/modifiertype.h"
#include "tests/source/ai/tacticalagentworld.h"

namespace
{

// France holds Northcape, which the agent faces from Westmark; the German
// divisions stand in Westmark and a French one defends.
class AIUnitAttackTest : public CTacticalAgentWorldTest
{
protected:
    void SetUp() override
    {
        CTacticalAgentWorldTest::SetUp();
        // Its other neighbours French too: Westmark is the one province to
        // attack from.
        for (int id : {kNorthcape, kHighcrag, kIsle})
            SetHolders(id, kFra, kFra);
        MakeArea({kWestmark, kRiverbend, kMidfield});
        Fill(m_agent->m_facingProvinces, {kNorthcape});
        m_defender = &Make(kFra, kNorthcape, {"infantry_brigade"});
    }

    // France's area grows to six provinces around Northcape.
    void MakeLargeEnemyArea()
    {
        for (int id : {kHighcrag, kStonepeak, kLakeland, kEastmark, kSandreach})
            SetHolders(id, kFra, kFra);
        MakeArea({kNorthcape, kHighcrag, kStonepeak, kLakeland, kEastmark, kSandreach});
    }

    float Ratio(std::initializer_list<CUnit*> attackers)
    {
        CList<CUnit*> attacking;
        for (CUnit* unit : attackers)
            attacking.AddTail(unit);
        CList<CUnit*> defending;
        defending.AddTail(m_defender);
        return m_agent->EstimateBattleRatio(attacking, defending, Province(kNorthcape), nullptr, true);
    }

    // The attacker's organisation set so that its ratio is the wanted one:
    // its fire goes with its organisation.
    void TuneRatio(CUnit& attacker, float full, float wanted)
    {
        ASSERT_GE(full, wanted);
        SetShares(attacker, 1.0f, wanted / full);
        ASSERT_NEAR(Ratio({&attacker}), wanted, 0.02f);
    }

    // The priority the target's score gives it, its industry aside.
    void SetPriority(float priority)
    {
        const float industry = Province(kNorthcape).GetModifierTotal(kModifierIc).Get();
        m_agent->m_targetScores[kNorthcape] = priority - 10.0f * industry;
    }

    bool IsSentIn(const CUnit& unit) const { return m_ai->GetRecordedDestination(unit) == kNorthcape; }

    CArmy* m_defender = nullptr;
};

struct CStanceCase
{
    int stance;
    float ratio;
    float priority;
    bool launched;
};

TEST_F(AIUnitAttackTest, AnAttackIsLaunchedAtTheRatioOfTheTargetsStance)
{
    const CStanceCase cases[] = {
        {CUnitPlan::kStanceDefend, 2.9f, 0.0f, false}, {CUnitPlan::kStanceDefend, 3.1f, 0.0f, true},
        {CUnitPlan::kStanceAttack, 1.4f, 0.0f, false}, {CUnitPlan::kStanceAttack, 1.6f, 0.0f, true},
        {CUnitPlan::kStanceBlitz, 1.05f, 0.0f, false}, {CUnitPlan::kStanceBlitz, 1.15f, 0.0f, true},
        // Worth 500 or more, a target is attacked with the blitz figures.
        {CUnitPlan::kStanceAttack, 1.3f, 499.0f, false}, {CUnitPlan::kStanceAttack, 1.3f, 500.0f, true},
        {CUnitPlan::kStanceDefend, 1.3f, 500.0f, true},
    };
    CArmy& attacker = Division(kWestmark, {"armor_brigade", "armor_brigade", "armor_brigade"});
    const float full = Ratio({&attacker});
    for (const CStanceCase& stanceCase : cases) {
        SCOPED_TRACE(testing::Message() << "stance " << stanceCase.stance << " ratio " << stanceCase.ratio
                                        << " priority " << stanceCase.priority);
        TuneRatio(attacker, full, stanceCase.ratio);
        Plan().SetStance(stanceCase.stance);
        SetPriority(stanceCase.priority);
        EXPECT_EQ(m_agent->PlanAttacks(true), stanceCase.launched);
        EXPECT_EQ(IsSentIn(attacker), stanceCase.launched);
        m_ai->StopUnit(attacker);
    }
}

struct CPrepareCase
{
    bool largeArea;
    bool defended;
    float priority;
    bool launched;
};

// Preparing, the agent attacks only a small area, or an undefended target
// worth a blitz.
TEST_F(AIUnitAttackTest, APreparingAgentAttacksOnlyASmallAreaOrAnEmptyTargetWorthABlitz)
{
    // Worth 1000, the target is not dropped for its one attack-from
    // province in a large area.
    const CPrepareCase cases[] = {
        {true, true, 0.0f, false},
        {false, true, 0.0f, true},
        {true, false, 1000.0f, true},
        {true, true, 1000.0f, false},
    };
    CArmy& attacker = Division(kWestmark, {"armor_brigade", "armor_brigade", "armor_brigade"});
    Plan().SetStance(CUnitPlan::kStancePrepare);
    for (const CPrepareCase& prepare : cases) {
        SCOPED_TRACE(testing::Message() << "large " << prepare.largeArea << " defended " << prepare.defended
                                        << " priority " << prepare.priority);
        if (prepare.largeArea)
            MakeLargeEnemyArea();
        else
            MakeArea({kNorthcape});
        m_defender->SetLocation(&Province(prepare.defended ? kNorthcape : kSandreach));
        SetPriority(prepare.priority);
        EXPECT_EQ(m_agent->PlanAttacks(true), prepare.launched);
        EXPECT_EQ(IsSentIn(attacker), prepare.launched);
        m_ai->StopUnit(attacker);
    }
}

struct CReadinessCase
{
    int stance;
    bool largeArea;
    bool joins;
};

class AIUnitAttackReadinessTest : public AIUnitAttackTest, public testing::WithParamInterface<CReadinessCase>
{
};

// A division at 0.55 organisation is ready for a blitz only, unless the
// target's area is small.
TEST_P(AIUnitAttackReadinessTest, AWornDivisionJoinsABlitzButNotAnAttack)
{
    if (GetParam().largeArea)
        MakeLargeEnemyArea();
    else
        MakeArea({kNorthcape});
    CArmy& attacker = Division(kWestmark, {"armor_brigade", "armor_brigade", "armor_brigade"});
    SetShares(attacker, 1.0f, 0.55f);
    Plan().SetStance(GetParam().stance);
    m_agent->PlanAttacks(true);
    EXPECT_EQ(IsSentIn(attacker), GetParam().joins);
}

INSTANTIATE_TEST_SUITE_P(Stances, AIUnitAttackReadinessTest,
                         testing::Values(CReadinessCase{CUnitPlan::kStanceBlitz, true, true},
                                         CReadinessCase{CUnitPlan::kStanceAttack, true, false},
                                         CReadinessCase{CUnitPlan::kStanceAttack, false, true}),
                         [](const testing::TestParamInfo<CReadinessCase>& info) {
                             return "Stance" + std::to_string(info.param.stance) +
                                    (info.param.largeArea ? "LargeArea" : "SmallArea");
                         });

// A division that must keep its province from a threat only supports; with
// nobody to go in, nothing is launched.
TEST_F(AIUnitAttackTest, NothingIsLaunchedWhenEveryAttackerMustStay)
{
    SetHolders(kEastmark, kFra, kFra);
    MakeArea({kEastmark});
    Make(kFra, kEastmark, {"infantry_brigade"});
    CArmy& attacker = Division(kWestmark, {"armor_brigade", "armor_brigade", "armor_brigade"});
    Plan().SetStance(CUnitPlan::kStanceBlitz);
    EXPECT_FALSE(m_agent->PlanAttacks(true));
    EXPECT_FALSE(IsSentIn(attacker));

    // A second division standing by lets the first go.
    Division(kWestmark, {"infantry_brigade"});
    EXPECT_TRUE(m_agent->PlanAttacks(true));
    EXPECT_TRUE(IsSentIn(attacker));
}

struct CCallOffCase
{
    int stance;
    float ratio;
    bool calledOff;
};

TEST_F(AIUnitAttackTest, AttackersHeadingForATargetTooStrongAreCalledOff)
{
    const CCallOffCase cases[] = {
        {CUnitPlan::kStanceAttack, 0.85f, false},
        {CUnitPlan::kStanceAttack, 0.75f, true},
        {CUnitPlan::kStanceDefend, 0.95f, true},
    };
    CArmy& attacker = Division(kWestmark, {"armor_brigade", "armor_brigade", "armor_brigade"});
    const float full = Ratio({&attacker});
    for (const CCallOffCase& callOff : cases) {
        SCOPED_TRACE(testing::Message() << "stance " << callOff.stance << " ratio " << callOff.ratio);
        TuneRatio(attacker, full, callOff.ratio);
        ASSERT_TRUE(m_ai->MoveUnit(attacker, kNorthcape, 1, false, false));
        Plan().SetStance(callOff.stance);
        EXPECT_FALSE(m_agent->PlanAttacks(true));
        EXPECT_EQ(IsSentIn(attacker), !callOff.calledOff);
        m_ai->StopUnit(attacker);
    }
}

TEST(TargetStanceTest, ATargetWorthFiveHundredIsBlitzed)
{
    EXPECT_EQ(GetTargetStance(CUnitPlan::kStanceAttack, 499.0f), CUnitPlan::kStanceAttack);
    EXPECT_EQ(GetTargetStance(CUnitPlan::kStanceAttack, 500.0f), CUnitPlan::kStanceBlitz);
    EXPECT_EQ(GetTargetStance(CUnitPlan::kStancePrepare, 1000.0f), CUnitPlan::kStanceBlitz);
}

} // namespace
