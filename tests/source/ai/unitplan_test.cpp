/*
 * Covers how a unit plan is written, read back and saved with its unit. The fixture loads a small
 * sub-unit database, because a plan's force arrays hold one count per type and their length
 * follows from it. Plans are read from short texts, then checked through their getters or by
 * writing them out again. Input that does not fit must mark the plan as not cleanly read and log
 * an error, while the usable part is kept.
 */
#include "source/ai/unitplan.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/text/textdatabase.h"
#include "source/map/province.h"
#include "source/units/subunitdatabase.h"
#include "source/units/unit.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/source/common/blockbytes.h"
#include "tests/source/common/testtexts.h"
#include "tests/source/common/tokentext.h"
#include "tests/source/map/provinceworld.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// The test world with three sub-unit types besides the null one.
class UnitPlanTest : public CProvinceWorldTest
{
protected:
    // The type file has to exist before the database loads it, and the reset drops whatever types
    // were there before. Three written types and the null one at index 0 make the four counts that
    // the tests below expect.
    void SetUp() override
    {
        CProvinceWorldTest::SetUp();
        WriteGameFile("units/types.txt", "infantry_brigade = { type = land max_strength = 3 }\n"
                                         "armor_brigade = { type = land max_strength = 3 }\n"
                                         "destroyer = { type = naval max_strength = 100 }\n");
        GetSubUnitDataBase().Reset();
        LoadSubUnitDatabase();
    }

    // The database is shared by the whole process, so it is emptied again to keep these types out
    // of other tests.
    void TearDown() override
    {
        GetSubUnitDataBase().Reset();
        CProvinceWorldTest::TearDown();
    }
};

// The lines of a text without their blanks.
std::vector<std::string> Lines(const std::string& text)
{
    // Blanks, tabs and carriage returns are dropped and empty lines skipped, so a comparison does
    // not depend on indentation. Numbers in a row therefore run together: a line with four zero
    // counts becomes 0000.
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        std::string compact;
        for (char character : line) {
            if (character != ' ' && character != '\t' && character != '\r')
                compact += character;
        }
        if (!compact.empty())
            lines.push_back(compact);
    }
    return lines;
}

std::vector<int> Counts(const CArray<int>& counts)
{
    return std::vector<int>(counts.begin(), counts.end());
}

TEST_F(UnitPlanTest, AFreshPlanWritesItsDefaultsAndOneZeroPerType)
{
    CUnitPlan plan;
    const int types = GetSubUnitDataBase().GetCount();
    // The four digits expected in min and opt_force below stand for these four types, so another
    // type in the fixture changes both strings.
    ASSERT_EQ(types, 4);
    EXPECT_THAT(Lines(WriteToText(plan)), ElementsAre("active=no", "stance=1", "our_power=0.000", "their_power=0.000",
                                                      "embark=0", "debark=0", "min={", "0000}", "opt_force={", "0000}"));
}

TEST_F(UnitPlanTest, ObjectivesWriteOnlyWhatIsSet)
{
    struct Case
    {
        CObjective objective;
        std::vector<std::string> lines;
    };
    // The constructor takes province, priority, hold and invasion, while the writer puts invasion
    // before hold. A zero or false value leaves its line out.
    const Case cases[] = {
        {CObjective(7, 0, false, 0), {"province=7"}},
        {CObjective(7, 3, true, 2), {"province=7", "priority=3", "invasion=2", "hold=yes"}},
    };
    for (Case c : cases)
        EXPECT_EQ(Lines(WriteToText(c.objective)), c.lines);
}

TEST_F(UnitPlanTest, AFlatObjectiveListReadsInTriples)
{
    CUnitPlan plan;
    // Each triple is province, priority and hold, so 12 5 1 is province 12 with priority 5, held.
    // The flat form has no place for an invasion, which stays 0.
    ReadFromText(plan, "objectives = { 12 5 1 40 2 0 }\n");
    ASSERT_EQ(plan.GetObjectives().GetSize(), 2);
    const CObjective& first = plan.GetObjectives().GetHeadData();
    const CObjective& second = plan.GetObjectives().GetTailData();
    EXPECT_EQ(first.GetProvince(), 12);
    EXPECT_EQ(first.GetPriority(), 5);
    EXPECT_TRUE(first.IsHold());
    EXPECT_EQ(first.GetInvasion(), 0);
    EXPECT_EQ(second.GetProvince(), 40);
    EXPECT_EQ(second.GetPriority(), 2);
    EXPECT_FALSE(second.IsHold());
    EXPECT_TRUE(plan.WasReadCleanly());
}

TEST_F(UnitPlanTest, AWrittenPlanReadsBackAlike)
{
    const std::string text = "active = yes stance = 3 path = { 1 2 } path2 = { 3 } our_power = 1.500"
                             " their_power = 0.250 embark = 2 debark = 4 ops_area = { 1 2 3 }"
                             " objective = { province = 2 priority = 1 hold = yes }"
                             " objective = { province = 3 invasion = 1 }"
                             " min = { 0 2 1 0 } opt_force = { 0 4 2 1 } own_force = 140 enemy_force = -3\n";
    CUnitPlan plan;
    ReadFromText(plan, text);
    EXPECT_TRUE(plan.WasReadCleanly());
    EXPECT_EQ(plan.GetOperationsArea().GetSize(), 3);
    EXPECT_EQ(plan.GetOperationsArea().GetHeadData(), &Province(1));
    // The first written text is compared with the second and not with the input, because the
    // writer has its own layout. Fields without a check of their own, such as the paths and
    // embark, are covered by this comparison.
    const std::string written = WriteToText(plan);
    CUnitPlan copy;
    ReadFromText(copy, written);
    EXPECT_EQ(WriteToText(copy), written);
    EXPECT_EQ(Counts(copy.GetMinForce()), Counts(plan.GetMinForce()));
    EXPECT_EQ(Counts(copy.GetOptForce()), std::vector<int>({0, 4, 2, 1}));
    EXPECT_EQ(copy.GetStance(), CUnitPlan::kStanceBlitz);
    EXPECT_EQ(copy.GetOurPower(), CFixedPoint(1.5));
    EXPECT_EQ(copy.GetOwnForce(), 140);
    EXPECT_EQ(copy.GetEnemyForce(), -3);
}

