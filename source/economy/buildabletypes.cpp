/*
 * Filters the unit database down to what a country may order: ListBuildableTypes walks it by index
 * and puts each type to IsBuildableFor, so the list and a single check agree.
 */
#include "source/economy/buildabletypes.h"

#include "source/country/country.h"
#include "source/economy/technologystatus.h"
#include "source/units/subunitdatabase.h"
#include "source/units/subunitdefinition.h"

bool IsBuildableFor(const CCountry& country, const CSubUnitDefinition& type)
{
    return type.IsBuildable() && country.GetTechnologyStatus().IsUnitAvailable(type);
}

std::vector<const CSubUnitDefinition*> ListBuildableTypes(const CCountry& country)
{
    std::vector<const CSubUnitDefinition*> types;
    const CSubUnitDataBase& database = GetSubUnitDataBase();
    for (int index = 0; index < database.GetCount(); ++index) {
        const CSubUnitDefinition* type = database.GetByIndex(index);
        // A null entry is passed over before it is dereferenced.
        if (type != nullptr && IsBuildableFor(country, *type))
            types.push_back(type);
    }
    return types;
}
