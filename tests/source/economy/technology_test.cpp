/*
 * Checks how the technology database is filled: first from a top file that lists categories and
 * folders, then from the technology files that refer to them by name. A null object takes index 0
 * in each list once that list has been read, so a reference that names nothing leads to an object
 * that reports itself invalid. The first fixture reads only the top file, while the tests on
 * CTechnologyWorldTest load whole technologies together with sub-units and buildings. The database
 * is shared, and reading again replaces its contents, so the tests also check what is left after a
 * reload.
 */
#include "source/economy/technology.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/keywordregistry.h"
#include "tests/morvanelib/io/tempdirectory.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "source/map/building.h"
#include "tests/source/common/tokentext.h"
#include "tests/source/economy/technologyworld.h"

namespace {

// The database is global, so the destructor drops it after each test and the next one starts from
// an empty one, even if a test stopped at a failed ASSERT.
class TechnologyTopObjects : public testing::Test
{
protected:
    ~TechnologyTopObjects() override { DestroyTechnologyDataBase(); }

    // Passes the text through a real file, since the reader takes an opened data file, and hands
    // back the global database that the reading filled.
    static CTechnologyDataBase& Read(const std::string& text)
    {
        CTempDirectory directory;
        WriteFileBytes(directory / "technology.txt", text);
        ReadTechnologyTopObjects(OpenDataFile((directory / "technology.txt").c_str()));
        return GetTechnologyDataBase();
    }
};

// The null objects come with the files that list what they stand beside.
TEST_F(TechnologyTopObjects, TheDataBaseStartsEmpty)
{
    const CTechnologyDataBase& dataBase = GetTechnologyDataBase();
    EXPECT_EQ(dataBase.GetNumberOfCategories(), 0);
    EXPECT_EQ(dataBase.GetNumberOfFolders(), 0);
    EXPECT_EQ(dataBase.GetNumberOfTechnologies(), 0);
    // Before any reading not even the null names are found: a lookup gives a null pointer here,
    // not a null object.
    EXPECT_EQ(dataBase.GetCategoryByName("nocategory"), nullptr);
    EXPECT_EQ(dataBase.GetTechnologyByName("notech"), nullptr);
    EXPECT_EQ(CTechnologyDataBase::GetCategories().GetSize(), 0);
}

TEST_F(TechnologyTopObjects, CategoriesAndFoldersTakeIndexesInFileOrderAfterTheNullObject)
{
    const CTechnologyDataBase& dataBase =
        Read("categories = { infantry_practical armour_practical }\nfolders = { infantry_folder }\n");
    // The null object takes index 0, so two listed categories make three and one listed folder
    // makes two.
    ASSERT_EQ(dataBase.GetNumberOfCategories(), 3);
    ASSERT_EQ(dataBase.GetNumberOfFolders(), 2);
    EXPECT_EQ(dataBase.GetCategory(0), GetNullTechnologyCategory());
    EXPECT_FALSE(dataBase.GetCategory(0)->IsValid());
    EXPECT_EQ(dataBase.GetCategory(0)->GetKey(), CString("nocategory"));
    EXPECT_EQ(dataBase.GetFolder(0), GetNullTechnologyFolder());
    EXPECT_FALSE(dataBase.GetFolder(0)->IsValid());
    EXPECT_EQ(dataBase.GetFolder(0)->GetKey(), CString("noFolder"));

    const CTechnologyCategory* armour = dataBase.GetCategoryByName("armour_practical");
    ASSERT_NE(armour, nullptr);
    EXPECT_TRUE(armour->IsValid());
    EXPECT_EQ(armour->GetIndex(), 2);
    EXPECT_EQ(dataBase.GetCategory(2), armour);
    // The key of a category is also a registered keyword, so its id must be the one the registry
    // gives for the same text.
    EXPECT_EQ(armour->GetKeywordId(), GetOrAddKeywordId("armour_practical"));
    EXPECT_GT(armour->GetKeywordId(), kKeywordCategories);
    EXPECT_EQ(dataBase.GetFolderByName("infantry_folder")->GetIndex(), 1);
    EXPECT_EQ(CTechnologyDataBase::GetCategories().GetSize(), 3);
}

TEST_F(TechnologyTopObjects, LookupsAreExactAndFindTheLaterOfTwoEqualKeys)
{
    const CTechnologyDataBase& dataBase = Read("categories = { a b a }\n");
    // The null object and a, b, a take indexes 0 to 3. Both equal keys keep their slot, but the
    // lookup gives index 3, and the first a is reached by index only.
    ASSERT_EQ(dataBase.GetNumberOfCategories(), 4);
    EXPECT_EQ(dataBase.GetCategoryByName("a")->GetIndex(), 3);
    EXPECT_EQ(dataBase.GetCategory(1)->GetKey(), CString("a"));
    EXPECT_EQ(dataBase.GetCategoryByName("A"), nullptr);
    EXPECT_EQ(dataBase.GetCategoryByName("c"), nullptr);
    // Categories and folders are looked up apart, so the key of a category does not find a folder.
    EXPECT_EQ(dataBase.GetFolderByName("a"), nullptr);
}

TEST_F(TechnologyTopObjects, AnEmptyListLeavesTheNullCategoryAlone)
{
    // The one category is the null object: an empty list still creates it, unlike a database that
    // has read nothing.
    EXPECT_EQ(Read("categories = { }\n").GetNumberOfCategories(), 1);
}

TEST_F(TechnologyTopObjects, UnknownTopKeysAreReportedAndPassedOver)
{
    CLogRecorder log;
    const CTechnologyDataBase& dataBase = Read("colours = { red green }\ncategories = { land }\n");
    // The whole block after the unknown key is skipped, so red and green are not taken for keys
    // and the categories behind it are still read.
    EXPECT_EQ(log.GetLines(LOG_ERROR),
              std::vector<std::string>{"Unknown top object <colours> in technology database.\n"});
    ASSERT_EQ(dataBase.GetNumberOfCategories(), 2);
    EXPECT_EQ(dataBase.GetCategory(1)->GetKey(), CString("land"));
}

TEST_F(TechnologyTopObjects, ASecondReadingReplacesTheFirstButKeepsTheNullObjects)
{
    Read("categories = { a b }\nfolders = { f }\n");
    const CTechnologyDataBase& dataBase = Read("categories = { c }\nfolders = { g }\n");
    ASSERT_EQ(dataBase.GetNumberOfCategories(), 2);
    EXPECT_EQ(dataBase.GetCategoryByName("a"), nullptr);
    // Indexes start over with each reading: c gets 1, right after the null object, and does not
    // continue behind a and b.
    EXPECT_EQ(dataBase.GetCategoryByName("c")->GetIndex(), 1);
    EXPECT_EQ(dataBase.GetFolderByName("f"), nullptr);
    // The null category is the same object after both readings, so comparing pointers with it
    // keeps working across a reload.
    EXPECT_EQ(dataBase.GetCategory(0), GetNullTechnologyCategory());
    EXPECT_EQ(GetNullTechnologyCategory()->GetKey(), CString("nocategory"));
    EXPECT_EQ(GetNullTechnologyFolder()->GetKey(), CString("noFolder"));
}

using TechnologyDataBase = CTechnologyWorldTest;

// Indexes continue across files in the order of the lower-cased names; a
// later duplicate gets its own slot and is the one found by key.
TEST_F(TechnologyDataBase, TechnologiesTakeIndexesAcrossFilesAndTheLaterDuplicateIsFound)
{
    // The capital Z matters: by plain byte order Zulu.txt would come before alpha.txt and radar
    // would get index 1. By lower-cased names alpha.txt comes first and radar gets 4.
    WriteGameFile("technologies/Zulu.txt", "radar = { }\n");
    CLogRecorder log;
    const CTechnologyDataBase& dataBase = LoadTechnologies("alpha.txt", "guns = { id = 1 }\ntanks = { }\nguns = { }\n");
    // The null technology, three entries from alpha.txt and radar make five, as the second guns
    // counts too.
    ASSERT_EQ(dataBase.GetNumberOfTechnologies(), 5);
    EXPECT_EQ(dataBase.GetTechnology(0), GetNullTechnology());
    EXPECT_FALSE(dataBase.GetTechnology(0)->IsValid());
    EXPECT_EQ(dataBase.GetTechnology(0)->GetKey(), CString("notech"));
    EXPECT_EQ(dataBase.GetTechnologyByName("guns")->GetIndex(), 3);
    EXPECT_EQ(dataBase.GetTechnology(1)->GetKey(), CString("guns"));
    EXPECT_EQ(dataBase.GetTechnologyByName("radar")->GetIndex(), 4);
    EXPECT_EQ(dataBase.GetTechnologyByName("Radar"), nullptr);
    EXPECT_EQ(dataBase.GetTechnologyByName("sonar"), nullptr);
    EXPECT_EQ(dataBase.GetTechnologyByName("tanks")->GetKeywordId(), GetOrAddKeywordId("tanks"));
    EXPECT_EQ(CTechnologyDataBase::GetTechnologies().GetSize(), 5);
    const std::vector<std::string> loaded = log.GetLines(LOG_SETUP);
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded[0], "TECHNOLOGIES loaded technologies/alpha.txt' #3\n");
    // A duplicate key is no error, and id = 1 raises none because it equals the index that the
    // first guns gets.
    EXPECT_TRUE(log.GetLines(LOG_ERROR).empty());

