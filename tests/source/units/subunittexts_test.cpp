/*
 * Pins the exact texts shown for strength, adjusters, statistics and sub-unit tooltips, with
 * colour marks, rounding and line ends. In these strings \xA7 and a letter switch the colour: G
 * marks a helpful value, R a harmful one or a cost, Y a highlighted one, and W ends the coloured
 * part.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "morvanelib/text/textdatabase.h"
#include "source/units/historicalmodel.h"
#include "source/units/historicalmodellist.h"
#include "source/units/subunit.h"
#include "source/units/unitadjuster.h"
#include "tests/morvanelib/io/bufferbytes.h"
#include "tests/source/common/tokentext.h"
#include "tests/source/units/subunitworld.h"

namespace {

CFixedPoint Raw(int raw)
{
    CFixedPoint value;
    value.SetRaw(raw);
    return value;
}

TEST(FormatStrengthText, MenAreCountedInHundredsWithThousandsAndKilos)
{
    // One point of strength is a hundred men, and the rest is cut, not rounded: raw 2999 is 2.999,
    // or 299 men. From 1234567 come 123456 men, shown as 123K.
    const std::pair<int, const char*> cases[] = {
        {2999, "299"}, {30000, "3,000"}, {1234567, "123K"}, {10005, "1,000"}, {12050, "1,205"}, {0, "0"}};
    for (const auto& [raw, text] : cases)
        EXPECT_EQ(FormatStrengthText(Raw(raw)), text) << raw;
}

TEST(UnitAdjusterText, ShowsTheNonZeroChangesColouredByWhetherTheyHelp)
{
    CUnitAdjuster adjuster;
    EXPECT_EQ(adjuster.GetText(), "");
    // Attack and defence are fractions, so -0.2 shows as -20.0%, but attrition 2 shows as +2.0%
    // without scaling. It is red although positive, since more attrition hurts.
    ReadObjectFromText(adjuster, "a = { attack = -0.2 defence = 0.05 attrition = 2 }");
    EXPECT_EQ(adjuster.GetText(), "UA_ATTACK \xA7R-20.0%\xA7W, UA_DEFENCE \xA7G+5.0%\xA7W, UA_ATTRITION \xA7R+2.0%\xA7W");
}

class SubUnitTextsTest : public CSubUnitWorldTest
{
protected:
    void SetUp() override
    {
        CSubUnitWorldTest::SetUp();
        // A key without an entry here, such as MAX_STRENGTH, shows up as itself in the expected
        // texts.
        CreateTextDatabase(MakeBuffer("REGIMENT_SIZE;Size: $SIZE$ ;x\nIC;IC;x\nDAYS;days;x\nYES;Yes;x\nNO;No;x\n"
                                      "SUBTT_STRENGTH;Strength;x\nSUBTT_ORG;Org;x\nSUBTT_EXP;Exp;x\n"
                                      "infantry_brigade_1;Rifle Brigade;x\n"),
                           1);
        MakeCountries();
    }

    void TearDown() override
    {
        SetTextDatabase(nullptr);
        CSubUnitWorldTest::TearDown();
    }
};

TEST_F(SubUnitTextsTest, StatisticsShowGoodValuesGreenAndCostsRed)
{
    EXPECT_EQ(CSubUnitDefinition().GetStatisticsText("- ", true), "");
    CSubUnitDefinition type;
    ReadObjectFromText(type, "t = { max_strength = 3 build_cost_ic = 2.5 softness = -0.5 default_morale = 0.25"
                             " build_time = -1 night = { attack = 0.1 } }");
    // Lines follow a fixed order, not that of the script. A negative build time is green because
    // it lowers a cost, and the prefix is left off the night line.
    EXPECT_EQ(type.GetStatisticsText("- ", true),
              "- MAX_STRENGTH \xA7G+3\xA7W  \n"
              "- DEFAULT_MORALE \xA7G+25.0\xA7W % \n"
              "- BUILD_COST_IC \xA7R+2.50\xA7W IC \n"
              "- BUILD_TIME \xA7G-1\xA7W days \n"
              "- SOFTNESS \xA7R-0.50\xA7W  \n"
              "NIGHT_ADJUSTER: UA_ATTACK \xA7G+10.0%\xA7W\n");
}

TEST_F(SubUnitTextsTest, TooltipsNameTheSubUnitItsSizeAndEquipment)
{
    auto regiment = Infantry({1, 0, 0});
    regiment->SetOwnerTag(LookupCountryTag("GER"));
    regiment->SetName("1st Rifles");
    regiment->SetStrength(Raw(2500));
    // The third entry is boots, so its progress of 0.125 appears as +12.50% in the status tooltip.
    regiment->GetTechnologyEntries()[2].progress = Raw(125);
    EXPECT_EQ(regiment->GetStrengthText(), "250");
    EXPECT_EQ(regiment->GetTooltip().GetString(),
              "1st Rifles\nSize: 250 MAX_STRENGTH \xA7G" "5\xA7W  \nDEFAULT_ORG \xA7G" "30.0\xA7W  \n"
              "DEFAULT_MORALE \xA7G" "50.0\xA7W % \nBUILD_COST_IC \xA7R" "2.00\xA7W IC \n"
              "BUILD_COST_MP \xA7R" "1.00\xA7W  \nBUILD_TIME \xA7R" "100\xA7W days \n"
              "SUPPLY_CONSUMPTION \xA7R" "1.00\xA7W  \nFUEL_CONSUMPTION \xA7R" "0.50\xA7W  \n"
              "SOFT_ATTACK \xA7G" "1.00\xA7W  \n");
    // With rifles at 1, the second model at level 2 is nearer than the first at 3. Its index 1
    // leads to the text infantry_brigade_1, marked because the match is not exact.
    CHistoricalModelList& models = Germany().GetSubUnitModels(Type("infantry_brigade").GetIndex());
    models.AddModel()->AddLevel(&Technology("rifles"), 3);
    models.AddModel()->AddLevel(&Technology("rifles"), 2);
    EXPECT_EQ(regiment->GetStatusTooltip().GetString(),
              "(\xA7YRifle Brigade+*\xA7W)\nStrength: \xA7Y" "250\xA7W/500\nOrg: \xA7Y" "30\xA7W/30\xA7W\n"
              "Exp: \xA7Y" "0.000\xA7W%\nrifles : \xA7YYes\xA7W\nhelmets : \xA7YNo\xA7W\n"
              "boots : \xA7YNo\xA7W(+12.50%)\xA7W\nradios : \xA7YNo\xA7W\n");
    const std::vector<CString> lines = regiment->GetTechnologyLines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "rifles : \xA7Yrifles_1\xA7W");

    CShip ship;
    ship.SetDefinition(Type("destroyer"));
    ship.RebuildDefinition();
    ship.SetName("Z1");
    ship.SetStrength(Raw(55500));
    // A ship's strength is shown as a percentage and rounded, 55.5 to 56%, unlike the men of a
    // regiment.
    EXPECT_EQ(ship.GetStrengthText(), "56%");
    EXPECT_EQ(ship.GetTooltip(), "Z1\nSize: 56% CATEGORY");
    // A wing that was given no definition has an empty tooltip.
    EXPECT_EQ(CWing().GetTooltip(), "");
}

} // namespace
