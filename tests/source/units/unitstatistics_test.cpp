/*
 * Builds units from made-up sub-unit types and checks the figures a unit derives from them:
 * statistics, strength, organisation, counter ratings, combat rolls, damage, battle factors and
 * composition type. A test states just the values it depends on and reads the result from the
 * unit. Where officers, technology or military defines matter, the army is first given to Germany.
 * Raw numbers are thousandths, so 2370 is 2.37 and a define of 30000 is 30.
 */
#include <gtest/gtest.h>

#include <vector>

#include "morvanelib/core/random.h"
#include "source/economy/technologystatus.h"
#include "source/units/leader.h"
#include "source/units/unit.h"
#include "tests/source/units/subunitworld.h"
#include "tests/source/units/unitbuilder.h"

namespace {

// Makes a number from thousandths, so that Raw(790) is exactly 0.79 with no float in between.
CFixedPoint Raw(int raw)
{
    return CFixedPoint::FromRawSaturated(raw);
}

class UnitStatisticsTest : public CSubUnitWorldTest
{
protected:
    void SetUp() override
    {
        // The base world comes first; the countries must exist before Germany() or Own looks up
        // the tag.
        CSubUnitWorldTest::SetUp();
        MakeCountries();
    }

    CCountry& Germany() { return *LookupCountryTag("GER").GetCountry(); }