    // The top file empties the technologies too, the null one included.
    ReadTechnologyTopObjects(OpenDataFile("common/technology.txt"));
    EXPECT_EQ(GetTechnologyDataBase().GetNumberOfTechnologies(), 0);
    EXPECT_EQ(GetTechnologyDataBase().GetTechnologyByName("guns"), nullptr);
}

TEST_F(TechnologyDataBase, ATechnologyReadsItsOwnKeysThenSubUnitBlocksThenStatistics)
{
    // The block mixes the kinds of key a technology can hold: its own fields, the name of a
    // sub-unit with a block of statistics, and a value such as ic_efficiency. The value maybe
    // reads as no, and both modifier lists differ in length from the number of sub-unit types.
    const CTechnologyDataBase& dataBase = LoadTechnologies(
        "a.txt", "guns = {\n difficulty = 4 on_completion = armour_practical folder = infantry_folder\n"
                 " research_bonus_from = { infantry_practical = 0.7 armour_practical = 0.3 }\n"
                 " start_year = 1934 first_offset = 1936 additional_offset = 2 can_upgrade = maybe change = no\n"
                 " build_cost_ic_modifier = { 0 0.1 }\n build_time_modifier = { 0 0 0 -0.5 7 8 }\n"
                 " infantry_brigade = { soft_attack = 0.5 }\n activate_unit = armor_brigade\n"
                 " activate_building = naval_base\n ic_efficiency = 0.05\n}\n"
                 "plain = { activate_unit = cavalry activate_building = castle }\n");
    const CTechnology& guns = *dataBase.GetTechnologyByName("guns");
    EXPECT_EQ(guns.GetDifficulty(), 4);
    EXPECT_EQ(guns.GetCompletionCategory()->GetKey(), CString("armour_practical"));
    EXPECT_EQ(guns.GetFolder()->GetKey(), CString("infantry_folder"));
    ASSERT_EQ(guns.GetResearchBonus().GetSize(), 2);
    // The bonuses keep the order of the file, so the head is infantry_practical with its weight of
    // 0.7.
    EXPECT_EQ(guns.GetResearchBonus().GetHeadData().category->GetKey(), CString("infantry_practical"));
    EXPECT_EQ(guns.GetResearchBonus().GetHeadData().weight, CFixedPoint(0.7f));
    EXPECT_EQ(guns.GetStartYear(), 1934);
    EXPECT_EQ(guns.GetFirstOffset(), 1936);
    // The offsets give guns further levels; plain, which has none, is a technology of one level.
    EXPECT_FALSE(guns.IsOneLevelOnly());
    EXPECT_FALSE(guns.CanUpgrade());
    EXPECT_FALSE(guns.CanChange());
    const CSubUnitDataBase& types = GetSubUnitDataBase();
    // The modifier lists are indexed by sub-unit type, and there are four types. The cost list
    // gives two values, so index 3 reads as 0. The time list gives six, and the 7 and 8 beyond the
    // last type are dropped.
    ASSERT_EQ(types.GetCount(), 4);
    EXPECT_EQ(guns.GetBuildCostICModifiers().GetAt(1), CFixedPoint(0.1f));
    EXPECT_EQ(guns.GetBuildCostICModifiers().GetAt(3), CFixedPoint());
    EXPECT_EQ(guns.GetBuildTimeModifiers().GetAt(3), CFixedPoint(-0.5f));
    EXPECT_EQ(guns.GetBuildTimeModifiers().GetSize(), 4);

    const CSubUnitDefinition& infantry = *types.GetSubUnit("infantry_brigade");
    EXPECT_TRUE(guns.HasUnitBlock(infantry));
    EXPECT_FALSE(guns.HasUnitBlock(*types.GetSubUnit("destroyer")));
    EXPECT_EQ(guns.GetUnitBlocks().GetHeadData()->GetStatistic(kStatSoftAttack), CFixedPoint(0.5f));
    // The link runs both ways: the sub-unit type notes each technology with a block for it, as the
    // building below notes the one that enables it.
    EXPECT_EQ(infantry.GetTechnologies().GetSize(), 1);
    EXPECT_EQ(infantry.GetTechnologies().GetHeadData(), &guns);
    EXPECT_EQ(guns.GetEnableUnit(), types.GetSubUnit("armor_brigade"));
    const CBuilding* navalBase = GetBuildingDataBase().GetBuildingByName("naval_base");
    EXPECT_EQ(guns.GetEnableBuilding(), navalBase);
    EXPECT_EQ(navalBase->GetEnablingTechnology(), &guns);
    EXPECT_EQ(guns.GetValue(kTechIcEfficiency), CFixedPoint(0.05f));

    // Defaults, and names of nothing left alone without a word.
    const CTechnology& plain = *dataBase.GetTechnologyByName("plain");
    EXPECT_TRUE(plain.IsOneLevelOnly());
    EXPECT_EQ(plain.GetStartYear(), 0);
    EXPECT_TRUE(plain.CanUpgrade());
    EXPECT_TRUE(plain.CanChange());
    // The unknown names cavalry and castle leave the null unit and the null building, so the
    // getters still return objects that can be asked whether they are valid.
    EXPECT_FALSE(plain.GetEnableUnit()->IsValid());
    EXPECT_FALSE(plain.GetEnableBuilding()->IsReal());
    EXPECT_FALSE(plain.GetCompletionCategory()->IsValid());

    // A reload forgets the technologies everywhere they were noted.
    LoadTechnologies("a.txt", "other = { }\n");
    // The sub-unit type and the building outlive the reload, so their links must be cleared, or
    // they would still point to technologies of the first reading.
    EXPECT_EQ(infantry.GetTechnologies().GetSize(), 0);
    EXPECT_EQ(navalBase->GetEnablingTechnology(), nullptr);
}

