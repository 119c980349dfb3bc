/*
 * Exercises the combat manager on a small world of provinces and countries: starting, joining,
 * fighting, ending and clearing battles, and the search by which one fleet finds another. The
 * usual path is to declare war, deploy units in one province and call EngageUnitsInProvince, then
 * look at the battle from the manager, the province and the units, which have to agree. War must
 * be declared before engaging, since units at peace start nothing. Tests that depend on chance
 * seed the global generator and replay the same sequence in a separate reference generator, so a
 * change in the number or order of draws makes them fail.
 */
#include "source/combat/combatmanager.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "morvanelib/core/random.h"
#include "source/app/kovidler.h"
#include "source/app/messagehandler.h"
#include "source/combat/combat.h"
#include "source/units/order.h"
#include "tests/source/combat/combatworld.h"

namespace {

class CombatManagerTest : public CCombatWorldTest
{
protected:
    // The size check does not stop the test, so call this only after an engagement that should
    // have left one battle. The reference is good until the manager removes that battle.
    CCombat& OnlyBattle()
    {
        EXPECT_EQ(Manager().GetCombats().GetSize(), 1);
        return *Manager().GetCombats().GetHeadData();
    }
};

TEST_F(CombatManagerTest, HostileArmiesMakeOneLandBattleThatAThirdJoinsAndABothWaysEnemyCannot)
{
    DeclareWar(kGer, kFra);
    CArmy& german = Deploy(kGer, kMidfield);
    CArmy& french = Deploy(kFra, kMidfield);
    // The unit passed in becomes the attacker, and the enemy already in the province becomes the
    // defender.
    Manager().EngageUnitsInProvince(german, &Province(kMidfield));
    CCombat& battle = OnlyBattle();
    EXPECT_EQ(battle.GetKind(), kCombatLand);
    EXPECT_EQ(battle.GetProvince(), &Province(kMidfield));
    EXPECT_TRUE(battle.GetAttacker()->GetUnits().Contains(&german));
    EXPECT_TRUE(battle.GetDefender()->GetUnits().Contains(&french));
    EXPECT_TRUE(german.IsFightingIn(Province(kMidfield)));
    EXPECT_EQ(Province(kMidfield).GetCombats().GetSize(), 1);

    CArmy& second = Deploy(kGer, kMidfield);
    Manager().EngageUnitsInProvince(second, &Province(kMidfield));
    EXPECT_EQ(battle.GetAttacker()->GetUnits().GetSize(), 2) << "joins the side that fights the French";

    // Italy is now at war with both sides, so neither side can take its army, and a second land
    // battle in the province is ruled out. The army stays idle.
    DeclareWar(kIta, kGer);
    DeclareWar(kIta, kFra);
    CArmy& italian = Deploy(kIta, kMidfield);
    Manager().EngageUnitsInProvince(italian, &Province(kMidfield));
    EXPECT_FALSE(italian.IsInCombat());
    EXPECT_EQ(Manager().GetCombats().GetSize(), 1) << "never a second land battle in one province";
    EXPECT_EQ(Province(kMidfield).GetCombats().GetSize(), 1);
}

TEST_F(CombatManagerTest, RaidsStandFirstInTheList)
{
    DeclareWar(kGer, kFra);
    CArmy& german = Deploy(kGer, kMidfield);
    CArmy& french = Deploy(kFra, kMidfield);
    Manager().EngageUnitsInProvince(german, &Province(kMidfield));
    CAir& bombers = Deploy<CAir>(kGer, kRiverbend);
    CArmy& target = Deploy(kFra, kRiverbend);
    // The raid is created after the land battle yet must come out at the head of the list, which
    // shows that raids are put in front rather than appended.
    CCombat* raid = Manager().CreateCombat(Province(kRiverbend), kCombatLandBombing, bombers, &target);
    ASSERT_NE(raid, nullptr);
    EXPECT_EQ(Manager().GetCombats().GetHeadData(), raid);
    EXPECT_EQ(Province(kRiverbend).GetMainCombat(), raid);
    EXPECT_EQ(bombers.GetBombingRaid(), raid);
    EXPECT_FALSE(bombers.IsInCombat()) << "a raid is kept apart from the battle list";
    // A kind that CreateCombat does not handle yields null instead of a battle.
    EXPECT_EQ(Manager().CreateCombat(Province(kRiverbend), 7, bombers, &french), nullptr);
}

TEST_F(CombatManagerTest, TheFirstHourDrawsTheDiceTwiceAndLaterHoursOnce)
{
    DeclareWar(kGer, kFra);
    CArmy& german = Deploy(kGer, kMidfield);
    Deploy(kFra, kMidfield);
    Manager().EngageUnitsInProvince(german, &Province(kMidfield));
    CCombat& battle = OnlyBattle();
    // The reference generator below has to use this same seed. Setting the count to 0 lets the
    // later checks read it as the number of draws made by the battle.
    SetGlobalRandomSeed(11);
    SetGlobalRandomCount(0);
    ResyncGlobalRandom();
    CSimpleRandom reference;
    reference.Seed(11);
    // Skips the first hour's first pair of dice, which the second pair replaces. Draws 3 and 4 are
    // then the attacker's and the defender's, in that order, each reduced to 0 to 9.
    for (int draw = 0; draw < 2; ++draw)
        reference.GetInteger();
    const int attackerDice = reference.GetInteger() % 10;
    const int defenderDice = reference.GetInteger() % 10;

    // Besides the dice, each side's one frontline unit draws its target and
    // its extra shot.
    Manager().HourlyCombatUpdate();
    // Two rounds of two dice make 4, and two units with two draws each make 4 more.
    EXPECT_EQ(GetGlobalRandomCount(), 8);
    EXPECT_EQ(battle.GetAttacker()->GetDice(), attackerDice) << "the second draw stands";
    EXPECT_EQ(battle.GetDefender()->GetDice(), defenderDice);
    EXPECT_EQ(battle.GetElapsed(), 1);
    EXPECT_EQ(battle.GetDuration(), 1);
    Manager().HourlyCombatUpdate();
    // A later hour adds 2 dice and 4 unit draws: 8 + 6 = 14.
    EXPECT_EQ(GetGlobalRandomCount(), 14);
    EXPECT_EQ(battle.GetDuration(), 2);
}

TEST_F(CombatManagerTest, WhenBothSidesAreBeatenTheAttackerFallsBackAndTheDefenderTakesTheProvince)
{
    DeclareWar(kGer, kFra);
    CArmy& german = Deploy(kGer, kMidfield);
    CArmy& french = Deploy(kFra, kMidfield);
    Manager().EngageUnitsInProvince(german, &Province(kMidfield));
    CCombat& battle = OnlyBattle();
    // Marking the sides directly decides the battle without fighting it out, so the next update
    // only has to settle the result.
    battle.GetAttacker()->SetBeaten();
    battle.GetDefender()->SetBeaten();
    Manager().HourlyCombatUpdate();
    EXPECT_TRUE(Manager().GetCombats().IsEmpty());
    // The attacker gives way even though the defender is beaten too: it retreats along a path, and
    // control of the province goes to France.
    EXPECT_TRUE(german.IsRetreating());
    EXPECT_FALSE(german.GetPath().IsEmpty());
    EXPECT_FALSE(french.IsInCombat()) << "a retreating army is not engaged";
    EXPECT_EQ(Province(kMidfield).GetController(), Tag(kFra));
}

TEST_F(CombatManagerTest, TheBeatenAttackerIsReportedFirst)
{
    DeclareWar(kGer, kFra);
    CArmy& german = Deploy(kGer, kMidfield);
    Deploy(kFra, kMidfield);
    Manager().EngageUnitsInProvince(german, &Province(kMidfield));
    CCombat& battle = OnlyBattle();
    battle.GetAttacker()->SetBeaten();
    battle.GetDefender()->SetBeaten();
    // The round is run on the battle itself, not through the manager, whose hourly update would
    // remove the finished battle before it could be inspected. True means that the battle is over.
    EXPECT_TRUE(battle.HourlyRound());
    EXPECT_TRUE(battle.IsReported());
    EXPECT_EQ(battle.GetElapsed(), 0) << "the hour that ends the battle is not counted";
}

TEST_F(CombatManagerTest, PeaceEndsTheBattleAndTheUnitsReengage)
{
    DeclareWar(kGer, kFra);
    CArmy& german = Deploy(kGer, kMidfield);
    CArmy& french = Deploy(kFra, kMidfield);
    Manager().EngageUnitsInProvince(german, &Province(kMidfield));
    ASSERT_EQ(Manager().GetCombats().GetSize(), 1);
    // Each country holds its own relation to the other, so the war is cleared in both directions
    // before the change is announced. The announcement then makes the manager drop the battle.
    Country(kGer).GetRelation(Tag(kFra))->SetWar(nullptr);
    Country(kFra).GetRelation(Tag(kGer))->SetWar(nullptr);
    Country(kGer).OnWarStateChanged();
    EXPECT_TRUE(Manager().GetCombats().IsEmpty());
    EXPECT_TRUE(Province(kMidfield).GetCombats().IsEmpty());
    EXPECT_FALSE(german.IsInCombat());
    EXPECT_FALSE(french.IsInCombat());
}

// A screen that notes, when told of a battle that ends, whether the battle
// had already left the manager and its units.
class CBattleEndIdler : public CKovIdler
{
public:
    // Keeps references only, so the manager and the unit must outlive this screen.
    CBattleEndIdler(const CCombatManager& manager, const CUnit& unit) : m_manager(manager), m_unit(unit) {}

