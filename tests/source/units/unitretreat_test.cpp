/*
 * Checks where a beaten army may withdraw to and when it may break off. The search scores the
 * neighbouring provinces, takes the best and on a tie keeps the first in adjacency order, while a
 * separate test decides whether a province can be entered at all. The army stands in Riverbend,
 * and the tests change holders, war, organisation or enemy strength around it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "source/map/provincetemplate.h"
#include "source/units/leader.h"
#include "source/units/trait.h"
#include "source/units/unit.h"
#include "tests/source/units/unitworld.h"

namespace {

class UnitRetreatTest : public CUnitWorldTest
{
protected:
    void SetUp() override
    {
        CUnitWorldTest::SetUp();
        m_army.SetOwner(Tag(kGer));
        AddSubUnitOf(m_army, m_brigade);
        m_army.SetLocation(&Province(kRiverbend));
    }

    // The army leaves the map before the map goes.
    void TearDown() override
    {
        m_army.SetLocation(nullptr);
        CUnitWorldTest::TearDown();
    }

    // The land neighbours of Riverbend in adjacency order.
    std::vector<int> LandNeighbours()
    {
        std::vector<int> ids;
        // Sea neighbours are skipped. The order is kept because ties are settled by it.
        for (const CAdjacency& adjacency : Province(kRiverbend).GetTemplate()->GetAdjacencies()) {
            if (Province(adjacency.province).IsLand())
                ids.push_back(adjacency.province);
        }
        return ids;
    }

    // Clears both owner and controller with an empty tag.
    void MakeUnowned(int id)
    {
        Province(id).SetOwner(CCountryTag(), CKovDate(), false, false);
        Province(id).SetController(CCountryTag(), CKovDate(), false, false);
    }

    // Declared before the army, so the type outlives the brigade made from it.
    CSubUnitDefinition m_brigade = MakeSubUnitType({{kStatDefaultOrganisation, 30}});
    CArmy m_army;
};

TEST_F(UnitRetreatTest, EqualScoresTakeTheFirstNeighbourInAdjacencyOrder)
{
    const std::vector<int> land = LandNeighbours();
    ASSERT_GE(land.size(), 2u);
    ASSERT_NE(m_army.FindRetreatProvince(false), nullptr);
    EXPECT_EQ(m_army.FindRetreatProvince(false)->GetId(), land.front());
    // France now owns the province and Germany only controls it, so the next neighbour, still
    // Germany's own, wins.
    SetHolders(land.front(), kFra, kGer);
    EXPECT_EQ(m_army.FindRetreatProvince(false)->GetId(), land[1]) << "held land scores below own land";
}

TEST_F(UnitRetreatTest, UnownedLandIsTakenOnlyWhenNothingBetterIsLeft)
{
    const std::vector<int> land = LandNeighbours();
    for (int id : land)
        MakeUnowned(id);
    // The enemy province is the last neighbour, so it can only win by its score and not by its
    // place in the order.
    const int enemyHeld = land.back();
    SetHolders(enemyHeld, kFra, kFra);
    DeclareWar(kGer, kFra);
    ASSERT_NE(m_army.FindRetreatProvince(false), nullptr);
    EXPECT_EQ(m_army.FindRetreatProvince(false)->GetId(), enemyHeld) << "enemy land at the front, 0.5";

    // With organisation down to 0.5, against a type default of 30, enemy land is closed to the
    // army and the search falls back to the unowned provinces.
    for (const auto* node = m_army.GetSubUnitList().GetHead(); node; node = node->next)
        node->value->SetOrganisation(CFixedPoint(0.5f));
    EXPECT_FALSE(m_army.CanRetreatInto(Province(enemyHeld))) << "disorganised";
    ASSERT_NE(m_army.FindRetreatProvince(false), nullptr);
    EXPECT_EQ(m_army.FindRetreatProvince(false)->GetId(), land.front()) << "unowned, 0.02";
}

TEST_F(UnitRetreatTest, EnemiesOfStrengthInAProvinceBarTheRetreat)
{
    DeclareWar(kGer, kFra);
    CArmy enemy;
    enemy.SetOwner(Tag(kFra));
    // A strength of 0.9 does not bar the way. The second brigade brings the sum to 0.9 + 0.1 = 1,
    // which does.
    AddSubUnitOf(enemy, m_brigade).SetStrength(CFixedPoint(0.9f));
    enemy.SetLocation(&Province(kMidfield));
    EXPECT_TRUE(m_army.CanRetreatInto(Province(kMidfield)));
    AddSubUnitOf(enemy, m_brigade).SetStrength(CFixedPoint(0.1f));
    EXPECT_FALSE(m_army.CanRetreatInto(Province(kMidfield)));
}

TEST_F(UnitRetreatTest, RebelsWithoutAFactionAndUnitsWithoutAPlaceFindNoRetreat)
{
    CArmy rebels;
    rebels.SetOwner(Tag(kReb));
    AddSubUnitOf(rebels, m_brigade);
    rebels.SetLocation(&Province(kRiverbend));
    EXPECT_EQ(rebels.FindRetreatProvince(false), nullptr);
    // A unit without a location has no neighbours to search, so the answer is null.
    CArmy nowhere;
    EXPECT_EQ(nowhere.FindRetreatProvince(true), nullptr);
}

TEST_F(UnitRetreatTest, TheLeadersDisengageTimerScalesTheFiveHours)
{
    // The wait is 5 hours times one plus the trait: 5 * 1 = 5, 5 * 0.5 = 2.5 and 5 * 1.4 = 7. A
    // counter of 2 already satisfies 2.5, so the fraction is dropped.
    const struct {
        float trait;
        int notYet;
        int enough;
    } cases[] = {{0, 4, 5}, {-0.5f, 1, 2}, {0.4f, 6, 7}};
    for (const auto& c : cases) {
        CTrait trait("test_trait", 1);
        trait.SetEffect(kTraitKindDisengageTimer, CFixedPoint(c.trait));
        CLeader leader;
        leader.AddTrait(&trait);
        m_army.SetLeader(&leader);
        m_army.SetDisengageCounter(c.notYet);
        EXPECT_FALSE(m_army.CanDisengage()) << c.trait;
        m_army.SetDisengageCounter(c.enough);
        EXPECT_TRUE(m_army.CanDisengage()) << c.trait;
        // The leader and the trait end with this pass of the loop, so the army must let go of the
        // leader first.
        m_army.SetLeader(nullptr);
    }
}

} // namespace
