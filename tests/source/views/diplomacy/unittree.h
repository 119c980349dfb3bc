#pragma once

#include <initializer_list>

#include "source/country/country.h"
#include "source/game/idcounters.h"
#include "source/units/unit.h"

// Unit levels of the trees the tests build.
constexpr int kTestArmyLevel = 2;
constexpr int kTestCorpsLevel = 3;

// A registered unit of the country, named, under the parent when one is
// given; the country owns it.
template <typename TUnit>
TUnit& AddTestUnit(TUnit* unit, const CCountryTag& owner, const char* name, CUnit* parent = nullptr)
{
    unit->SetOwner(owner);
    unit->SetName(CString(name));
    RegisterUnitIdentity(*unit);
    owner.GetCountry()->AddUnit(unit);
    if (parent != nullptr)
        unit->AttachChild(*parent);
    return *unit;
}

// An army of two corps of two divisions each, every level expanded or not
// as asked.
inline CUnit& AddArmyOfTwoCorps(const CCountryTag& owner, const char* name, bool expanded)
{
    CUnit& army = AddTestUnit(new CArmy(kTestArmyLevel), owner, name);
    for (const char* corpsName : {"I. Korps", "II. Korps"}) {
        CUnit& corps = AddTestUnit(new CArmy(kTestCorpsLevel), owner, corpsName, &army);
        for (const char* division : {"1. Division", "2. Division"})
            AddTestUnit(new CArmy(kDivisionLevel), owner, division, &corps);
        if (expanded)
            corps.ToggleOutlinerExpanded();
    }
    if (expanded)
        army.ToggleOutlinerExpanded();
    return army;
}