    void OnBattleDeleting(CCombat* battle) override
    {
        told.push_back(battle);
        // Both lists are searched by pointer, so the battle itself is not read here. The flag
        // keeps the result of the latest call.
        unlinked = !m_manager.GetCombats().Contains(battle) && !m_unit.GetCombats().Contains(battle);
    }

    std::vector<CCombat*> told;
    // Starts false, so a screen that is never told fails the test as well.
    bool unlinked = false;

private:
    const CCombatManager& m_manager;
    const CUnit& m_unit;
};

TEST_F(CombatManagerTest, TheScreenIsToldOfAnEndingBattleOnceItIsUnlinkedAndBeforeItIsDeleted)
{
    DeclareWar(kGer, kFra);
    CArmy& german = Deploy(kGer, kMidfield);
    Deploy(kFra, kMidfield);
    Manager().EngageUnitsInProvince(german, &Province(kMidfield));
    // Kept as a pointer because RemoveBattle deletes the battle; afterwards it is only compared
    // with the recorded one, never followed.
    CCombat* battle = &OnlyBattle();
    CKovIdler* previous = GetCurrentIdler();
    CBattleEndIdler idler(Manager(), german);
    SetCurrentIdler(&idler);
    Manager().RemoveBattle(battle);
    // The idler lives on this test's stack, so the previous screen has to be put back before the
    // test returns.
    SetCurrentIdler(previous);
    EXPECT_EQ(idler.told, std::vector<CCombat*>{battle});
    EXPECT_TRUE(idler.unlinked);
}

TEST_F(CombatManagerTest, AWarStateChangeEngagesIdleUnits)
{
    CArmy& german = Deploy(kGer, kMidfield);
    Deploy(kFra, kMidfield);
    // A null country must be accepted. Like the war state change after it, the call starts no
    // battle while the countries are at peace.
    Manager().ReevaluateCombatsOfCountry(nullptr);
    Country(kGer).OnWarStateChanged();
    EXPECT_TRUE(Manager().GetCombats().IsEmpty()) << "at peace";
    DeclareWar(kGer, kFra);
    // The two armies already share the province, so the announcement alone has to start the
    // battle, without a call to EngageUnitsInProvince.
    Country(kGer).OnWarStateChanged();
    EXPECT_TRUE(german.IsInCombat());
}

TEST_F(CombatManagerTest, AnArmyInUndefendedEnemyLandOccupiesIt)
{
    DeclareWar(kGer, kFra);
    SetHolders(kMidfield, kFra, kFra);
    SetHolders(kRiverbend, kFra, kFra);
    CArmy& german = Deploy(kGer, kMidfield);
    Manager().EngageUnitsInProvince(german, &Province(kMidfield));
    // Occupation moves control to Germany while ownership stays French.
    EXPECT_EQ(Province(kMidfield).GetController(), Tag(kGer));
    EXPECT_EQ(Province(kMidfield).GetOwner(), Tag(kFra));

    CArmy& other = Deploy(kGer, kRiverbend);
    CArmy& defender = Deploy(kFra, kRiverbend);
    // Has to be set before the engagement; an army that is not retreating would be met in battle
    // instead.
    defender.SetRetreating(true);
    Manager().EngageUnitsInProvince(other, &Province(kRiverbend));
    EXPECT_EQ(Province(kRiverbend).GetController(), Tag(kGer)) << "a retreating army does not hold it";
}

TEST_F(CombatManagerTest, AProvinceLostByThePlayerIsReported)
{
    DeclareWar(kGer, kFra);
    SetHolders(kMidfield, kFra, kFra);
    GetCurrentGameState().SetPlayerCountry(Tag(kFra));
    // The message handler is a single shared instance, so the test compares with the count taken
    // before the occupation and does not expect an absolute number.
    const int before = CMessageHandler::GetInstance().GetShownMessageCount();
    Manager().EngageUnitsInProvince(Deploy(kGer, kMidfield), &Province(kMidfield));
    EXPECT_EQ(CMessageHandler::GetInstance().GetShownMessageCount(), before + 1);
    EXPECT_EQ(CMessageHandler::GetInstance().GetLastMessageType(), "PROVINCELOST");
}

TEST_F(CombatManagerTest, ClearUnlinksEveryKindOfBattleFromItsUnitsAndProvinces)
{
    DeclareWar(kGer, kFra);
    CArmy& german = Deploy(kGer, kMidfield);
    Deploy(kFra, kMidfield);
    Manager().EngageUnitsInProvince(german, &Province(kMidfield));
    CAir& bombers = Deploy<CAir>(kGer, kRiverbend);
    CNavy& fleet = Deploy<CNavy>(kGer, kOpenSea);
    CNavy& enemy = Deploy<CNavy>(kFra, kOpenSea);
    // Ground bombing strikes the province itself, so it needs no target unit and null is passed.
    Manager().CreateCombat(Province(kRiverbend), kCombatGroundBombing, bombers, nullptr);
    Manager().CreateCombat(Province(kOpenSea), kCombatNaval, fleet, &enemy);
    // Three battles stand here: land, ground bombing and naval. Each is linked from the manager,
    // its units and its province, and a link left behind in any of them would point to a battle
    // that is gone.
    Manager().Clear();
    EXPECT_TRUE(Manager().GetCombats().IsEmpty());
    EXPECT_FALSE(german.IsInCombat());
    EXPECT_FALSE(bombers.IsInBombing());
    EXPECT_FALSE(fleet.IsInCombat());
    EXPECT_FALSE(enemy.IsInCombat());
    EXPECT_TRUE(Province(kMidfield).GetCombats().IsEmpty());
    EXPECT_EQ(Province(kRiverbend).GetMainCombat(), nullptr);
    EXPECT_TRUE(Province(kOpenSea).GetCombats().IsEmpty());
}

TEST_F(CombatManagerTest, ADeletedUnitLeavesItsBattles)
{
    DeclareWar(kGer, kFra);
    CArmy& german = Deploy(kGer, kMidfield);
    Deploy(kFra, kMidfield);
    Manager().EngageUnitsInProvince(german, &Province(kMidfield));
    CCombat& battle = OnlyBattle();
    // Deleting the unit takes it out of its side, and its country leaves with it. The battle is
    // marked as reported at once but stays in the manager's list until the next hourly update,
    // which is why it can still be read here.
    GetCurrentGameState().DeleteUnit(&german);
    EXPECT_TRUE(battle.GetAttacker()->GetUnits().IsEmpty());
    EXPECT_TRUE(battle.GetAttacker()->GetCountries().IsEmpty());
    EXPECT_TRUE(battle.IsReported()) << "its side's last unit is gone";
    Manager().HourlyCombatUpdate();
    EXPECT_TRUE(Manager().GetCombats().IsEmpty()) << "the emptied side is beaten";
}

// An order whose kind and country setting the test chooses.
class CSettingOrder : public COrder
{
public:
    CSettingOrder(CUnit& unit, int type, float value) : COrder(&unit, nullptr), m_type(type), m_value(value) {}
    bool CanExecute() override { return true; }
    void OnStart() override {}
    bool HourlyUpdate() override { return true; }
    CString GetStatusText() const override { return CString(); }
    int GetType() const override { return m_type; }
    // The kind and this value are the only answers that vary; the other overrides return fixed
    // results so that the order itself does nothing.
    CFixedPoint GetCountryOrderValue() const override { return m_value; }

private:
    int m_type;
    CFixedPoint m_value;
};

class NavalSearchTest : public CombatManagerTest
{
protected:
    // The base world must exist before war is declared in it. The seed has to match the 5 in
    // ExpectedSearch, and the count starts at 0 so that it equals the draws made by the search.
    void SetUp() override
    {
        CombatManagerTest::SetUp();
        DeclareWar(kGer, kFra);
        SetGlobalRandomSeed(5);
        SetGlobalRandomCount(0);
        ResyncGlobalRandom();
    }

