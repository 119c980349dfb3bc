#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "source/ai/aiunit.h"
#include "source/country/country.h"
#include "source/game/gamestate.h"
#include "source/game/kovdate.h"
#include "source/game/idcounters.h"
#include "source/map/theatre.h"
#include "tests/source/ai/tacticalagentworld.h"

namespace
{

// A tactical agent that notes the hours its structure step is told it is
// the structure hour.
class CStructureHourAgent : public CAITacticalUnit
{
public:
    using CAITacticalUnit::CAITacticalUnit;

    bool UpdateCommandStructure(bool structureHour) override
    {
        if (structureHour)
            hours.push_back(GetCurrentGameState().GetDate().GetHour());
        return CAITacticalUnit::UpdateCommandStructure(structureHour);
    }

    std::vector<int> hours;
};

// The corps' agent heads a theatre of the German land, every province of
// it with roads and worth a victory point, with Westmark and Northcape as the corps'
// objectives.
class AIUnitPlanningTest : public CTacticalAgentWorldTest
{
protected:
    void SetUp() override
    {
        CTacticalAgentWorldTest::SetUp();
        m_theatre = std::make_unique<CTheatre>(Tag(kGer));
        m_theatre->SetID(NewTheatreId());
        for (int id = kWestmark; id <= kSandreach; ++id) {
            Province(id).SetVictoryPoints(1);
            Province(id).SetBuildingLevel(Building("roads"), CFixedPoint(1), true);
            m_theatre->AddProvince(&Province(id));
        }
        m_theatre->RebuildAreas();
        m_agent->SetTheatreId(m_theatre->GetID());
        Plan().ToggleObjective(kWestmark);
        Plan().ToggleObjective(kNorthcape);
    }

    void TearDown() override
    {
        m_agent.reset();
        m_theatre.reset();
        CTacticalAgentWorldTest::TearDown();
    }

    std::unique_ptr<CTheatre> m_theatre;
};

TEST_F(AIUnitPlanningTest, TheAgentsOfACountryPlanSixHoursAfterItsIndex)
{
    struct Case
    {
        int index;
        int hour;
    };
    for (const Case& c : {Case{5, 11}, Case{20, 2}, Case{29, 11}})
        EXPECT_EQ(CAITacticalUnit::GetPlanningHour(c.index), c.hour) << c.index;
}

// The agents of the country of index 5 rebuild their structure at hour 5
// only, and plan at 11.
TEST_F(AIUnitPlanningTest, TheAgentsOfCountryFiveBuildTheirStructureAtFive)
{
    CKovAI belgium("BEL", kBel);
    CStructureHourAgent agent(belgium);
    agent.AttachUnit(&Make(kBel, kRiverbend, {}, kDivisionLevel - 1));
    for (int hour = 0; hour < 24; ++hour) {
        GetCurrentGameState().SetDate(CKovDate(1936, 1, 2, hour));
        agent.RunPlanningCycle();
    }
    EXPECT_EQ(agent.hours, std::vector<int>{5});
    EXPECT_EQ(CAITacticalUnit::GetPlanningHour(kBel), 11);
}

// The valued provinces are as many as the land units less the
// sub-commands, and never fewer than the objectives.
TEST_F(AIUnitPlanningTest, TheValuedProvincesAreAsManyAsThereAreDivisionsToPlace)
{
    struct Case
    {
        int landUnits;
        int subCommands;
        int kept;
    };
    for (const Case& c : {Case{10, 3, 7}, Case{1, 1, 2}}) {
        m_agent->m_landUnits.RemoveAll();
        m_agent->m_subCommands.RemoveAll();
        for (int count = 0; count < c.landUnits; ++count)
            m_agent->m_landUnits.AddTail(m_corps);
        for (int count = 0; count < c.subCommands; ++count)
            m_agent->m_subCommands.AddTail(m_corps);
        m_agent->ValueProvinces();
        EXPECT_TRUE(m_agent->AreValuesBuilt());
        EXPECT_EQ(m_agent->GetProvinceValues().GetSize(), c.kept) << c.landUnits << " " << c.subCommands;
    }
}

// A computer country's agent values its provinces anew in its planning
// hour on the first, eighth, fifteenth, twenty-second and twenty-ninth of
// the month only, once its first values stand.
TEST_F(AIUnitPlanningTest, AComputerCountryRevaluesEveryWeekOfTheMonthFromItsFirst)
{
    const int planningHour = CAITacticalUnit::GetPlanningHour(kGer);
    GetCurrentGameState().SetDate(CKovDate(1936, 1, 2, planningHour));
    m_agent->RunPlanningCycle();
    ASSERT_TRUE(m_agent->AreValuesBuilt());
    for (int day = 1; day <= 31; ++day) {
        m_agent->m_provinceValues.DeleteAll();
        GetCurrentGameState().SetDate(CKovDate(1936, 1, day, planningHour));
        m_agent->RunPlanningCycle();
        const bool revalued = !m_agent->GetProvinceValues().IsEmpty();
        EXPECT_EQ(revalued, day == 1 || day == 8 || day == 15 || day == 22 || day == 29) << day;
    }
}

// Germany at peace, its land one owner area, with a division in Sandreach
// far from the corps' objectives, which the land deployment planner sends
// it to garrison; both units are listed with the country, whose units the
// agent sorts.
class AIUnitPlanningHoursTest : public AIUnitPlanningTest
{
protected:
    void SetUp() override
    {
        AIUnitPlanningTest::SetUp();
        Country(kGer).GetRelation(Tag(kFra))->SetWar(nullptr);
        Country(kFra).GetRelation(Tag(kGer))->SetWar(nullptr);
        Country(kGer).RebuildWarList();
        Country(kFra).RebuildWarList();
        std::vector<int> land;
        for (int id = kWestmark; id <= kSandreach; ++id)
            land.push_back(id);
        MakeArea(land);
        m_division = &Division(kSandreach, {"infantry_brigade"});
        Country(kGer).AddUnit(m_corps);
        Country(kGer).AddUnit(m_division);
        // The first cycle plans at any hour.
        GetCurrentGameState().SetDate(CKovDate(1936, 1, 1, 0));
        m_agent->RunPlanningCycle();
        ASSERT_FALSE(m_agent->IsFirstPass());
    }

