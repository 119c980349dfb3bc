/*
 * Checks how a country manages its units, its leaders, the names in use and its starting order of
 * battle. The fixtures put real units into countries on a small map, and the country is then asked
 * whether units may merge or reorganise, in what order it lists its leaders, or which name comes
 * next. Names tie the parts together: units, sub-units and queued constructions hold them in their
 * country, and the search for a new name passes over the held ones. Asking for a name does not
 * reserve it, so the tests add it as used themselves before they ask again.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "source/country/country.h"
#include "source/country/countryunits.h"
#include "source/economy/construction.h"
#include "source/units/leader.h"
#include "source/units/subunitdatabase.h"
#include "source/units/unit.h"
#include "source/units/unitbase.h"
#include "tests/source/map/provinceworld.h"
#include "tests/source/units/unitbuilder.h"
#include "tests/support/fixturepath.h"

namespace {

// The index of the military define behind GetMergeLimit. SetUp sets it to 7, and a test may set it
// anew later, since the limit follows the define at once.
constexpr int kBrigadesInDivision = 27;

// A text row in every language column.
std::string TextRow(const std::string& key, const std::string& text)
{
    std::string row = key;
    for (int column = 0; column < 13; ++column)
        row += ";" + text;
    return row + ";x\n";
}

class CountryUnitsTest : public CProvinceWorldTest
{
protected:
    void SetUp() override
    {
        CProvinceWorldTest::SetUp();
        SetMilitaryDefines({{kBrigadesInDivision, "7"}});
    }

    void TearDown() override
    {
        // The units stand in provinces of the test world, so the countries drop them before the
        // base class takes that world down.
        for (int index : {kGer, kFra})
            Country(index).Reset();
        CProvinceWorldTest::TearDown();
    }

    // Hands a new unit to its owner, then places it and fills it with sub-units. The country holds
    // the unit from AddUnit on, and the caller gets a reference that it must not delete while the
    // unit is still listed there. The level is the default of T, so an army of another level has
    // to be made by hand.
    template <class T>
    T& Unit(int subUnits = 0, int owner = kGer, int province = kWestmark)
    {
        auto* unit = new T();
        Country(owner).AddUnit(unit);
        unit->SetLocation(&Province(province));
        AddSubUnits(*unit, subUnits);
        return *unit;
    }

    // The leader joins the country but not its active list. That takes AddActiveLeader or
    // RebuildActiveLeaders, and the rebuild passes over a leader of rank 0, which is why a rank is
    // set here.
    CLeader& Leader(int skill)
    {
        auto* leader = new CLeader();
        leader->SetType(CLeader::kLand);
        leader->SetRank(1);
        leader->SetSkill(skill);
        Country(kGer).AddLeader(leader);
        return *leader;
    }
};

CList<CUnit*> ListOf(std::initializer_list<CUnit*> units)
{
    CList<CUnit*> list;
    for (CUnit* unit : units)
        list.AddTail(unit);
    return list;
}

TEST_F(CountryUnitsTest, ArmiesMergeUpToTheLimit)
{
    // Together the two hold 3 + 4 = 7 sub-units, exactly the limit, which is still allowed.
    // Lowering the define to 6 makes the same pair too large.
    CArmy& three = Unit<CArmy>(3);
    CArmy& four = Unit<CArmy>(4);
    EXPECT_EQ(Country(kGer).GetMergeLimit(), 7);
    EXPECT_TRUE(Country(kGer).CanMergeUnits(ListOf({&three, &four})));
    EXPECT_FALSE(Country(kGer).CanMergeUnits(ListOf({&three}))) << "a single unit";
    SetMilitaryDefines({{kBrigadesInDivision, "6"}});
    EXPECT_FALSE(Country(kGer).CanMergeUnits(ListOf({&three, &four})));
}

TEST_F(CountryUnitsTest, MergingAsksForTheSamePlaceLevelAndFreedom)
{
    // Each of the other armies differs from this one in one respect that forbids a merge: its
    // province, its level, being lent to France, or being on the move.
    CArmy& first = Unit<CArmy>(1);
    CArmy& elsewhere = Unit<CArmy>(1, kGer, kEastmark);
    // Made by hand to get level 3. It has no sub-units, so the refusal cannot come from the limit.
    CArmy& corps = *new CArmy(3);
    Country(kGer).AddUnit(&corps);
    corps.SetLocation(&Province(kWestmark));
    CArmy& lent = Unit<CArmy>(1);
    lent.SetExpeditionaryOwner(Tag(kFra));
    CArmy& moving = Unit<CArmy>(1);
    CList<int> path;
    path.AddTail(kEastmark);
    moving.SetPath(path);
    for (CUnit* other : {static_cast<CUnit*>(&elsewhere), static_cast<CUnit*>(&corps),
                         static_cast<CUnit*>(&lent), static_cast<CUnit*>(&moving)})
        EXPECT_FALSE(Country(kGer).CanMergeUnits(ListOf({&first, other})));
}

TEST_F(CountryUnitsTest, AirUnitsAtDifferentBasesDoNotMerge)
{
    // The province needs a level of the building first, so that there is an air base for
    // GetAirBase to give.
    Province(kWestmark).SetBuildingLevel(Building("air_base"), CFixedPoint(1), false);
    Province(kEastmark).SetBuildingLevel(Building("air_base"), CFixedPoint(1), false);
    CAir& based = Unit<CAir>(1);
    CAir& other = Unit<CAir>(1);
    CAir& unbased = Unit<CAir>(1);
    based.SetBase(Province(kWestmark).GetAirBase());
    other.SetBase(Province(kEastmark).GetAirBase());
    EXPECT_FALSE(Country(kGer).CanMergeUnits(ListOf({&based, &other})));
    EXPECT_TRUE(Country(kGer).CanMergeUnits(ListOf({&unbased, &based}))) << "a first without base compares none";
}

TEST_F(CountryUnitsTest, ReorganisingTakesTwoUnitsHoldingMoreThanTwoSubUnits)
{
    // One sub-unit each makes two in all, which can be split in no other way that leaves both
    // units filled. 1 + 2 = 3 can, while three units are refused whatever they hold.
    CArmy& single = Unit<CArmy>(1);
    CArmy& other = Unit<CArmy>(1);
    CArmy& pair = Unit<CArmy>(2);
    EXPECT_FALSE(Country(kGer).CanReorganizePair(ListOf({&single, &other})));
    EXPECT_TRUE(Country(kGer).CanReorganizePair(ListOf({&single, &pair})));
    EXPECT_FALSE(Country(kGer).CanReorganizePair(ListOf({&single, &other, &pair})));
}

TEST_F(CountryUnitsTest, SubUnitsMoveOnlyToTheirBranchAndLeaveALedDivisionWhole)
{
    CArmy& led = Unit<CArmy>(2);
    CArmy& target = Unit<CArmy>(1);
    CAir& air = Unit<CAir>(1);
    CSubUnit& regiment = *led.GetSubUnitList().GetHeadData();
    // Without a leader the division may shrink to a single sub-unit. With one, set below, the same
    // move is refused, as it would leave 2 - 1 = 1.
    EXPECT_TRUE(Country(kGer).CanTransferSubUnit(regiment, target));
    EXPECT_FALSE(Country(kGer).CanTransferSubUnit(*air.GetSubUnitList().GetHeadData(), target)) << "a wing";
    EXPECT_FALSE(Country(kGer).CanTransferSubUnit(regiment, air));
    led.SetLeader(&Leader(3));
    EXPECT_FALSE(Country(kGer).CanTransferSubUnit(regiment, target)) << "a led division keeps two";
    // This fills the target to 1 + 6 = 7, the limit. The led division grows to three and could now
    // spare one, so the refusal can come from the full target alone.
    AddSubUnits(target, 6);
    AddSubUnits(led, 1);
    EXPECT_FALSE(Country(kGer).CanTransferSubUnit(regiment, target)) << "the target is full";
}

TEST_F(CountryUnitsTest, ADivisionDesignHoldsTwoToTheLimitOfTypes)
{
    const CSubUnitDefinition type = MakeSubUnitType({});
    CList<const CSubUnitDefinition*> design;
    design.AddTail(&type);
    EXPECT_FALSE(Country(kGer).CanMergeDivisions(design)) << "one type";
    // One type is in the design already, so seven more make eight. The same type counts again each
    // time it is listed.
    for (int added = 1; added < 8; ++added)
        design.AddTail(&type);
    EXPECT_FALSE(Country(kGer).CanMergeDivisions(design)) << "eight types over a limit of seven";
}

TEST_F(CountryUnitsTest, AnEqualSkillGoesAfterTheActiveLeader)
{
    CLeader& first = Leader(3);
    CLeader& weaker = Leader(1);
    CLeader& equal = Leader(3);
    CLeader& best = Leader(5);
    // The skills come in as 3, 1, 3, 5. A leader is put before those of lower skill but behind
    // those of equal skill, which gives best, first, equal, weaker.
    for (CLeader* leader : {&first, &weaker, &equal, &best})
        Country(kGer).AddActiveLeader(leader);
    std::vector<CLeader*> order;
    for (const auto* node = Country(kGer).GetActiveLeaders().GetHead(); node; node = node->next)
        order.push_back(node->value);
    EXPECT_EQ(order, (std::vector<CLeader*>{&best, &first, &equal, &weaker}));
}

TEST_F(CountryUnitsTest, RebuildingOrdersTheLeadersAsAddingDoes)
{
    CLeader& first = Leader(3);
    CLeader& weaker = Leader(1);
    CLeader& equal = Leader(3);
    CLeader& best = Leader(5);
    // None of the leaders was made active by hand, so the whole order comes from the rebuild. It
    // has to keep equal skills in the order in which the leaders joined the country.
    Country(kGer).RebuildActiveLeaders();
    std::vector<CLeader*> order;
    for (const auto* node = Country(kGer).GetActiveLeaders().GetHead(); node; node = node->next)
        order.push_back(node->value);
    EXPECT_EQ(order, (std::vector<CLeader*>{&best, &first, &equal, &weaker}));
}

TEST_F(CountryUnitsTest, RebuildingListsTheRankedLeadersOnce)
{
    CLeader& ranked = Leader(2);
    CLeader& unranked = Leader(4);
    // With its skill of 4 this leader would head the list if its missing rank did not keep it out.
    unranked.SetRank(0);
    // The leader is active before the rebuild, so a size of 1 shows that the old list is emptied
    // and not added to.
    Country(kGer).AddActiveLeader(&ranked);
    Country(kGer).RebuildActiveLeaders();
    EXPECT_EQ(Country(kGer).GetActiveLeaders().GetSize(), 1);
    EXPECT_EQ(Country(kGer).GetActiveLeaders().GetHeadData(), &ranked);
}

TEST_F(CountryUnitsTest, ANewOwnerTakesTheNamesOfTheUnitAndItsSubUnits)
{
    CArmy& army = Unit<CArmy>(1);
    army.SetName("1. Armee");
    army.GetSubUnitList().GetHeadData()->SetName("1. Regiment");
    // Removing the unit does not delete it. It takes the unit's name and those of its sub-units
    // out of the old owner's used names, and AddUnit enters them with the new one.
    Country(kGer).RemoveUnit(&army);
    Country(kFra).AddUnit(&army);
    for (const char* name : {"1. Armee", "1. Regiment"}) {
        EXPECT_FALSE(Country(kGer).IsNameUsed(name)) << name;
        EXPECT_TRUE(Country(kFra).IsNameUsed(name)) << name;
    }
}

TEST_F(CountryUnitsTest, ANameAddedTwiceStaysUsedUntilRemovedTwice)
{
    // Used names are counted per holder, so two holders of one name need two removals before it is
    // free.
    Country(kGer).AddUsedName("Panzer");
    Country(kGer).AddUsedName("Panzer");
    Country(kGer).RemoveUsedName("Panzer");
    EXPECT_TRUE(Country(kGer).IsNameUsed("Panzer"));
    Country(kGer).RemoveUsedName("Panzer");
    EXPECT_FALSE(Country(kGer).IsNameUsed("Panzer"));
}

// A destroyed unit of the same name must not free the name of an item still
// queued, or a loaded game, which adds the item's name back, names otherwise.
TEST_F(CountryUnitsTest, ANameStaysUsedWhileAQueuedItemStillHoldsIt)
{
    auto item = std::make_unique<CMilitaryConstruction>();
    item->SetCountry(Tag(kGer));
    item->SetName("Panzer");
    auto brigade = std::make_unique<CBrigadeConstructionDefinition>(Tag(kGer));
    brigade->SetName("Grenadier");
    item->AddBrigade(*brigade);
    // The brigade gives up its own hold on the name when it is destroyed. The item made a copy in
    // AddBrigade, and that copy has a hold of its own.
    brigade.reset();
    EXPECT_TRUE(Country(kGer).IsNameUsed("Grenadier")) << "the item's copy of the brigade holds it";

    CArmy& army = Unit<CArmy>(1);
    // Both names now have two holders, the queued item and the army. When the army goes, one hold
    // of each is left, and that must be enough to keep them used.
    army.SetName("Panzer");
    army.GetSubUnitList().GetHeadData()->SetName("Grenadier");
    Country(kGer).RemoveUnit(&army);
    delete &army;
    for (const char* name : {"Panzer", "Grenadier"})
        EXPECT_TRUE(Country(kGer).IsNameUsed(name)) << name;

    item->SetName("Tiger");
    EXPECT_FALSE(Country(kGer).IsNameUsed("Panzer")) << "a renamed item lets its old name go";
    item.reset();
    for (const char* name : {"Tiger", "Grenadier"})
        EXPECT_FALSE(Country(kGer).IsNameUsed(name)) << name << " is free once the item is gone";
}

TEST_F(CountryUnitsTest, ReturningChildrenChangeOwnerAndComeHome)
{
    // The levels fall from the root to the leaf, 2, 3 and 4, so that each army can be attached to
    // the one before it.
    CArmy* tree[] = {new CArmy(2), new CArmy(3), new CArmy(4)};
    for (CArmy* unit : tree) {
        Country(kFra).AddUnit(unit);
        unit->SetExpeditionaryOwner(Tag(kFra));
    }
    tree[1]->AttachChild(*tree[0]);
    tree[2]->AttachChild(*tree[1]);
    // The root alone changes hands by itself. TransferUnitChildren then has to reach the whole
    // tree below it, the child of the child included, end their time as lent units and leave the
    // parent links as they were.
    Country(kFra).RemoveUnit(tree[0]);
    Country(kGer).AddUnit(tree[0]);
    TransferUnitChildren(*tree[0], Tag(kGer));
    for (CArmy* unit : tree) {
        EXPECT_EQ(unit->GetOwner(), Tag(kGer));
        EXPECT_TRUE(Country(kGer).GetUnits().Contains(unit));
    }
    EXPECT_TRUE(Country(kFra).GetUnits().IsEmpty());
    EXPECT_FALSE(tree[1]->IsExpeditionary());
    EXPECT_FALSE(tree[2]->IsExpeditionary());
    EXPECT_EQ(tree[1]->GetParent(), tree[0]);
    EXPECT_EQ(tree[2]->GetParent(), tree[1]);
}

// Names come from a country made once the sub-unit types exist, so that it
// has a name list per type.
class CountryUnitNamesTest : public CProvinceWorldTest
{
protected:
    void SetUp() override
    {
        CProvinceWorldTest::SetUp();
        WriteGameFile("units/types.txt", "infantry_brigade = { type = land max_strength = 3 }\n"
                                         "destroyer = { type = naval max_strength = 100 }\n");
        LoadSubUnitDatabase();
        // The rows of the test world go into the same buffer as the new patterns, so that the
        // map's own texts can still be found beside them.
        std::string texts = ReadFileBytes(std::string(FixturesDir()) + "/world/localisation/map.csv");
        for (const auto& [key, text] :
             {std::pair<std::string, std::string>{"DIVISION_NAME", "$NUM$$ORDER$ $TYPE$ Division"},
              {"REGIMENT_NAME", "$NUM$$ORDER$ $HOME$ $TYPE$"},
              {"SUBUNIT_NAME", "$NUM$$ORDER$ $TYPE$"},
              {"infantry_brigade_short", "Inf"},
              {"destroyer_short", "Dd"},
              {"ST", "st"},
              {"ND", "nd"},
              {"RD", "rd"},
              {"TH", "th"}})
            texts += TextRow(key, text);
        CByteBuffer buffer;
        buffer.Append(texts.data(), static_cast<int>(texts.size()));
        CreateTextDatabase(buffer, 1);
        // A second country object with the tag of Germany, owned by the test and apart from the
        // one in the world. The used names and name lists in the tests below are those of this
        // object.
        m_country = std::make_unique<CCountry>(Tag(kGer));
        ReadFromText(*m_country, "unit_names = { infantry_brigade = { \"Alpha\" \"Bravo\" }"
                                 " destroyer = { \"Z1\" \"Z2\" } }");
    }

    void TearDown() override
    {
        // The country goes before the sub-unit types, because its name lists are kept per type.
        m_country.reset();
        GetSubUnitDataBase().Reset();
        CProvinceWorldTest::TearDown();
    }

    const CSubUnitDefinition& Type(const char* key) { return *GetSubUnitDataBase().GetSubUnit(key); }

    std::unique_ptr<CCountry> m_country;
};

TEST_F(CountryUnitNamesTest, DivisionsTakeTheListFromWhereItStopped)
{
    CCountry& country = *m_country;
    const CSubUnitDefinition& infantry = Type("infantry_brigade");
    EXPECT_EQ(country.GetUnitNameByType(&infantry, 4, nullptr), CString("Alpha"));
    // Until this call the same question would give Alpha again. Once both listed names are used,
    // the pattern for level 4 takes over and starts from number 1.
    country.AddUsedName("Alpha");
    EXPECT_EQ(country.GetUnitNameByType(&infantry, 4, nullptr), CString("Bravo"));
    country.AddUsedName("Bravo");
    country.RemoveUsedName("Alpha");
    EXPECT_EQ(country.GetUnitNameByType(&infantry, 4, nullptr), CString("Alpha")) << "the freed first name";
    country.AddUsedName("Alpha");
    EXPECT_EQ(country.GetUnitNameByType(&infantry, 4, nullptr), CString("1st Inf Division"));
    // The twenty rounds use up the numbers 1 to 20. The eleventh and twelfth take "th" although
    // they end in 1 and 2, while 21 goes back to "st".
    for (int number = 1; number <= 20; ++number)
        country.AddUsedName(country.GetUnitNameByType(&infantry, 4, nullptr));
    EXPECT_TRUE(country.IsNameUsed("11th Inf Division"));
    EXPECT_TRUE(country.IsNameUsed("12th Inf Division"));
    EXPECT_EQ(country.GetUnitNameByType(&infantry, 4, nullptr), CString("21st Inf Division"));
    EXPECT_EQ(country.GetUnitNameByType(&infantry, 3, nullptr), CString("CORPS_NAME"))
        << "a missing pattern is given as it stands";
    // A text without a number reads the same at each try, so a search for a free one could not
    // end. The name is therefore given even though it is used.
    country.AddUsedName("CORPS_NAME");
    EXPECT_EQ(country.GetUnitNameByType(&infantry, 3, nullptr), CString("CORPS_NAME")) << "and not searched on";
}

TEST_F(CountryUnitNamesTest, ShipsUseTheirListThenTheSubUnitPattern)
{
    CCountry& country = *m_country;
    const CSubUnitDefinition& destroyer = Type("destroyer");
    EXPECT_EQ(country.GetSubUnitName(destroyer, nullptr, nullptr), CString("Z1"));
    // The filter adds names that count as taken for one question only, without entering them in
    // the country.
    CHashTable<CString> filter(7);
    CString z1("Z1");
    filter.Insert(&z1);
    EXPECT_EQ(country.GetSubUnitName(destroyer, nullptr, &filter), CString("Z2")) << "the filter's names are taken";
    country.AddUsedName("Z1");
    country.AddUsedName("Z2");
    // The list is used up and the first number is held too, so the pattern has to go on to 2.
    country.AddUsedName("1st Dd");
    EXPECT_EQ(country.GetSubUnitName(destroyer, nullptr, nullptr), CString("2nd Dd"));
    // The table was given the address of z1, which is destroyed before the table because it is
    // declared after it. Emptying the table here keeps it from holding a dead address.
    filter.RemoveAll();
}

TEST_F(CountryUnitNamesTest, RegimentsAreNamedAfterTheirHome)
{
    CCountry& country = *m_country;
    const CSubUnitDefinition& infantry = Type("infantry_brigade");
    // Alpha and Bravo are free, yet the name comes from the pattern with the home in it: the given
    // province fills $HOME$.
    EXPECT_EQ(country.GetSubUnitName(infantry, &Province(kWestmark), nullptr), CString("1st Westmark Inf"))
        << "never from the list";
    country.AddUsedName("1st Westmark Inf");
    EXPECT_EQ(country.GetSubUnitName(infantry, &Province(kWestmark), nullptr), CString("2nd Westmark Inf"));
}

// The numbers a search passed are not searched again, yet a name let go, or
// one only a filter held, is found again.
TEST_F(CountryUnitNamesTest, AFreedOrFilteredNumberIsNamedAgain)
{
    CCountry& country = *m_country;
    const CSubUnitDefinition& infantry = Type("infantry_brigade");
    const CProvince& home = Province(kWestmark);
    for (const char* name : {"1st Westmark Inf", "2nd Westmark Inf", "3rd Westmark Inf"})
        country.AddUsedName(name);
    CHashTable<CString> filter(7);
    CString fourth("4th Westmark Inf");
    filter.Insert(&fourth);
    // The numbers 1 to 3 are used and 4 is held by the filter alone, so the answer is 5. The
    // search may remember 1 to 3 as passed but not 4, which the next question, without the filter,
    // has to find.
    EXPECT_EQ(country.GetSubUnitName(infantry, &home, &filter), CString("5th Westmark Inf"));
    EXPECT_EQ(country.GetSubUnitName(infantry, &home, nullptr), CString("4th Westmark Inf"));
    country.AddUsedName("4th Westmark Inf");
    EXPECT_EQ(country.GetSubUnitName(infantry, &home, nullptr), CString("5th Westmark Inf"));
    // Freeing 2 must set the remembered start of the search back. Otherwise it would go on from 5
    // and leave the gap unfilled.
    country.RemoveUsedName("2nd Westmark Inf");
    EXPECT_EQ(country.GetSubUnitName(infantry, &home, nullptr), CString("2nd Westmark Inf"));
    filter.RemoveAll();
}

// A name held twice, by a queued item and the unit it made, is let go by one
// of them and stays used: the search goes on past it, and once the other lets
// it go too the number is found again, as a search from the first number
// finds it.
TEST_F(CountryUnitNamesTest, ANameLetGoByOneOfItsHoldersIsNotNamedAgain)
{
    CCountry& country = *m_country;
    const CSubUnitDefinition& infantry = Type("infantry_brigade");
    const CProvince& home = Province(kWestmark);
    // The second name is entered twice and so has two holders. The first removal leaves it used
    // and the answer stays at 4, and the second one frees it and brings the search back to 2.
    for (const char* name : {"1st Westmark Inf", "2nd Westmark Inf", "2nd Westmark Inf", "3rd Westmark Inf"})
        country.AddUsedName(name);
    EXPECT_EQ(country.GetSubUnitName(infantry, &home, nullptr), CString("4th Westmark Inf"));
    country.RemoveUsedName("2nd Westmark Inf");
    EXPECT_EQ(country.GetSubUnitName(infantry, &home, nullptr), CString("4th Westmark Inf"));
    country.RemoveUsedName("2nd Westmark Inf");
    EXPECT_EQ(country.GetSubUnitName(infantry, &home, nullptr), CString("2nd Westmark Inf"));
}

} // namespace

namespace {

// Reuses the setup of the unit tests, whose TearDown also removes the units that the loaded files
// create.
class OrderOfBattleTest : public CountryUnitsTest
{
};

TEST_F(OrderOfBattleTest, ALandedCountryReadsItsFileFromTheHistory)
{
    WriteGameFile("history/units/GER.txt", "division = { name = \"Erste\" location = 1 }\n"
                                           "navy = { name = \"Flotte\" location = 1 }\n");
    Country(kGer).SetOrderOfBattleFile("GER.txt");
    Country(kGer).LoadOrderOfBattle();
    EXPECT_TRUE(Country(kGer).GetUnits().IsEmpty()) << "without provinces nothing is read";
    // Owning a single province is enough for the file to be read. The earlier call without land
    // did no lasting harm to the file name, which is not set again.
    Country(kGer).AddOwnedProvince(kWestmark);
    Country(kGer).LoadOrderOfBattle();
    // An ASSERT, because the next line reads the first unit and must not run on an empty list.
    ASSERT_EQ(Country(kGer).GetUnits().GetSize(), 2);
    EXPECT_EQ(Country(kGer).GetUnits().GetHeadData()->GetName(), CString("Erste"));
    EXPECT_TRUE(Country(kGer).IsNameUsed("Flotte"));
}

TEST_F(OrderOfBattleTest, ANameOutsideTheUnitsFolderIsRefused)
{
    // This file does exist one folder above the units, and the country owns land, so neither a
    // missing file nor a lack of provinces can explain why the first name loads nothing.
    WriteGameFile("history/GER.txt", "division = { name = \"Erste\" location = 1 }\n");
    Country(kGer).AddOwnedProvince(kWestmark);
    for (const char* name : {"../GER.txt", "/etc/passwd", "missing.txt"}) {
        Country(kGer).SetOrderOfBattleFile(name);
        Country(kGer).LoadOrderOfBattle();
        EXPECT_TRUE(Country(kGer).GetUnits().IsEmpty()) << name;
    }
}

} // namespace
