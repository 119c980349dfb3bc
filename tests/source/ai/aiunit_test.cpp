#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "morvanelib/net/session.h"
#include "morvanelib/tokens/id.h"
#include "source/ai/aistrategy.h"
#include "source/ai/aiunit.h"
#include "source/ai/kovai.h"
#include "source/ai/unitplan.h"
#include "source/country/country.h"
#include "source/country/countrydatabase.h"
#include "source/country/createunitcommand.h"
#include "source/economy/technology.h"
#include "source/economy/technologystatus.h"
#include "source/game/gamestate.h"
#include "source/map/area.h"
#include "source/map/areaborder.h"
#include "source/map/building.h"
#include "source/map/neighbours.h"
#include "source/map/province.h"
#include "source/map/theatre.h"
#include "source/units/subunit.h"
#include "source/units/subunitdatabase.h"
#include "source/units/unit.h"
#include "tests/source/ai/germanaisample.h"
#include "tests/source/common/tokentext.h"

namespace
{

// Germany's AI on the sample world's first day: the 1st army with its two
// corps (three divisions under the I., two under the XIX.).
class AIUnitTest : public CGermanAISampleTest
{
protected:
    void SetUp() override
    {
        CGermanAISampleTest::SetUp();
        m_army = FindUnit(*m_germany, "1. Armee");
        m_firstCorps = FindUnit(*m_germany, "I. Armeekorps");
        m_panzerCorps = FindUnit(*m_germany, "XIX. Armeekorps");
        m_panzer = FindUnit(*m_germany, "1. Panzer-Division");
        ASSERT_NE(m_army, nullptr);
        ASSERT_NE(m_firstCorps, nullptr);
        ASSERT_NE(m_panzerCorps, nullptr);
        ASSERT_NE(m_panzer, nullptr);
    }

    // Germany's provinces beside France, as the theatre's front.
    CAreaBorder* AddFrenchFront(CTheatre& theatre)
    {
        const CCountryTag france = CCountryDataBase::GetTag("FRA");
        auto* front = new CAreaBorder();
        front->isFront = true;
        front->localEnemy = france;
        for (int id = 1; id < GetCurrentGameState().GetNumProvinces(); ++id) {
            CProvince* province = GetCurrentGameState().GetProvince(id);
            if (province == nullptr || !province->IsLand() || province->GetController() != m_germany->GetCountryTag())
                continue;
            bool facesFrance = false;
            ForEachNeighbour(*province, true, [&](const CProvince& other) {
                facesFrance = facesFrance || (other.IsLand() && other.GetController() == france);
            });
            if (facesFrance)
                front->AddTail(province);
        }
        theatre.AddFront(front, false);
        return front;
    }

    CUnit* FindTheatreHeadquarters() const
    {
        CUnit* headquarters = nullptr;
        for (const auto* node = m_germany->GetUnits().GetHead(); node; node = node->next)
            headquarters = node->value->GetLevel() == 0 && node->value->IsArmy() ? node->value : headquarters;
        return headquarters;
    }

    // The agent of the theatre headquarters, heading a theatre of the
    // provinces beside France.
    std::unique_ptr<CAITacticalUnit> MakeFrontTheatreAgent(CTheatre& theatre)
    {
        theatre.AssignNewID();
        CAreaBorder* front = AddFrenchFront(theatre);
        for (const auto* node = front->GetHead(); node; node = node->next)
            theatre.AddProvince(node->value);
        theatre.RebuildAreas();
        auto agent = std::make_unique<CAITacticalUnit>(*m_ai);
        agent->SetTheatreId(theatre.GetID());
        agent->Activate();
        CountPosted([&] { agent->AttachUnit(FindTheatreHeadquarters()); });
        return agent;
    }

