#include <gtest/gtest.h>

#include <vector>

#include "source/country/country.h"
#include "source/game/gamestate.h"
#include "tests/source/ai/aiunitworld.h"

namespace
{

constexpr int kCorpsLevel = 3;

class ControlledUnitsTest;

// A change to Germany's units after the agents' units were looked up once.
struct CControlChange
{
    const char* name;
    void (ControlledUnitsTest::*apply)();
};

// Germany's two corps, each with its agent: the first with two divisions
// under it, the second with one, and a loose division; all listed with
// the country.
class ControlledUnitsTest : public CAIUnitWorldTest, public ::testing::WithParamInterface<CControlChange>
{
public:
    void SetUp() override
    {
        CAIUnitWorldTest::SetUp();
        for (CUnit** corps : {&m_firstCorps, &m_secondCorps}) {
            *corps = &Listed(Make(kGer, kRiverbend, {}, kCorpsLevel));
            AgentOf(**corps);
        }
        for (CUnit* parent : {m_firstCorps, m_firstCorps, m_secondCorps})
            Listed(Make(kGer, kRiverbend, {"infantry_brigade"})).AttachChild(*parent);
        m_loose = &Listed(Make(kGer, kWestmark, {"infantry_brigade"}));
    }

    void TearDown() override
    {
        Country(kGer).GetUnits().RemoveAll();
        CAIUnitWorldTest::TearDown();
    }

    CUnit& Listed(CUnit& unit)
    {
        Country(kGer).AddUnit(&unit);
        return unit;
    }

    void AgentOf(CUnit& unit)
    {
        CTestUnitAgent& agent = Agent();
        agent.AttachUnit(&unit);
        m_unitAgents.push_back(&agent);
    }

    CUnit& FirstDivision() { return *m_firstCorps->GetChildren().GetHeadData(); }

    // The changes of the table below.
    void MoveDivisionToTheOtherCorps() { FirstDivision().AttachChild(*m_secondCorps); }
    void DetachDivision() { FirstDivision().DetachFromParent(); }
    void AttachLooseDivision() { m_loose->AttachChild(*m_firstCorps); }
    void GiveCorpsToANewAgent() { AgentOf(*m_firstCorps); }
    void LetCorpsGo() { m_firstCorps->GetAIUnit()->DetachUnit(m_firstCorps); }
    void BuildDivisionUnderCorps() { Listed(Make(kGer, kRiverbend, {"infantry_brigade"})).AttachChild(*m_firstCorps); }
    void DestroyDivision() { Destroy(FirstDivision()); }
    // Its agent lets it go, as an agent does on hearing of the deletion.
    void DestroyCorps()
    {
        LetCorpsGo();
        Destroy(*m_firstCorps);
    }
    void TakeDivisionFromTheCountry() { Country(kGer).RemoveUnit(&FirstDivision()); }

    void Destroy(CUnit& unit) { GetCurrentGameState().DeleteUnit(&TakeUnit(unit)); }

    std::vector<CUnit*> Uncached(const CAIAgent& agent)
    {
        std::vector<CUnit*> found;
        for (const auto* node = Country(kGer).GetUnits().GetHead(); node; node = node->next) {
            if (node->value->GetControllingAIUnit() == &agent)
                found.push_back(node->value);
        }
        return found;
    }

    void ExpectUncachedAnswers(const char* when)
    {
        for (const CAIAgent* agent : m_unitAgents)
            EXPECT_EQ(m_ai->GetUnitsControlledBy(Country(kGer), *agent), Uncached(*agent)) << when;
    }

    CUnit* m_firstCorps = nullptr;
    CUnit* m_secondCorps = nullptr;
    CUnit* m_loose = nullptr;
    std::vector<const CAIAgent*> m_unitAgents;
};

// Each agent's units are the walk's that asks every unit which agent
// controls it, before and after each change.
TEST_P(ControlledUnitsTest, EachAgentsUnitsAreThoseAWalkOfTheCountryFinds)
{
    ExpectUncachedAnswers("before");
    ASSERT_EQ(m_ai->GetUnitsControlledBy(Country(kGer), *m_unitAgents[0]).size(), 3u);
    (this->*GetParam().apply)();
    ExpectUncachedAnswers("after");
}

const CControlChange kChanges[] = {
    {"DivisionMovedToTheOtherCorps", &ControlledUnitsTest::MoveDivisionToTheOtherCorps},
    {"DivisionDetached", &ControlledUnitsTest::DetachDivision},
    {"LooseDivisionAttached", &ControlledUnitsTest::AttachLooseDivision},
    {"CorpsTakenByANewAgent", &ControlledUnitsTest::GiveCorpsToANewAgent},
    {"CorpsLetGoByItsAgent", &ControlledUnitsTest::LetCorpsGo},
    {"DivisionBuiltUnderTheCorps", &ControlledUnitsTest::BuildDivisionUnderCorps},
    {"DivisionDestroyed", &ControlledUnitsTest::DestroyDivision},
    {"CorpsDestroyed", &ControlledUnitsTest::DestroyCorps},
    {"DivisionTakenFromTheCountry", &ControlledUnitsTest::TakeDivisionFromTheCountry},
};

INSTANTIATE_TEST_SUITE_P(Changes, ControlledUnitsTest, ::testing::ValuesIn(kChanges),
                         [](const ::testing::TestParamInfo<CControlChange>& info) { return info.param.name; });

} // namespace
