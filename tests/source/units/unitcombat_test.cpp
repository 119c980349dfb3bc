/*
 * Checks when units may fight, blockade or count as attackers, and what losses do to them, in a
 * small world where Germany and France are at war. Some tests ask a unit directly with CanEngage;
 * others let the manager start a battle or build a combat by hand, then read the result back from
 * the units and the sides. Damage is first shared out to a unit and then applied, and only the
 * applying step can make an army fall back. Deployed units already hold a sub-unit, which the
 * tests reach as the head of the list.
 */
#include <gtest/gtest.h>

#include "morvanelib/core/random.h"
#include "source/combat/combat.h"
#include "source/combat/combatkinds.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/game/player.h"
#include "source/units/subunit.h"
#include "source/units/unit.h"
#include "tests/source/combat/combatworld.h"

namespace {

class UnitCombatTest : public CCombatWorldTest
{
protected:
    // The war is declared after the base set-up, which has to create the countries first. Italy is
    // left at peace, so it can serve as the neutral in the tests.
    void SetUp() override
    {
        CCombatWorldTest::SetUp();
        DeclareWar(kGer, kFra);
    }
};

TEST_F(UnitCombatTest, OnlyEnemiesOfTheSameBranchInTheirElementEngage)
{
    CArmy& german = Deploy(kGer, kMidfield);
    CArmy& french = Deploy(kFra, kMidfield);
    CArmy& italian = Deploy(kIta, kMidfield);
    CArmy& rebel = Deploy(kReb, kMidfield);
    CArmy& comrade = Deploy(kGer, kMidfield);
    CNavy& fleet = Deploy<CNavy>(kFra, kMidfield);
    const CProvince& land = Province(kMidfield);
    EXPECT_TRUE(german.CanEngage(french, false, land));
    EXPECT_TRUE(french.CanEngage(german, false, land));
    EXPECT_FALSE(german.CanEngage(italian, false, land)) << "at peace";
    EXPECT_TRUE(italian.CanEngage(rebel, false, land)) << "rebels fight everyone";
    EXPECT_FALSE(german.CanEngage(comrade, false, land)) << "same owner";
    EXPECT_FALSE(german.CanEngage(german, false, land));
    EXPECT_FALSE(german.CanEngage(fleet, false, land)) << "an army fights armies";
    EXPECT_FALSE(german.CanEngage(french, true, land)) << "in the air only against air groups";
    EXPECT_FALSE(german.CanEngage(french, false, Province(kOpenSea))) << "armies fight on land";
    french.SetRetreating(true);
    EXPECT_FALSE(german.CanEngage(french, false, land));
    // Retreat is cleared before the expulsion is set, so the second refusal can come only from the
    // expulsion.
    french.SetRetreating(false);
    french.SetExpelled(true);
    EXPECT_FALSE(german.CanEngage(french, false, land));
}

TEST_F(UnitCombatTest, FleetsInPortAndArmiesAboardStayOutOfBattle)
{
    // The two fleets are enemies in one province here as well as in the open sea below. What
    // differs is the place: in port a fleet needs an order to attack ships, at sea it engages
    // without being given one.
    CNavy& german = Deploy<CNavy>(kGer, kWestmark);
    CNavy& french = Deploy<CNavy>(kFra, kWestmark);
    EXPECT_FALSE(german.CanEngage(french, false, Province(kWestmark))) << "no order that attacks ships";
    CNavy& raider = Deploy<CNavy>(kGer, kOpenSea);
    CNavy& convoy = Deploy<CNavy>(kFra, kOpenSea);
    EXPECT_TRUE(raider.CanEngage(convoy, false, Province(kOpenSea)));

    CArmy& aboard = Deploy(kGer, kOpenSea);
    CArmy& enemyAboard = Deploy(kFra, kOpenSea);
    // Only the German army is loaded, yet the refusal must hold in both directions. The province
    // asked about is land, which rules out the sea as the reason.
    raider.LoadUnit(aboard);
    EXPECT_FALSE(aboard.CanEngage(enemyAboard, false, Province(kMidfield)));
    EXPECT_FALSE(enemyAboard.CanEngage(aboard, false, Province(kMidfield)));
}

// Peace alone does not make a friend: Italy is not at war with Germany and still gets a no, just
// like the enemy France.
TEST_F(UnitCombatTest, FriendsAreTheOwnerItsAlliesAndNoOneElse)
{
    CArmy& german = Deploy(kGer, kMidfield);
    EXPECT_TRUE(german.IsFriendlyTo(Tag(kGer)));
    EXPECT_FALSE(german.IsFriendlyTo(Tag(kIta)));
    EXPECT_FALSE(german.IsFriendlyTo(Tag(kFra)));
}

TEST_F(UnitCombatTest, DestroyedShipsSinkWhileBrigadesMayBeSpared)
{
    CNavy& fleet = Deploy<CNavy>(kGer, kOpenSea);
    CNavy& enemy = Deploy<CNavy>(kFra, kOpenSea);
    // The fleet comes with one ship, so this makes two; one is destroyed below and a count of 1
    // remains.
    AddSubUnits(fleet, 1);
    CNavalCombat battle;
    battle.SetProvince(&Province(kOpenSea));
    battle.AddAttackerUnit(fleet);
    battle.AddDefenderUnit(&enemy);
    CSubUnit& ship = *fleet.GetSubUnitList().GetHeadData();
    RegisterUnitIdentity(ship);
    // A fixed-point 1 is 1000 raw steps, so this is 0.099. The ship counts as destroyed just under
    // a tenth, not only at zero.
    ship.SetStrength(CFixedPoint::FromRawSaturated(99));
    fleet.RemoveDestroyedSubUnits(true);
    EXPECT_EQ(fleet.GetSubUnitCount(), 1);
    EXPECT_EQ(battle.GetAttacker()->GetSunkShips().GetSize(), 1) << "the fleet's side records it";
    EXPECT_TRUE(battle.GetDefender()->GetSunkShips().IsEmpty());

    CArmy& army = Deploy(kGer, kMidfield);
    // The same flag that let the ship sink spares a brigade even at zero strength; only the call
    // with false removes it.
    army.GetSubUnitList().GetHeadData()->SetStrength(CFixedPoint());
    army.RemoveDestroyedSubUnits(true);
    EXPECT_EQ(army.GetSubUnitCount(), 1) << "spared";
    army.RemoveDestroyedSubUnits(false);
    EXPECT_EQ(army.GetSubUnitCount(), 0);
}

TEST_F(UnitCombatTest, AFleetLeavingBattleStaysAtSeaForEightToFifteenHours)
{
    CNavy& fleet = Deploy<CNavy>(kGer, kOpenSea);
    // Seed, count and resync together put the shared generator at the start of the sequence for
    // seed 7. The reference generator then yields the same first number, and 8 plus its remainder
    // by 8 gives the expected hours.
    SetGlobalRandomSeed(7);
    SetGlobalRandomCount(0);
    ResyncGlobalRandom();
    CSimpleRandom reference;
    reference.Seed(7);
    fleet.PlayIdleAnimation(false);
    EXPECT_EQ(fleet.GetAtSea(), 8 + reference.GetInteger() % 8);
    fleet.PlayIdleAnimation(true);
    EXPECT_EQ(GetGlobalRandomCount(), 1) << "a kept count draws nothing";
    CArmy& army = Deploy(kGer, kMidfield);
    army.PlayIdleAnimation(false);
    EXPECT_EQ(GetGlobalRandomCount(), 1);
}

TEST_F(UnitCombatTest, ABlockadeNeedsAnIdleEnemyWithSubUnits)
{
    SetHolders(kWestmark, kFra, kFra);
    CNavy& fleet = Deploy<CNavy>(kGer, kOpenSea);
    EXPECT_TRUE(fleet.CanBlockade(Province(kWestmark)));
    EXPECT_FALSE(fleet.CanBlockade(Province(kMidfield))) << "its own";
    CLandCombat battle;
    // The kind of battle does not matter: being listed in one is enough to make the fleet busy,
    // though the province is still the enemy's.
    battle.AddAttackerUnit(fleet);
    EXPECT_FALSE(fleet.CanBlockade(Province(kWestmark)));
}

TEST_F(UnitCombatTest, AttackersAreArmiesOnTheMoveAndAtSeaTheAttackingCountries)
{
    // Without fog of war the enemies see each other: the battles start
    // whatever the shared generator draws.
    GetCurrentGameState().SetFogOfWar(false);
    CArmy& german = Deploy(kGer, kMidfield);
    CArmy& french = Deploy(kFra, kMidfield);
    EXPECT_FALSE(german.IsAttackerInCombat()) << "no battle";
    Manager().EngageUnitsInProvince(german, &Province(kMidfield));
    ASSERT_TRUE(german.IsInCombat());
    EXPECT_FALSE(german.IsAttackerInCombat()) << "on land only while it has a path";
    // Nothing about the battle changes between the two checks; a path of one step is what turns
    // the army into an attacker.
    CList<int> path;
    path.AddTail(kRiverbend);
    german.SetPath(path);
    EXPECT_TRUE(german.IsAttackerInCombat());

    // Neither fleet gets a path. At sea the role follows the country that attacks, here the one
    // whose fleet was handed to the manager.
    CNavy& raider = Deploy<CNavy>(kGer, kOpenSea);
    CNavy& convoy = Deploy<CNavy>(kFra, kOpenSea);
    Manager().EngageUnitsInProvince(raider, &Province(kOpenSea));
    ASSERT_TRUE(raider.IsInCombat());
    EXPECT_TRUE(raider.IsAttackerInCombat());
    EXPECT_FALSE(convoy.IsAttackerInCombat());

    // The French army is asked both times. It says yes for a German player because the answer
    // covers both sides of its battle, not just its own owner.
    GetCurrentGameState().GetLocalPlayer().tag = Tag(kIta);
    EXPECT_FALSE(french.IsLocalPlayerInBattle());
    GetCurrentGameState().GetLocalPlayer().tag = Tag(kGer);
    EXPECT_TRUE(french.IsLocalPlayerInBattle());
    EXPECT_FALSE(Deploy(kGer, kWestmark).IsLocalPlayerInBattle()) << "no battle";
}

// With no officers and no leader the threshold is half the strength: a land
// unit that loses men and falls below it falls back to the acting capital
// at a tenth of its strength; standing there already, it is dissolved.
TEST_F(UnitCombatTest, AnArmyBelowItsShatterThresholdAfterLossesFallsBack)
{
    Country(kGer).SetActingCapitalId(kRiverbend);
    const struct {
        const char* name;
        int province;
        float strength;
        int damage;
        bool navy;
        int location;
        float after;
        bool dissolved;
    } cases[] = {
        {"above the threshold", kMidfield, 3, 100, false, kMidfield, 2, false},
        {"below it after losses", kMidfield, 3, 200, false, kRiverbend, 0.1f, false},
        {"below it without losses", kMidfield, 1, 0, false, kMidfield, 1, false},
        {"a fleet, whose ships take damage whole", kOpenSea, 3, 2, true, kOpenSea, 1, false},
        {"at the acting capital", kRiverbend, 3, 200, false, kRiverbend, 1, true},
    };
    // On land 100 damage costs one strength: 3 falls to 2, which holds, or with 200 to 1, which is
    // below half. The army that falls back then keeps a tenth of that 1, hence 0.1. The fleet
    // loses its 2 points whole and ends at 1 too, but stays where it is.
    for (const auto& c : cases) {
        // The cast gives both branches a common type; references to a fleet and an army would not
        // convert to each other.
        CUnit& unit = c.navy ? static_cast<CUnit&>(Deploy<CNavy>(kGer, c.province)) : Deploy(kGer, c.province);
        CSubUnit& brigade = *unit.GetSubUnitList().GetHeadData();
        brigade.SetStrength(CFixedPoint(c.strength));
        unit.ShareDamage(CFixedPoint(c.damage), CFixedPoint());
        unit.ApplyPendingDamage();
        // A dissolved army is only queued for deletion, so its location and strength can still be
        // read here.
        EXPECT_EQ(unit.GetLocation(), c.location) << c.name;
        EXPECT_EQ(brigade.GetStrength(), CFixedPoint(c.after)) << c.name;
        EXPECT_EQ(GetCurrentGameState().IsQueuedForDeletion(unit), c.dissolved) << c.name;
    }
}

// Every army of a side may shatter in one hour: each leaves the battle.
TEST_F(UnitCombatTest, ShatteredArmiesLeaveTheirBattle)
{
    // The capital must lie away from the battle, because an army already standing there would be
    // dissolved instead of moved.
    Country(kFra).SetActingCapitalId(kSandreach);
    CArmy& german = Deploy(kGer, kMidfield);
    CArmy& first = Deploy(kFra, kMidfield);
    Manager().EngageUnitsInProvince(german, &Province(kMidfield));
    ASSERT_TRUE(first.IsInCombat());
    CCombat& battle = *first.GetCombats().GetHeadData();
    CArmy& second = Deploy(kFra, kMidfield);
    battle.AddDefenderUnit(&second);
    for (CArmy* french : {&first, &second})
        french->ShareDamage(CFixedPoint(200), CFixedPoint());
    CCombatant& defenders =
        battle.GetDefender()->GetUnits().Contains(&first) ? *battle.GetDefender() : *battle.GetAttacker();
    // Both armies drop out during this one call, so the side's list shrinks while its losses are
    // being applied. Neither may be skipped.
    defenders.ApplyHourLosses();
    EXPECT_TRUE(defenders.GetUnits().IsEmpty());
    for (CArmy* french : {&first, &second}) {
        EXPECT_FALSE(french->IsInCombat());
        EXPECT_EQ(french->GetLocation(), kSandreach);
    }
}

} // namespace
