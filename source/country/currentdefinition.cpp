/*
 * Works out a unit type's statistics at a country's present technology levels, by handing those
 * levels as the model to a temporary brigade construction.
 */
#include "source/country/currentdefinition.h"

#include "source/country/country.h"
#include "source/economy/construction.h"
#include "source/economy/technologystatus.h"
#include "source/units/subunitdefinition.h"

CList<int> GetTypeLevels(const CCountry& country, const CSubUnitDefinition& type)
{
    CList<int> levels;
    for (const auto* technology = type.GetTechnologies().GetHead(); technology; technology = technology->next)
        levels.AddTail(country.GetTechnologyStatus().GetLevel(*technology->value));
    return levels;
}

std::unique_ptr<CSubUnitDefinition> CreateCurrentDefinition(const CCountry& country, const CSubUnitDefinition& type,
                                                            int& levelSum)
{
    CBrigadeConstructionDefinition brigade(country.GetCountryTag());
    brigade.SetType(&type);
    brigade.SetModel(GetTypeLevels(country, type));
    // The brigade ends with this call, but the statistics live on, as the caller owns them.
    return brigade.BuildStatistics(levelSum);
}
