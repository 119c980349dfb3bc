/*
 * Works out a country's start experience from its global modifiers, scaled by the reserve factor
 * for reserves, and gives it to the sub-units of its units.
 */
#include "source/units/startexperience.h"

#include "source/country/country.h"
#include "source/modifiers/modifier.h"
#include "source/modifiers/modifiertype.h"
#include "source/units/subunit.h"
#include "source/units/unit.h"

CFixedPoint GetStartExperience(const CCountry& country, bool reserve)
{
    const CModifier& modifiers = country.GetGlobalModifier();
    const CFixedPoint experience = modifiers.GetValue(kModifierUnitStartExperience);
    if (!reserve)
        return experience;
    return experience * country.GetReserveFactor();
}

void GiveStartExperience(const CCountry& country)
{
    for (const auto* unit = country.GetUnits().GetHead(); unit; unit = unit->next) {
        for (const auto* node = unit->value->GetSubUnitList().GetHead(); node; node = node->next) {
            CSubUnit& subUnit = *node->value;
            // Exactly zero stands for none yet, so experience set earlier is kept, and running
            // this again leaves it alone.
            if (subUnit.GetExperience() == CFixedPoint())
                subUnit.SetExperience(GetStartExperience(country, subUnit.IsReserve()));
        }
    }
}
