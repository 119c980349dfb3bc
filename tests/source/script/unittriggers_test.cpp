/*
 * Checks conditions about units in a province and about a country's divisions, together with the
 * wording of the yes/no ones. The fixture spreads three units over two German provinces, and the
 * tests ask through scopes that pair a country with a province. For battles it is the owner of the
 * province, not the scope's country, whose units count.
 */
#include <gtest/gtest.h>

#include <string>

#include "source/combat/combatkinds.h"
#include "source/common/colourmark.h"
#include "source/combat/combatkinds.h"
#include "source/country/country.h"
#include "source/units/leader.h"
#include "source/units/unit.h"
#include "tests/source/script/scriptworld.h"
#include "tests/source/units/unitbuilder.h"

namespace
{

// Westmark holds a German division of three sub-units with a leader and a
// French brigade fighting; Northcape a German single-brigade unit.
class UnitTriggersTest : public CLoggedScriptTest
{
protected:
    void SetUp() override
    {
        CLoggedScriptTest::SetUp();
        CUnit& division = AddUnit(kGer, kWestmark, 3);
        division.SetLeader(&m_leader);
        AddUnit(kFra, kWestmark, 1).AddCombat(&m_battle);
        AddUnit(kGer, kNorthcape, 1);
    }

    CUnit& AddUnit(int country, int province, int subUnits)
    {
        auto* unit = new CArmy();
        unit->SetOwner(Tag(country));
        AddSubUnits(*unit, subUnits);
        unit->SetLocation(&Province(province));
        Country(country).AddUnit(unit);
        return *unit;
    }

    static CEventScope At(int country, int province)
    {
        CEventScope scope = CountryScope(country);
        scope.SetProvince(province);
        return scope;
    }

private:
    // Held by the fixture so that the addresses given to the units stay valid throughout a test
    // body.
    CLeader m_leader;
    CLandCombat m_battle;
};

TEST_F(UnitTriggersTest, ProvinceUnitsAndDivisionsCompareWithTheirValues)
{
    // Westmark holds two units, the division counting once despite its three sub-units, so 2 holds
    // and 3 fails. For total_amount_of_divisions the German single-brigade unit does not count,
    // which leaves Germany with 1 and France with 0; these rows need no province and pass 0.
    struct
    {
        const char* text;
        int country;
        int province;
        bool expected;
    } const cases[] = {
        {"units_in_province = 2", kGer, kWestmark, true},
        {"units_in_province = 3", kGer, kWestmark, false},
        {"units_in_province = 0", kGer, kHighcrag, true},
        {"units_in_province = 1", kGer, kHighcrag, false},
        {"country_units_in_province = FRA", kGer, kWestmark, true},
        {"country_units_in_province = FRA", kGer, kNorthcape, false},
        {"unit_in_battle = yes", kGer, kWestmark, false},
        {"unit_in_battle = no", kGer, kWestmark, true},
        {"unit_has_leader = yes", kFra, kWestmark, true},
        {"unit_has_leader = no", kFra, kWestmark, false},
        {"unit_has_leader = yes", kGer, kNorthcape, false},
        {"unit_has_leader = no", kGer, kNorthcape, true},
        {"total_amount_of_divisions = 1", kGer, 0, true},
        {"total_amount_of_divisions = 2", kGer, 0, false},
        {"total_amount_of_divisions = 0", kFra, 0, true},
        {"total_amount_of_divisions = 1", kFra, 0, false},
    };
    for (const auto& row : cases)
        EXPECT_EQ(IsTrueIn(row.text, At(row.country, row.province)), row.expected) << row.text << " " << row.province;
}

TEST_F(UnitTriggersTest, ABattleCountsOnlyForTheProvinceOwnersUnits)
{
    EXPECT_FALSE(IsTrueIn("unit_in_battle = yes", At(kGer, kWestmark)));
    // The fighting unit is French. Once France owns Westmark the condition turns true, although
    // the scope's country is still Germany.
    Own(kWestmark, kFra);
    EXPECT_TRUE(IsTrueIn("unit_in_battle = yes", At(kGer, kWestmark)));
    EXPECT_FALSE(IsTrueIn("unit_in_battle = no", At(kGer, kWestmark)));
}

TEST_F(UnitTriggersTest, ThisAndFromAskForAUnitOfThatCountry)
{
    // Both "from" and "this" mean France here, and Northcape holds only a German unit; the same
    // words hold for the German scope below.
    CEventScope scope = At(kFra, kNorthcape);
    scope.SetFromCountry(Tag(kFra));
    EXPECT_FALSE(IsTrueIn("units_in_province = from", scope));
    EXPECT_FALSE(IsTrueIn("country_units_in_province = this", scope));
    CEventScope german = At(kGer, kNorthcape);
    EXPECT_TRUE(IsTrueIn("units_in_province = this", german));
    EXPECT_TRUE(IsTrueIn("country_units_in_province = this", german));
    // Without a province even a count of 0 and a "no" are false.
    CEventScope noProvince = CountryScope(kGer);
    EXPECT_FALSE(IsTrueIn("units_in_province = 0", noProvince));
    EXPECT_FALSE(IsTrueIn("unit_in_battle = no", noProvince));
}

// The two flags are compared: "no" with negation false are equal and take the HAVE_NO key, while
// "no" with true, or "yes" with false, differ and take the positive key.
TEST_F(UnitTriggersTest, YesNoLinesTakeTheNoKeyWhenNegationEqualsTheValue)
{
    EXPECT_EQ(DescribeFirst("unit_in_battle = no", false), LocalText("HAVE_NO_UNITS_IN_BATTLE") + "\n");
    EXPECT_EQ(DescribeFirst("unit_in_battle = no", true), LocalText("HAVE_UNITS_IN_BATTLE") + "\n");
    EXPECT_EQ(DescribeFirst("unit_has_leader = yes", false), LocalText("HAVE_A_UNITS_WITH_A_LEADER") + "\n");
}

} // namespace
