#include <gtest/gtest.h>

#include <bit>
#include <initializer_list>
#include <utility>
#include <vector>

#include "morvanelib/net/session.h"
#include "morvanelib/tokens/keywordids.h"
#include "source/ai/aimissionorder.h"
#include "source/ai/aisavedagent.h"
#include "source/ai/aistrategy.h"
#include "source/ai/aiunit.h"
#include "source/ai/unitplan.h"
#include "source/country/country.h"
#include "source/country/countrydatabase.h"
#include "source/game/gamestate.h"
#include "source/map/neighbours.h"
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

    // The paratroopers of Bari and their transport planes join the army.
    void AttachAirborne()
    {
        m_paratroopers = FindUnit(*m_italy, "1o Reggimento Paracadutisti");
        m_planes = FindUnit(*m_italy, "Gruppo Aviotrasporti");
        ASSERT_TRUE(m_paratroopers && m_planes);
        for (CUnit* unit : {m_paratroopers, m_planes})
            unit->AttachChild(*m_army);
        m_agent->SortUnits();
    }

    void EnterTheatre(CTheatre& theatre, std::initializer_list<int> provinces)
    {
        theatre.AssignNewID();
        for (int id : provinces)
            theatre.AddProvince(GetCurrentGameState().GetProvince(id));
        theatre.RebuildAreas();
        m_agent->SetTheatreId(theatre.GetID());
    }

    // Italy led by the player on this machine, who handed the army to the AI.
    void LeadItaly()
    {
        GetCurrentGameState().SetPlayerCountry(m_italy->GetCountryTag());
        m_italianAI->SetComputerControlled(false);
    }

    void SetObjectives(std::initializer_list<std::pair<int, int>> provinces)
    {
        CList<CObjective> objectives;
        for (const auto& [province, count] : provinces) {
            for (int index = 0; index < count; ++index)
                objectives.AddTail(CObjective(province, 10, false, 0));
        }
        m_army->GetPlan().SetObjectives(objectives);
    }

    // The agent's divisions whose shipping target lies in the province's area.
    int CountShippedTo(int province) const
    {
        const COwnerArea* area = GetCurrentGameState().GetProvince(province)->GetOwnerArea();
        int count = 0;
        for (const auto* node = m_agent->GetLandUnits().GetHead(); node; node = node->next) {
            const CProvince* target = GetCurrentGameState().GetProvince(node->value->AsArmy()->GetTarget());
            count += target != nullptr && target->GetOwnerArea() == area ? 1 : 0;
        }
        return count;
    }

    static int OrderOf(const CUnit& unit) { return unit.GetOrder() ? unit.GetOrder()->GetType() : kKeywordNone; }

    CCountry* m_italy = nullptr;
    CKovAI* m_italianAI = nullptr;
    CUnit* m_army = nullptr;
    CUnit* m_transports = nullptr;
    CUnit* m_destroyers = nullptr;
    CUnit* m_marines = nullptr;
    CUnit* m_paratroopers = nullptr;
    CUnit* m_planes = nullptr;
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

// Against an enemy fleet of 10, transports of fighting power 6 invade at
// once, and of power 4 call escorts first (2 x 4 < 10): the enemy's
// strength is scaled to the transports' own power.
TEST_F(AISeaTransportTest, EscortsAreCalledOnlyWhileTwiceTheFleetsPowerIsBelowTheEnemys)
{
    ASSERT_EQ(CountPosted([&] { EXPECT_TRUE(m_agent->LoadOnTransport(*m_marines)); }), 1);
    const float power = m_transports->GetCombatValue().Get();
    ASSERT_GT(power, 0.0f);
    const struct
    {
        float fleetPower;
        bool sails;
    } cases[] = {{6.0f, true}, {4.0f, false}};
    for (const auto& item : cases) {
        SetNavalStrengths(1.0f, 10.0f * power / item.fleetPower);
        EXPECT_GE(CountPosted([&] { EXPECT_EQ(m_agent->HandleLoadedTransport(*m_transports), item.sails); }), 1);
        const CUnit& acting = item.sails ? *m_transports : *m_destroyers;
        EXPECT_EQ(OrderOf(acting), item.sails ? kKeywordInvasion : kKeywordJoinFleet) << item.fleetPower;
    }
}

