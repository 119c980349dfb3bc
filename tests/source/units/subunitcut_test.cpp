#include <gtest/gtest.h>

#include "source/country/country.h"
#include "source/modifiers/modifier.h"
#include "source/modifiers/modifiertype.h"
#include "source/units/unit.h"
#include "tests/source/units/subunitworld.h"
#include "tests/source/units/unitbuilder.h"

namespace {

class SubUnitCutTest : public CSubUnitWorldTest
{
protected:
    void SetUp() override
    {
        CSubUnitWorldTest::SetUp();
        MakeCountries();
        RegisterModifierTypes();
    }

    static CCountry& Germany() { return *LookupCountryTag("GER").GetCountry(); }
};

// Fitting sub-units to lowered maxima (as a change of law does for every
// unit): the cut strength goes back to manpower, the cut organisation is lost.
TEST_F(SubUnitCutTest, ALoweredMaximumCutsStrengthAndReturnsTheMenOfTheExcess)
{
    const CSubUnitDefinition type =
        MakeSubUnitType({{kStatBuildCostManpower, 2}, {kStatDefaultOrganisation, 30}}, "reserve_brigade");
    auto* army = new CArmy(4);
    army->SetOwner(LookupCountryTag("GER"));
    Germany().AddUnit(army);
    CSubUnit& reserve = AddSubUnitOf(*army, type);
    CSubUnit& active = AddSubUnitOf(*army, type);
    reserve.SetReserve(true);
    Germany().SetManpower(CFixedPoint(10));
    Germany().GetGlobalModifier().AddValue(
        CModifierEntry(CFixedPoint::FromRawSaturated(-500), GetModifierDefinition(kModifierReservesPenaltySize)));

    army->FitSubUnitsToMaxima();

    // 1.5 men cut from the reserve, at 2 manpower per 1000 men.
    EXPECT_EQ(reserve.GetStrength(), CFixedPoint::FromRawSaturated(1500));
    EXPECT_EQ(Germany().GetManpower(), CFixedPoint::FromRawSaturated(10003));
    EXPECT_EQ(reserve.GetOrganisation(), CFixedPoint(15));
    EXPECT_EQ(active.GetStrength(), CFixedPoint(3));
    EXPECT_EQ(active.GetOrganisation(), CFixedPoint(30));

    army->FitSubUnitsToMaxima();
    EXPECT_EQ(Germany().GetManpower(), CFixedPoint::FromRawSaturated(10003));
}

} // namespace
