/*
 * Reads sub-unit types from script text and checks the values, lookups and arithmetic built on
 * them. Tests of the whole database write files into the game folder, call LoadSubUnitDatabase and
 * query the global database by index, key or fixed slot; the others read single definitions
 * straight from a string. The fixture makes a map and technology categories first, because terrain
 * adjusters and completion categories refer to them. Results are compared exactly, so the expected
 * numbers also pin how fractions are cut.
 */
#include "source/units/subunitdatabase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "morvanelib/log/logchanneltable.h"
#include "source/economy/technology.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/source/common/tokentext.h"
#include "tests/source/map/mapfixture.h"

namespace {

// Builds a value from raw thousandths, so Raw(250) equals the 0.25 of a script.
CFixedPoint Raw(int raw)
{
    CFixedPoint value;
    value.SetRaw(raw);
    return value;
}

// A type read from the pairs of a text, with the given index.
CSubUnitDefinition Type(const std::string& fields, int index = 1)
{
    CSubUnitDefinition type("t", index);
    ReadFromText(type, fields);
    return type;
}

// The game folder of the test world with its map made and two technology
// categories read.
class SubUnitTypes : public CMapTest
{
protected:
    void SetUp() override
    {
        CMapTest::SetUp();
        // A definition holds one terrain adjuster for each terrain of the map, so the map has to
        // exist before a type is read.
        CreateMap(nullptr);
        // on_completion is looked up among these categories; a name outside the two is logged as
        // unknown.
        WriteGameFile("common/technology.txt", "categories = { infantry_practical naval_practical }\n");
        ReadTechnologyTopObjects(OpenDataFile("common/technology.txt"));
    }

