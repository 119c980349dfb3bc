/*
 * Gives tests of the tactical planners a German corps with an agent, whose working lists they can
 * fill by hand. The agent subclass only republishes inherited members of CAIUnit as public, so a
 * planner can run on chosen input without the steps that normally gather it. The fixture sets up
 * the war first, then the corps, then the agent attached to it, and takes the agent down before
 * the world.
 */
#pragma once

#include <vector>

#include "source/ai/unitplan.h"
#include "source/units/subunit.h"
#include "source/units/subunitdefinition.h"
#include "tests/source/ai/aiunitworld.h"

// A tactical agent whose lists a test fills before its planners run.
class CTestTacticalAgent : public CAITacticalUnit
{
public:
    using CAITacticalUnit::CAITacticalUnit;

    using CAIUnit::m_areaProvinces;
    using CAIUnit::m_atFront;
    using CAIUnit::m_availableDivisions;
    using CAIUnit::m_corridorEnemyProvinces;
    using CAIUnit::m_facingProvinces;
    using CAIUnit::m_landUnits;
    using CAIUnit::m_pocketProvinces;
    using CAIUnit::m_provinceValues;
    using CAIUnit::m_reserveDivisions;
    using CAIUnit::m_secondLineProvinces;
    using CAIUnit::m_subCommands;
    using CAIUnit::m_targetScores;
    using CAIUnit::m_transportFleets;
};

// The unit world with Germany at war with France, and a German corps in
// Riverbend whose agent plans.
class CTacticalAgentWorldTest : public CAIUnitWorldTest
{
protected:
    // Both war lists are rebuilt after the declaration, so the war is in them before the agent is
    // attached.
    void SetUp() override
    {
        CAIUnitWorldTest::SetUp();
        DeclareWar(kGer, kFra);
        Country(kGer).RebuildWarList();
        Country(kFra).RebuildWarList();
        m_corps = &Make(kGer, kRiverbend, {}, 3);
        m_agent = std::make_unique<CTestTacticalAgent>(*m_ai);
        m_agent->AttachUnit(m_corps);
    }

    // The agent was built on m_ai and attached to the corps, so it has to go before the base class
    // clears the world.
    void TearDown() override
    {
        m_agent.reset();
        CAIUnitWorldTest::TearDown();
    }

    // A German division under the corps.
    CArmy& Division(int province, const std::vector<const char*>& types)
    {
        CArmy& division = Make(kGer, province, types);
        division.AttachChild(*m_corps);
        return division;
    }

    // Shares are fractions of each sub-unit type's own default: 0.5 for a type with a default
    // strength of 3 sets 1.5.
    static void SetShares(CUnit& unit, float strength, float organisation)
    {
        for (const auto* node = unit.GetSubUnitList().GetHead(); node; node = node->next) {
            CSubUnit& subUnit = *node->value;
            const CSubUnitDefinition& type = subUnit.GetDefinition();
            subUnit.SetStrength(type.GetDefaultStrength() * CFixedPoint(strength));
            subUnit.SetOrganisation(type.GetStatistic(kStatDefaultOrganisation) * CFixedPoint(organisation));
        }
    }

    // Appends in the order given and does not clear the list first.
    void Fill(CList<CProvince*>& list, const std::vector<int>& ids)
    {
        for (int id : ids)
            list.AddTail(&Province(id));
    }

    CUnitPlan& Plan() { return m_corps->GetPlan(); }

    CArmy* m_corps = nullptr;
    std::unique_ptr<CTestTacticalAgent> m_agent;
};
