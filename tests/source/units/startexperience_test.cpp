/*
 * Tests how GiveStartExperience sets the experience of a country's sub-units from two of the
 * country's modifiers, the start experience and the reserves penalty. Each case builds one army
 * with one sub-unit, runs the function over the whole country and deletes the army again. The
 * modifiers last through all cases.
 */
#include <gtest/gtest.h>

#include "source/modifiers/modifier.h"
#include "source/modifiers/modifiertype.h"
#include "source/units/startexperience.h"
#include "source/units/unit.h"
#include "source/units/unitbase.h"
#include "tests/source/units/unitworld.h"

namespace
{

// Thousandths.
const auto Raw = CFixedPoint::FromRawSaturated;

class StartExperienceTest : public CUnitWorldTest
{
protected:
    static CCountry& Germany() { return Country(kGer); }
    static void SetModifier(int type, CFixedPoint value)
    {
        Germany().GetGlobalModifier().AddValue(CModifierEntry(value, GetModifierDefinition(type)));
    }

    const CSubUnitDefinition m_type = MakeSubUnitType({});
};

// A start experience of 10 with a reserves penalty of -0.5: a reserve starts
// at 5, any other at 10; experience a sub-unit has is kept; the start is held
// to 100.
TEST_F(StartExperienceTest, ANewGamesSubUnitsStartWithTheirCountrysExperience)
{
    SetModifier(kModifierReservesPenaltySize, Raw(-500));
    const struct
    {
        CFixedPoint start;
        bool reserve;
        CFixedPoint had;
        CFixedPoint expected;
    } cases[] = {
        {CFixedPoint(10), true, CFixedPoint(), CFixedPoint(5)},
        {CFixedPoint(10), false, CFixedPoint(), CFixedPoint(10)},
        {CFixedPoint(10), false, CFixedPoint(2), CFixedPoint(2)},
        {CFixedPoint(150), false, CFixedPoint(), CFixedPoint(100)},
    };
    CFixedPoint start;
    for (const auto& entry : cases) {
        // AddValue adds to what the modifier already holds, so only the difference from the case
        // before goes in: 10, 0, 0 and then 140 to reach 150.
        SetModifier(kModifierUnitStartExperience, entry.start - start);
        start = entry.start;
        auto* army = new CArmy();
        Germany().AddUnit(army);
        CSubUnit& subUnit = AddSubUnitOf(*army, m_type);
        subUnit.SetReserve(entry.reserve);
        subUnit.SetExperience(entry.had);
        GiveStartExperience(Germany());
        EXPECT_EQ(subUnit.GetExperience(), entry.expected)
            << entry.start.GetRaw() << " " << entry.reserve << " " << entry.had.GetRaw();
        // The country owns its armies; clearing them leaves the next case with its own army alone.
        Germany().GetUnits().DeleteAll();
    }
}

} // namespace