    // A fleet of the country in open sea with ships of the statistics.
    CNavy& Fleet(int country, int ships, CStatisticValues values)
    {
        CNavy& fleet = Deploy<CNavy>(country, kOpenSea);
        // Empties the deployed fleet first, so that the number of pairs depends only on the ships
        // added below.
        while (fleet.GetSubUnitCount() > 0)
            delete RemoveFirst(fleet);
        const CSubUnitDefinition type = MakeSubUnitType(values, "destroyer");
        for (int ship = 0; ship < ships; ++ship)
            AddSubUnitOf(fleet, type);
        return fleet;
    }

    // The search's outcome and draw count from the seeded generator: one
    // draw per pair until one falls below the chance.
    static std::pair<bool, int> ExpectedSearch(int pairs, int chance)
    {
        CSimpleRandom reference;
        reference.Seed(5);
        for (int draw = 1; draw <= pairs; ++draw) {
            // With a chance of 1250, remainders 0 to 1249 succeed. If the third draw is the first
            // such hit, the result is true after 3 draws; with no hit, it is false after one draw
            // per pair.
            if (reference.GetInteger() % 10000 < chance)
                return {true, draw};
        }
        return {false, pairs};
    }

    // RemoveSubUnit only unlinks the ship, so the caller owns the returned pointer and has to
    // delete it. The list must not be empty.
    static CSubUnit* RemoveFirst(CUnit& unit)
    {
        CSubUnit* first = unit.GetSubUnitList().GetHeadData();
        unit.RemoveSubUnit(first);
        return first;
    }
};

TEST_F(NavalSearchTest, WithoutFogOfWarEverySearchSucceeds)
{
    CNavy& hunter = Fleet(kGer, 1, {});
    CNavy& prey = Fleet(kFra, 1, {});
    EXPECT_FALSE(CCombatManager::GetAttackOdds(hunter, prey)) << "nothing to see with, nothing seen";
    EXPECT_EQ(GetGlobalRandomCount(), 1) << "one draw per pair of ships";
    GetCurrentGameState().SetFogOfWar(false);
    EXPECT_TRUE(CCombatManager::GetAttackOdds(hunter, prey));
    // The count stays at 1: without fog the search succeeds before anything is drawn.
    EXPECT_EQ(GetGlobalRandomCount(), 1);
    GetCurrentGameState().SetFogOfWar(true);
    hunter.SetAtSea(3);
    EXPECT_FALSE(CCombatManager::GetAttackOdds(hunter, prey)) << "at sea after a battle";
}

TEST_F(NavalSearchTest, AnEscortFactorOfZeroLeavesOneChanceInTenThousandPerPair)
{
    CNavy& escort = Fleet(kGer, 2, {{kStatSurfaceDetection, 50}});
    CNavy& raider = Fleet(kFra, 3, {{kStatVisibility, 50}});
    escort.SetOrder(new CSettingOrder(escort, kKeywordConvoyEscort, 0));
    raider.SetOrder(new CSettingOrder(raider, kKeywordConvoyRaid, 1));
    // Two ships against three make 6 pairs. The factor of 0 brings the chance down to its floor of
    // 1, so only a remainder of exactly 0 succeeds.
    const auto [found, draws] = ExpectedSearch(6, 1);
    EXPECT_EQ(CCombatManager::GetAttackOdds(escort, raider), found);
    EXPECT_EQ(GetGlobalRandomCount(), draws) << "six pairs, each its own chance";
}

TEST_F(NavalSearchTest, TheSearchChanceGrowsWithDetectionAndVisibility)
{
    // 50 x 50 / 2 = 1250 chances in 10000 for each of 12 pairs.
    CNavy& hunter = Fleet(kGer, 3, {{kStatSurfaceDetection, 50}});
    CNavy& prey = Fleet(kFra, 4, {{kStatVisibility, 50}});
    // Three hunters against four ships make 12 pairs, each with its own draw against 1250.
    const auto [found, draws] = ExpectedSearch(12, 1250);
    EXPECT_EQ(CCombatManager::GetAttackOdds(hunter, prey), found);
    // Comparing the draws as well as the outcome shows that the search stops at its first success
    // rather than going through the remaining pairs.
    EXPECT_EQ(GetGlobalRandomCount(), draws);
}

} // namespace
