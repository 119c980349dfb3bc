#pragma once

#include "morvanelib/core/list.h"
#include "source/map/province.h"
#include "source/units/unit.h"

// Where a unit of a battle comes from: its location, or its previous
// province while it stands in the battle's province.
inline int GetOriginProvince(const CUnit& unit, const CProvince* battleProvince)
{
    const CProvince* location = unit.GetLocationProvince();
    if (location == battleProvince && unit.GetPreviousProvince())
        return unit.GetPreviousProvince()->GetId();
    return unit.GetLocation();
}

// Where a unit of a battle counts for the frontline's tally: its location
// while it stands in the battle's province, else its previous province when
// it has one.
inline int GetStandingProvince(const CUnit& unit, const CProvince* battleProvince)
{
    if (unit.GetLocationProvince() != battleProvince && unit.GetPreviousProvince())
        return unit.GetPreviousProvince()->GetId();
    return unit.GetLocation();
}

// The number of distinct province ids the units give, without a copy.
template <typename TProvinceOf>
int CountDistinctProvinces(const CList<CUnit*>& units, TProvinceOf provinceOf)
{
    int count = 0;
    for (const auto* node = units.GetHead(); node; node = node->next) {
        const int province = provinceOf(*node->value);
        bool seen = false;
        for (const auto* earlier = units.GetHead(); earlier != node && !seen; earlier = earlier->next)
            seen = provinceOf(*earlier->value) == province;
        if (!seen)
            ++count;
    }
    return count;
}