    void TearDown() override
    {
        // The fixture's units are its own, not the country's.
        Country(kGer).GetUnits().RemoveAll();
        AIUnitPlanningTest::TearDown();
    }

    // The hours of a day in which the division was sent off, and in which
    // the agent organised its units (which starts by clearing every land
    // unit's count of pending subordinates).
    struct CDay
    {
        std::vector<int> moved;
        std::vector<int> organised;
    };

    CDay RunDay()
    {
        CDay day;
        for (int hour = 0; hour < 24; ++hour) {
            m_ai->StopUnit(*m_division);
            m_corps->SetPendingSubordinates(1);
            GetCurrentGameState().SetDate(CKovDate(1936, 1, 2, hour));
            m_agent->RunPlanningCycle();
            if (m_ai->GetRecordedDestination(*m_division) != 0)
                day.moved.push_back(hour);
            if (m_corps->GetPendingSubordinates() == 0)
                day.organised.push_back(hour);
        }
        return day;
    }

    CArmy* m_division = nullptr;
};

// Germany's agents organise their units at hour 4 and plan at 7. At peace
// the land deployment planner runs only in the planning hour; once rebels
// hold a German province, also in every third hour.
TEST_F(AIUnitPlanningHoursTest, AtPeaceTheLandPlannerWaitsForThePlanningHourUnlessRebelsHoldLand)
{
    ASSERT_EQ(CAITacticalUnit::GetPlanningHour(kGer), 7);
    const CDay calm = RunDay();
    EXPECT_EQ(calm.moved, std::vector<int>{7});
    EXPECT_EQ(calm.organised, std::vector<int>{4});

    SetHolders(kLakeland, kGer, kReb);
    Country(kGer).AddOwnedProvince(kLakeland);
    Country(kGer).UpdateRelationLists();
    ASSERT_EQ(Country(kGer).GetRebelProvinces(), 1);
    ASSERT_FALSE(Country(kGer).IsAtWar());
    const CDay unrest = RunDay();
    EXPECT_EQ(unrest.moved, (std::vector<int>{0, 3, 6, 7, 9, 12, 15, 18, 21}));
    EXPECT_EQ(unrest.organised, std::vector<int>{4});
}

} // namespace
