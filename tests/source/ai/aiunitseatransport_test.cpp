#include <gtest/gtest.h>

#include <bit>
#include <vector>

#include "morvanelib/net/session.h"
#include "morvanelib/tokens/keywordids.h"
#include "source/ai/aimissionorder.h"
#include "source/ai/aisavedagent.h"
#include "source/ai/aiunit.h"
#include "source/ai/unitplan.h"
#include "source/country/countrydatabase.h"
#include "source/game/gamestate.h"
#include "source/map/province.h"
#include "source/map/theatre.h"
#include "source/units/order.h"
#include "source/units/unit.h"
#include "tests/source/ai/germanaisample.h"

namespace
{

constexpr int kBari = 141;
constexpr int kTirana = 251;
constexpr int kVlore = 252;
constexpr int kEnemyStrengthSlot = 14;
constexpr int kOwnStrengthSlot = 15;

// Italy's AI on the sample world's first day, at war with Albania: an
// agent under the 1st army with the transports, the destroyers and the San
// Marco regiment of Bari.
class AISeaTransportTest : public CGermanAISampleTest
{
protected:
    void SetUp() override
    {
        CGermanAISampleTest::SetUp();
        m_italy = CCountryDataBase::GetTag("ITA").GetCountry();
        ASSERT_NE(m_italy, nullptr);
        m_italianAI = FindAIOf("ITA");
        ASSERT_NE(m_italianAI, nullptr);
        m_army = FindUnit(*m_italy, "1a Armata");
        m_transports = FindUnit(*m_italy, "Flottiglia Trasporti di Bari");
        m_destroyers = FindUnit(*m_italy, "VIII Squadriglia Cacciatorpediniere");
        m_marines = FindUnit(*m_italy, "Reggimento San Marco");
        ASSERT_TRUE(m_army && m_transports && m_destroyers && m_marines);
        for (CUnit* unit : {m_transports, m_destroyers, m_marines})
            unit->AttachChild(*m_army);
        m_agent = m_italianAI->CreateUnitAgent(m_army);
        m_army->GetPlan().SetTransportState(kBari, kTirana);
        m_marines->AsArmy()->SetTarget(kTirana);
        m_agent->SortUnits();
    }

    // The naval balance as a loaded game gives it back.
    void SetNavalStrengths(float own, float enemy)
    {
        CSavedAgent saved;
        m_agent->SaveTo(saved);
        saved.scalars[kOwnStrengthSlot] = std::bit_cast<int>(own);
        saved.scalars[kEnemyStrengthSlot] = std::bit_cast<int>(enemy);
        ASSERT_TRUE(m_agent->RestoreFrom(saved));
    }

    static int OrderOf(const CUnit& unit) { return unit.GetOrder() ? unit.GetOrder()->GetType() : kKeywordNone; }

