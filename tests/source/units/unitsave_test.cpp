/*
 * Checks that a tree of units survives saving and loading: it is read from a text or binary block,
 * written again, and the two writings are compared. Reading builds the units in place and puts
 * those inside the top unit into Germany's list; a second step then links units to parents named
 * by id and restores the order of the children. The remaining tests feed bad or incomplete values
 * and look at what is kept and what is logged. The top unit belongs to the fixture and the others
 * to the country, so both have to be cleared for a fresh start.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "morvanelib/core/random.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/text/textdatabase.h"
#include "morvanelib/tokens/keywordids.h"
#include "source/ai/unitplan.h"
#include "source/country/country.h"
#include "source/map/provincebuilding.h"
#include "source/units/childorder.h"
#include "source/units/subunit.h"
#include "source/units/subunitdatabase.h"
#include "source/units/unit.h"
#include "source/units/unitbase.h"
#include "tests/morvanelib/io/bufferbytes.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/source/common/blockbytes.h"
#include "tests/source/map/provinceworld.h"
#include "tests/support/fixturepath.h"

namespace {

using ::testing::ContainsRegex;
using ::testing::HasSubstr;
using ::testing::Not;

// A corps with two divisions, one of three brigades (the third unnamed), and
// a fleet based in Westmark carrying a division and, on its carrier, an air
// group that both belong under the corps.
const char* const kTree =
    "corps = { id = { id = 900 type = 41 } name = \"II Corps\" location = 1"
    " division = { name = \"1st\" location = 1 path = { 2 3 } movement_progress = 0.500"
    "  regiment = { type = infantry_brigade name = \"A\" } regiment = { type = infantry_brigade name = \"B\" }"
    "  regiment = { type = infantry_brigade } patrol = { tour_index = 1 } }"
    " division = { name = \"2nd\" location = 1 dig_in = 1.500 track = yes }"
    " navy = { name = \"Fleet\" location = 11 base = 1 ship = { type = destroyer name = \"Z1\" }"
    "  ship = { type = carrier name = \"C1\" air = { name = \"Wing\" location = 11"
    "   parent = { id = 900 type = 41 } wing = { type = cag name = \"W1\" } } }"
    "  division = { name = \"Aboard\" location = 11 parent = { id = 900 type = 41 } } at_sea = 4 }"
    " }";

class UnitSaveTest : public CProvinceWorldTest
{
protected:
    void SetUp() override
    {
        CProvinceWorldTest::SetUp();
        WriteGameFile("units/types.txt", "infantry_brigade = { type = land max_strength = 3 default_organisation = 30 }\n"
                                         "destroyer = { type = naval max_strength = 100 default_organisation = 40 }\n"
                                         "carrier = { type = naval max_strength = 100 default_organisation = 30 }\n"
                                         "cag = { type = air is_cag = yes max_strength = 1 default_organisation = 30 }\n");
        // The types are read from the file just written, and old ones are dropped first so that
        // type counts and indices match it.
        GetSubUnitDataBase().Reset();
        LoadSubUnitDatabase();
        // The fleet in the tree names province 1 as its base, which resolves only if a naval base
        // stands there. No air base is built, which the test of bad places relies on.
        Province(kWestmark).SetBuildingLevel(Building("naval_base"), CFixedPoint(1), false);
    }

    void TearDown() override
    {
        // The top unit is not in the country's list, so the country's reset does not delete it.
        // Both go before the type database and the map that the units refer to.
        m_top.reset();
        Country(kGer).Reset();
        GetSubUnitDataBase().Reset();
        CProvinceWorldTest::TearDown();
    }

    // Reads the top unit of the bytes; the units inside join Germany.
    CUnit& Read(const std::string& bytes, bool binary = false)
    {
        // Assigning a new top unit deletes the previous one, so references from an earlier Read
        // are dead after this. Units that joined Germany earlier stay until the country is reset.
        m_top = std::make_unique<CArmy>(3);
        m_top->SetOwner(Tag(kGer));
        ReadBlockBytes(*m_top, bytes, binary);
        // A unit may name a parent by id instead of standing inside it, so links are resolved only
        // after the whole block is read. The order of children comes last, because it needs the
        // full set of children in place.
        for (const auto* node = Country(kGer).GetUnits().GetHead(); node; node = node->next)
            node->value->ResolveParentLink();
        RestoreChildOrder(Country(kGer).GetUnits());
        return *m_top;
    }

    std::unique_ptr<CArmy> m_top;
};

TEST_F(UnitSaveTest, ATreeReadsIntoItsPlacesAndWritesBackAlike)
{
    CLogRecorder log;
    CUnit& corps = Read(kTree);
    // The two divisions and the fleet stand directly in the block; the air group and the carried
    // division join through their parent ids, which makes 5.
    ASSERT_EQ(corps.GetChildren().GetSize(), 5);
    const CUnit& first = *corps.GetChildren().GetHeadData();
    ASSERT_EQ(first.GetSubUnitCount(), 3);
    // A brigade without a name gets one from its place in the unit and the unit's name: third in
    // "1st" gives "3. 1st".
    EXPECT_EQ(first.GetSubUnitList().GetTailData()->GetName(), CString("3. 1st"));
    EXPECT_EQ(first.GetOrderType(), kKeywordPatrol);
    EXPECT_TRUE(Province(kWestmark).GetUnits().Contains(const_cast<CUnit*>(&first)));
    const CNavy* fleet = nullptr;
    const CUnit* wing = nullptr;
    for (const auto* node = corps.GetChildren().GetHead(); node; node = node->next) {
        fleet = node->value->IsNavy() ? static_cast<const CNavy*>(node->value) : fleet;
        wing = node->value->IsAir() ? node->value : wing;
    }
    ASSERT_NE(wing, nullptr) << "attached once every unit is read";
    EXPECT_TRUE(wing->IsBasedOnCarrier());
    ASSERT_NE(fleet, nullptr);
    ASSERT_EQ(fleet->GetLoadedUnits().GetSize(), 1);
    // A carried unit has two links at once: the fleet transports it, while the corps commands it.
    CUnit* aboard = fleet->GetLoadedUnits().GetHeadData();
    EXPECT_EQ(aboard->GetParent(), &corps);
    EXPECT_EQ(fleet->GetBase(), Province(kWestmark).GetNavalBase());
    EXPECT_TRUE(log.GetLines(LOG_ERROR).empty()) << log.GetLines(LOG_ERROR).front();

    const std::string written = WriteNamedBlock("corps", corps);
    // The pattern allows at most four spaces of indent, so it catches a start date of the upper
    // units but not one nested deeper in an order.
    EXPECT_THAT(written, Not(ContainsRegex("\n {0,4}start_date"))) << "the orders' own dates aside";
    EXPECT_THAT(written, Not(HasSubstr("disengage")));
    for (const char* carried : {"name=\"Aboard\"", "name=\"Wing\""}) {
        // The first and the last match being the same place means the name occurs once. Written
        // under both its carrier and its commander, the unit would be doubled on loading.
        EXPECT_EQ(written.find(carried), written.rfind(carried)) << carried << " is written once, by its carrier";
        EXPECT_NE(written.find("parent={", written.find(carried)), std::string::npos) << carried;
    }
    // Old units are cleared first, so the second reading starts without units holding the same
    // ids. The empty province list shows that they took themselves off the map.
    m_top.reset();
    Country(kGer).Reset();
    EXPECT_TRUE(Province(kWestmark).GetUnits().IsEmpty());
    EXPECT_EQ(WriteNamedBlock("corps", Read(written)), written);
    EXPECT_EQ(WriteNamedBlock("corps", *m_top, true), WriteNamedBlock("corps", Read(WriteNamedBlock("corps", *m_top, true)), true));
}

// The AI's marks and values belong to one machine's AI: setting them all
// changes neither the unit's written block, text or binary, nor the words
// the machines compare to stay in step.
TEST_F(UnitSaveTest, TheAIMarksAndValuesStayOutOfTheBlockAndTheSyncWords)
{
    CUnit& corps = Read(kTree);
    const std::string text = WriteNamedBlock("corps", corps);
    const std::string binary = WriteNamedBlock("corps", corps, true);
    // The seed and the count of draws are noted before the setters run. A setter that drew a
    // random number would change them and put the machines out of step.
    const int seed = GetGlobalRandomSeed();
    const int64_t count = GetGlobalRandomCount();
    // The top unit is not in Germany's list, so it is added by hand.
    std::vector<CUnit*> units = {&corps};
    for (const auto* node = Country(kGer).GetUnits().GetHead(); node; node = node->next)
        units.push_back(node->value);
    for (CUnit* marked : units) {
        CUnit& unit = *marked;
        unit.SetAIReserve(true);
        unit.SetAIGarrison(true);
        unit.SetAIAssigned(true);
        unit.SetAIValue(0, 3.0f);
        unit.SetAIValue(1, 4.0f);
        unit.SetPendingSubordinates(2);
    }
    EXPECT_EQ(WriteNamedBlock("corps", corps), text);
    EXPECT_EQ(WriteNamedBlock("corps", corps, true), binary);
    EXPECT_EQ(GetGlobalRandomSeed(), seed);
    EXPECT_EQ(GetGlobalRandomCount(), count);
}

// The unit jobs walk a commander's units in order: carried units, saved
// by their carriers, come back at their places, whatever the order the
// carriers are read in; a place that does not fit leaves the unit last.
TEST_F(UnitSaveTest, CarriedUnitsComeBackAtTheirPlacesUnderTheirCommander)
{
    const auto names = [](const CUnit& parent) {
        std::vector<std::string> result;
        for (const auto* node = parent.GetChildren().GetHead(); node; node = node->next)
            result.push_back(node->value->GetName().GetString());
        return result;
    };
    CUnit& corps = Read(kTree);
    CUnit& second = *corps.GetChildren().GetHead()->next->value;
    // Attaching again moves the second division to the end. In the tree as first read the carried
    // units came last anyway, so merely appending them would pass; now they must return between
    // the others.
    second.AttachChild(corps);
    const std::vector<std::string> order = {"1st", "Fleet", "Wing", "Aboard", "2nd"};
    ASSERT_EQ(names(corps), order);
    const std::string written = WriteNamedBlock("corps", corps);
    EXPECT_EQ(names(Read(written)), order);

    std::string misplaced = written;
    // The search starts at the unit's name, so it finds the position that belongs to this unit,
    // and the replacement runs to the end of that line.
    const std::size_t aboard = misplaced.find("position=", misplaced.find("name=\"Aboard\""));
    ASSERT_NE(aboard, std::string::npos);
    misplaced.replace(aboard, misplaced.find('\n', aboard) - aboard, "position=99");
    // Place 99 does not exist among five children, so the unit goes to the end and the others keep
    // their order.
    EXPECT_EQ(names(Read(misplaced)), (std::vector<std::string>{"1st", "Fleet", "Wing", "2nd", "Aboard"}));
}

TEST_F(UnitSaveTest, BadPlacesAreLoggedAndSkipped)
{
    CLogRecorder log;
    // Each bad value stands alone: provinces 99 and 0, a naval base in a province without one, an
    // air base where only a naval base stands, and an unknown key holding a block. The unknown
    // block is skipped whole, since its inner key adds no sixth error.
    Read("corps = { name = \"X\" location = 99 previous = 0"
         " navy = { name = \"Lost\" base = 2 } air = { name = \"Wings\" base = 1 } bogus = { a = 1 } }");
    // The refused province leaves the unit without a location.
    EXPECT_EQ(m_top->GetLocation(), 0);
    const auto errors = log.GetLines(LOG_ERROR);
    ASSERT_EQ(errors.size(), 5u);
    EXPECT_THAT(errors[0], HasSubstr("no province 99 for unit X"));
    EXPECT_THAT(errors[1], HasSubstr("no province 0 for unit X"));
    EXPECT_EQ(errors[2], "Unit Lost can not find NAVAL base at 2\n");
    EXPECT_THAT(errors[3], HasSubstr("no air base at 1 for unit Wings"));
    EXPECT_THAT(errors[4], HasSubstr("unknown unit key 'bogus'"));
}

TEST_F(UnitSaveTest, DeletingUnitsLeavesNoListHoldingThem)
{
    CUnit& corps = Read(kTree);
    // The country goes first here, the reverse of TearDown, so the corps outlives its children and
    // its list must be emptied by their deletion.
    Country(kGer).Reset();
    EXPECT_TRUE(corps.GetChildren().IsEmpty());
    EXPECT_TRUE(Province(kOpenSea).GetUnits().IsEmpty());
    EXPECT_TRUE(Province(kWestmark).GetNavalBase()->GetUnits().IsEmpty());
    m_top.reset();
    EXPECT_TRUE(Province(kWestmark).GetUnits().IsEmpty());
}

TEST_F(UnitSaveTest, CombatMarkersAreKeptAndBadOnesRefused)
{
    CLogRecorder log;
    // The values 2 and 1 are accepted and written back unchanged.
    CUnit& corps = Read("corps = { name = \"II Corps\" air = { name = \"Wings\" ground_bombing = 2 air_combat = 1 } }");
    ASSERT_EQ(corps.GetChildren().GetSize(), 1);
    const CUnit& wings = *corps.GetChildren().GetHeadData();
    EXPECT_EQ(wings.GetBombingMarker(), 2);
    EXPECT_EQ(wings.GetAirCombatMarker(), 1);
    const std::string written = WriteNamedBlock("corps", corps);
    EXPECT_THAT(written, HasSubstr("ground_bombing=2"));
    EXPECT_THAT(written, HasSubstr("air_combat=1"));
    m_top.reset();
    Country(kGer).Reset();
    EXPECT_EQ(WriteNamedBlock("corps", Read(written)), written);
    EXPECT_TRUE(log.GetLines(LOG_ERROR).empty());

    // One value above the range and one below it: both are refused with an error, and the bombing
    // marker keeps its initial 0.
    Read("corps = { name = \"X\" ground_bombing = 3 air_combat = -1 }");
    EXPECT_EQ(m_top->GetBombingMarker(), 0);
    const auto errors = log.GetLines(LOG_ERROR);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_THAT(errors[0], HasSubstr("combat marker 3 of unit X"));
    EXPECT_THAT(errors[1], HasSubstr("combat marker -1 of unit X"));
}

TEST_F(UnitSaveTest, SupplyAndFuelLevelsOutsideZeroToOneAreRefused)
{
    CLogRecorder log;
    Read("corps = { name = \"X\" supplies = 0.250 fuel = 1.000 }");
    EXPECT_EQ(m_top->GetSupplies(), CFixedPoint(0.25f));
    EXPECT_EQ(m_top->GetFuel(), CFixedPoint(1));
    EXPECT_TRUE(log.GetLines(LOG_ERROR).empty());
    m_top.reset();
    // Both values miss the range by one thousandth, the smallest step these numbers are written
    // with. A refused level is not clamped: fuel stays at 1, not at the nearer 0.
    Read("corps = { name = \"Y\" supplies = 1.001 fuel = -0.001 }");
    EXPECT_EQ(m_top->GetSupplies(), CFixedPoint(1)) << "the level a new unit has";
    EXPECT_EQ(m_top->GetFuel(), CFixedPoint(1));
    const auto errors = log.GetLines(LOG_ERROR);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_THAT(errors[0], HasSubstr("supplies level outside 0 to 1"));
    EXPECT_THAT(errors[1], HasSubstr("fuel level outside 0 to 1"));
}

// A plan is saved whenever it differs from a new one, active or not (an axis
// set while the plan is inactive included), and reads back as written.
TEST_F(UnitSaveTest, APlanHoldingDataIsSavedActiveOrNot)
{
    // Apart from the first three cases, each sets one field of an inactive plan, so that field
    // alone must cause the plan to be saved. An inactive plan with nothing else equals a new one
    // and is left out.
    const struct {
        const char* plan;
        bool saved;
    } cases[] = {
        {"", false},
        {"plan = { active = no }", false},
        {"plan = { active = yes }", true},
        {"plan = { active = no path = { 1 2 } }", true},
        {"plan = { active = no path2 = { 2 } }", true},
        {"plan = { active = no stance = 2 }", true},
        {"plan = { active = no embark = 11 }", true},
        {"plan = { active = no ops_area = { 1 } }", true},
        {"plan = { active = no objective = { province = 2 hold = yes } }", true},
        {"plan = { active = no min = { 0 1 } }", true},
        {"plan = { active = no opt_force = { 2 0 } }", true},
    };
    for (const auto& c : cases) {
        for (bool binary : {false, true}) {
            Read(std::string("corps = { name = \"HQ\" location = 1 ") + c.plan + " }");
            const std::string written = WriteNamedBlock("corps", *m_top, binary);
            // The key can be searched for only in the text form, so this check writes text even in
            // the binary pass.
            EXPECT_EQ(WriteNamedBlock("corps", *m_top).find("plan=") != std::string::npos, c.saved) << c.plan;
            m_top.reset();
            // The bytes are read in the same form they were written in, and writing the result
            // again must give the same bytes.
            EXPECT_EQ(WriteNamedBlock("corps", Read(written, binary), binary), written) << c.plan << " binary " << binary;
            m_top.reset();
        }
    }

    CUnit& corps = Read("corps = { name = \"HQ\" location = 1 }");
    CList<int> axis;
    axis.AddTail(kWestmark);
    axis.AddTail(2);
    // Here the axis is set by a call instead of being read, while the plan is still inactive.
    corps.GetPlan().SetFirstAxis(axis);
    const std::string written = WriteNamedBlock("corps", corps);
    m_top.reset();
    // The reference points into the plan of the new top unit and holds until the next Read or
    // reset.
    const CList<int>& read = Read(written).GetPlan().GetPath();
    ASSERT_EQ(read.GetSize(), 2) << "an axis of an inactive plan";
    EXPECT_EQ(read.GetTailData(), 2);
    EXPECT_FALSE(m_top->GetPlan().IsActive());
}

// The AI reads a headquarters' force bookkeeping between the daily recounts,
// so it is kept; lists of another length are fitted to the types.
TEST_F(UnitSaveTest, AHeadquartersKeepsItsForceBookkeepingFittedToTheTypes)
{
    const int types = GetSubUnitDataBase().GetCount();
    ASSERT_GE(types, 2);
    std::string full;
    std::string zeros;
    for (int type = 0; type < types; ++type) {
        // Counts up from -1, so a negative, a zero and positive values are covered. With four
        // types the list is -1 0 1 2.
        full += " " + std::to_string(type - 1);
        zeros += " 0";
    }
    CLogRecorder log;
    // The group list has one value and the assignable list one too many, so these two cause the
    // two errors expected below. The other lists have the right length.
    CUnit& corps = Read("corps = { name = \"HQ\" location = 1 first_shortfall = {" + full + " }"
                        " second_shortfall = {" + zeros + " } group_shortfall = { 5 }"
                        " assignable_count = {" + full + " 9 } }");
    std::vector<int> expected;
    for (int type = 0; type < types; ++type)
        expected.push_back(type - 1);
    EXPECT_EQ(corps.GetFirstShortfall(), expected);
    EXPECT_EQ(corps.GetAssignableCount(), expected) << "a longer list is cut";
    ASSERT_EQ(static_cast<int>(corps.GetGroupShortfall().size()), types) << "a shorter one filled";
    EXPECT_EQ(corps.GetGroupShortfall()[0], 5);
    EXPECT_EQ(corps.GetGroupShortfall()[1], 0);
    const auto errors = log.GetLines(LOG_ERROR);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_THAT(errors[0], HasSubstr("force bookkeeping of unit HQ has 1 counts"));

    const std::string written = WriteNamedBlock("corps", corps);
    EXPECT_THAT(written, Not(HasSubstr("second_shortfall"))) << "a list of zeros is left out";
    // The block left out the list of zeros, so reading it back must give zeros again for the
    // second writing to match.
    for (bool binary : {false, true}) {
        const std::string bytes = WriteNamedBlock("corps", *m_top, binary);
        m_top.reset();
        EXPECT_EQ(WriteNamedBlock("corps", Read(bytes, binary), binary), bytes) << "binary " << binary;
    }
}

TEST_F(UnitSaveTest, UnnamedShipsTakeTheOwnersNextNames)
{
    // The map's own texts are kept and the naming texts added to them. The pattern joins number,
    // ordinal ending and type, so 1, "st" and "Dd" give "1st Dd".
    const std::string names = ReadFileBytes(std::string(FixturesDir()) + "/world/localisation/map.csv") +
                              "SUBUNIT_NAME;$NUM$$ORDER$ $TYPE$;x\nST;st;x\nND;nd;x\ndestroyer_short;Dd;x\n";
    CreateTextDatabase(MakeBuffer(names), 1);
    CUnit& corps = Read("corps = { name = \"II Corps\" navy = { name = \"Fleet\""
                        " ship = { type = destroyer } ship = { type = destroyer name = \"Z1\" } ship = { type = destroyer } } }");
    const CList<CSubUnit*>& ships = corps.GetChildren().GetHeadData()->GetSubUnitList();
    ASSERT_EQ(ships.GetSize(), 3);
    EXPECT_EQ(ships.GetHeadData()->GetName(), CString("1st Dd"));
    // The ship named Z1 in between uses up no number, so the third ship becomes the second in the
    // count.
    EXPECT_EQ(ships.GetTailData()->GetName(), CString("2nd Dd"));
    // Generated names are entered in the owner's registry too, so they count as taken.
    EXPECT_TRUE(Country(kGer).IsNameUsed("2nd Dd"));
}

} // namespace
