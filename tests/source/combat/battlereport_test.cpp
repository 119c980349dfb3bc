/*
 * Checks what the end of a battle sets off: the message to the local player, the saved mark that
 * stops a second report, the losses counted for a beaten side and the relations that winners gain
 * with a province's owner. The tests on battles share a fixture that makes Germany the player and
 * opens battles through the combat manager. They set wars or province holders first, then create
 * the battle, note the message count or relations, report the end and compare. A separate table
 * test covers the coloured percent text.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "morvanelib/core/sourcelocation.h"
#include "source/app/messagehandler.h"
#include "source/combat/combat.h"
#include "source/combat/combatkinds.h"
#include "source/common/localisedtext.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/game/idcounters.h"
#include "source/units/subunit.h"
#include "tests/source/combat/combatworld.h"
#include "tests/source/common/tokentext.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// The colour comes from value times factor, the sign from the value alone. So 1.5 with factor -1
// gives -1.5, which is red yet printed as +1.50, while -2 with factor -1 gives 2, which is green
// and printed as -2.00. Zero is yellow and has no plus.
TEST(BattlePercentChangeTest, TheColourFollowsTheProductAndThePlusTheValue)
{
    const struct
    {
        float value;
        float factor;
        const char* text;
    } cases[] = {
        {0, -1, "WE: \xA7Y" "0.00\xA7W%"},
        {1.5f, -1, "WE: \xA7R+1.50\xA7W%"},
        {1.5f, 1, "WE: \xA7G+1.50\xA7W%"},
        {-2, -1, "WE: \xA7G-2.00\xA7W%"},
        {-0.25f, 1, "WE: \xA7R-0.25\xA7W%"},
    };
    for (const auto& entry : cases) {
        EXPECT_EQ(CCombat::FormatPercentChange("WE", CFixedPoint(entry.value), CFixedPoint(entry.factor)),
                  entry.text)
            << entry.value << " x " << entry.factor;
    }
}

class BattleReportTest : public CCombatWorldTest
{
protected:
    void SetUp() override
    {
        CCombatWorldTest::SetUp();
        GetCurrentGameState().SetPlayerCountry(Tag(kGer));
    }

    // Units are registered first because a saved battle refers to its units by identity. A null
    // defender is allowed and leaves the defending side without units.
    CCombat& Fight(int kind, int province, CUnit& attacker, CUnit* defender)
    {
        RegisterUnitIdentity(attacker);
        if (defender)
            RegisterUnitIdentity(*defender);
        return *Manager().CreateCombat(Province(province), kind, attacker, defender);
    }

    CCombat& LandBattle(int attacker, int defender)
    {
        return Fight(kCombatLand, kMidfield, Deploy(attacker, kMidfield), &Deploy(defender, kMidfield));
    }

    static int Shown() { return CMessageHandler::GetInstance().GetShownMessageCount(); }

    CFixedPoint Relation(int from, int to) { return Country(from).GetRelation(Tag(to))->GetValue(); }
};

TEST_F(BattleReportTest, ABattleIsReportedOnceWhateverTheOutcome)
{
    DeclareWar(kGer, kFra);
    CCombat& battle = LandBattle(kGer, kFra);
    const int before = Shown();
    battle.ReportBattleEnd(true);
    EXPECT_TRUE(battle.IsReported());
    EXPECT_EQ(Shown(), before + 1);
    battle.ReportBattleEnd(false);
    EXPECT_EQ(Shown(), before + 1) << "the second report does nothing";
}

TEST_F(BattleReportTest, TheReportedMarkIsSavedOnlyWhenSetAndHoldsAfterLoading)
{
    DeclareWar(kGer, kFra);
    CCombat& battle = LandBattle(kGer, kFra);
    // The key is left out until the battle is reported, so a save without it means "not reported
    // yet".
    EXPECT_THAT(WriteToText(Manager()), Not(HasSubstr("result")));
    battle.ReportBattleEnd(false);
    const std::string written = WriteToText(Manager());
    EXPECT_THAT(written, HasSubstr("result=yes"));
    // Live battles are dropped before reading, so the battle found afterwards must come from the
    // text.
    ForgetBattles();
    ASSERT_TRUE(ReadManager(written));
    CCombat& loaded = *Manager().GetCombats().GetHeadData();
    EXPECT_TRUE(loaded.IsReported());
    const int before = Shown();
    loaded.ReportBattleEnd(true);
    EXPECT_EQ(Shown(), before) << "a loaded game does not report the battle again";
}

TEST_F(BattleReportTest, ASideWithoutCountriesIsOnlyMarkedReported)
{
    // Germany is the player and takes part, yet with no country on the other side there is nothing
    // to tell: the report sets the mark and shows no message.
    CCombat& battle = Fight(kCombatLand, kMidfield, Deploy(kGer, kMidfield), nullptr);
    const int before = Shown();
    battle.ReportBattleEnd(false);
    EXPECT_TRUE(battle.IsReported());
    EXPECT_EQ(Shown(), before);
}

TEST_F(BattleReportTest, APlayerOutsideTheBattleIsNotTold)
{
    DeclareWar(kGer, kFra);
    CCombat& battle = LandBattle(kGer, kFra);
    // The player changes after the battle is created, which shows that the report goes by the
    // player at the time of the call.
    GetCurrentGameState().SetPlayerCountry(Tag(kIta));
    const int before = Shown();
    battle.ReportBattleEnd(false);
    EXPECT_EQ(Shown(), before);
}

TEST_F(BattleReportTest, AnInterceptionNeverReports)
{
    DeclareWar(kGer, kFra);
    CCombat& battle = LandBattle(kGer, kFra);
    // An interception leaves even the mark unset, unlike the battle without a defending country,
    // which is marked but not announced.
    battle.SetInterception();
    battle.ReportBattleEnd(false);
    EXPECT_FALSE(battle.IsReported());
}

TEST_F(BattleReportTest, ABeatenSideLosesWhatItStillHad)
{
    DeclareWar(kGer, kFra);
    CCombat& land = LandBattle(kGer, kFra);
    // A land loss counts 100 for each point of strength, so the 2.5 points left here become the
    // 250 in the table.
    land.GetDefender()->GetUnits().GetHeadData()->GetSubUnitList().GetHeadData()->SetStrength(CFixedPoint(2.5f));
    CNavy& fleet = Deploy<CNavy>(kGer, kOpenSea);
    CNavy& enemy = Deploy<CNavy>(kFra, kOpenSea);
    // Deploy already gave the fleet one ship, so two more make the three that a beaten fleet adds
    // to its loss.
    AddSubUnits(enemy, 2);
    CCombat& naval = Fight(kCombatNaval, kOpenSea, fleet, &enemy);
    const struct
    {
        CCombat* battle;
        int kind;
        int remaining;
    } cases[] = {{&land, kCombatLand, 250}, {&naval, kCombatNaval, 3}};
    for (const auto& entry : cases) {
        CCombatant& side = *entry.battle->GetDefender();
        // Taken before the side is beaten, because what remains must be added on top of the
        // earlier losses and must not show up before SetBeaten.
        const int losses = side.GetLosses().GetTruncated();
        EXPECT_EQ(side.GetReportedLoss(entry.kind), losses) << entry.kind << ": not beaten";
        side.SetBeaten();
        EXPECT_EQ(side.GetReportedLoss(entry.kind), losses + entry.remaining) << entry.kind;
    }
}

TEST_F(BattleReportTest, WinnersFriendlyToAnOwnerAtWarWithTheLosersGainRelationsWithIt)
{
    // France's land, occupied by rebels, freed by Germany and Italy, who
    // both have access through it.
    SetHolders(kMidfield, kFra, kReb);
    // Military access is what makes a winner count as a friend of the owner; the next test
    // withholds it and sees no gain.
    for (int winner : {kGer, kIta})
        Country(winner).GetRelation(Tag(kFra))->SetMilitaryAccess(true);
    CArmy& german = Deploy(kGer, kMidfield);
    CCombat& battle = Fight(kCombatLand, kMidfield, german, &Deploy(kReb, kMidfield));
    battle.AddAttackerUnit(Deploy(kIta, kMidfield));
    // France, the owner, fights among the winners too, so the gain runs between it and its two
    // helpers. Reporting with false makes the attackers the winners here.
    battle.AddAttackerUnit(Deploy(kFra, kMidfield));
    ASSERT_EQ(battle.GetAttacker()->GetCountries().GetSize(), 3);
    const CFixedPoint german0 = Relation(kGer, kFra);
    const CFixedPoint italian0 = Relation(kIta, kFra);
    const CFixedPoint french0 = Relation(kFra, kGer);
    battle.ReportBattleEnd(false);
    EXPECT_EQ(Relation(kGer, kFra), german0 + CFixedPoint(5));
    EXPECT_EQ(Relation(kIta, kFra), italian0 + CFixedPoint(5));
    EXPECT_EQ(Relation(kFra, kGer), french0 + CFixedPoint(5)) << "both ways";
    battle.ReportBattleEnd(false);
    EXPECT_EQ(Relation(kGer, kFra), german0 + CFixedPoint(5)) << "once";
}

TEST_F(BattleReportTest, NoRelationChangesWithoutAnOwnerAtWarWithTheLosersOrAFriend)
{
    const struct
    {
        const char* name;
        int owner;
        int loser;
        bool access;
    } cases[] = {
        {"owner at peace with the losers", kIta, kFra, true},
        {"winner no friend of the owner", kFra, kReb, false},
    };
    // Each case breaks one condition. Italy as owner is at peace with the beaten French although
    // Germany has access; France as owner is at war with the rebels, but Germany has no access.
    for (const auto& entry : cases) {
        SetHolders(kMidfield, entry.owner, kReb);
        Country(kGer).GetRelation(Tag(entry.owner))->SetMilitaryAccess(entry.access);
        CCombat& battle = Fight(kCombatLand, kMidfield, Deploy(kGer, kMidfield), &Deploy(entry.loser, kMidfield));
        const CFixedPoint before = Relation(kGer, entry.owner);
        battle.ReportBattleEnd(false);
        EXPECT_EQ(Relation(kGer, entry.owner), before) << entry.name;
        ForgetBattles();
    }
}

} // namespace
