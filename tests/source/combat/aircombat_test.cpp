/*
 * Tests battles between air groups: how damage, targets, length and combat factors come out, and
 * which groups start or join a battle. A typical test sets the defines it needs, deploys a German
 * and a French group in one province, creates a battle through the combat manager and prepares an
 * hour, then compares exact fixed-point values. Defines, the random generator, the climate clock
 * and the countries' technologies are shared state, so they are set before use and some are put
 * back by hand. Tests that loop over cases remove the battle and its units each time, because
 * groups left in the province could join the next battle.
 */
#include "source/combat/aircombat.h"

#include <gtest/gtest.h>

#include "morvanelib/core/random.h"
#include "source/combat/combatmanager.h"
#include "source/economy/technologystatus.h"
#include "source/map/climateclock.h"
#include "source/map/provincetemplate.h"
#include "source/modifiers/modifiertype.h"
#include "source/units/subunit.h"
#include "tests/source/combat/airworld.h"

namespace {

// The numbers by which SetMilitaryDefines picks the define to change; each must agree with the
// place of that define in the game's own table.
constexpr int kAirCombatOrgDiceSize = 75;
constexpr int kAirCombatStrDiceSize = 76;
constexpr int kAirCombatCriticalHitDamageMul = 77;
constexpr int kAirCombatCriticalHitDamageChance = 78;
constexpr int kAirCombatStrDamageModifier = 79;
constexpr int kAirCombatOrgDamageModifier = 80;
constexpr int kInterceptAttackBonus = 89;
constexpr int kAirSupDefendBonus = 90;
constexpr int kAirStackingPenalty = 93;
constexpr int kBaseNightPenalty = 57;
constexpr int kRadarCombatImpact = 60;

// Raw values are thousandths: Raw(1150) is 1.15, and Raw(1000) equals CFixedPoint(1).
CFixedPoint Raw(int raw)
{
    return CFixedPoint::FromRawSaturated(raw);
}

class AirCombatTest : public CAirWorldTest
{
protected:
    // Only the air fighting flag is switched on; the group attacks nothing on land or at sea and
    // bombs nothing.
    CTestMissionSpec Fighting(int type = kKeywordAirSuperiority)
    {
        CTestMissionSpec spec;
        spec.type = type;
        spec.fightsInAir = true;
        return spec;
    }

    CCombat& AirBattle(CUnit& attacker, CUnit& defender)
    {
        return *Manager().CreateCombat(Province(kMidfield), kCombatAir, attacker, &defender);
    }

    // To be called after the battle is removed, since a running battle still refers to both units.
    static void Discard(CUnit& first, CUnit& second)
    {
        GetCurrentGameState().DeleteUnit(&first);
        GetCurrentGameState().DeleteUnit(&second);
    }

