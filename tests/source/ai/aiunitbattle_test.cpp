/*
 * Exercises the battle arithmetic an AI unit agent relies on: the estimated ratio between two
 * sides, the stacking factor, and the collection of armies about to step into a province. The
 * fixture packs units into the lists the estimator takes and searches the map for a target whose
 * terrain leaves the numbers undisturbed. Where an expected number depends on a military define,
 * the test sets that define before asking for the number.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "source/combat/landcombat.h"
#include "source/config/defines.h"
#include "source/map/terrain.h"
#include "source/units/militarydefines.h"
#include "tests/source/ai/aiunitworld.h"

namespace
{

class AIUnitBattleTest : public CAIUnitWorldTest
{
protected:
    static CList<CUnit*> List(std::initializer_list<CUnit*> units)
    {
        CList<CUnit*> list;
        for (CUnit* unit : units)
            list.AddTail(unit);
        return list;
    }

    // All zeros mean that no such place was found, so a caller has to check target before using
    // the ids.
    struct CBattlefield
    {
        int target = 0;
        int from = 0;
        int elsewhere = 0;
    };

    // A plains target with two land neighbours, where no terrain adds to
    // the defender's weight, the second of them without an attack term of
    // its terrain; all 0 for none.
    CBattlefield FindPlainBattlefield()
    {
        for (int id = kWestmark; id <= kSandreach; ++id) {
            const std::vector<int> neighbours = LandNeighbours(id);
            if (!IsPlains(id) || neighbours.size() < 2)
                continue;
            for (int elsewhere : neighbours) {
                const CTerrain* terrain = Province(elsewhere).GetTerrain();
                // The attacker comes from the first neighbour unless that one is itself the second
                // battlefield: with neighbours 5, 7 and 9, a match at 5 gives from 7, a match at 7
                // gives from 5.
                if (terrain != nullptr && terrain->GetAttack() == CFixedPoint())
                    return {id, elsewhere == neighbours[0] ? neighbours[1] : neighbours[0], elsewhere};
            }
        }
        return {};
    }

private:
    // A province without terrain counts as not plains, so the search passes over it instead of
    // following a null pointer.
    bool IsPlains(int id)
    {
        const CTerrain* terrain = Province(id).GetTerrain();
        return terrain != nullptr && terrain->IsPlains();
    }
};

// Three results are fixed: 0 without attackers, 100 without defenders, and 50 when the defenders
// present can do no harm, here a destroyer in a land army.
TEST_F(AIUnitBattleTest, EmptySidesAndHarmlessDefendersHaveFixedRatios)
{
    CAITacticalUnit agent(*m_ai);
    const int target = FirstLandNeighbour(kWestmark);
    SetHolders(target, kFra, kFra);
    CArmy& attacker = Make(kGer, kWestmark, {"infantry_brigade"});
    CArmy& defender = Make(kFra, target, {"infantry_brigade"});
    CArmy& harmless = Make(kFra, target, {"destroyer"});
    EXPECT_FLOAT_EQ(agent.EstimateBattleRatio({}, List({&defender}), Province(target), nullptr, true), 0.0f);
    EXPECT_FLOAT_EQ(agent.EstimateBattleRatio(List({&attacker}), {}, Province(target), nullptr, true), 100.0f);
    EXPECT_FLOAT_EQ(agent.EstimateBattleRatio(List({&attacker}), List({&harmless}), Province(target), nullptr, true),
                    50.0f);

    // Armour outguns infantry, and twice the armour doubles the fire.
    CArmy& armour = Make(kGer, kWestmark, {"armor_brigade"});
    CArmy& second = Make(kGer, kWestmark, {"armor_brigade"});
    const float one = agent.EstimateBattleRatio(List({&armour}), List({&defender}), Province(target), nullptr, true);
    EXPECT_GT(one, agent.EstimateBattleRatio(List({&attacker}), List({&defender}), Province(target), nullptr, true));
    EXPECT_FLOAT_EQ(
        agent.EstimateBattleRatio(List({&armour, &second}), List({&defender}), Province(target), nullptr, true),
        2.0f * one);
}

// At -0.1 each counted sub-unit multiplies by 0.9: 13 from three provinces give 0.9 cubed, 0.729,
// while 10 still give 1. The last value is about 0.9 to the 99th power, so the count is bounded
// however large the stack.
TEST_F(AIUnitBattleTest, StackingStartsBeyondThreeSubUnitsPerAttackingProvince)
{
    SetMilitaryDefines({{kMilitaryBaseStackingPenalty, "-0.1"}});
    EXPECT_FLOAT_EQ(GetStackingFactor(10, 3), 1.0f);
    EXPECT_FLOAT_EQ(GetStackingFactor(13, 3), 0.729f);
    EXPECT_FLOAT_EQ(GetStackingFactor(2, 1), 1.0f);
    EXPECT_NEAR(GetStackingFactor(1000, 1), 0.0000295f, 0.000001f);
}

// A defender attacking elsewhere starts from a quarter of that battle's
// estimate, capped at 4 and 0.01 for a hopeless one: an estimate of 4 or
// more leaves it at 1, one of 0 brings it down to 0.0025. A fort whose
// penalty cancels the whole attack makes the hopeless case.
TEST_F(AIUnitBattleTest, ADefenderAttackingElsewhereStartsFromAQuarterOfThatEstimate)
{
    SetMilitaryDefines({{kMilitaryBaseFortPenalty, "-1"}});
    const auto [target, from, elsewhere] = FindPlainBattlefield();
    ASSERT_NE(target, 0);
    SetHolders(target, kFra, kFra);
    CAITacticalUnit agent(*m_ai);
    CArmy& attacker = Make(kGer, from, {"infantry_brigade"});
    CArmy& defender = Make(kFra, target, {"armor_brigade"});
    CArmy& attacked = Make(kGer, elsewhere, {"militia_brigade"});
    CLandCombat battle;
    battle.SetProvince(&Province(elsewhere));
    battle.GetAttacker()->AddUnit(defender);
    battle.GetDefender()->AddUnit(attacked);
    // Both units must know the battle as well, because the estimates below are handed only units
    // and provinces, never the combat itself.
    defender.AddCombat(&battle);
    attacked.AddCombat(&battle);

    const struct
    {
        int forts;
        float estimate;
        float start;
    } cases[] = {{0, 4.0f, 1.0f}, {1, 0.0f, 0.0025f}};
    for (const auto& item : cases) {
        Province(elsewhere).SetBuildingLevel(Building("fort"), CFixedPoint(item.forts), true);
        const float there = agent.EstimateBattleRatio(List({&defender}), List({&attacked}), Province(elsewhere),
                                                      &Province(target), false);
        // Anything above 4 counts as 4, so the case without forts need not hit an exact ratio,
        // while the fort must bring it to exactly 0.
        EXPECT_EQ(std::min(there, 4.0f), item.estimate) << item.forts;
        // The defenders' fire follows the defender's weight alone.
        const float plain =
            agent.EstimateBattleRatio(List({&attacker}), List({&defender}), Province(target), nullptr, false);
        // Differs from plain only in the last argument, which brings the other battle in. A lower
        // start weakens the defender, so the ratio rises: at 0.0025 it is 400 times plain, and the
        // division below gives the start back.
        const float withBattles =
            agent.EstimateBattleRatio(List({&attacker}), List({&defender}), Province(target), nullptr, true);
        // The tolerance shrinks with the expected start; a flat 0.0001 would allow an error of 4
        // percent at 0.0025.
        EXPECT_NEAR(plain / withBattles, item.start, item.start * 0.0001f) << item.forts;
    }
}

TEST_F(AIUnitBattleTest, OnlyArmiesSeenStepingIntoTheProvinceAreCollected)
{
    CAITacticalUnit agent(*m_ai);
    const int target = kWestmark;
    const int neighbour = FirstLandNeighbour(target);
    SetHolders(neighbour, kFra, kFra);
    DeclareWar(kGer, kFra);
    Country(kGer).RebuildWarList();
    Country(kFra).RebuildWarList();
    CArmy& coming = Make(kFra, neighbour, {"infantry_brigade"});
    // The two French divisions stand together and differ only in this path, so being next door is
    // not enough to be collected.
    coming.SetPath(Ids({target}));
    CArmy& waiting = Make(kFra, neighbour, {"infantry_brigade"});

    CList<CUnit*> found;
    agent.CollectArmiesMovingInto(Province(target), found, Country(kGer), true);
    EXPECT_TRUE(found.IsEmpty()) << "unseen";
    // Intelligence on the province the army stands in is all that changes between the two calls.
    Province(neighbour).SetIntelLevel(Tag(kGer), 2);
    agent.CollectArmiesMovingInto(Province(target), found, Country(kGer), true);
    ASSERT_EQ(found.GetSize(), 1);
    EXPECT_EQ(found.GetHeadData(), &coming);
    EXPECT_FALSE(found.Contains(&waiting));
    // Emptied so that the army found above cannot hide the result of the next call, which asks for
    // friends while the only moving army is an enemy.
    found.RemoveAll();
    agent.CollectArmiesMovingInto(Province(target), found, Country(kGer), false);
    EXPECT_TRUE(found.IsEmpty()) << "no friends";
}

} // namespace
