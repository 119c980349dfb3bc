/*
 * Checks the short texts a unit shows the player: level names, the counter, the status line, the
 * objectives summary and the tooltips. The fixture adds a small English text database to the
 * combat world and takes it away again, so the expected strings come from those templates and from
 * the names of the test provinces. Several tests deploy one German army and read its text again
 * after each change, so a later expectation depends on the state the earlier lines left behind.
 */
#include <gtest/gtest.h>

#include <string>

#include "source/ai/unitplan.h"
#include "source/combat/combatkinds.h"
#include "source/units/leader.h"
#include "source/units/subunit.h"
#include "source/units/unit.h"
#include "tests/source/combat/combatworld.h"
#include "tests/source/common/testtexts.h"

namespace {

class UnitTextsTest : public CCombatWorldTest
{
protected:
    void SetUp() override
    {
        CCombatWorldTest::SetUp();
        CreateEnglishTexts("UNIT_ARMY_NAME;Army;x\nUNIT_AIR_DESC;Air wings;x\n"
                           "DEFENDING_OI;Defending $WHERE$;x\nMOVE_ORDER_D;Moving to $WHERE$;x\n"
                           "NEED_FUEL_OI;No fuel in $WHERE$;x\nNEED_SUPPLIES_OI;No supplies in $WHERE$;x\n"
                           "RECOVERING_OI;Recovering in $WHERE$;x\nOBJ_AND_MORE;$NAME$ and more;x\n");
    }

    void TearDown() override
    {
        SetTextDatabase(nullptr);
        CCombatWorldTest::TearDown();
    }

    // An army of one brigade that needs fuel and supplies, at the full
    // strength of the men given.
    CArmy& DeployWithMen(int men)
    {
        // Deploy already gives the army a brigade. The new one joins before that one is taken out,
        // so the army always has a brigade, and the one taken out is deleted here.
        CArmy& army = Deploy(kGer, kMidfield);
        CSubUnit* plain = army.GetSubUnitList().GetHeadData();
        CSubUnitDefinition type = MakeSubUnitType({{kStatSupplyConsumption, 1}, {kStatFuelConsumption, 1}});
        // A strength point stands for 100 men and ten raw units make one man: 1000 men give a raw
        // 10000, which is a strength of 10.
        type.SetStatistic(kStatMaxStrength, CFixedPoint::FromRawSaturated(men * 10));
        AddSubUnitOf(army, type);
        army.RemoveSubUnit(plain);
        delete plain;
        return army;
    }

    std::string Name(int province) { return Province(province).GetName().GetString(); }