    // The attacking side prepares its hour and fires once.
    static void FireAttackers(CCombat& battle)
    {
        // The factors for the hour are worked out first. The defender does not fire, so the random
        // draws counted afterwards are the attackers' alone.
        battle.GetAttacker()->PrepareHour(*battle.GetDefender());
        battle.GetAttacker()->Attack(*battle.GetDefender());
    }
};

// Dice of one side always roll 1 and every hit lands, so the damage is the
// shots times the modifiers; a wing takes a hundredth of its damage.
TEST_F(AirCombatTest, EachHitDamagesTheTargetByTheDefines)
{
    // With two shots and all modifiers 1, the loss is 2 / 100 = 0.02, or 20 raw. A sure critical
    // hit triples the strength part to 60. One shot with modifiers 0.5 and 2 costs 5 raw strength
    // and 20 raw organisation. Three draws come before the shots, so two shots need 3 + 2 x 4 =
    // 11. A draw count of -1 marks the case whose number of shots is left to chance.
    const struct
    {
        float airAttack;
        const char* critical;
        const char* strengthModifier;
        const char* organisationModifier;
        int strengthLost;
        int organisationLost;
        int draws;
    } cases[] = {
        {2, "0", "1", "1", 20, 20, 11},     // choice, extra shot, then 4 draws a shot
        {2, "100", "1", "1", 60, 20, 11},   // critical hits: three times the strength
        {1, "0", "0.5", "2", 5, 20, 7},     // the modifiers scale each hit
        {0, "100", "1", "1", 0, 0, 0},      // no air attack: no choice, no fire
        {1.5, "0", "1", "1", 10, 10, -1},   // half a shot more by a draw: 1 or 2 shots
    };
    for (const auto& entry : cases) {
        SetMilitaryDefines({{kAirCombatOrgDiceSize, "1"},
                            {kAirCombatStrDiceSize, "1"},
                            {kAirCombatCriticalHitDamageChance, entry.critical},
                            {kAirCombatCriticalHitDamageMul, "3"},
                            {kAirCombatStrDamageModifier, entry.strengthModifier},
                            {kAirCombatOrgDamageModifier, entry.organisationModifier}});
        CAir& fighters = AirGroup(kGer, kMidfield, WingType({{kStatAirAttack, entry.airAttack}}), Fighting());
        CAir& enemy = AirGroup(kFra, kMidfield, WingType({}), Fighting());
        CCombat& battle = AirBattle(fighters, enemy);
        // Seeded after the battle exists: this also sets the draw count to zero, so the count
        // below covers nothing but the firing.
        Reseed(3);
        FireAttackers(battle);
        if (entry.draws >= 0) {
            EXPECT_EQ(GetGlobalRandomCount(), entry.draws) << entry.airAttack;
        }
        CSubUnit& target = FirstSubUnit(enemy);
        // Hits are first gathered as pending damage; this takes them off strength and
        // organisation.
        target.ApplyPendingDamage();
        // In the chance case the shots are worked back from the draws: 7 draws mean (7 - 3) / 4 =
        // 1 shot and 11 mean 2, and the expected loss of one shot is multiplied by that.
        const int shots = entry.draws >= 0 ? 1 : (GetGlobalRandomCount() - 3) / 4;
        // WingType starts every wing at 100 strength and 100 organisation, so the difference from
        // 100 is the loss.
        EXPECT_EQ(CFixedPoint(100) - target.GetStrength(), Raw(entry.strengthLost * shots)) << entry.airAttack;
        EXPECT_EQ(CFixedPoint(100) - target.GetOrganisation(), Raw(entry.organisationLost * shots)) << entry.airAttack;
        Manager().RemoveBattle(&battle);
        Discard(fighters, enemy);
    }
}

TEST_F(AirCombatTest, AWingKeepsItsTargetUntilTheTargetLeaves)
{
    CAir& fighters = AirGroup(kGer, kMidfield, WingType({{kStatAirAttack, 1}}), Fighting());
    CAir& first = AirGroup(kFra, kMidfield, WingType({}), Fighting());
    CAir& second = AirGroup(kFra, kMidfield, WingType({}), Fighting());
    CCombat& battle = AirBattle(fighters, first);
    // The second group must be in the battle, or there would be no other target left to choose
    // once the first one leaves.
    ASSERT_TRUE(battle.GetDefender()->GetUnits().Contains(&second)) << "the province's other group joined";
    auto& side = static_cast<CAirCombatant&>(*battle.GetAttacker());
    CSubUnit& wing = FirstSubUnit(fighters);
    CSubUnit* target = side.ChooseTarget(*battle.GetDefender(), wing);
    ASSERT_NE(target, nullptr);
    const int draws = GetGlobalRandomCount();
    EXPECT_EQ(side.ChooseTarget(*battle.GetDefender(), wing), target);
    EXPECT_EQ(GetGlobalRandomCount(), draws) << "a kept target draws nothing";

    // The target's whole group leaves, so the next choice has to come from the other French group.
    battle.UnitLeft(*target->GetUnit(), false);
    CSubUnit* next = side.ChooseTarget(*battle.GetDefender(), wing);
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, target);
    EXPECT_NE(next->GetUnit(), target->GetUnit());
}

TEST_F(AirCombatTest, AWingKeepsItsTargetAcrossASaveAndLoad)
{
    CAir& fighters = AirGroup(kGer, kMidfield, WingType({{kStatAirAttack, 1}}), Fighting());
    CAir& enemy = AirGroup(kFra, kMidfield, WingType({}), Fighting());
    CCombat& battle = AirBattle(fighters, enemy);
    CSubUnit& wing = FirstSubUnit(fighters);
    CSubUnit* target = static_cast<CAirCombatant&>(*battle.GetAttacker()).ChooseTarget(*battle.GetDefender(), wing);
    ASSERT_NE(target, nullptr);
    const std::string written = WriteToText(Manager());
    ForgetBattles();
    ASSERT_TRUE(ReadManager(written));
    // The units stay in place while the battles are dropped and read back, so the saved target
    // must resolve to the very same object.
    EXPECT_EQ(wing.GetTargetUnit(), target);
    // Writing the loaded battles again must give the same text, which shows that nothing written
    // was lost on the way.
    EXPECT_EQ(WriteToText(Manager()), written);
}

