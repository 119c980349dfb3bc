/*
 * Finds the builder country's model nearest to a sub-unit and turns it into a name. The match
 * keeps a pointer into the country's list, so it must not outlive that list.
 */
#include "source/units/subunitmodelname.h"

#include "source/country/country.h"
#include "source/units/historicalmodel.h"
#include "source/units/historicalmodellist.h"
#include "source/units/subunit.h"
#include "source/units/subunitdatabase.h"

CSubUnitModelMatch FindSubUnitModel(const CSubUnit& subUnit)
{
    const CCountryTag& builder = subUnit.GetBuilderTag();
    const CCountry* country = builder.IsNull() ? nullptr : builder.GetCountry();
    const int typeIndex = subUnit.GetDefinition().GetIndex();
    // Index 0 is the null type's, so it stops here with the out-of-range ones.
    if (country == nullptr || typeIndex <= 0 || typeIndex >= GetSubUnitDataBase().GetCount())
        return {};
    const CHistoricalModelList& models = country->GetSubUnitModels(typeIndex);
    const CHistoricalModel* closest = models.FindClosestForWing(subUnit);
    if (closest == nullptr)
        return {};
    // Exact only when both searches give the same model.
    return {closest, models.FindForSubUnit(subUnit) == closest};
}

CString GetModelMatchName(const CSubUnitModelMatch& match)
{
    if (match.model == nullptr)
        return CString();
    return match.model->GetName() + (match.exact ? "" : "+*");
}

CString GetSubUnitModelName(const CSubUnit& subUnit)
{
    return GetModelMatchName(FindSubUnitModel(subUnit));
}
