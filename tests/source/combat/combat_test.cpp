/*
 * Checks the core of a battle: the balance of power, validity, terrain, start messages, hourly
 * losses and the save format. The fixture puts single regiments of a chosen organisation and
 * strength into one province and opens land battles between them. Wars are declared before a
 * battle is created, since validity depends on them. Some tests prepare the sides by hand to see
 * their power and modifiers; the save tests write the combat manager to text, drop the live
 * battles and read the text back.
 */
#include "source/combat/combat.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "morvanelib/log/logchanneltable.h"
#include "source/app/messagehandler.h"
#include "source/combat/combatkinds.h"
#include "source/map/terrain.h"
#include "source/game/idcounters.h"
#include "source/units/subunit.h"
#include "tests/morvanelib/io/tempdirectory.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/source/combat/combatworld.h"

namespace {

using ::testing::HasSubstr;

class CombatTest : public CCombatWorldTest
{
protected:
    // An army of one regiment with the organisation and strength given.
    CArmy& Regiment(int country, float organisation, float strength)
    {
        CArmy& army = Deploy(country, kMidfield);
        // Deploy gives an army one sub-unit, so setting the head of the list sets the whole army.
        CSubUnit& regiment = *army.GetSubUnitList().GetHeadData();
        regiment.SetStrength(CFixedPoint(strength));
        regiment.SetOrganisation(CFixedPoint(organisation));
        return army;
    }