// Groups that do not seek a fight in the air do not start another one.
TEST_F(AirCombatTest, AnUndecidedAirBattleEndsAfterItsFourthHourWithoutAReport)
{
    CAir& fighters = AirGroup(kGer, kMidfield, WingType({}), CTestMissionSpec{});
    CAir& enemy = AirGroup(kFra, kMidfield, WingType({}), CTestMissionSpec{});
    CCombat& battle = AirBattle(fighters, enemy);
    // The battle is still there after hours 1 to 3, and its duration counts the updates.
    for (int hour = 1; hour < 4; ++hour) {
        Manager().HourlyCombatUpdate();
        ASSERT_EQ(Manager().GetCombats().GetSize(), 1) << hour;
        EXPECT_EQ(battle.GetDuration(), hour);
        EXPECT_FALSE(battle.IsReported());
    }
    // The fourth update removes the battle, so the reference to it must not be used from here on.
    Manager().HourlyCombatUpdate();
    EXPECT_TRUE(Manager().GetCombats().IsEmpty());
    EXPECT_FALSE(fighters.IsInCombat());
    EXPECT_FALSE(enemy.IsInCombat());
}

// Only the fighter's offence gains from its interception mission.
TEST_F(AirCombatTest, InterceptionAndSuperiorityBonusesFallOnFightersOnly)
{
    // Interception gives 1 + 0.2 = 1200 raw and superiority 1 + 0.1 = 1100. The bomber on
    // interception and the fighter on a bombing mission stay at 1000. Both bonuses show in the
    // attack factor, while the defence factor remains 1.
    SetMilitaryDefines({{kInterceptAttackBonus, "0.2"}, {kAirSupDefendBonus, "0.1"}});
    const struct
    {
        int order;
        const char* flags;
        int attackFactor;
    } cases[] = {
        {kKeywordAirIntercept, "", 1200},
        {kKeywordAirIntercept, "is_bomber = yes", 1000},
        {kKeywordAirSuperiority, "", 1100},
        {kKeywordStrategicBomb, "", 1000},
    };
    for (const auto& entry : cases) {
        CAir& group = AirGroup(kGer, kMidfield, WingType({}, entry.flags), Fighting(entry.order));
        CAir& enemy = AirGroup(kFra, kMidfield, WingType({}), Fighting());
        CCombat& battle = AirBattle(group, enemy);
        battle.GetAttacker()->PrepareHour(*battle.GetDefender());
        EXPECT_EQ(FirstSubUnit(group).GetAttackFactor(), Raw(entry.attackFactor)) << entry.flags;
        EXPECT_EQ(FirstSubUnit(group).GetDefenceFactor(), CFixedPoint(1)) << entry.flags;
        Manager().RemoveBattle(&battle);
        Discard(group, enemy);
    }
}

TEST_F(AirCombatTest, EveryWingBeyondTheFirstAddsTheStackingPenalty)
{
    SetMilitaryDefines({{kAirStackingPenalty, "-0.02"}});
    CAir& group = AirGroup(kGer, kMidfield, WingType({}), Fighting(), 3);
    CAir& enemy = AirGroup(kFra, kMidfield, WingType({}), Fighting());
    CCombat& battle = AirBattle(group, enemy);
    battle.GetAttacker()->PrepareHour(*battle.GetDefender());
    battle.GetDefender()->PrepareHour(*battle.GetAttacker());
    // Two of the three wings count: 1 + 2 x -0.02 = 0.96.
    EXPECT_EQ(FirstSubUnit(group).GetAttackFactor(), Raw(960));
    EXPECT_EQ(FirstSubUnit(enemy).GetAttackFactor(), CFixedPoint(1)) << "a lone wing has no penalty";
}

TEST_F(AirCombatTest, AirGroupsThatFightInTheAirStartOneBattleThatOthersJoin)
{
    CAir& fighters = AirGroup(kGer, kMidfield, WingType({}), Fighting());
    CAir& idle = AirGroup(kGer, kMidfield, WingType({}), CTestMissionSpec{});
    CAir& enemy = AirGroup(kFra, kMidfield, WingType({}), Fighting());
    // StartBattle returns the kind of battle it started, or 0 when it started none.
    EXPECT_EQ(Manager().StartBattle(Province(kMidfield), idle), 0) << "its mission does not fight in the air";
    EXPECT_EQ(Manager().StartBattle(Province(kMidfield), fighters), kCombatAir);
    ASSERT_EQ(Manager().GetCombats().GetSize(), 1);
    const CCombat& battle = *Manager().GetCombats().GetHeadData();
    EXPECT_TRUE(battle.GetDefender()->GetUnits().Contains(&enemy));

    CAir& late = AirGroup(kGer, kMidfield, WingType({}), Fighting());
    // The late group is German, so it lands on the side of the German attackers and no second
    // battle opens.
    EXPECT_EQ(Manager().JoinExistingBattle(Province(kMidfield), late), kCombatAir);
    EXPECT_TRUE(battle.GetAttacker()->GetUnits().Contains(&late));
    EXPECT_EQ(Manager().StartBattle(Province(kMidfield), enemy), 0) << "it already fights here";
    EXPECT_EQ(Manager().GetCombats().GetSize(), 1);
}

