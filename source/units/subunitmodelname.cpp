#include "source/units/subunitmodelname.h"

#include "source/country/country.h"
#include "source/units/historicalmodel.h"
#include "source/units/historicalmodellist.h"
#include "source/units/subunit.h"
#include "source/units/subunitdatabase.h"

const CHistoricalModel* FindSubUnitModel(const CSubUnit& subUnit, bool* exact)
{
    const CCountryTag& builder = subUnit.GetBuilderTag();
    const CCountry* country = builder.IsNull() ? nullptr : builder.GetCountry();
    const int typeIndex = subUnit.GetDefinition().GetIndex();
    if (country == nullptr || typeIndex <= 0 || typeIndex >= GetSubUnitDataBase().GetCount())
        return nullptr;
    const CHistoricalModelList& models = country->GetSubUnitModels(typeIndex);
    const CHistoricalModel* closest = models.FindClosestForWing(subUnit);
    if (exact != nullptr)
        *exact = closest != nullptr && models.FindForSubUnit(subUnit) == closest;
    return closest;
}

CString GetSubUnitModelName(const CSubUnit& subUnit)
{
    bool exact = false;
    const CHistoricalModel* closest = FindSubUnitModel(subUnit, &exact);
    if (closest == nullptr)
        return CString();
    return closest->GetName() + (exact ? "" : "+*");
}