    CUnit* m_army = nullptr;
    CUnit* m_firstCorps = nullptr;
    CUnit* m_panzerCorps = nullptr;
    CUnit* m_panzer = nullptr;
};

TEST_F(AIUnitTest, TheReadinessThresholdFollowsThePlansPowerRatio)
{
    struct Case
    {
        float ours;
        float theirs;
        float threshold;
    };
    const Case cases[] = {
        {0.4f, 1.0f, 0.3f}, {0.6f, 1.0f, 0.4f}, {1.0f, 1.0f, 0.5f},
        {2.0f, 1.0f, 0.6f}, {2.5f, 1.0f, 0.7f}, {0.6f, 0.0f, 0.4f},
    };
    for (const Case& c : cases) {
        m_army->GetPlan().SetOurPower(CFixedPoint(c.ours));
        m_army->GetPlan().SetTheirPower(CFixedPoint(c.theirs));
        EXPECT_EQ(CAIUnit::GetReadinessThreshold(*m_army), CFixedPoint(c.threshold)) << c.ours << "/" << c.theirs;
    }
}

TEST_F(AIUnitTest, TheWantedCommandLevelFollowsTheAreasSize)
{
    CAITacticalUnit* agent = m_ai->CreateUnitAgent(m_army);
    const std::pair<int, int> cases[] = {{5, 3}, {6, 2}, {10, 2}, {11, 1}, {29, 1}, {30, 0}};
    for (const auto& [provinces, level] : cases) {
        CList<int> area;
        for (int id = 1; area.GetSize() < provinces; ++id)
            area.AddTail(id);
        m_army->GetPlan().SetActive(true);
        m_army->GetPlan().SetOpsArea(area);
        EXPECT_EQ(agent->GetWantedCommandLevel(), level) << provinces;
    }
    // Neither an active plan nor a theatre.
    m_army->GetPlan().SetActive(false);
    EXPECT_EQ(agent->GetWantedCommandLevel(), 3);
}

TEST_F(AIUnitTest, TakingAnotherAgentsUnitSwitchesItsPlanOffAndOnAgain)
{
    CAITacticalUnit* first = nullptr;
    EXPECT_EQ(CountPosted([&] { first = m_ai->CreateUnitAgent(m_army); }), 1);
    EXPECT_TRUE(m_army->GetPlan().IsActive());
    CAITacticalUnit* second = m_ai->CreateUnitAgent(nullptr);
    EXPECT_EQ(CountPosted([&] { EXPECT_TRUE(second->AttachUnit(m_army)); }), 2);
    EXPECT_TRUE(m_army->GetPlan().IsActive());
    EXPECT_EQ(first->GetUnit(), nullptr);

    // Its end gives the unit up: the plan goes off.
    EXPECT_EQ(CountPosted([&] { m_ai->RemoveAgent(second); }), 1);
    EXPECT_FALSE(m_army->GetPlan().IsActive());
    EXPECT_EQ(m_army->GetAIUnit(), nullptr);
}

TEST_F(AIUnitTest, DetachingClearsTheWorkingStateAndPostsTheTargetsClear)
{
    CAITacticalUnit* agent = m_ai->CreateUnitAgent(m_panzer);
    m_panzer->SetAIReserve(true);
    m_panzer->SetAIAssigned(true);
    m_panzer->SetAIValue(0, 3.0f);
    m_panzer->SetAIValue(1, 4.0f);
    m_panzer->AsArmy()->SetTarget(102);
    // The target goes by command only: until it runs the army keeps it.
    CSession& session = m_game.GetGameSession();
    session.Update();
    const int before = session.GetLastIdentity();
    agent->DetachUnit(m_panzer);
    EXPECT_EQ(m_panzer->AsArmy()->GetTarget(), 102);
    EXPECT_FALSE(m_panzer->IsAIReserve());
    EXPECT_FALSE(m_panzer->IsAIAssigned());
    EXPECT_EQ(m_panzer->GetAIValue(0), 0.0f);
    EXPECT_EQ(m_panzer->GetAIValue(1), 0.0f);
    session.Update();
    EXPECT_EQ(session.GetLastIdentity() - before, 2);
    EXPECT_EQ(m_panzer->AsArmy()->GetTarget(), 0);
}

// The unit split off is known by its first sub-unit, since every machine
// gives it its id only when the split runs.
TEST_F(AIUnitTest, ANewUnitIsAttachedOnlyInTheHourItWasRequested)
{
    CAITacticalUnit* agent = m_ai->CreateUnitAgent(m_panzerCorps);
    const int province = m_panzer->GetLocation();
    CSubUnit* brigade = m_panzer->GetSubUnitList().GetTail()->value;
    agent->RequestNewUnit({brigade}, province, CCreateUnitCommand::kArmy, -1);
    EXPECT_TRUE(agent->GetRequestedUnits().Contains(brigade->GetID()));
    agent->Tick();
    EXPECT_TRUE(agent->GetRequestedUnits().IsEmpty());
    m_game.GetGameSession().Update();
    ASSERT_NE(brigade->GetUnit(), m_panzer);
    EXPECT_EQ(brigade->GetUnit()->GetParent(), nullptr);

    // The split runs, and the attachment its arrival posts then.
    CSubUnit* next = m_panzer->GetSubUnitList().GetTail()->value;
    agent->RequestNewUnit({next}, province, CCreateUnitCommand::kArmy, -1);
    m_game.GetGameSession().Update();
    m_game.GetGameSession().Update();
    ASSERT_NE(next->GetUnit(), m_panzer);
    EXPECT_EQ(next->GetUnit()->GetParent(), m_panzerCorps);
    EXPECT_TRUE(agent->GetRequestedUnits().IsEmpty());
}

TEST_F(AIUnitTest, SortingListsTheUnitsUnderTheAgentAndADeletedOneLeavesAtOnce)
{
    CAITacticalUnit* agent = m_ai->CreateUnitAgent(m_panzerCorps);
    agent->SortUnits();
    EXPECT_EQ(agent->GetLandUnits().GetSize(), 3);
    EXPECT_EQ(agent->GetAvailableDivisions().GetSize(), 2);
    EXPECT_TRUE(agent->GetAvailableDivisions().Contains(m_panzer));
    EXPECT_TRUE(agent->GetSubCommands().IsEmpty());
    EXPECT_TRUE(agent->GetFleets().IsEmpty());

    agent->OnArmyDeleted(m_panzer);
    EXPECT_FALSE(agent->GetLandUnits().Contains(m_panzer));
    EXPECT_FALSE(agent->GetAvailableDivisions().Contains(m_panzer));

    // A sub-command agent whose unit is a single division counts it.
    CAITacticalUnit* single = m_ai->CreateUnitAgent(nullptr);
    m_panzer->DetachFromParent();
    single->AttachUnit(m_panzer);
    single->SortUnits();
    EXPECT_EQ(single->GetAvailableDivisions().GetSize(), 1);
    EXPECT_EQ(single->GetAvailableDivisions().GetHeadData(), m_panzer);
}

TEST_F(AIUnitTest, ADivisionGoesToTheCheapestCorpsWithRoom)
{
    CAITacticalUnit* agent = m_ai->CreateUnitAgent(m_army);
    m_panzer->DetachFromParent();
    CList<CUnit*> lower;
    lower.AddTail(m_panzer);
    CList<CUnit*> upper;
    upper.AddTail(m_firstCorps);
    upper.AddTail(m_panzerCorps);

    // The XIX. corps stands with the division, but a full one takes none.
    m_panzerCorps->SetPendingSubordinates(3);
    EXPECT_EQ(CountPosted([&] { EXPECT_TRUE(agent->DistributeUnits(lower, upper)); }), 1);
    EXPECT_EQ(m_panzer->GetParent(), m_firstCorps);
    EXPECT_EQ(m_firstCorps->GetPendingSubordinates(), 1);

    // A unit with a parent of the right level, in range and with at most
    // four subordinates, stays.
    m_panzerCorps->SetPendingSubordinates(0);
    m_firstCorps->SetPendingSubordinates(0);
    m_panzer->SetLocation(m_firstCorps->GetLocationProvince());
    EXPECT_EQ(CountPosted([&] { EXPECT_FALSE(agent->DistributeUnits(lower, upper)); }), 0);

    // A human country moves only units without a parent.
    m_ai->SetComputerControlled(false);
    m_firstCorps->SetPendingSubordinates(4);
    EXPECT_EQ(CountPosted([&] { EXPECT_FALSE(agent->DistributeUnits(lower, upper)); }), 0);
    EXPECT_EQ(m_panzer->GetParent(), m_firstCorps);
}

TEST_F(AIUnitTest, AReleasedChildAgentIsDeletedAtItsParentsNextHour)
{
    CAITacticalUnit* parent = m_ai->CreateUnitAgent(m_army);
    auto* child = new CAITacticalUnit(*m_ai);
    child->SetParent(parent);
    parent->AddChild(child);
    child->Activate();
    child->AttachUnit(m_panzerCorps);
    parent->ReleaseChild(child);
    EXPECT_TRUE(parent->GetChildren().IsEmpty());
    parent->Update();
    EXPECT_EQ(m_panzerCorps->GetAIUnit(), nullptr);
    for (const auto* node = m_germany->GetUnits().GetHead(); node; node = node->next)
        EXPECT_NE(node->value->GetAIUnit(), static_cast<CAIAgent*>(child));
}

TEST_F(AIUnitTest, ASubCommandAgentIsMadeForEachHeadquartersBelow)
{
    CAITacticalUnit* agent = m_ai->CreateUnitAgent(m_army);
    agent->UpdateCommandStructure(false);
    ASSERT_EQ(agent->GetChildren().GetSize(), 2);
    EXPECT_EQ(m_firstCorps->GetAIUnit(), agent->GetChildren().GetHeadData());
    EXPECT_EQ(m_panzerCorps->GetAIUnit(), agent->GetChildren().GetTailData());
    EXPECT_EQ(m_panzer->GetAIUnit(), nullptr);
    // Once made, they are not made again.
    agent->UpdateCommandStructure(false);
    EXPECT_EQ(agent->GetChildren().GetSize(), 2);
}

TEST_F(AIUnitTest, AnAgentWithoutAnAreaFacesNothingAndCoversNoFront)
{
    CAITacticalUnit* agent = m_ai->CreateUnitAgent(m_army);
    EXPECT_TRUE(agent->GetAreaProvinces().IsEmpty());
    EXPECT_EQ(agent->GetFrontCoverage(), 0.0f);
    EXPECT_FALSE(agent->UpdateAtFront());
    EXPECT_EQ(agent->CountHostileArmies(agent->GetAreaProvinces()), 0);
}

// A theatre along Germany's border with France: the agent of the theatre
// headquarters takes the front's provinces that carry traffic (the sample
// gives its provinces little; the test builds roads in two), writes them
// into its plan and faces France's provinces across them.
TEST_F(AIUnitTest, ATheatreAgentTakesItsFrontAndFacesTheOtherSide)
{
    CTheatre theatre(m_germany->GetCountryTag());
    theatre.AssignNewID();
    CAreaBorder* front = AddFrenchFront(theatre);
    ASSERT_GE(front->GetSize(), 2);
    // Roads of 0.2 or more carry traffic, of 0.19 not (the country's own
    // modifiers take a twentieth off the buildings' worth).
    CProvince& carrying = *front->GetHeadData();
    CProvince& closed = *front->GetHead()->next->value;
    const CBuilding* roads = GetBuildingDataBase().GetBuildingByName("infrastructure");
    ASSERT_NE(roads, nullptr);
    carrying.SetBuildingLevel(roads, CFixedPoint(2.2f), true);
    closed.SetBuildingLevel(roads, CFixedPoint(2), true);
    ASSERT_GE(carrying.GetInfrastructure(), CFixedPoint(0.2f));
    ASSERT_EQ(closed.GetInfrastructure(), CFixedPoint(0.19f));
    CUnit* headquarters = FindTheatreHeadquarters();
    ASSERT_NE(headquarters, nullptr);

    auto agent = std::make_unique<CAITacticalUnit>(*m_ai);
    agent->SetTheatreId(theatre.GetID());
    agent->Activate();
    EXPECT_EQ(CountPosted([&] { agent->AttachUnit(headquarters); }), 2) << "the area, then the plan switched on";
    std::vector<int> expected;
    for (const auto* node = front->GetHead(); node; node = node->next) {
        if (node->value->GetInfrastructure() >= CFixedPoint(0.2f))
            expected.push_back(node->value->GetId());
    }
    EXPECT_EQ(expected.front(), carrying.GetId());
    std::vector<int> area;
    for (const auto* node = agent->GetAreaProvinces().GetHead(); node; node = node->next)
        area.push_back(node->value->GetId());
    EXPECT_EQ(area, expected);
    EXPECT_FALSE(agent->GetAreaProvinces().Contains(&closed));
    std::vector<int> planned;
    for (const auto* node = headquarters->GetPlan().GetOperationsArea().GetHead(); node; node = node->next)
        planned.push_back(node->value->GetId());
    EXPECT_EQ(planned, expected);
    EXPECT_TRUE(headquarters->GetPlan().IsActive());
    EXPECT_TRUE(agent->IsFirstPass());
    EXPECT_FALSE(agent->AreValuesBuilt());

    for (const auto* node = agent->GetFacingProvinces().GetHead(); node; node = node->next) {
        EXPECT_FALSE(m_germany->IsFriend(node->value->GetController(), true));
        EXPECT_GE(node->value->GetInfrastructure(), CFixedPoint(0.2f));
    }
    for (const auto* node = agent->GetSecondLineProvinces().GetHead(); node; node = node->next)
        EXPECT_FALSE(agent->GetAreaProvinces().Contains(node->value));
    // At peace nothing across is an enemy: no front to cover.
    EXPECT_FALSE(agent->IsAtFront());
    EXPECT_EQ(agent->GetFrontCoverage(), 1.0f);
    agent.reset();
}

// The theatre's force needs go into its headquarters' plan with the two
// powers; the same needs again post nothing, whatever the powers are.
TEST_F(AIUnitTest, TheTheatreForcesArePostedOnlyWhenTheyChange)
{
    CTheatre theatre(m_germany->GetCountryTag());
    auto agent = MakeFrontTheatreAgent(theatre);
    ASSERT_NE(agent->GetUnit(), nullptr);
    CUnitPlan& plan = agent->GetUnit()->GetPlan();
    plan.ToggleObjective(theatre.GetProvinces().GetHeadData()->GetId());

    CAIUnit::CForceNeeds needs;
    ASSERT_TRUE(agent->WorkOutTheatreForces(needs));
    EXPECT_EQ(CountPosted([&] { agent->PlanTheatreForces(); }), 2);
    ASSERT_EQ(plan.GetMinForce().GetSize(), static_cast<int>(needs.minimum.size()));
    for (int type = 0; type < plan.GetMinForce().GetSize(); ++type) {
        EXPECT_EQ(plan.GetMinForce().GetAt(type), needs.minimum[type]) << type;
        EXPECT_EQ(plan.GetOptForce().GetAt(type), needs.optimum[type]) << type;
    }
    EXPECT_NEAR(plan.GetOurPower().Get(), needs.ownPower, 0.001f);
    EXPECT_NEAR(plan.GetTheirPower().Get(), needs.neededStrength, 0.001f);
    EXPECT_TRUE(plan.IsActive());

    plan.SetOurPower(CFixedPoint(123));
    EXPECT_EQ(CountPosted([&] { agent->PlanTheatreForces(); }), 0);
    EXPECT_EQ(plan.GetOurPower(), CFixedPoint(123));
    agent.reset();
}

// An industrial province of a feared country's capital area is a bombing
// target once for each own theatre province within 800 km of it; the
// capital itself counts one more than its industry.
TEST_F(AIUnitTest, EnemyIndustryNearTheTheatreIsABombingTargetForEachProvinceInReach)
{
    CTheatre theatre(m_germany->GetCountryTag());
    auto agent = MakeFrontTheatreAgent(theatre);
    ASSERT_NE(agent->GetUnit(), nullptr);
    const CCountry& france = *CCountryDataBase::GetTag("FRA").GetCountry();
    m_germany->GetStrategy().AddThreat(france.GetCountryTag(), 250);
    // The sample's strategic bombers wait for a technology that Germany is
    // given here.
    CTechnology bombers("bombers", 0);
    ReadObjectFromText(bombers, "bombers = { activate_unit = strategic_bomber }");
    m_germany->GetTechnologyStatus().AddTechnology(bombers, CFixedPoint(1));
    const CSubUnitDefinition& bomber = *GetSubUnitDataBase().GetFixedType(kSlotStrategicBomber);
    ASSERT_TRUE(m_germany->GetTechnologyStatus().IsUnitAvailable(bomber));
    ASSERT_NE(france.GetCapitalArea(), nullptr);

    const CBuilding* industry = GetBuildingDataBase().GetBuildingByName("industry");
    CProvince* works = nullptr;
    for (const auto* node = france.GetCapitalArea()->GetProvinces().GetHead(); node; node = node->next) {
        node->value->SetBuildingLevel(industry, CFixedPoint(), false);
        if (works == nullptr && node->value->GetId() != france.GetCapital())
            works = node->value;
    }
    ASSERT_NE(works, nullptr);
    works->SetBuildingLevel(industry, CFixedPoint(1), false);
    const CProvince& capital = *GetCurrentGameState().GetProvince(france.GetCapital());
    const auto inReach = [&](const CProvince& target) {
        int count = 0;
        for (const auto* node = theatre.GetProvinces().GetHead(); node; node = node->next)
            count += node->value->GetDistanceTo(target) <= CFixedPoint(800) ? 1 : 0;
        return count;
    };
    ASSERT_GT(inReach(*works), 0);

    CAIUnit::CForceNeeds needs;
    ASSERT_TRUE(agent->WorkOutTheatreForces(needs));
    const CList<CProvince*>& targets = agent->GetBombingTargets();
    int worksListed = 0;
    int capitalListed = 0;
    for (const auto* node = targets.GetHead(); node; node = node->next) {
        worksListed += node->value == works ? 1 : 0;
        capitalListed += node->value == &capital ? 1 : 0;
    }
    EXPECT_EQ(worksListed, inReach(*works));
    EXPECT_EQ(capitalListed, inReach(capital));
    EXPECT_EQ(targets.GetSize(), worksListed + capitalListed);
    agent.reset();
}

// Two corps of six brigades each share an area of three provinces: the
// first gets one (and half a province carried), the second two, and the
// second chooses first.
TEST_F(AIUnitTest, TheAreaIsSharedByBrigadesFromTheLastChild)
{
    CUnit* heavy = FindUnit(*m_germany, "I. Armeekorps");
    CUnit* fourBrigades = nullptr;
    for (const auto* node = heavy->GetChildren().GetHead(); node && !fourBrigades; node = node->next)
        fourBrigades = node->value->GetSubUnitCount() == 4 ? node->value : nullptr;
    ASSERT_NE(fourBrigades, nullptr);
    fourBrigades->DetachFromParent();
    ASSERT_EQ(m_firstCorps->CountSubUnitsRecursive(true, false), m_panzerCorps->CountSubUnitsRecursive(true, false));

    CAITacticalUnit* agent = m_ai->CreateUnitAgent(m_army);
    // The XIX. corps' place, a land neighbour of it and the I. corps' place.
    CProvince* panzerPlace = m_panzerCorps->GetLocationProvince();
    CProvince* firstPlace = m_firstCorps->GetLocationProvince();
    CProvince* next = nullptr;
    ForEachNeighbour(*panzerPlace, true, [&](CProvince& other) {
        if (next == nullptr && other.IsLand() && &other != firstPlace)
            next = &other;
    });
    ASSERT_NE(next, nullptr);
    CList<CProvince*> area;
    for (CProvince* province : {panzerPlace, next, firstPlace})
        area.AddTail(province);
    agent->TakeArea(area);
    EXPECT_EQ(CountPosted([&] { EXPECT_TRUE(agent->AssignOperationAreas()); }), 2);
    EXPECT_EQ(m_firstCorps->GetPlan().GetOperationsArea().GetSize(), 1);
    EXPECT_EQ(m_panzerCorps->GetPlan().GetOperationsArea().GetSize(), 2);
    // The second, served first, took its own place and the one next to it.
    EXPECT_TRUE(m_panzerCorps->GetPlan().GetOperationsArea().Contains(panzerPlace));
    EXPECT_TRUE(m_panzerCorps->GetPlan().GetOperationsArea().Contains(next));
    EXPECT_EQ(m_firstCorps->GetPlan().GetOperationsArea().GetHeadData(), firstPlace);

    // Shared as they stand, nothing is posted again.
    EXPECT_EQ(CountPosted([&] { EXPECT_FALSE(agent->AssignOperationAreas()); }), 0);
}

} // namespace
