/*
 * Loads building types from data files into the one shared database and checks what comes out. The
 * null type sits at index 0 and the types of the file follow in file order, after which names in
 * their lists are resolved to types and the naval and air base types are chosen. A last test
 * carries the level and size of a building in a province through text and back. The fixture tears
 * down the database and the null type around each test, since both outlive a single test.
 */
#include "source/map/building.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "morvanelib/log/logchanneltable.h"
#include "source/economy/technology.h"
#include "source/map/provincebuilding.h"
#include "source/modifiers/modifiertype.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/source/common/tokentext.h"
#include "tests/source/modifiers/registries.h"
#include "tests/support/fixturepath.h"

namespace {

// Fixed-point values count in thousandths, so Raw(1500) is 1.5.
CFixedPoint Raw(int raw)
{
    CFixedPoint value;
    value.SetRaw(raw);
    return value;
}

// The null type is made anew for each test, so that no texts installed
// before name it.
class BuildingDataBase : public CRegistriesTest
{
protected:
    BuildingDataBase() { DestroyNullBuilding(); }
    ~BuildingDataBase() override
    {
        // The database lists the null type at index 0, so it goes first and the null type after
        // it.
        DestroyBuildingDataBase();
        DestroyNullBuilding();
    }

    // The reference is to the shared database, not to a copy, so it is good only until the fixture
    // destroys it.
    static CBuildingDataBase& Load(const std::string& name)
    {
        CBuildingDataBase& dataBase = GetBuildingDataBase();
        dataBase.Load(OpenDataFile((std::string(FixturesDir()) + "/buildings/" + name).c_str()));
        return dataBase;
    }
};

TEST_F(BuildingDataBase, EmptyFileLeavesTheNullTypeForBothBases)
{
    CLogRecorder log;
    const CBuildingDataBase& dataBase = Load("empty.txt");
    ASSERT_EQ(dataBase.GetBuildingCount(), 1);
    const CBuilding* null = dataBase.GetBuilding(0);
    EXPECT_FALSE(null->IsReal());
    EXPECT_EQ(null->GetKey(), CString("nobuilding"));
    // With no type of either capacity loaded, both bases are the null type and not a null pointer,
    // so a caller tests IsReal instead of comparing with nullptr.
    EXPECT_EQ(dataBase.GetNavalBaseType(), null);
    EXPECT_EQ(dataBase.GetAirBaseType(), null);
    EXPECT_EQ(dataBase.GetBuildingByName("nobuilding"), null);
    EXPECT_EQ(log.GetLines(LOG_SETUP),
              std::vector<std::string>{"Building #0 tag = nobuilding name = nobuilding\n"});
}

TEST_F(BuildingDataBase, ResolvesListsAndReportsBadNames)
{
    CLogRecorder log;
    const CBuildingDataBase& dataBase = Load("lists.txt");
    ASSERT_EQ(dataBase.GetBuildingCount(), 3);
    const CBuilding* fort = dataBase.GetBuildingByName("fort");
    const CBuilding* depot = dataBase.GetBuildingByName("depot");
    // Fort is type 1 and names depot, which is type 2, so names are resolved only once later types
    // are known. The entries for itself and for an unknown building are reported and dropped,
    // which leaves one.
    ASSERT_EQ(fort->GetPrerequisites().GetSize(), 1);
    EXPECT_EQ(fort->GetPrerequisites().GetAt(0), depot);
    EXPECT_EQ(fort->GetNotIfExists().GetSize(), 0);
    ASSERT_EQ(depot->GetNotIfExists().GetSize(), 1);
    EXPECT_EQ(depot->GetNotIfExists().GetAt(0), fort);
    EXPECT_EQ(log.GetLines(LOG_ERROR),
              (std::vector<std::string>{
                  "Building 'fort' defined as its own prerequisit.\n",
                  "Unknown building 'missing' referred to in prerequisited list.\n",
                  "Building 'fort' defined as its own not-if.\n",
                  "Unknown building 'nowhere' referred to in not-if list.\n"}));
    EXPECT_EQ(log.GetLines(LOG_SETUP),
              (std::vector<std::string>{"Building #0 tag = nobuilding name = nobuilding\n",
                                        "Building #1 tag = fort name = fort\n",
                                        "Building #2 tag = depot name = depot\n"}));
}

TEST_F(BuildingDataBase, ReadsTheFieldsOfAType)
{
    const CBuildingDataBase& dataBase = Load("lists.txt");
    const CBuilding* fort = dataBase.GetBuilding(1);
    EXPECT_EQ(fort->GetIndex(), 1);
    EXPECT_EQ(fort->type, GetModifierDefinition(kModifierFortLevel));
    EXPECT_EQ(fort->value, Raw(1000));
    EXPECT_EQ(fort->GetMaxLevel(), 99);

    const CBuilding* depot = dataBase.GetBuilding(2);
    // A type without a modifier points to the shared null modifier, and one without a completion
    // category to the null category, so both can be compared by address.
    EXPECT_EQ(depot->type, GetNullModifier());
    EXPECT_EQ(depot->GetCost(), Raw(1500));
    EXPECT_EQ(depot->GetTime(), 60);
    EXPECT_EQ(depot->GetMaxLevel(), 3);
    EXPECT_TRUE(depot->IsPort());
    EXPECT_FALSE(depot->IsCapital());
    EXPECT_TRUE(depot->NeedsConfirm());
    EXPECT_FALSE(depot->IsOnMap());
    EXPECT_EQ(depot->GetCompletionSize(), Raw(250));
    EXPECT_EQ(depot->GetCompletionCategory(), GetNullTechnologyCategory());
    // The hex escape ends before the G because G is no hex digit. The raw value 1000 is shown as
    // +1.00.
    EXPECT_EQ(fort->GetEffectsText(), CString("FORT_LEVEL: \xA7G+1.00\xA7W"));
    EXPECT_EQ(depot->GetShortName(), CString("depot_short"));
}

TEST_F(BuildingDataBase, ListThatIsNoBlockIsReportedAndSkipped)
{
    CLogRecorder log;
    CBuilding building("bunker", 1);
    // The list on the first line is skipped and reading goes on with the next line, so the cost
    // still arrives as 2000 thousandths.
    const std::string path = ReadFromText(building, "prerequisites = depot\ncost = 2");
    EXPECT_EQ(building.GetCost(), Raw(2000));
    EXPECT_EQ(log.GetLines(LOG_ERROR),
              std::vector<std::string>{DataErrorLine("'prerequisites' without a block", path, 1)});
}

TEST_F(BuildingDataBase, LastTypeOfACapacityIsTheBaseAndNamesAreCaseSensitive)
{
    const CBuildingDataBase& dataBase = Load("bases.txt");
    // Five types from the file and the null type. The two spellings of harbour are separate types,
    // at 4 and 5.
    ASSERT_EQ(dataBase.GetBuildingCount(), 6);
    EXPECT_EQ(dataBase.GetAirBaseType(), dataBase.GetBuilding(3));
    EXPECT_EQ(dataBase.GetAirBaseType()->value, Raw(500));
    EXPECT_EQ(dataBase.GetNavalBaseType(), dataBase.GetBuilding(2));
    EXPECT_EQ(dataBase.GetBuildingByName("harbour"), dataBase.GetBuilding(5));
    EXPECT_EQ(dataBase.GetBuildingByName("Harbour"), dataBase.GetBuilding(4));
    // An unknown name gives nullptr, unlike a missing base type, which gives the null type.
    EXPECT_EQ(dataBase.GetBuildingByName("HARBOUR"), nullptr);
}

TEST_F(BuildingDataBase, SampleWorldLoadsCleanly)
{
    CLogRecorder log;
    CBuildingDataBase& dataBase = GetBuildingDataBase();
    dataBase.Load(OpenDataFile(FixturePath("/../../game/common/buildings.txt").c_str()));
    EXPECT_EQ(log.GetLines(LOG_ERROR), std::vector<std::string>());
    EXPECT_EQ(log.GetLines(LOG_MORVANE_ERROR), std::vector<std::string>());
    EXPECT_EQ(dataBase.GetNavalBaseType(), dataBase.GetBuildingByName("naval_base"));
    EXPECT_EQ(dataBase.GetAirBaseType(), dataBase.GetBuildingByName("air_base"));
}

TEST_F(BuildingDataBase, ProvinceBuildingBlockRoundTrips)
{
    const CBuildingDataBase& dataBase = Load("bases.txt");
    CProvinceBuilding harbour(dataBase.GetNavalBaseType(), nullptr);
    EXPECT_EQ(harbour.type, GetModifierDefinition(kModifierNavalCapacity));
    harbour.SetSize(Raw(3000));
    harbour.SetLevel(Raw(3000));
    harbour.Damage(Raw(500));
    // The level is written first and the size second. Damage lowers only the level: 3.0 less 0.5
    // gives 2.500, and the size stays at 3.000.
    EXPECT_EQ(WriteToText(harbour), "2.500 3.000 ");

    CProvinceBuilding read(dataBase.GetNavalBaseType(), nullptr);
    ReadObjectFromText(read, "naval_base = { 1.500 2.000 }");
    EXPECT_EQ(read.GetLevel(), Raw(1500));
    EXPECT_EQ(read.GetSize(), Raw(2000));
    // Damage of 4.0 exceeds the level of 1.5, and the level stops at zero instead of going
    // negative.
    read.Damage(Raw(4000));
    EXPECT_EQ(read.GetLevel(), Raw(0));
}

} // namespace
