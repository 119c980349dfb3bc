/*
 * Prices an order in manpower by making a throwaway brigade of each type, giving it the country's
 * researched levels and asking the country for the cost of the statistics that result.
 */
#include "source/economy/constructioncost.h"

#include <cstdint>
#include <memory>

#include "source/country/country.h"
#include "source/economy/construction.h"
#include "source/economy/technologystatus.h"
#include "source/units/subunitdefinition.h"

CFixedPoint GetConstructionCost(const CCountry& country, const CList<const CSubUnitDefinition*>& types, bool reserve,
                                int count)
{
    std::int64_t cost = 0;
    for (const auto* node = types.GetHead(); node; node = node->next) {
        CBrigadeConstructionDefinition brigade(country.GetCountryTag());
        brigade.SetType(node->value);
        CList<int> levels;
        // One level for each technology, in the order of the type's own list.
        for (const auto* technology = node->value->GetTechnologies().GetHead(); technology;
             technology = technology->next)
            levels.AddTail(country.GetTechnologyStatus().GetLevel(*technology->value));
        brigade.SetModel(levels);
        int levelSum = 0;
        const std::unique_ptr<CSubUnitDefinition> statistics = brigade.BuildStatistics(levelSum);
        // Summed as 64-bit raw values, so a large count passes the fixed-point range only at the
        // end, where the result saturates.
        cost += static_cast<std::int64_t>(country.GetBuildCostMP(*statistics, reserve).GetRaw()) * count;
    }
    return CFixedPoint::FromRawSaturated(cost);
}