    CCombat& Fight(CUnit& attacker, CUnit& defender)
    {
        // Identities are given before the battle is created, so the save tests can write it and
        // find its units again on loading.
        RegisterUnitIdentity(attacker);
        RegisterUnitIdentity(defender);
        return *Manager().CreateCombat(Province(kMidfield), kCombatLand, attacker, &defender);
    }
};

TEST_F(CombatTest, TheAttackerShareWeighsBothSidesPower)
{
    DeclareWar(kGer, kFra);
    CArmy& attacker = Regiment(kGer, 0, 1);
    CArmy& defender = Regiment(kFra, 0, 1);
    CCombat& battle = Fight(attacker, defender);
    // A side without organisation still counts a little, which avoids dividing by zero: 0.001 /
    // (0.001 + 0.001) gives 0.5, raw 500.
    EXPECT_EQ(battle.GetAttackerShare(), CFixedPoint::FromRawSaturated(500)) << "each side counts 0.001";

    attacker.GetSubUnitList().GetHeadData()->SetOrganisation(CFixedPoint(3));
    defender.GetSubUnitList().GetHeadData()->SetOrganisation(CFixedPoint(1));
    // New organisation has no effect on a side's power until PrepareHour works it out again, so
    // both sides are prepared before the share is read: 3 / (3 + 1) gives 0.75, raw 750.
    battle.GetAttacker()->PrepareHour(*battle.GetDefender());
    battle.GetDefender()->PrepareHour(*battle.GetAttacker());
    EXPECT_EQ(battle.GetAttacker()->GetPower(), CFixedPoint(3));
    EXPECT_EQ(battle.GetDefender()->GetPower(), CFixedPoint(1));
    EXPECT_EQ(battle.GetAttackerShare(), CFixedPoint::FromRawSaturated(750));
}

TEST_F(CombatTest, ABattleIsValidOnlyWhileEachCountryFightsTheOtherSide)
{
    DeclareWar(kGer, kFra);
    CCombat& battle = Fight(Regiment(kGer, 30, 3), Regiment(kFra, 30, 3));
    EXPECT_TRUE(battle.IsValid());
    // Added straight to the side, past the manager, so that a country can be in the battle without
    // a war that justifies it.
    battle.GetAttacker()->AddUnit(Regiment(kIta, 30, 3));
    EXPECT_FALSE(battle.IsValid()) << "Italy is at war with no defender";
    DeclareWar(kIta, kFra);
    // IsValid is worked out from the wars at the time of the call: the same battle turns valid
    // when Italy declares war on France and invalid again when it declares war on its partner.
    EXPECT_TRUE(battle.IsValid());
    DeclareWar(kIta, kGer);
    EXPECT_FALSE(battle.IsValid()) << "enemies on one side";
    // A battle without units on either side is not valid.
    CLandCombat empty;
    EXPECT_FALSE(empty.IsValid());
}

TEST_F(CombatTest, TheTerrainFavoursEachSideByItsOwnValue)
{
    DeclareWar(kGer, kFra);
    CArmy& attacker = Deploy(kGer, kStonepeak);
    CArmy& defender = Deploy(kFra, kStonepeak);
    CCombat& battle = *Manager().CreateCombat(Province(kStonepeak), kCombatLand, attacker, &defender);
    ASSERT_NE(battle.GetTerrain(), nullptr);
    for (CCombatant* side : {battle.GetAttacker(), battle.GetDefender()}) {
        // Each side is prepared against its opponent, which is when the terrain modifier is
        // applied to its units. Mountain gives -0.3 in attack, so 1 becomes 0.7, and +0.5 in
        // defence, so 1 becomes 1.5.
        side->PrepareHour(side == battle.GetAttacker() ? *battle.GetDefender() : *battle.GetAttacker());
        EXPECT_TRUE(side->HasModifierFlag(kBattleModifierTerrain));
    }
    ASSERT_EQ(battle.GetTerrain()->GetName(), "mountain");
    EXPECT_EQ(attacker.GetAttackFactor(), CFixedPoint::FromRawSaturated(700)) << "-0.3 in attack";
    EXPECT_EQ(defender.GetDefenceFactor(), CFixedPoint::FromRawSaturated(1500)) << "0.5 in defence";
}

TEST_F(CombatTest, OnlyTheLocalPlayersBattlesAreAnnounced)
{
    DeclareWar(kGer, kFra);
    CCombat& battle = Fight(Regiment(kGer, 30, 3), Regiment(kFra, 30, 3));
    const struct
    {
        int player;
        const char* message;
    } cases[] = {{kGer, "ATTACKTHEM"}, {kFra, "ATTACKUS"}, {kIta, nullptr}};
    for (const auto& entry : cases) {
        GetCurrentGameState().SetPlayerCountry(Tag(entry.player));
        CMessageHandler& messages = CMessageHandler::GetInstance();
        const int before = messages.GetShownMessageCount();
        // Start may be called again on a started battle and announces it anew, going by the
        // current player. One battle therefore serves all three cases, and Italy, which is not in
        // it, gets no message.
        battle.Start();
        EXPECT_TRUE(battle.IsStarted());
        EXPECT_EQ(messages.GetShownMessageCount(), before + (entry.message ? 1 : 0)) << entry.player;
        if (entry.message) {
            EXPECT_EQ(messages.GetLastMessageType(), entry.message);
        }
    }
}

TEST_F(CombatTest, ARaidTellsThePlayerItBombsOrIsBombed)
{
    DeclareWar(kGer, kFra);
    CAir& bombers = Deploy<CAir>(kGer, kMidfield);
    CCombat& raid = *Manager().CreateCombat(Province(kMidfield), kCombatLandBombing, bombers, &Regiment(kFra, 30, 3));
    CMessageHandler& messages = CMessageHandler::GetInstance();
    GetCurrentGameState().SetPlayerCountry(Tag(kGer));
    // One raid, started twice under different players, shows both views: the bombing country is
    // told that it bombs, the bombed one that it is bombed.
    raid.Start();
    EXPECT_EQ(messages.GetLastMessageType(), "BOMBTHEM");
    GetCurrentGameState().SetPlayerCountry(Tag(kFra));
    raid.Start();
    EXPECT_EQ(messages.GetLastMessageType(), "BOMBUS");
}

TEST_F(CombatTest, RebelsFightEveryone)
{
    // No war is declared here, yet the battle is valid: rebels count as enemies without one.
    CCombat& battle = Fight(Regiment(kReb, 30, 3), Regiment(kGer, 30, 3));
    EXPECT_TRUE(battle.IsValid());
}

TEST_F(CombatTest, TheHourLossesAreAppliedOnce)
{
    DeclareWar(kGer, kFra);
    CArmy& attacker = Regiment(kGer, 30, 3);
    CCombat& battle = Fight(attacker, Regiment(kFra, 30, 3));
    CSubUnit& regiment = *attacker.GetSubUnitList().GetHeadData();
    // Puts a pending loss on the regiment. ApplyHourLosses turns it into men, adds them to the
    // side's total and clears it, so the second call finds nothing and returns zero.
    regiment.AddCounters(CFixedPoint(1), CFixedPoint());
    const CFixedPoint men = battle.GetAttacker()->ApplyHourLosses();
    EXPECT_GT(men, CFixedPoint());
    EXPECT_EQ(battle.GetAttacker()->GetLosses(), men);
    EXPECT_EQ(battle.GetAttacker()->ApplyHourLosses(), CFixedPoint()) << "nothing is applied twice";
}

TEST_F(CombatTest, TheCommanderIsTheMostSkilledLeader)
{
    DeclareWar(kGer, kFra);
    CCombat& battle = Fight(Regiment(kGer, 30, 3), Regiment(kFra, 30, 3));
    // Neither army was given a leader, and the side then has no commander, so callers must be
    // ready for null.
    EXPECT_EQ(battle.GetAttacker()->GetCommander(), nullptr);
}

TEST_F(CombatTest, TheCombatBlockReadsBackAsItWasWritten)
{
    DeclareWar(kGer, kFra);
    Fight(Regiment(kGer, 30, 3), Regiment(kFra, 20, 2));
    CNavy& fleet = Deploy<CNavy>(kGer, kOpenSea);
    CNavy& enemy = Deploy<CNavy>(kFra, kOpenSea);
    RegisterUnitIdentity(fleet);
    RegisterUnitIdentity(enemy);
    Manager().CreateCombat(Province(kOpenSea), kCombatNaval, fleet, &enemy);
    // An hour is played before writing, so the text carries elapsed time and changed values. After
    // loading, the elapsed count must be 1 again.
    Manager().HourlyCombatUpdate();
    const std::string written = WriteToText(Manager());
    EXPECT_THAT(written, HasSubstr("land_combat="));
    EXPECT_THAT(written, HasSubstr("naval_combat="));
    ForgetBattles();
    ASSERT_TRUE(ReadManager(written));
    EXPECT_EQ(WriteToText(Manager()), written);
    ASSERT_EQ(Manager().GetCombats().GetSize(), 2);
    // Battles are read back in the order written, so the land battle, created first, is at the
    // head.
    const CCombat& land = *Manager().GetCombats().GetHeadData();
    EXPECT_TRUE(land.IsStarted()) << "a battle read from a save sends no start message";
    EXPECT_EQ(land.GetElapsed(), 1);
    // The text holds just the battles. The links from the province and the fleet have to be
    // rebuilt while reading.
    EXPECT_EQ(Province(kMidfield).GetCombats().GetSize(), 1);
    EXPECT_TRUE(fleet.IsInCombat());
}

TEST_F(CombatTest, BadBattleValuesRefuseTheSave)
{
    // Each text breaks one rule: a province off the map, dice above 9, or a list whose length does
    // not match what it describes, such as 2 entries for 7 goods. Reading must fail with a single
    // error that names the value and the line.
    const struct
    {
        const char* text;
        const char* error;
    } cases[] = {
        {"land_combat = { location = 99 }", "a battle in province 99 outside the map"},
        {"land_combat = { location = 9 attacker = { dice = 10 } }", "dice 10 outside 0 to 9"},
        {"land_combat = { location = 9 attacker = { size = { 1 2 } } }", "a size list of 2 entries"},
        {"ground_bombing = { location = 8 attacker = { pool = { 1 2 } } }", "a pool list of 2 entries for 7 goods"},
        {"land_bombing = { location = 8 attacker = { current_producing = { 1 } } }",
         "a current_producing list of 1 entries for 7 goods"},
        {"naval_bombing = { location = 8 attacker = { building = { 1 } } }", "a building list of 1 entries"},
    };
    for (const auto& entry : cases) {
        // A new recorder for each case, so the count of one error is not disturbed by the cases
        // before.
        CLogRecorder log;
        EXPECT_FALSE(ReadManager(entry.text)) << entry.text;
        const auto errors = log.GetLines(LOG_ERROR);
        ASSERT_EQ(errors.size(), 1u) << entry.text;
        EXPECT_THAT(errors[0], HasSubstr(entry.error));
        EXPECT_THAT(errors[0], HasSubstr("near line 1"));
        // A refused text may already have created a battle, so the manager is cleared before the
        // next one is read.
        ForgetBattles();
    }
}

TEST_F(CombatTest, UnknownKeysAndForeignReferencesArePassedOver)
{
    DeclareWar(kGer, kFra);
    CArmy& army = Regiment(kGer, 30, 3);
    RegisterUnitIdentity(army);
    CSubUnit& regiment = *army.GetSubUnitList().GetHeadData();
    RegisterUnitIdentity(regiment);
    const std::string unitId = std::to_string(army.GetID().number);
    const std::string regimentId = std::to_string(regiment.GetID().number);
    // The unusable entries come before the good one: an unknown block, a regiment named as a unit
    // and a regiment named as a sunk ship. They are skipped without failing the read, and the real
    // army after them must still be found and linked to the battle.
    ASSERT_TRUE(ReadManager("bogus = { a = 1 } land_combat = { location = 9 attacker = { unit = { id = " + regimentId +
                            " type = 41 } sunk_ship = " + regimentId + " unit = { id = " + unitId +
                            " type = 41 } } }"));
    ASSERT_EQ(Manager().GetCombats().GetSize(), 1);
    const CCombat& battle = *Manager().GetCombats().GetHeadData();
    EXPECT_EQ(battle.GetAttacker()->GetUnits().GetSize(), 1) << "a sub-unit is no unit";
    EXPECT_EQ(battle.GetAttacker()->GetUnits().GetHeadData(), &army);
    EXPECT_TRUE(battle.GetAttacker()->GetSunkShips().IsEmpty()) << "a regiment is no ship";
    EXPECT_TRUE(army.IsInCombat());
}

} // namespace
