#include "source/units/subunitmodelname.h"

#include "source/country/country.h"
#include "source/units/historicalmodel.h"
#include "source/units/historicalmodellist.h"
#include "source/units/subunit.h"
#include "source/units/subunitdatabase.h"

CString GetSubUnitModelName(const CSubUnit& subUnit)
{
    const CCountryTag& builder = subUnit.GetBuilderTag();
    const CCountry* country = builder.IsNull() ? nullptr : builder.GetCountry();
    const int typeIndex = subUnit.GetDefinition().GetIndex();
    if (country == nullptr || typeIndex <= 0 || typeIndex >= GetSubUnitDataBase().GetCount())
        return CString();
    const CHistoricalModelList& models = country->GetSubUnitModels(typeIndex);
    const CHistoricalModel* closest = models.FindClosestForWing(subUnit);
    if (closest == nullptr)
        return CString();
    return closest->GetName() + (models.FindForSubUnit(subUnit) != closest ? "+*" : "");
}