    void TearDown() override
    {
        // Types and technologies are global and would carry over into the next test, so they are
        // freed before the base fixture takes down its own part.
        FreeSubUnitDataBase();
        DestroyTechnologyDataBase();
        CMapTest::TearDown();
    }
};

TEST_F(SubUnitTypes, AModFileShadowsTheBaseFileOfItsNameAndLoadsAfterTheBaseFiles)
{
    // With units extended, base and mod files load together. Only the base destroyer.txt drops
    // out, because the mod's Destroyer.txt matches its name without regard to case. The carrier in
    // notes.md is not read, since that file does not end in .txt.
    WriteGameFile("mod/ww1.mod", "extend = units\n");
    WriteGameFile("units/destroyer.txt", "destroyer = { hull = 1 }\n");
    WriteGameFile("units/alpha.txt", "destroyer = { hull = 2 }\ninfantry_brigade = { type = land }\n");
    WriteGameFile("units/zulu.txt", "battleship = { type = naval }\n");
    WriteGameFile("units/notes.md", "carrier = { }\n");
    WriteGameFile("mod/ww1/units/Destroyer.txt", "destroyer = { hull = 3 distance = 2.5 }\n");
    ASSERT_TRUE(GetDirectorySettings()->LoadMod("ww1"));
    CLogRecorder log;

    LoadSubUnitDatabase();

    // Indices follow this load order: 0 is the null type, 1 and 2 come from alpha.txt, 3 from
    // zulu.txt and 4 from the mod. The number after # is the count of types read from the file.
    EXPECT_EQ(log.GetLines(LOG_SETUP), (std::vector<std::string>{"UNITS loaded units/alpha.txt' #2\n",
                                                                  "UNITS loaded units/zulu.txt' #1\n",
                                                                  "UNITS loaded mod/ww1/units/Destroyer.txt' #1\n"}));
    const CSubUnitDataBase& dataBase = GetSubUnitDataBase();
    ASSERT_EQ(dataBase.GetCount(), 5);
    EXPECT_EQ(dataBase.GetByIndex(0), GetNullSubUnitDefinition());
    EXPECT_EQ(dataBase.GetSubUnit("---"), GetNullSubUnitDefinition());
    // Two types have the key destroyer, at index 1 with hull 2 and at index 4 with hull 3. Both
    // stay in the list, but the slot and the key lookup give the later one.
    const CSubUnitDefinition* destroyer = dataBase.GetFixedType(kSlotDestroyer);
    EXPECT_EQ(destroyer->GetIndex(), 4);
    EXPECT_EQ(dataBase.FindByKey("destroyer"), destroyer);
    EXPECT_EQ(destroyer->GetStatistic(kStatHull), CFixedPoint(3));
    // Distance is stored a hundredfold: 2.5 in the file becomes 250.
    EXPECT_EQ(destroyer->GetStatistic(kStatDistance), CFixedPoint(250));
    EXPECT_EQ(dataBase.GetByIndex(1)->GetStatistic(kStatHull), CFixedPoint(2));
    EXPECT_EQ(dataBase.GetFixedType(kSlotInfantry)->GetIndex(), 2);
    EXPECT_EQ(dataBase.GetFixedType(kSlotBattleship)->GetIndex(), 3);
    // An unfilled slot gives the null type, which can be dereferenced and is told apart by
    // IsValid. GetSubUnit instead returns nullptr for an unknown key, and its match respects case.
    EXPECT_EQ(dataBase.GetFixedType(kSlotCarrier), GetNullSubUnitDefinition());
    EXPECT_FALSE(dataBase.GetFixedType(kSlotCarrier)->IsValid());
    EXPECT_EQ(dataBase.GetSubUnit("Destroyer"), nullptr);
    EXPECT_EQ(dataBase.GetSubUnit("carrier"), nullptr);
}

TEST_F(SubUnitTypes, AMissingFolderLeavesTheNullTypeInEverySlot)
{
    LoadSubUnitDatabase();
    const CSubUnitDataBase& dataBase = GetSubUnitDataBase();
    // The null type at index 0 is there even when no file was read, so a fixed slot does not yield
    // a null pointer here.
    EXPECT_EQ(dataBase.GetCount(), 1);
    for (int slot = 0; slot < kSubUnitSlotCount; ++slot)
        EXPECT_EQ(dataBase.GetFixedType(static_cast<ESubUnitSlot>(slot)), GetNullSubUnitDefinition());
}

TEST_F(SubUnitTypes, ReadsFlagsKindsCategoriesAndAdjusters)
{
    CLogRecorder log;
    CSubUnitDefinition type("t", 1);
    // Kinds add up over repeated type lines, so this type is both land and air. The word sea sets
    // no kind and logs nothing; ships use naval. The returned path is needed for the expected
    // error positions.
    const std::string path = ReadFromText(type,
                                          "type = land\ntype = air\ntype = sea\n"
                                          "is_buildable = no\ntransport = no\ncapital = yes\nactive = yes\n"
                                          "on_completion = naval_practical\non_completion = nowhere\n"
                                          "sprite = Armor\npriority = 7\nsoftness = 0.25\n"
                                          "night = { attack = -0.5 }\nforest = { defence = 0.2 movement = -1 }\n"
                                          "colour = { 1 2 3 }\n");
    EXPECT_TRUE(type.IsRegiment());
    EXPECT_TRUE(type.IsAir());
    EXPECT_FALSE(type.IsShip());
    EXPECT_FALSE(type.IsBuildable());
    EXPECT_FALSE(type.IsTransport());
    EXPECT_TRUE(type.IsCapitalShip());
    EXPECT_FALSE(type.IsInactive());
    EXPECT_EQ(type.GetCompletionCategory(), GetTechnologyDataBase().GetCategoryByName("naval_practical"));
    EXPECT_EQ(type.GetSprite(), CString("Armor"));
    EXPECT_EQ(type.GetPriority(), 7);
    EXPECT_EQ(type.GetSoftness(), Raw(250));
    EXPECT_EQ(type.GetNightAdjuster().GetAttack(), Raw(-500));
    // Terrain adjusters are stored by the map's terrain index, so the script's keyword forest has
    // to be turned into that index first.
    const int forest = GetMap()->FindTerrain("forest")->GetIndex();
    EXPECT_EQ(type.GetTerrainAdjusterCount(), GetMap()->GetTerrainCount());
    EXPECT_EQ(type.GetTerrainAdjuster(forest).GetDefence(), Raw(200));
    EXPECT_EQ(type.GetTerrainAdjuster(forest).GetMovement(), CFixedPoint(-1));
    EXPECT_EQ(log.GetLines(LOG_ERROR),
              (std::vector<std::string>{"Unknown on_completion 'nowhere' in " + path + ":9\n",
                                        "Unknown keyword 'colour' in " + path + ":15\n"}));

    // Only active = no makes a type inactive. A type read from empty text is buildable and has the
    // Infantry sprite.
    EXPECT_TRUE(Type("active = no\n").IsInactive());
    EXPECT_TRUE(Type("").IsBuildable());
    EXPECT_EQ(Type("").GetSprite(), CString("Infantry"));
}

// Which statistics count, and how, depends on the kind. The result is not a plain sum: the air
// type scores 4 although its two values add up to 3.5, and so does the naval type with 1, 0.5 and
// 2.
TEST_F(SubUnitTypes, CombatValueFollowsTheKind)
{
    EXPECT_EQ(Type("type = land softness = 0.5 soft_attack = 3 hard_attack = 1 defensiveness = 4 toughness = 2")
                  .GetCombatValue(),
              Raw(6900));
    EXPECT_EQ(Type("type = air air_attack = 2 air_defence = 1.5").GetCombatValue(), Raw(4000));
    EXPECT_EQ(Type("type = naval sea_attack = 1 sea_defence = 0.5 hull = 2").GetCombatValue(), Raw(4000));
}

TEST_F(SubUnitTypes, SimilarityIsTheMeanOfTheRatiosOfOneKind)
{
    const std::string land = "type = land maximum_speed = 1 soft_attack = 1 air_defence = 1 softness = 1 "
                             "defensiveness = 1 toughness = 1 ";
    const CSubUnitDefinition reference = Type(land + "hard_attack = 1", 1);
    // Seven ratios are averaged, each the argument's value over that of the object called. Hard
    // attack gives 2 / 1 and the others 1, so 8 / 7 = 1.142 with the rest cut off. Ratios above 1
    // are not capped, so swapping the two types changes the result.
    EXPECT_EQ(reference.GetSimilarity(Type(land + "hard_attack = 2", 2)), Raw(1142));
    EXPECT_EQ(reference.GetSimilarity(reference), CFixedPoint(1));
    // Types of different kinds score 0, whatever their statistics.
    EXPECT_EQ(reference.GetSimilarity(Type("type = air", 2)), CFixedPoint());
    // Hard attack 0 against 0 scores full; the other six ratios are 0.
    EXPECT_EQ(Type(land).GetSimilarity(Type("type = land", 2)), Raw(142));
}

TEST_F(SubUnitTypes, AddingSumsStatisticsTakesTheSpriteOfHigherPriorityAndKeepsTheCostFloor)
{
    CSubUnitDefinition sum = Type("priority = 5 sprite = Armor completion_size = 1 soft_attack = 1 "
                                  "night = { attack = 0.5 }");
    sum += Type("priority = 3 sprite = Cavalry completion_size = 1 soft_attack = 2 night = { attack = 0.25 }");
    EXPECT_EQ(sum.GetSprite(), CString("Armor"));
    EXPECT_EQ(sum.GetPriority(), 5);
    EXPECT_EQ(sum.GetStatistic(kStatSoftAttack), CFixedPoint(3));
    // Completion size is not summed: 1 and 1 stay 1, while soft attack grows to 1 + 2 = 3 and the
    // night attack to 0.5 + 0.25 = 0.75.
    EXPECT_EQ(sum.GetCompletionSize(), CFixedPoint(1));
    EXPECT_EQ(sum.GetNightAdjuster().GetAttack(), Raw(750));
    // Neither text gives a cost, so the sum rests on the floor of 0.1 IC, 0.1 manpower and a build
    // time of 1.
    EXPECT_EQ(sum.GetBuildCostIC(), Raw(100));
    EXPECT_EQ(sum.GetBuildCostMP(), Raw(100));
    EXPECT_EQ(sum.GetBuildTime(), CFixedPoint(1));
    sum += Type("priority = 6 sprite = Fighter");
    EXPECT_EQ(sum.GetSprite(), CString("Fighter"));
    EXPECT_EQ(sum.GetPriority(), 6);

    // Scaling by 0.5 halves statistics and adjusters, 3 to 1.5 and 0.75 to 0.375, but leaves
    // completion size and priority as they are.
    sum.Scale(Raw(500));
    EXPECT_EQ(sum.GetStatistic(kStatSoftAttack), Raw(1500));
    EXPECT_EQ(sum.GetCompletionSize(), CFixedPoint(1));
    EXPECT_EQ(sum.GetPriority(), 6);
    EXPECT_EQ(sum.GetNightAdjuster().GetAttack(), Raw(375));

    CSubUnitDefinition average = Type("default_organisation = 60 softness = 1 soft_attack = 4");
    // Only statistics that describe an average are divided, here organisation and softness; soft
    // attack is a total and stays 4.
    average.DivideAveragedStatistics(CFixedPoint(2));
    EXPECT_EQ(average.GetStatistic(kStatDefaultOrganisation), CFixedPoint(30));
    EXPECT_EQ(average.GetSoftness(), Raw(500));
    EXPECT_EQ(average.GetStatistic(kStatSoftAttack), CFixedPoint(4));
}

TEST_F(SubUnitTypes, ACopyKeepsTheIndexButNotTheInactiveFlag)
{
    const CSubUnitDefinition inactive = Type("active = no type = naval hull = 2", 7);
    CSubUnitDefinition copy;
    // Assignment and copy construction both drop the flag, so code that needs IsInactive has to
    // ask the original definition.
    copy = inactive;
    EXPECT_EQ(copy.GetIndex(), 7);
    EXPECT_EQ(copy.GetKey(), CString("t"));
    EXPECT_TRUE(copy.IsShip());
    EXPECT_EQ(copy.GetStatistic(kStatHull), CFixedPoint(2));
    EXPECT_FALSE(copy.IsInactive());
    EXPECT_FALSE(CSubUnitDefinition(inactive).IsInactive());
}

TEST_F(SubUnitTypes, BrigadeClassesAndPlanCountTypesFollowTheFixedSlots)
{
    WriteGameFile("units/types.txt",
                  "infantry_brigade = { type = land softness = 1 combat_width = 1 maximum_speed = 4 }\n"
                  "armor_brigade = { type = land softness = 0.2 combat_width = 1 }\n"
                  "militia_brigade = { type = land softness = 1 combat_width = 1 }\n"
                  "hq_brigade = { type = land softness = 1 combat_width = 1 radio_strength = 3 }\n"
                  "bergsjaeger_brigade = { type = land softness = 1 combat_width = 1 }\n"
                  "motorized_brigade = { type = land softness = 1 combat_width = 1 maximum_speed = 8 }\n"
                  "artillery_brigade = { type = land softness = 1 maximum_speed = 4 }\n"
                  "destroyer = { type = naval }\nbattleship = { type = naval capital = yes }\n"
                  "heavy_cruiser = { type = naval capital = yes }\ncarrier = { type = naval carrier_size = 1 }\n"
                  "light_cruiser = { type = naval }\nsubmarine = { type = naval is_sub = yes }\n");
    LoadSubUnitDatabase();
    const CSubUnitDataBase& dataBase = GetSubUnitDataBase();
    struct Case
    {
        const char* key;
        int brigadeClass;
        const char* planCountKey;
    };
    // Militia and bergsjaeger have the same fields but classes 5 and 6, so the key decides there.
    // Militia and motorized brigades count as infantry in plans and the light cruiser as a
    // destroyer; the others count as themselves.
    const Case cases[] = {
        {"infantry_brigade", 2, "infantry_brigade"}, {"armor_brigade", 3, "armor_brigade"},
        {"militia_brigade", 5, "infantry_brigade"},  {"hq_brigade", 0, "hq_brigade"},
        {"bergsjaeger_brigade", 6, "bergsjaeger_brigade"}, {"motorized_brigade", 4, "infantry_brigade"},
        {"artillery_brigade", 1, "artillery_brigade"}, {"heavy_cruiser", 3, "heavy_cruiser"},
        {"battleship", 3, "battleship"},             {"carrier", 3, "carrier"},
        {"light_cruiser", 3, "destroyer"},           {"submarine", 3, "submarine"},
    };
    for (const Case& c : cases) {
        const CSubUnitDefinition* type = dataBase.GetSubUnit(c.key);
        ASSERT_NE(type, nullptr) << c.key;
        EXPECT_EQ(type->GetBrigadeClass(), c.brigadeClass) << c.key;
        EXPECT_EQ(dataBase.GetPlanCountType(type->GetIndex()), dataBase.GetSubUnit(c.planCountKey)->GetIndex())
            << c.key;
    }
}

} // namespace
