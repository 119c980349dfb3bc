#pragma once

#include <initializer_list>

#include "source/country/country.h"
#include "source/country/countrytag.h"
#include "source/game/gamestate.h"
#include "source/map/province.h"
#include "source/units/subunitdatabase.h"
#include "source/units/unit.h"
#include "tests/source/units/unitbuilder.h"

// The first sea zone of the loaded world's map.
inline int FirstSea()
{
    for (int id = 1;; ++id) {
        const CProvince* province = GetCurrentGameState().GetProvince(id);
        if (province != nullptr && !province->IsLand())
            return id;
    }
}

// A unit of the country in the province of the loaded world, with one
// sub-unit of each type key; the country owns it.
template <typename TUnit>
TUnit& AddSampleUnit(const char* tag, int province, std::initializer_list<const char*> types)
{
    auto* unit = new TUnit();
    unit->SetOwner(LookupCountryTag(tag));
    unit->SetName(CString(tag) + " unit");
    for (const char* type : types)
        RegisterUnitIdentity(AddSubUnitOf(*unit, *GetSubUnitDataBase().FindByKey(type)));
    RegisterUnitIdentity(*unit);
    unit->SetLocation(GetCurrentGameState().GetProvince(province));
    LookupCountryTag(tag).GetCountry()->AddUnit(unit);
    return *unit;
}