    static void Own(CUnit& unit) { unit.SetOwner(LookupCountryTag("GER")); }
};

// The lowest value so far gives way to a lower one, but also to whatever follows a zero. Thus 4,
// 6, 0 ends at 0, while 4, 0, 6 drops to 0 and then takes 6, losing the 4. The result depends on
// the order in which the sub-units join.
TEST_F(UnitStatisticsTest, SpeedAndRangeTakeTheLowestButNeverKeepAZero)
{
    const struct {
        std::vector<float> speeds;
        float lowest;
    } cases[] = {{{4, 6}, 4}, {{4, 6, 0}, 0}, {{0, 4, 6}, 4}, {{4, 0, 6}, 6}};
    for (const auto& c : cases) {
        CArmy army;
        for (float speed : c.speeds)
            AddSubUnitOf(army, MakeSubUnitType({{kStatMaximumSpeed, speed}, {kStatRange, speed}}));
        EXPECT_EQ(army.GetStatistics().GetStatistic(kStatMaximumSpeed), CFixedPoint(c.lowest)) << c.speeds.size();
        EXPECT_EQ(army.GetStatistics().GetStatistic(kStatRange), CFixedPoint(c.lowest)) << c.speeds.size();
    }
}

TEST_F(UnitStatisticsTest, SumsAndMeansOfTheSubUnits)
{
    CArmy army;
    AddSubUnitOf(army, MakeSubUnitType({{kStatSoftAttack, 2}, {kStatDefaultOrganisation, 30}, {kStatSoftness, 1}}));
    // No softness is given here, so it counts as 0 and the mean of 1 and 0 is 0.5. Attack is
    // summed, 2 + 3 = 5, and organisation averaged, (30 + 20) / 2 = 25.
    AddSubUnitOf(army, MakeSubUnitType({{kStatSoftAttack, 3}, {kStatDefaultOrganisation, 20}}));
    EXPECT_EQ(army.GetStatistics().GetStatistic(kStatSoftAttack), CFixedPoint(5));
    EXPECT_EQ(army.GetStatistics().GetStatistic(kStatDefaultOrganisation), CFixedPoint(25));
    EXPECT_EQ(army.GetSoftness(), CFixedPoint(0.5f));
    EXPECT_EQ(army.GetMaxStrength(), CFixedPoint(6));
    EXPECT_EQ(army.GetAverageOrganisation(), CFixedPoint(25));
    EXPECT_EQ(army.GetMinOrganisation(), CFixedPoint(20));
    // The maximum is the unit's mean statistic of 25, not the 30 of its best sub-unit.
    EXPECT_EQ(army.GetMaxOrganisation(), CFixedPoint(25));
}

TEST_F(UnitStatisticsTest, AnEmptyUnitAnswersItsDefaults)
{
    CArmy army;
    EXPECT_EQ(army.GetAverageOrganisation(), CFixedPoint());
    // With no sub-unit to lower them, the minima answer large figures rather than zero, so a
    // caller cannot take a zero here as the sign of an empty unit.
    EXPECT_EQ(army.GetMinOrganisation(), CFixedPoint(100));
    EXPECT_EQ(army.GetMinStrength(), CFixedPoint(100000));
    EXPECT_EQ(army.GetMaxOrganisation(), CFixedPoint());
    EXPECT_EQ(army.GetStrengthRatio(), CFixedPoint(0.1f));
    EXPECT_TRUE(army.CanFight());
    EXPECT_FALSE(CNavy().CanFight());
}

TEST_F(UnitStatisticsTest, CounterRatingsRoundHalvesToEvenAndStopAtNine)
{
    const struct {
        float attack;
        float defence;
        int attackRating;
        int defenceRating;
    } cases[] = {{45, 40, 8, 2}, {51, 0, 8, 0}, {63, 200, 9, 9}};
    for (const auto& c : cases) {
        CArmy army;
        army.SetIntelLevel(7);
        AddSubUnitOf(army, MakeSubUnitType({{kStatSoftAttack, c.attack - 5}, {kStatHardAttack, 5}, {kStatDefensiveness, c.defence}}));
        EXPECT_EQ(army.GetAttackRating(), c.attackRating) << c.attack;
        EXPECT_EQ(army.GetDefenceRating(), c.defenceRating) << c.defence;
        // Level 7 is enough to see the ratings; one level lower both answer -1, which means
        // unknown and not weak.
        army.SetIntelLevel(6);
        EXPECT_EQ(army.GetAttackRating(), -1);
        EXPECT_EQ(army.GetDefenceRating(), -1);
    }
}

TEST_F(UnitStatisticsTest, ShatterThresholdFallsWithOfficersExperienceAndSkill)
{
    const struct {
        float officers;
        int threshold;
    } cases[] = {{6, 440}, {12, 340}};
    CLeader leader;
    leader.SetSkill(3);
    for (const auto& c : cases) {
        Germany().SetUnitTotals(CFixedPoint(), CFixedPoint(10));
        // Clears the officers left by the previous pass, which relies on the count stopping at
        // zero. Without it the second case would start from 6.
        Germany().AddOfficers(CFixedPoint(-1000));
        Germany().AddOfficers(CFixedPoint(c.officers));
        CArmy army;
        Own(army);
        AddSubUnitOf(army, MakeSubUnitType({})).SetExperience(CFixedPoint(10));
        army.SetLeader(&leader);
        EXPECT_EQ(army.GetShatterThreshold(), Raw(c.threshold)) << c.officers;
        // The leader outlives the army of each pass and serves the next one, so he is detached
        // before the army is destroyed.
        army.SetLeader(nullptr);
    }
}

// The strength is 2.37 of a maximum of 3, which is 0.79: the fraction keeps that, while the ratio
// drops to 0.7 and does not round up to 0.8.
TEST_F(UnitStatisticsTest, StrengthRatioIsRoundedDownToATenth)
{
    CArmy army;
    AddSubUnitOf(army, MakeSubUnitType({})).SetStrength(Raw(2370));
    EXPECT_EQ(army.GetStrengthRatio(), CFixedPoint(0.7f));
    EXPECT_EQ(army.GetStrengthFraction(), Raw(790));
}

TEST_F(UnitStatisticsTest, AttackDelayDrawsOnceAndNeverFallsBelowTwelveHours)
{
    // UNIT_ATTACK_DELAY 30, UNIT_ATTACK_DELAY_MODIFY 0 (taken as 1).
    SetMilitaryDefines({{32, 30000}, {33, 0}});
    CArmy army;
    Own(army);
    const int draws = GetGlobalRandomCount();
    army.ResetAttackDelay();
    // One number is drawn even though the spread leaves nothing to choose; the count matters
    // because later draws come from the same global sequence.
    EXPECT_EQ(GetGlobalRandomCount(), draws + 1);
    EXPECT_EQ(army.GetAttackDelay(), CFixedPoint(30));
    // Taking 25 hours off 30 would leave 5, so the floor of 12 applies.
    Germany().GetTechnologyStatus().SetValue(kTechAttackDelay, CFixedPoint(25));
    army.ResetAttackDelay();
    EXPECT_EQ(army.GetAttackDelay(), CFixedPoint(12));
}

// GetParries counts the parries used. A defence of 1 grants one, which the first roll spends; the
// second finds none left but still draws two numbers, so the number of draws does not depend on
// the defence.
TEST_F(UnitStatisticsTest, HitRollDrawsTwiceAndUsesAParry)
{
    // BASE_CHANCE_TO_AVOID_HIT 0, CHANCE_TO_AVOID_HIT_AT_NO_DEF 100 (at most 99).
    SetMilitaryDefines({{2, 0}, {3, 100000}});
    CArmy army;
    Own(army);
    const int draws = GetGlobalRandomCount();
    EXPECT_TRUE(army.RollHitAgainstDefence(CFixedPoint(1)));
    EXPECT_EQ(GetGlobalRandomCount(), draws + 2);
    EXPECT_EQ(army.GetParries(), 1);
    army.RollHitAgainstDefence(CFixedPoint(1));
    EXPECT_EQ(army.GetParries(), 1) << "no parry is left";
    EXPECT_EQ(GetGlobalRandomCount(), draws + 4);
}

TEST_F(UnitStatisticsTest, DamageIsSharedByMaximumStrength)
{
    CArmy army;
    CSubUnit& big = AddSubUnitOf(army, MakeSubUnitType({{kStatMaxStrength, 3}}));
    CSubUnit& small = AddSubUnitOf(army, MakeSubUnitType({{kStatMaxStrength, 1}}));
    // The 200 points split 3 to 1, so the sub-units get 150 and 50 and lose 1.5 and 0.5 strength:
    // a hundred points cost one. Sharing merely notes the damage; ApplyPendingDamage takes it off.
    army.ShareDamage(CFixedPoint(200), CFixedPoint());
    army.ApplyPendingDamage();
    EXPECT_EQ(big.GetStrength(), CFixedPoint(1.5f));
    EXPECT_EQ(small.GetStrength(), CFixedPoint(0.5f));
}

TEST_F(UnitStatisticsTest, HourModifiersMultiplyTheFactors)
{
    CArmy army;
    army.ResetBattleModifiers();
    army.AddBattleModifier(1, CFixedPoint(0.5f), CFixedPoint(-0.5f));
    army.AddBattleModifier(2, CFixedPoint(-0.2f), CFixedPoint());
    // Modifiers multiply instead of adding up: 1.5 * 0.8 = 1.2, where a sum would give 1.3.
    EXPECT_EQ(army.GetAttackFactor(), CFixedPoint(1.2f));
    EXPECT_EQ(army.GetDefenceFactor(), CFixedPoint(0.5f));
    army.ResetBattleModifiers();
    EXPECT_EQ(army.GetAttackFactor(), CFixedPoint(1));
}

TEST_F(UnitStatisticsTest, CompositionTypes)
{
    const struct {
        CStatisticValues values;
        const char* key;
        int type;
    } cases[] = {
        {{{kStatSoftness, 1}}, "hq_brigade", 0},
        {{{kStatSoftness, 0.2f}}, "panzer_brigade", 3},
        {{{kStatSoftness, 1}}, "militia_brigade", 5},
        {{{kStatSoftness, 1}, {kStatMaximumSpeed, 6}}, "cavalry_brigade", 4},
        {{{kStatSoftness, 1}, {kStatCombatWidth, 1}}, "rifle_brigade", 2},
        {{{kStatSoftness, 1}}, "artillery_brigade", 1},
    };
    for (const auto& c : cases) {
        CArmy army;
        AddSubUnitOf(army, MakeSubUnitType(c.values, c.key));
        EXPECT_EQ(army.GetCompositionType(), c.type) << c.key;
    }
    // An army without sub-units has a type of its own, 9, which none of the cases above yields.
    EXPECT_EQ(CArmy().GetCompositionType(), 9);
}

// The class, kept between asks, follows sub-units joining, leaving and
// changing type.
TEST_F(UnitStatisticsTest, TheCompositionTypeFollowsTheSubUnits)
{
    CArmy army;
    CSubUnit& rifles = AddSubUnitOf(army, MakeSubUnitType({{kStatSoftness, 1}, {kStatCombatWidth, 1}}, "rifle_brigade"));
    EXPECT_EQ(army.GetCompositionType(), 2);
    CSubUnit& staff = AddSubUnitOf(army, MakeSubUnitType({{kStatSoftness, 1}}, "hq_brigade"));
    EXPECT_EQ(army.GetCompositionType(), 0);
    // Removing detaches the sub-unit without deleting it, so the caller has to delete it. The
    // headquarters had outranked the rifles, and type 2 returns once it is gone.
    army.RemoveSubUnit(&staff);
    delete &staff;
    EXPECT_EQ(army.GetCompositionType(), 2);
    rifles.SetDefinition(MakeSubUnitType({{kStatSoftness, 0.2f}}, "panzer_brigade"));
    EXPECT_EQ(army.GetCompositionType(), 3);
}

} // namespace