TEST_F(UnitPlanTest, ValuesThatDoNotFitAreLoggedAndSkippedOrFitted)
{
    struct Case
    {
        const char* text;
        const char* problem;
        int areaSize;
        int objectives;
        std::vector<int> minForce;
    };
    // Province 99 does not exist and 0 is dropped too, so the area keeps 1 and 2. Five numbers
    // give one whole objective, and the two left over are discarded. A force list that is too
    // short is filled up with zeros, and one that is too long is cut to the number of types.
    const Case cases[] = {
        {"ops_area = { 1 99 0 2 }", "no province 99 for the operations area of a plan", 2, 0, {0, 0, 0, 0}},
        {"objectives = { 12 5 1 40 2 }", "an incomplete objective at the end of a plan's objectives", 0, 1,
         {0, 0, 0, 0}},
        {"min = { 1 2 }", "a plan's force has 2 counts for 4 sub-unit types", 0, 0, {1, 2, 0, 0}},
        {"min = { 1 2 3 4 5 6 }", "a plan's force has 6 counts for 4 sub-unit types", 0, 0, {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        // The recorder is created before the plan is read, so that it catches the errors logged
        // during the read.
        CLogRecorder log;
        CUnitPlan plan;
        ReadFromText(plan, std::string(c.text) + "\n");
        EXPECT_FALSE(plan.WasReadCleanly()) << c.text;
        const std::vector<std::string> errors = log.GetLines(LOG_ERROR);
        ASSERT_FALSE(errors.empty()) << c.text;
        // Only the first error is matched; it must describe the problem and also name the source
        // that was read.
        EXPECT_THAT(errors[0], HasSubstr(c.problem)) << c.text;
        EXPECT_THAT(errors[0], HasSubstr("test.txt")) << c.text;
        EXPECT_EQ(plan.GetOperationsArea().GetSize(), c.areaSize) << c.text;
        EXPECT_EQ(plan.GetObjectives().GetSize(), c.objectives) << c.text;
        EXPECT_EQ(Counts(plan.GetMinForce()), c.minForce) << c.text;
    }
}

TEST_F(UnitPlanTest, StancesHaveNamesAndDescriptionsFromTheTexts)
{
    // The description key is the name key with _DESC added. Stances run from 0 to 3, and a number
    // outside that range gives an empty string instead of a lookup.
    CreateEnglishTexts("STANCE_PREPARE;Prepare;x\nSTANCE_BLITZ;Blitz;x\nSTANCE_BLITZ_DESC;Fast;x\n");
    EXPECT_EQ(GetPlanStanceName(0), CString("Prepare"));
    EXPECT_EQ(GetPlanStanceName(3), CString("Blitz"));
    EXPECT_EQ(GetPlanStanceDescription(3), CString("Fast"));
    EXPECT_EQ(GetPlanStanceName(4), CString());
    EXPECT_EQ(GetPlanStanceName(-1), CString());
    EXPECT_EQ(GetPlanStanceDescription(4), CString());
    // Takes the texts out again, so that later tests do not find them installed.
    SetTextDatabase(nullptr);
}

TEST_F(UnitPlanTest, AUnitSavesItsPlanOnlyWhileItIsActive)
{
    CArmy army(2);
    army.SetOwner(Tag(kGer));
    EXPECT_THAT(WriteNamedBlock("army", army), Not(HasSubstr("plan")));
    // The objectives are read in the flat form but saved as objective blocks, so a saved plan does
    // not repeat the input's wording.
    ReadBlockBytes(army, "army = { plan = { active = yes stance = 2 objectives = { 3 1 1 } } }");
    EXPECT_TRUE(army.GetPlan().IsActive());
    EXPECT_EQ(army.GetPlan().GetStance(), CUnitPlan::kStanceAttack);
    const std::string written = WriteNamedBlock("army", army);
    EXPECT_THAT(written, HasSubstr("plan={"));
    EXPECT_THAT(written, HasSubstr("objective={"));
}

// The AI reads the totals of the last recount until the next one, so a
// plan that holds nothing else is saved for them.
TEST_F(UnitPlanTest, AUnitSavesThePlansRecountTotalsAlone)
{
    CArmy army(2);
    army.SetOwner(Tag(kGer));
    // The block leaves active out, so the plan stays inactive and the non-zero own total is what
    // gets it saved.
    ReadBlockBytes(army, "army = { plan = { own_force = 20 } }");
    EXPECT_FALSE(army.GetPlan().IsActive());
    const std::string written = WriteNamedBlock("army", army);
    EXPECT_THAT(written, HasSubstr("own_force=20"));
    EXPECT_THAT(written, Not(HasSubstr("enemy_force"))) << "a zero total is left out";
}

} // namespace