TEST_F(TechnologyDataBase, NamesOfNothingAreLoggedWithFileAndLineAndReadingGoesOn)
{
    CLogRecorder log;
    // The faults stand on lines of their own because the messages give the line. The id 7 differs
    // from the index 1 that guns gets, which is logged without a file name.
    const CTechnologyDataBase& dataBase = LoadTechnologies(
        "a.txt", "guns = {\n id = 7\n on_completion = sailing\n folder = attic\n"
                 " research_bonus_from = { smelting = 1 infantry_practical = 0.5 }\n wobble = 3\n"
                 " infantry_brigade = 5\n folder = { difficulty = 9 }\n difficulty = 2\n}\n");
    EXPECT_EQ(log.GetLines(LOG_ERROR),
              (std::vector<std::string>{"Mismatch in technology id's \n",
                                        "Unkown on_completion 'sailing' in technologies/a.txt:3\n",
                                        "Unkown folder 'attic' in technologies/a.txt:4\n",
                                        "Unkown research_bonus_from 'smelting' in technologies/a.txt:5\n",
                                        "Unkown token 'wobble' in technologies/a.txt:6\n",
                                        "'folder' wants a single value in file technologies/a.txt near line 8\n"}));
    // Each fault costs only its own key: the technology itself is kept, with null objects where a
    // name was not found.
    const CTechnology& guns = *dataBase.GetTechnologyByName("guns");
    EXPECT_EQ(guns.GetIndex(), 1);
    EXPECT_FALSE(guns.GetCompletionCategory()->IsValid());
    EXPECT_FALSE(guns.GetFolder()->IsValid());
    // Of the two bonuses only smelting is dropped; infantry_practical behind it in the same block
    // is still read.
    EXPECT_EQ(guns.GetResearchBonus().GetSize(), 1);
    // A sub-unit name with a plain number makes no block, and the expected log shows that this
    // passes without a message.
    EXPECT_EQ(guns.GetUnitBlocks().GetSize(), 0);
    // Reading goes on in the block of guns after the faulty folder, so the last difficulty takes
    // effect.
    EXPECT_EQ(guns.GetDifficulty(), 2);
}

} // namespace