    static CList<int> PathTo(int province)
    {
        CList<int> path;
        path.AddTail(province);
        return path;
    }
};

TEST_F(UnitTextsTest, LevelNamesAndDescriptionsAreLocalisedAndNoneOutsideTheLevels)
{
    EXPECT_EQ(CUnit::GetLevelName(2), CString("Army"));
    EXPECT_EQ(CUnit::GetLevelDescription(6), CString("Air wings"));
    // The levels with a name end below 7, and a number on either side of them gives NONE instead
    // of reading past the table.
    EXPECT_EQ(CUnit::GetLevelName(7), CString("NONE"));
    EXPECT_EQ(CUnit::GetLevelDescription(-1), CString("NONE"));
}

TEST_F(UnitTextsTest, ArmyCountersShowTheMenWithOneThousandsSeparator)
{
    const struct
    {
        int men;
        // Only the last three digits are split off: 1005 keeps its inner zeros, and 1234567 gets
        // no second separator.
        const char* text;
    } cases[] = {{999, "999"}, {1005, "1,005"}, {1050, "1,050"}, {1234567, "1234,567"}};
    for (const auto& c : cases) {
        CArmy& army = DeployWithMen(c.men);
        EXPECT_EQ(army.GetCounterText(), CString(c.text)) << c.men;
    }
    // A fleet's counter gives ships instead of men: the one from Deploy and the two added make 3.
    CNavy& fleet = Deploy<CNavy>(kGer, kOpenSea);
    AddSubUnits(fleet, 2);
    EXPECT_EQ(fleet.GetCounterText(), CString("3"));
}

TEST_F(UnitTextsTest, AnArmyBelowItsShatterThresholdShowsItsMenInRed)
{
    CArmy& army = DeployWithMen(1000);
    // 4 of the 10 strength points leave 400 of the 1000 men, and the colour code goes in front of
    // the number.
    army.GetSubUnitList().GetHeadData()->SetStrength(CFixedPoint(4));
    EXPECT_EQ(army.GetCounterText(), CString("\xA7R") + "400");
}

TEST_F(UnitTextsTest, TheStatusLineTellsWhatTheUnitDoesOrLacks)
{
    CArmy& army = DeployWithMen(1000);
    army.SetFuel(CFixedPoint());
    EXPECT_EQ(army.GetStatusText().GetString(), "No fuel in " + Name(kMidfield));
    // Half a unit of fuel is enough to silence the fuel message, so the missing supplies show
    // next.
    army.SetFuel(CFixedPoint(0.5f));
    army.SetSupplies(CFixedPoint());
    EXPECT_EQ(army.GetStatusText().GetString(), "No supplies in " + Name(kMidfield));
    // The supplies are still 0 here, so the expected text shows that a path outranks a shortage.
    army.SetPath(PathTo(kRiverbend));
    EXPECT_EQ(army.GetStatusText().GetString(), "Moving to " + Name(kRiverbend));
}

TEST_F(UnitTextsTest, AnArmyInBattleWithoutAPathDefendsEvenWithoutFuel)
{
    DeclareWar(kGer, kFra);
    GetCurrentGameState().SetFogOfWar(false);
    CArmy& army = DeployWithMen(1000);
    // Without the battle this would read as a lack of fuel, as in the test above; the battle has
    // to win over it.
    army.SetFuel(CFixedPoint());
    Deploy(kFra, kMidfield);
    Manager().EngageUnitsInProvince(army, &Province(kMidfield));
    ASSERT_TRUE(army.IsInCombat());
    EXPECT_EQ(army.GetStatusText().GetString(), "Defending " + Name(kMidfield));
    ForgetBattles();
}

TEST_F(UnitTextsTest, ObjectivesAreJoinedUpToThreeAndSummedUpBeyond)
{
    CArmy& army = DeployWithMen(1000);
    army.GetPlan().SetActive(true);
    // An active plan without objectives gives an empty text, not a template with a gap in it.
    EXPECT_EQ(army.GetObjectivesSummary(), CString());
    army.GetPlan().GetObjectives().AddTail(CObjective(kMidfield, 1, false, 0));
    EXPECT_EQ(army.GetObjectivesSummary().GetString(), Name(kMidfield));
    army.GetPlan().GetObjectives().AddTail(CObjective(kWestmark, 1, false, 0));
    EXPECT_EQ(army.GetObjectivesSummary().GetString(), Name(kMidfield) + " & " + Name(kWestmark));
    army.GetPlan().GetObjectives().AddTail(CObjective(kRiverbend, 1, false, 0));
    EXPECT_EQ(army.GetObjectivesSummary().GetString(),
              Name(kMidfield) + ", " + Name(kWestmark) + " & " + Name(kRiverbend));
    army.GetPlan().GetObjectives().AddTail(CObjective(kSandreach, 1, false, 0));
    // With four objectives only one name is shown. Westmark and Sandreach tie at one victory
    // point, and Westmark wins because it was added earlier; Midfield, first in the list, has no
    // point set here.
    Province(kWestmark).SetVictoryPoints(1);
    Province(kSandreach).SetVictoryPoints(1);
    EXPECT_EQ(army.GetObjectivesSummary().GetString(), Name(kWestmark) + " and more") << "the first of the best";
    // The four objectives are still in the plan, so its being inactive is enough to empty the
    // summary.
    army.GetPlan().SetActive(false);
    EXPECT_EQ(army.GetObjectivesSummary(), CString());
}

TEST_F(UnitTextsTest, TheStackTooltipShowsAsMuchAsTheIntelLevelAllows)
{
    CArmy& army = Deploy(kGer, kMidfield);
    const CSubUnitDefinition type = MakeSubUnitType({{kStatMaxStrength, 10}});
    AddSubUnitOf(army, type).SetStrength(CFixedPoint(4.5f));
    AddSubUnitOf(army, type).SetStrength(CFixedPoint());
    // One figure for each of the three brigades in list order: Deploy's own at 10, then 4.5 cut
    // down to 4, then the one without strength as 0.
    const std::string bars = "{10{4{0";
    const struct
    {
        // Levels 2 and 4 hide leader, number and type alike and differ only in the closing line
        // break; 7 reveals those three, and 9 adds the strength bars.
        int intel;
        std::string text;
    } cases[] = {
        {2, "@GER ?\n? \xA3unknown"},
        {4, "@GER ?\n? \xA3unknown\n"},
        {7, "@GER " + army.GetLeader()->GetName().GetString() + "\n3 \xA3test_brigade\n"},
        {9, "@GER " + army.GetLeader()->GetName().GetString() + "\n3 \xA3test_brigade " + bars + "\n"},
    };
    for (const auto& c : cases) {
        army.SetIntelLevel(c.intel);
        EXPECT_EQ(army.GetTooltip().GetString(), c.text) << c.intel;
    }
}

TEST_F(UnitTextsTest, TheShatterBreakdownGivesStrengthExperienceAndLeaderInPercent)
{
    // Replaces the fixture's texts with a template that holds nothing but the three figures.
    CreateEnglishTexts("SHATTER_TOOLTIP;$STRENGTH$ $EXP$ $LEADER$;x\n");
    CArmy& army = DeployWithMen(1000);
    CSubUnit& brigade = *army.GetSubUnitList().GetHeadData();
    brigade.SetStrength(CFixedPoint(5));
    brigade.SetExperience(CFixedPoint(10));
    // Strength 5 of 10 gives 50.0, an experience of 10 adds 3.0, and the leader contributes
    // nothing.
    EXPECT_EQ(army.GetStrengthTooltip().GetString(), "50.0 3.0 0.0");
}

} // namespace