// A radar in a neighbouring province of a friend covers the side with
// RADAR_COMBAT_IMPACT x level x (1 + radar_impact); the enemy, a friend of
// no controller there, gets nothing.
TEST_F(AirCombatTest, ARadarCoversOnlyTheFriendsOfItsController)
{
    SetMilitaryDefines({{kRadarCombatImpact, "0.05"}});
    // The first neighbour serves as the radar's place; front() requires the province to have at
    // least one.
    const int neighbour = Province(kMidfield).GetTemplate()->GetAdjacencies().front().province;
    SetHolders(neighbour, kGer, kGer);
    CProvince& radar = Province(neighbour);
    radar.SetBuildingLevel(Building("radar_station"), CFixedPoint(2), true);
    // The radar level is read from the province's modifier totals, which have to be worked out
    // anew after the building changes.
    radar.RecalculateModifiers();
    ASSERT_EQ(radar.GetModifierTotal(kModifierRadarLevel), CFixedPoint(2));
    CTechStatistics impact;
    ReadFromText(impact, "radar_impact = 0.5\n");
    Country(kGer).GetTechnologyStatus().AddScaled(impact, CFixedPoint(1));
    // Strategic bombing earns no mission bonus of its own, so the radar's share stands alone in
    // the factors.
    CAir& group = AirGroup(kGer, kMidfield, WingType({}), Fighting(kKeywordStrategicBomb));
    CAir& enemy = AirGroup(kFra, kMidfield, WingType({}), Fighting(kKeywordStrategicBomb));
    CCombat& battle = AirBattle(group, enemy);
    battle.GetAttacker()->PrepareHour(*battle.GetDefender());
    battle.GetDefender()->PrepareHour(*battle.GetAttacker());
    // 0.05 x 2 x (1 + 0.5) = 0.15, added to 1 for attack and defence alike.
    EXPECT_EQ(FirstSubUnit(group).GetAttackFactor(), Raw(1150));
    EXPECT_EQ(FirstSubUnit(group).GetDefenceFactor(), Raw(1150));
    EXPECT_EQ(FirstSubUnit(enemy).GetAttackFactor(), CFixedPoint(1)) << "a friend of none";
    Manager().RemoveBattle(&battle);
    Discard(group, enemy);
    // Adding the same statistics with a factor of -1 takes the radar bonus off Germany again.
    Country(kGer).GetTechnologyStatus().AddScaled(impact, CFixedPoint(-1));
}

// At night a wing's air_detection offsets a hundredth of itself of the
// night penalty: 10.0 takes 0.1 off.
TEST_F(AirCombatTest, AirDetectionOffsetsPartOfTheNightPenalty)
{
    SetMilitaryDefines({{kBaseNightPenalty, "-0.3"}});
    // The clock is shared, so its month and hour are kept to be set again at the end.
    // GetClimateMonth counts from 0 and a date's month from 1, hence the + 1.
    const CKovDate before(1936, GetClimateMonth() + 1, 1, GetClimateHour());
    SetClimateClock(CKovDate(1936, 1, 1, 0));
    ASSERT_TRUE(Province(kMidfield).IsNight());
    const struct
    {
        float detection;
        // Without detection the factor is 1 - 0.3 = 0.7. Detection 10 takes 0.1 off the penalty
        // and gives 0.8. Detection 40 would take off 0.4, more than the penalty, but the factor
        // stops at 1 and does not become a bonus.
        int attackFactor;
    } cases[] = {{0, 700}, {10, 800}, {40, 1000}};
    for (const auto& entry : cases) {
        CAir& group = AirGroup(kGer, kMidfield, WingType({{kStatAirDetection, entry.detection}}), Fighting(kKeywordStrategicBomb));
        CAir& enemy = AirGroup(kFra, kMidfield, WingType({}), Fighting(kKeywordStrategicBomb));
        CCombat& battle = AirBattle(group, enemy);
        battle.GetAttacker()->PrepareHour(*battle.GetDefender());
        EXPECT_EQ(FirstSubUnit(group).GetAttackFactor(), Raw(entry.attackFactor)) << entry.detection;
        // The night penalty does not touch the defence factor.
        EXPECT_EQ(FirstSubUnit(group).GetDefenceFactor(), CFixedPoint(1)) << entry.detection;
        Manager().RemoveBattle(&battle);
        Discard(group, enemy);
    }
    SetClimateClock(before);
}

} // namespace
