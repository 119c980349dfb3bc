#include <gtest/gtest.h>

#include <initializer_list>

#include "source/config/defines.h"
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
};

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

TEST_F(AIUnitBattleTest, StackingStartsBeyondThreeSubUnitsPerAttackingProvince)
{
    SetMilitaryDefines({{kMilitaryBaseStackingPenalty, "-0.1"}});
    EXPECT_FLOAT_EQ(GetStackingFactor(10, 3), 1.0f);
    EXPECT_FLOAT_EQ(GetStackingFactor(13, 3), 0.729f);
    EXPECT_FLOAT_EQ(GetStackingFactor(2, 1), 1.0f);
    EXPECT_NEAR(GetStackingFactor(1000, 1), 0.0000295f, 0.000001f);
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
    coming.SetPath(Ids({target}));
    CArmy& waiting = Make(kFra, neighbour, {"infantry_brigade"});

    CList<CUnit*> found;
    agent.CollectArmiesMovingInto(Province(target), found, Country(kGer), true);
    EXPECT_TRUE(found.IsEmpty()) << "unseen";
    Province(neighbour).SetIntelLevel(Tag(kGer), 2);
    agent.CollectArmiesMovingInto(Province(target), found, Country(kGer), true);
    ASSERT_EQ(found.GetSize(), 1);
    EXPECT_EQ(found.GetHeadData(), &coming);
    EXPECT_FALSE(found.Contains(&waiting));
    found.RemoveAll();
    agent.CollectArmiesMovingInto(Province(target), found, Country(kGer), false);
    EXPECT_TRUE(found.IsEmpty()) << "no friends";
}

} // namespace