// Bound for a port Italy holds, the loaded transports sail with "transport"
// at once: no escort is called however strong the enemy, and no landing is
// recorded.
TEST_F(AISeaTransportTest, ALoadedFleetBoundForAFriendlyPortSailsAsATransportAtOnce)
{
    CProvince* vlore = GetCurrentGameState().GetProvince(kVlore);
    vlore->SetController(m_italy->GetCountryTag(), GetCurrentGameState().GetDate(), false, true);
    m_army->GetPlan().SetTransportState(kBari, kVlore);
    m_marines->AsArmy()->SetTarget(kVlore);
    ASSERT_EQ(CountPosted([&] { EXPECT_TRUE(m_agent->LoadOnTransport(*m_marines)); }), 1);

    SetNavalStrengths(1.0f, 1000.0f);
    EXPECT_EQ(CountPosted([&] { EXPECT_TRUE(m_agent->HandleLoadedTransport(*m_transports)); }), 1);
    EXPECT_EQ(OrderOf(*m_transports), kKeywordTransport);
    EXPECT_NE(OrderOf(*m_destroyers), kKeywordJoinFleet);
    EXPECT_TRUE(m_agent->GetInvasionTargets().IsEmpty());
}

// Fleets with transports sail for their cargo only: once the destroyers
// patrol, the loaded transports are the only fleet left in port, and an
// invasion posted in the hour the naval planner runs is not replaced by a
// patrol of their own.
TEST_F(AISeaTransportTest, TheLoadedTransportsKeepTheirInvasionWhileTheDestroyersPatrol)
{
    CTheatre theatre(m_italy->GetCountryTag());
    EnterTheatre(theatre, {kBari});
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

// The patrol starts at a port sea zone the AI generator draws, so that the
// same generator state, as a loaded game restores it, sends the same patrol.
TEST_F(AISeaTransportTest, APatrolStartsWhereTheAIGeneratorDraws)
{
    CTheatre theatre(m_italy->GetCountryTag());
    EnterTheatre(theatre, {129, 132, 133, 136, 140, kBari, 145});
    m_army->GetPlan().SetTransportState(0, 0);
    CCountedRandom& random = GetCurrentGameState().GetAIRandom();
    const auto patrolStart = [&] {
        EXPECT_TRUE(random.Restore(4711, 3));
        EXPECT_EQ(CountPosted([&] { EXPECT_TRUE(m_agent->PlanNavy(true)); }), 1);
        EXPECT_GT(random.GetCount(), 3) << "drawn from the AI generator";
        EXPECT_EQ(OrderOf(*m_destroyers), kKeywordPatrol);
        const CProvince* start = m_destroyers->GetOrder() ? m_destroyers->GetOrder()->GetTargetProvince() : nullptr;
        EXPECT_TRUE(start != nullptr && !start->IsLand());
        const int startId = start != nullptr ? start->GetId() : 0;
        EXPECT_EQ(CountPosted([&] {
                      EXPECT_TRUE(PostMissionOrder(*m_italianAI, *m_destroyers, MakeMissionOrder(kKeywordNone, kBari, 0)));
                  }),
                  1);
        return startId;
    };
    const int first = patrolStart();
    EXPECT_EQ(patrolStart(), first);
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

// Tirana becomes the objective of a plan without a landing, with Vlore
// Albanian again: the regiment, free in Italy, is bound for an Albanian
// port, and at the next run, its target set, the plan takes up the landing
// there from an Italian port.
TEST_F(AISeaTransportTest, ADivisionEarmarkedForAnEnemyCoastStartsTheOperationAtTheNextRun)
{
    GetCurrentGameState().GetProvince(kVlore)->SetController(CCountryDataBase::GetTag("ALB"),
                                                             GetCurrentGameState().GetDate(), false, true);
    CUnitPlan& plan = m_army->GetPlan();
    plan.SetTransportState(0, 0);
    m_marines->AsArmy()->SetTarget(0);
    CList<CObjective> objectives;
    objectives.AddTail(CObjective(kTirana, 10, false, 0));
    plan.SetObjectives(objectives);

    EXPECT_TRUE(m_agent->PlanSeaTransport(true));
    m_game.GetGameSession().Update();
    const CProvince* landing = GetCurrentGameState().GetProvince(m_marines->AsArmy()->GetTarget());
    ASSERT_NE(landing, nullptr);
    EXPECT_EQ(landing->GetOwnerArea(), GetCurrentGameState().GetProvince(kTirana)->GetOwnerArea());
    EXPECT_EQ(plan.GetDebark(), 0);

    EXPECT_TRUE(m_agent->PlanSeaTransport(true));
    m_game.GetGameSession().Update();
    EXPECT_EQ(m_marines->AsArmy()->GetTarget(), landing->GetId()) << "kept, not earmarked twice";
    EXPECT_EQ(plan.GetDebark(), landing->GetId());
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
    ASSERT_NO_FATAL_FAILURE(AttachAirborne());
    ASSERT_TRUE(m_agent->GetParatroopDivisions().Contains(m_paratroopers));
    EXPECT_FALSE(m_agent->AreParatroopersReady()) << "no staging province";
    EXPECT_EQ(CountPosted([&] { m_agent->LoadParatroopers(*GetCurrentGameState().GetProvince(kTirana)); }), 0);

    m_paratroopers->AsArmy()->SetStagingProvince(kTirana);
    EXPECT_FALSE(m_agent->AreParatroopersReady()) << "not standing in it";
    m_paratroopers->AsArmy()->SetStagingProvince(kBari);
    EXPECT_TRUE(m_agent->AreParatroopersReady());
    EXPECT_FALSE(m_agent->AreParatroopersPlanned()) << "no landing";

    EXPECT_EQ(CountPosted([&] { m_agent->LoadParatroopers(*GetCurrentGameState().GetProvince(kTirana)); }), 2);
    EXPECT_TRUE(m_paratroopers->AsArmy()->IsOnPlane());
    EXPECT_EQ(OrderOf(*m_planes), kKeywordParadropMission);
}

// An invasion fleet arriving beside its landing at Tirana, with the Bari
// paratroopers ready, drops them on the enemy province beside the landing
// worth most: Vlore, taken back by Albania (the sample gives it to Italy,
// and with no enemy beside it the drop would fall on Tirana itself). Off
// the coast it drops none.
TEST_F(AISeaTransportTest, AnInvasionFleetBesideItsLandingDropsTheReadyParatroopersNextToIt)
{
    GetCurrentGameState().GetProvince(kVlore)->SetController(CCountryDataBase::GetTag("ALB"),
                                                             GetCurrentGameState().GetDate(), false, true);
    ASSERT_NO_FATAL_FAILURE(AttachAirborne());
    m_paratroopers->AsArmy()->SetStagingProvince(kBari);
    ASSERT_EQ(CountPosted([&] { EXPECT_TRUE(m_agent->LoadOnTransport(*m_marines)); }), 1);
    SetNavalStrengths(1.0f, 0.0f);
    ASSERT_EQ(CountPosted([&] { EXPECT_TRUE(m_agent->HandleLoadedTransport(*m_transports)); }), 1);
    ASSERT_EQ(OrderOf(*m_transports), kKeywordInvasion);
    ASSERT_TRUE(m_agent->AreParatroopersReady());

    EXPECT_EQ(CountPosted([&] { m_agent->OnNavyArrived(m_transports); }), 0) << "still in Bari";
    CProvince* tirana = GetCurrentGameState().GetProvince(kTirana);
    CProvince* coast = nullptr;
    ForEachNeighbour(*tirana, true, [&](CProvince& neighbour) {
        coast = coast == nullptr && !neighbour.IsLand() ? &neighbour : coast;
    });
    ASSERT_NE(coast, nullptr);
    m_transports->SetLocation(coast);
    EXPECT_EQ(CountPosted([&] { m_agent->OnNavyArrived(m_transports); }), 2);
    EXPECT_TRUE(m_paratroopers->AsArmy()->IsOnPlane());
    ASSERT_EQ(OrderOf(*m_planes), kKeywordParadropMission);
    ASSERT_NE(m_planes->GetOrder()->GetTargetProvince(), nullptr);
    EXPECT_EQ(m_planes->GetOrder()->GetTargetProvince()->GetId(), kVlore);
}

struct CMainAreaCase
{
    const char* name;
    bool player;
    int vloreObjectives;
    int shipped;
};

class AISeaTransportMainAreaTest : public AISeaTransportTest, public testing::WithParamInterface<CMainAreaCase>
{
};

// The theatre holds Bari on the mainland and Vlore across the strait,
// where Superga and Sforzesca wait to sail for Bari. Sixteen objectives at
// Bari make the mainland, a safe capital area away from the front, want 4
// for these 2 divisions. Italy led by the player counts its objectives at
// Vlore however strong the enemy fleets, and the mainland gives up wanted
// divisions while it has fewer to spare than Vlore has objectives beyond
// Bari's, never the last one: the divisions it no longer wants stay in
// Vlore. A computer country keeps the want.
TEST_P(AISeaTransportMainAreaTest, APlayersMainAreaGivesUpDivisionsToTheTheatresOtherObjectives)
{
    CTheatre theatre(m_italy->GetCountryTag());
    EnterTheatre(theatre, {kBari, kVlore, kTirana});
    if (GetParam().player)
        LeadItaly();
    for (const char* name : {"1a Divisione Superga", "2a Divisione Sforzesca"}) {
        CUnit* division = FindUnit(*m_italy, name);
        ASSERT_NE(division, nullptr);
        division->SetLocation(GetCurrentGameState().GetProvince(kVlore));
        division->AsArmy()->SetTarget(kBari);
    }
    SetObjectives({{kBari, 16}, {kVlore, GetParam().vloreObjectives}});
    SetNavalStrengths(1.0f, 1000.0f);
    m_agent->PlanSeaTransport(true);
    m_game.GetGameSession().Update();
    EXPECT_EQ(CountShippedTo(kBari), GetParam().shipped);
}

INSTANTIATE_TEST_SUITE_P(Cases, AISeaTransportMainAreaTest,
                         testing::Values(CMainAreaCase{"AsManyAtVloreAsAtBari", true, 16, 2},
                                         CMainAreaCase{"OneMoreAtVlore", true, 17, 1},
                                         CMainAreaCase{"EightMoreStillLeaveOne", true, 24, 1},
                                         CMainAreaCase{"ComputerCountry", false, 24, 2}),
                         [](const testing::TestParamInfo<CMainAreaCase>& info) { return info.param.name; });

struct CFarObjectiveCase
{
    const char* name;
    bool player;
    bool facingAlbania;
    float enemyFleets;
    int shipped;
};

class AISeaTransportFarObjectiveTest : public AISeaTransportTest,
                                       public testing::WithParamInterface<CFarObjectiveCase>
{
};

// Tirana, of weight 10, lies outside a theatre of Bari alone, with Vlore
// Albanian again. A computer country sends its three divisions of the
// mainland unless the enemy fleets are more than three times its own. A
// player's country sails whatever the fleets: as many divisions as the
// strategy wants in Albania (1), or the objective's weight when the agent
// faces Albania.
TEST_P(AISeaTransportFarObjectiveTest, AnObjectiveBeyondTheTheatreIsShippedTo)
{
    CTheatre theatre(m_italy->GetCountryTag());
    EnterTheatre(theatre, {kBari});
    if (GetParam().player)
        LeadItaly();
    m_army->GetPlan().SetTransportState(0, 0);
    m_marines->AsArmy()->SetTarget(0);
    GetCurrentGameState().GetProvince(kVlore)->SetController(CCountryDataBase::GetTag("ALB"),
                                                             GetCurrentGameState().GetDate(), false, true);
    SetObjectives({{kTirana, 1}});
    SetNavalStrengths(1.0f, GetParam().enemyFleets);
    ASSERT_EQ(m_italy->GetStrategy().GetAreaForceNeed(*GetCurrentGameState().GetProvince(kTirana)->GetOwnerArea()), 1);
    if (GetParam().facingAlbania) {
        CList<CProvince*> front;
        front.AddTail(GetCurrentGameState().GetProvince(kVlore));
        m_agent->UpdateFacingProvinces(front);
    }
    ASSERT_EQ(m_agent->GetFacingProvinces().Contains(GetCurrentGameState().GetProvince(kTirana)),
              GetParam().facingAlbania);
    m_agent->PlanSeaTransport(true);
    m_game.GetGameSession().Update();
    EXPECT_EQ(CountShippedTo(kTirana), GetParam().shipped);
}

INSTANTIATE_TEST_SUITE_P(Cases, AISeaTransportFarObjectiveTest,
                         testing::Values(CFarObjectiveCase{"ComputerCountry", false, false, 3.0f, 3},
                                         CFarObjectiveCase{"ComputerCountryOutgunned", false, false, 3.5f, 0},
                                         CFarObjectiveCase{"PlayersCountryOutgunned", true, false, 1000.0f, 1},
                                         CFarObjectiveCase{"PlayersCountryFacingAlbania", true, true, 1000.0f, 3}),
                         [](const testing::TestParamInfo<CFarObjectiveCase>& info) { return info.param.name; });

} // namespace
