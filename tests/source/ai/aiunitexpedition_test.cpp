/*
 * Checks when an agent lends a division to a friend at war and when it takes one back. The fixture
 * builds the one situation in which lending is allowed, and the tests then change single facts and
 * run the agent again. The sign read in both directions is whether the division is still among the
 * agent's land units.
 */
#include <gtest/gtest.h>

#include <functional>

#include "source/country/country.h"
#include "source/diplomacy/diplomacystatus.h"
#include "tests/source/ai/aiunitworld.h"

namespace
{

constexpr int kCorpsLevel = 3;

// A German division stands in Westmark, which Italy holds on a front with
// France.
class AIUnitExpeditionTest : public CAIUnitWorldTest
{
protected:
    void SetUp() override
    {
        CAIUnitWorldTest::SetUp();
        SetHolders(kWestmark, kIta, kIta);
        MakeArea({kWestmark});
        m_front = FirstLandNeighbour(kWestmark);
        SetHolders(m_front, kFra, kFra);
        MakeArea({m_front});
        // Run only after both areas exist, so that the French one can be found as a neighbour.
        Province(kWestmark).GetOwnerArea()->ComputeNeighbours();
        DeclareWar(kIta, kFra);
        Country(kIta).RebuildWarList();
        Country(kGer).GetRelation(Tag(kIta))->SetMilitaryAccess(true);
        m_division = &Make(kGer, kWestmark, {"infantry_brigade"});
        m_agent = &Agent();
        m_agent->m_landUnits.AddTail(m_division);
    }

    bool IsKept() const { return m_agent->GetLandUnits().Contains(m_division); }

    int m_front = 0;
    CArmy* m_division = nullptr;
    CTestUnitAgent* m_agent = nullptr;
};

// Each condition alone keeps the division at home; each is undone after.
TEST_F(AIUnitExpeditionTest, ADivisionIsLentOnlyToAComputerRunFriendsContestedFrontWithoutSubordinates)
{
    CArmy& subordinate = Make(kGer, kWestmark, {"infantry_brigade"});
    // Picks an id that is neither the division's province nor the front: if the front is the id
    // after Westmark, home is the one after that.
    int home = kWestmark;
    while (home == kWestmark || home == m_front)
        ++home;
    const struct
    {
        const char* name;
        // Called with true it sets the obstacle, with false it restores the fixture's state, so
        // the cases can share one division.
        std::function<void(bool)> change;
    } cases[] = {
        {"no access", [&](bool on) { Country(kGer).GetRelation(Tag(kIta))->SetMilitaryAccess(!on); }},
        {"quiet front", [&](bool on) { SetHolders(m_front, on ? kIta : kFra, on ? kIta : kFra); }},
        {"player's country", [&](bool on) { m_ai->SetComputerControlled(!on); }},
        {"our subject", [&](bool on) { Country(kIta).SetOverlord(on ? Tag(kGer) : CCountryTag()); }},
        {"heading home", [&](bool on) { m_ai->MoveUnit(*m_division, on ? home : kWestmark, 1, false, false); }},
        {"subordinates",
         [&](bool on) {
             m_division->SetLevel(on ? kCorpsLevel : kDivisionLevel);
             on ? subordinate.AttachChild(*m_division) : subordinate.DetachFromParent();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.change(true);
        m_agent->ManageExpeditionaryForces();
        EXPECT_TRUE(IsKept());
        c.change(false);
    }
    // With no obstacle left the division goes, which shows that the fixture itself was not what
    // kept it in the rounds above.
    m_agent->ManageExpeditionaryForces();
    EXPECT_FALSE(IsKept()) << "every change undone";
}

TEST_F(AIUnitExpeditionTest, ALentDivisionComesBackOnceTheFrontIsQuiet)
{
    m_division->SetExpeditionaryOwner(Tag(kIta));
    m_agent->ManageExpeditionaryForces();
    EXPECT_TRUE(IsKept()) << "the front is contested";
    SetHolders(m_front, kIta, kIta);
    m_agent->ManageExpeditionaryForces();
    EXPECT_FALSE(IsKept());
}

} // namespace
