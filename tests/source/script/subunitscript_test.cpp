/*
 * Tests the script conditions and effects that deal in sub-units: counting them, asking an AI
 * strategy for them, making them and splitting troops between countries. The first fixture writes
 * a database of two types and places units on the test world; the second adds four German
 * divisions, one of them in combat. Blocks are read from text and run in a country's scope, after
 * which the tests look at unit lists, owners, manpower and officers. In a split, THIS is the
 * country that gives and the scope's own country the one that receives.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "morvanelib/text/internationalizedtext.h"
#include "source/ai/aistrategy.h"
#include "source/combat/combatkinds.h"
#include "source/common/colourmark.h"
#include "source/country/country.h"
#include "source/game/idcounters.h"
#include "source/map/province.h"
#include "source/script/scripttext.h"
#include "source/units/subunitdatabase.h"
#include "source/units/unit.h"
#include "tests/source/script/scriptworld.h"
#include "tests/source/units/unitbuilder.h"

namespace
{

// Two sub-unit types of the database: militia of 3 strength and 100
// officers, and a destroyer.
class SubUnitScriptTest : public CLoggedScriptTest
{
protected:
    void SetUp() override
    {
        CLoggedScriptTest::SetUp();
        // The file must be written before the load that reads it. Its type names are the keys used
        // by Type() and by the scripts below.
        WriteGameFile("units/types.txt", "militia_brigade = { type = land max_strength = 3 officers = 100 }\n"
                                         "destroyer = { type = naval max_strength = 3 }\n");
        LoadSubUnitDatabase();
    }

    void TearDown() override
    {
        // The world goes first and the definitions last, since the sub-units were built from
        // references to them.
        CLoggedScriptTest::TearDown();
        FreeSubUnitDataBase();
    }

    // The lookup is dereferenced at once, so the key must be one of those written in SetUp.
    static const CSubUnitDefinition& Type(const char* key) { return *GetSubUnitDataBase().GetSubUnit(key); }

    // A unit of the country in the province, one sub-unit of the type per
    // strength given.
    CUnit& AddUnit(int country, int province, const char* type, const std::vector<float>& strengths)
    {
        // The type decides the kind of unit, so all strengths of one call end up in a single navy
        // or a single army.
        CUnit* unit = Type(type).IsShip() ? static_cast<CUnit*>(new CNavy()) : new CArmy();
        unit->SetOwner(Tag(country));
        for (float strength : strengths)
            AddSubUnitOf(*unit, Type(type)).SetStrength(CFixedPoint(strength));
        unit->SetLocation(&Province(province));
        Country(country).AddUnit(unit);
        return *unit;
    }

    // The scope's own country with THIS the other country.
    static CEventScope FromThis(int country, const CEventScope& origin)
    {
        CEventScope scope = CountryScope(country);
        scope.SetOrigin(origin);
        return scope;
    }

    static int CountUnits(int country) { return Country(country).GetUnits().GetSize(); }
};

TEST_F(SubUnitScriptTest, SubUnitConditionSumsStrengthAndCountsShipsWhole)
{
    // The two militia add up to 1.5 + 1.5 = 3.0, which meets 3 but not 4. The two destroyers at
    // 0.5 count as 2 ships, not as 1.0 of strength.
    CUnit& army = AddUnit(kGer, kWestmark, "militia_brigade", {1.5f, 1.5f});
    AddUnit(kGer, kNorthcape, "destroyer", {0.5f, 0.5f});
    AddUnit(kIta, kSandreach, "militia_brigade", {1.5f, 1.2f});
    const CEventScope italy = CountryScope(kIta);
    struct
    {
        const char* text;
        bool expected;
    } const cases[] = {
        {"militia_brigade = 3", true},  {"militia_brigade = 4", false}, {"destroyer = 2", true},
        {"destroyer = 3", false},       {"militia_brigade = 0", true},
    };
    for (const auto& row : cases)
        EXPECT_EQ(IsTrueIn(row.text, CountryScope(kGer)), row.expected) << row.text;
    // 1.499 + 1.5 is 2.999, and falling short by a thousandth is enough to fail: the sum is not
    // rounded up.
    army.GetSubUnitList().GetHead()->value->SetStrength(CFixedPoint(1.499f));
    EXPECT_FALSE(IsTrueIn("militia_brigade = 3", CountryScope(kGer)));
    // Italy's 2.7 is asked for as 2.000.
    EXPECT_TRUE(IsTrueIn("militia_brigade = this", FromThis(kGer, italy)));
    // 0.4 + 1.5 is 1.9, now below the 2.000 asked for.
    army.GetSubUnitList().GetHead()->value->SetStrength(CFixedPoint(0.4f));
    EXPECT_FALSE(IsTrueIn("militia_brigade = this", FromThis(kGer, italy)));
    // With no country in the scope even 0 is not met, although Germany's scope met it above.
    EXPECT_FALSE(IsTrueIn("militia_brigade = 0", CEventScope(0)));
    const std::string line = DescribeFirst("militia_brigade = 3", true);
    EXPECT_EQ(line, LocalText("HAVE_LESS") + " " + Highlighted(Type("militia_brigade").GetName()).GetCharPtr() + " " +
                        LocalText("THAN") + kColourNeutral + "3" + kColourEnd + "\n");
}

TEST_F(SubUnitScriptTest, SubUnitConditionAsksOnlyItsOwnCountrysStrategyForWhatIsMissing)
{
    AddUnit(kGer, kWestmark, "militia_brigade", {3.0f});
    // Germany has 3 of the 5 militia asked for, while the destroyer line is already met with none.
    const std::unique_ptr<CAndTrigger> condition = ReadCondition("militia_brigade = 5 destroyer = 0");
    CEventScope germany = CountryScope(kGer);
    CAIStrategy french(Tag(kFra));
    // The scope is Germany's but the strategy is France's, so nothing is recorded.
    condition->AddAIGoals(&french, germany, false, 600);
    EXPECT_EQ(french.GetWantedSubUnits(Type("militia_brigade")), 0);
    CAIStrategy german(Tag(kGer));
    // A negated condition does not ask for more of the type either.
    condition->AddAIGoals(&german, germany, true, 600);
    EXPECT_EQ(german.GetWantedSubUnits(Type("militia_brigade")), 0);
    condition->AddAIGoals(&german, germany, false, 600);
    // The strategy is given the full 5, not the 2 still missing.
    EXPECT_EQ(german.GetWantedSubUnits(Type("militia_brigade")), 5);
    EXPECT_EQ(german.GetWantedSubUnits(Type("destroyer")), 0);
}

TEST_F(SubUnitScriptTest, SubUnitEffectsMakeOneUnitEachWithTheNextIdsAndShareOneLine)
{
    // Read before the block runs: the brigade takes this number and the army around it the one
    // after, so the sub-unit gets its id first.
    const int nextId = GetNextId(kUnitIds);
    CEffect block;
    ReadFromText(block, "militia_brigade = " + std::to_string(kWestmark) + "\ndestroyer = " +
                            std::to_string(kNorthcape) + "\n");
    CEventScope germany = CountryScope(kGer);
    block.Execute(germany, 0);
    ASSERT_EQ(CountUnits(kGer), 2);
    // The effects run in the order of the text, which puts the army at the head of the list and
    // the navy at its tail.
    const CUnit& army = *Country(kGer).GetUnits().GetHead()->value;
    EXPECT_TRUE(army.IsArmy());
    EXPECT_EQ(army.GetLocation(), kWestmark);
    ASSERT_EQ(army.GetSubUnitCount(), 1);
    const CSubUnit& brigade = *army.GetSubUnitList().GetHead()->value;
    EXPECT_EQ(brigade.GetID().number, static_cast<unsigned int>(nextId));
    EXPECT_EQ(army.GetID().number, static_cast<unsigned int>(nextId + 1));
    EXPECT_EQ(brigade.GetHome(), &Province(kWestmark));
    EXPECT_EQ(brigade.GetOwnerTag(), Tag(kGer));
    EXPECT_TRUE(Country(kGer).GetUnits().GetTail()->value->IsNavy());

    // Neighbouring effects are merged into one line: WHERE lists both provinces, and UNIT carries
    // the destroyer, the type of the last effect.
    CInternationalizedText line = GetScriptTemplate("ADD_SUB_UNIT_EFFECT");
    line.AddString("WHERE", Highlighted(Province(kWestmark).GetName() + kColourEnd + "," + kColourNeutral + " " +
                                        Province(kNorthcape).GetName()));
    line.AddString("UNIT", Highlighted(Type("destroyer").GetName()));
    EXPECT_EQ(std::string(DescribeEffects(block, germany).GetCharPtr()), std::string(RenderScriptText(line).GetCharPtr()) + "\n");
}

TEST_F(SubUnitScriptTest, CurrentServesTheControllerAndNothingIsMadeWithoutACountry)
{
    CEventScope scope = CountryScope(kGer);
    // Riverbend is held by France, so the unit goes to France although the scope's country is
    // Germany.
    scope.SetProvince(kRiverbend);
    Run("militia_brigade = current", scope);
    EXPECT_EQ(CountUnits(kGer), 0);
    ASSERT_EQ(CountUnits(kFra), 1);
    EXPECT_EQ(Country(kFra).GetUnits().GetHead()->value->GetLocation(), kRiverbend);
    CEventScope sea = CountryScope(kGer);
    sea.SetProvince(kOpenSea);
    Run("destroyer = current", sea);
    Run("militia_brigade = " + std::to_string(kWestmark), CEventScope(0));
    // The one unit is the French brigade from above. Neither the open sea nor the scope without a
    // country has added another, and neither is logged as an error.
    EXPECT_EQ(CountUnits(kGer) + CountUnits(kFra) + CountUnits(kIta), 1);
    EXPECT_TRUE(Errors().empty());
    // An unknown province is reported while the block is being read; this effect is not executed
    // at all.
    const std::string path = ReadFromText(*std::make_unique<CEffect>(), "militia_brigade = 999\n");
    EXPECT_EQ(Errors(), std::vector<std::string>{DataErrorLine(
                            "The province 999 of militia_brigade is not on the map", path, 1)});
}

// Germany: four single-brigade divisions, one fighting, 40 manpower and
// 1000 officers (ratio 1); France receives.
class SplitTroopsTest : public SubUnitScriptTest
{
protected:
    void SetUp() override
    {
        SubUnitScriptTest::SetUp();
        for (int i = 0; i < 4; ++i)
            m_units.push_back(&AddUnit(kGer, kWestmark, "militia_brigade", {3.0f}));
        // A unit in combat must stay behind, which leaves m_units 0, 2 and 3 free to move.
        m_units[1]->AddCombat(&m_battle);
        ReadFromText(Country(kGer), "manpower = 40 officers = 1000");
    }

    // The split from Germany (THIS) to the scope's country.
    std::string Split(const std::string& share, int receiver, int seed = 7)
    {
        const CEventScope germany = CountryScope(kGer);
        CEventScope scope(seed);
        scope.SetCountry(Tag(receiver));
        scope.SetOrigin(germany);
        // Run executes before it describes, so the returned text is made after the units have
        // moved.
        return Run("split_troops = " + share, scope);
    }

    std::vector<CUnit*> m_units;
    CLandCombat m_battle;
};

TEST_F(SplitTroopsTest, AWholeShareMovesEveryFreeUnitItsOfficersAndTheManpower)
{
    Country(kFra).SetManpower(CFixedPoint(5));
    Split("1", kFra);
    EXPECT_EQ(CountUnits(kGer), 1);
    EXPECT_EQ(Country(kGer).GetUnits().GetHead()->value, m_units[1]);
    EXPECT_EQ(CountUnits(kFra), 3);
    EXPECT_EQ(m_units[0]->GetOwner(), Tag(kFra));
    EXPECT_EQ(m_units[0]->GetSubUnitList().GetHead()->value->GetOwnerTag(), Tag(kFra));
    EXPECT_EQ(Country(kGer).GetManpower(), CFixedPoint());
    // France's own 5 plus the whole 40 from Germany.
    EXPECT_EQ(Country(kFra).GetManpower(), CFixedPoint(45));
    // Three brigades moved with 100 officers apiece, so 300 of the 1000 go along and 700 stay.
    EXPECT_EQ(Country(kFra).GetOfficers(), CFixedPoint(300));
    EXPECT_EQ(Country(kGer).GetOfficers(), CFixedPoint(700));
}

TEST_F(SplitTroopsTest, TheDrawsOfTheScopePickTheUnitsInListOrder)
{
    // The seed must equal the default of Split, so that these draws repeat the ones the effect
    // makes.
    CEventScope draws(7);
    std::vector<bool> expected;
    // A share of 0.5 moves a unit when its draw, taken modulo 100, is below 50.
    for (int i = 0; i < 3; ++i)
        expected.push_back(draws.DrawInteger() % 100 < 50);
    Split("0.5", kFra);
    const CUnit* free[] = {m_units[0], m_units[2], m_units[3]};
    // No more than two units leave at this share. Once both places are used, a favourable draw no
    // longer moves a unit.
    int budget = 2;
    for (int i = 0; i < 3; ++i) {
        const bool moves = expected[i] && budget > 0;
        budget -= moves ? 1 : 0;
        EXPECT_EQ(free[i]->GetOwner(), moves ? Tag(kFra) : Tag(kGer)) << i;
    }
    // Manpower does not depend on the draws: half of 40 is 20.
    EXPECT_EQ(Country(kFra).GetManpower(), CFixedPoint(20));
}

TEST_F(SplitTroopsTest, NothingMovesAtNoShareToItselfOrBeyondAWholeShare)
{
    Split("0", kFra);
    EXPECT_EQ(CountUnits(kGer), 4);
    EXPECT_EQ(Country(kFra).GetManpower(), CFixedPoint());
    Split("1", kGer);
    EXPECT_EQ(CountUnits(kGer), 4);
    EXPECT_EQ(Country(kGer).GetManpower(), CFixedPoint(40));
    // A share above 1 works like 1: Italy gets the 40 manpower there is and the three free units,
    // while the fighting one stays.
    Split("2.5", kIta);
    EXPECT_EQ(Country(kIta).GetManpower(), CFixedPoint(40));
    EXPECT_EQ(CountUnits(kIta), 3);
    CInternationalizedText line = GetScriptTemplate("SPLIT_TROOPS_EFF");
    // NAME is the giving country, not the receiver, and the share is shown in percent: 0.5 becomes
    // 50.
    line.AddString("NAME", Tag(kGer).GetName());
    line.AddString("VALUE", "50");
    EXPECT_EQ(Split("0.5", kIta), std::string(RenderScriptText(line).GetCharPtr()));
}

} // namespace