    CCountry* m_italy = nullptr;
    CKovAI* m_italianAI = nullptr;
    CUnit* m_army = nullptr;
    CUnit* m_transports = nullptr;
    CUnit* m_destroyers = nullptr;
    CUnit* m_marines = nullptr;
    CAITacticalUnit* m_agent = nullptr;
};

TEST_F(AISeaTransportTest, ALoadedFleetWaitsForItsEscortsThenInvadesOnce)
{
    ASSERT_TRUE(m_agent->GetTransportFleets().Contains(m_transports));
    EXPECT_EQ(CountPosted([&] { EXPECT_TRUE(m_agent->LoadOnTransport(*m_marines)); }), 1);
    ASSERT_TRUE(m_marines->AsArmy()->IsOnTransport());

    SetNavalStrengths(1.0f, 1000.0f);
    EXPECT_GE(CountPosted([&] { EXPECT_FALSE(m_agent->HandleLoadedTransport(*m_transports)); }), 1);
    EXPECT_EQ(OrderOf(*m_destroyers), kKeywordJoinFleet);
    EXPECT_TRUE(m_agent->GetInvasionTargets().IsEmpty());

    SetNavalStrengths(1.0f, 0.0f);
    EXPECT_TRUE(m_agent->HandleLoadedTransport(*m_transports));
    EXPECT_TRUE(m_agent->HandleLoadedTransport(*m_transports));
    ASSERT_EQ(m_agent->GetInvasionTargets().GetSize(), 1);
    EXPECT_EQ(m_agent->GetInvasionTargets().GetHeadData()->GetId(), kTirana);
}

// Fleets with transports sail for their cargo only: once the destroyers
// patrol, the loaded transports are the only fleet left in port, and an
// invasion posted in the hour the naval planner runs is not replaced by a
// patrol of their own.
TEST_F(AISeaTransportTest, TheLoadedTransportsKeepTheirInvasionWhileTheDestroyersPatrol)
{
    CTheatre theatre(m_italy->GetCountryTag());
    theatre.AssignNewID();
    theatre.AddProvince(GetCurrentGameState().GetProvince(kBari));
    theatre.RebuildAreas();
    m_agent->SetTheatreId(theatre.GetID());
    ASSERT_EQ(CountPosted([&] { EXPECT_TRUE(m_agent->LoadOnTransport(*m_marines)); }), 1);
    // A planned landing would split the transports off their destroyer.
    m_army->GetPlan().SetTransportState(0, 0);

    EXPECT_EQ(CountPosted([&] { EXPECT_TRUE(m_agent->PlanNavy(true)); }), 1);
    EXPECT_EQ(OrderOf(*m_destroyers), kKeywordPatrol);
    EXPECT_EQ(OrderOf(*m_transports), kKeywordNone);

    const CAIMissionOrder invasion = MakeMissionOrder(kKeywordInvasion, kVlore, 48);
    EXPECT_EQ(CountPosted([&] {
                  EXPECT_TRUE(PostMissionOrder(*m_italianAI, *m_transports, invasion));
                  m_agent->PlanNavy(true);
              }),
              1);
    EXPECT_EQ(OrderOf(*m_transports), kKeywordInvasion);
    EXPECT_EQ(OrderOf(*m_destroyers), kKeywordPatrol);
}

// The regiment's shipping target lies in Albania; it waits in Bari, so the
// operation starts from an Italian port, not from none.
TEST_F(AISeaTransportTest, ADivisionBoundForAnEnemyCoastStartsTheOperationFromItsOwnSide)
{
    m_army->GetPlan().SetTransportState(0, 0);
    m_agent->PlanSeaTransport(true);
    m_game.GetGameSession().Update();
    const CUnitPlan& plan = m_army->GetPlan();
    EXPECT_EQ(plan.GetDebark(), kTirana);
    const CProvince* port = GetCurrentGameState().GetProvince(plan.GetEmbark());
    ASSERT_NE(port, nullptr);
    EXPECT_EQ(port->GetOwnerArea(), GetCurrentGameState().GetProvince(kBari)->GetOwnerArea());
}

// The regiment is bound for Vlore, a beachhead Italy holds: it waits where
// it stands, at Bari, and boards the transports there instead of waiting
// for them on the far shore.
TEST_F(AISeaTransportTest, ADivisionBoundForABeachheadWeHoldBoardsAtTheEmbarkationPort)
{
    CProvince* vlore = GetCurrentGameState().GetProvince(kVlore);
    vlore->SetController(m_italy->GetCountryTag(), GetCurrentGameState().GetDate(), false, true);
    m_army->GetPlan().SetTransportState(kBari, kVlore);
    m_marines->AsArmy()->SetTarget(kVlore);
    ASSERT_EQ(m_marines->GetLocationProvince(), GetCurrentGameState().GetProvince(kBari));

    m_agent->PlanSeaTransport(true);
    m_game.GetGameSession().Update();
    EXPECT_TRUE(m_marines->AsArmy()->IsOnTransport());
}

TEST_F(AISeaTransportTest, AWeightedObjectiveWaitsWhileTheEnemyFleetsAreThreeTimesAsStrong)
{
    EXPECT_TRUE(IsSeaObjectiveOpen(5, 10.0f, 30.0f));
    EXPECT_FALSE(IsSeaObjectiveOpen(5, 10.0f, 30.5f));
    EXPECT_TRUE(IsSeaObjectiveOpen(0, 10.0f, 1000.0f)) << "an objective without weight";
}

// The mission order acts for the AI's own units, with ids of the map, and
// sends no bomb the country lacks.
TEST_F(AISeaTransportTest, AMissionOrderIsRefusedForAnotherCountryABadProvinceOrAMissingBomb)
{
    CUnit* bombers = FindUnit(*m_italy, "4a Squadra Aerea");
    ASSERT_NE(bombers, nullptr);
    CUnit* german = m_germany->GetUnits().GetHeadData();
    const CAIMissionOrder strike = MakeMissionOrder(kKeywordGroundAttack, kTirana, 6);
    EXPECT_EQ(CountPosted([&] { EXPECT_FALSE(PostMissionOrder(*m_italianAI, *german, strike)); }), 0);
    EXPECT_EQ(CountPosted([&] { EXPECT_FALSE(PostMissionOrder(*m_italianAI, *bombers, MakeMissionOrder(kKeywordGroundAttack, 99999, 6))); }), 0);
    CAIMissionOrder offMap = strike;
    offMap.targets.AddTail(-4);
    EXPECT_EQ(CountPosted([&] { EXPECT_FALSE(PostMissionOrder(*m_italianAI, *bombers, offMap)); }), 0);
    EXPECT_EQ(CountPosted([&] { EXPECT_FALSE(PostMissionOrder(*m_italianAI, *bombers, MakeMissionOrder(kKeywordNukeMission, kTirana, 6))); }), 0);
    EXPECT_EQ(CountPosted([&] { EXPECT_FALSE(PostMissionOrder(*m_italianAI, *bombers, MakeMissionOrder(kKeywordYes, kTirana, 6))); }), 0);

    CAIMissionOrder mission = strike;
    mission.targets.AddTail(kTirana);
    EXPECT_EQ(CountPosted([&] { EXPECT_TRUE(PostMissionOrder(*m_italianAI, *bombers, mission)); }), 1);
    EXPECT_EQ(OrderOf(*bombers), kKeywordGroundAttack);
    EXPECT_EQ(bombers->GetOrder()->GetEndDate(), mission.end);
}

// The paratroopers of Bari wait beside their transport planes; loading
// them for a drop boards the regiment and sends its plane.
TEST_F(AISeaTransportTest, ParatroopersAtTheirStagingProvinceBoardAPlaneThereAndDrop)
{
    CUnit* paratroopers = FindUnit(*m_italy, "1o Reggimento Paracadutisti");
    CUnit* planes = FindUnit(*m_italy, "Gruppo Aviotrasporti");
    ASSERT_TRUE(paratroopers && planes);
    for (CUnit* unit : {paratroopers, planes})
        unit->AttachChild(*m_army);
    m_agent->SortUnits();
    ASSERT_TRUE(m_agent->GetParatroopDivisions().Contains(paratroopers));
    EXPECT_FALSE(m_agent->AreParatroopersReady()) << "no staging province";
    EXPECT_EQ(CountPosted([&] { m_agent->LoadParatroopers(*GetCurrentGameState().GetProvince(kTirana)); }), 0);

    paratroopers->AsArmy()->SetStagingProvince(kTirana);
    EXPECT_FALSE(m_agent->AreParatroopersReady()) << "not standing in it";
    paratroopers->AsArmy()->SetStagingProvince(kBari);
    EXPECT_TRUE(m_agent->AreParatroopersReady());
    EXPECT_FALSE(m_agent->AreParatroopersPlanned()) << "no landing";

    EXPECT_EQ(CountPosted([&] { m_agent->LoadParatroopers(*GetCurrentGameState().GetProvince(kTirana)); }), 2);
    EXPECT_TRUE(paratroopers->AsArmy()->IsOnPlane());
    EXPECT_EQ(OrderOf(*planes), kKeywordParadropMission);
}

} // namespace
