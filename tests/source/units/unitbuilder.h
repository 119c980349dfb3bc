#pragma once

#include <initializer_list>
#include <memory>
#include <utility>

#include "source/units/subunit.h"
#include "source/units/subunitdefinition.h"
#include "source/units/unit.h"

using CStatisticValues = std::initializer_list<std::pair<ESubUnitStatistic, float>>;

// A sub-unit type outside the database, of maximum strength 3 unless given.
inline CSubUnitDefinition MakeSubUnitType(CStatisticValues values, const char* key = "test_brigade")
{
    CSubUnitDefinition type(key, 1);
    type.SetStatistic(kStatMaxStrength, CFixedPoint(3));
    for (const auto& [statistic, value] : values)
        type.SetStatistic(statistic, CFixedPoint(value));
    return type;
}

// Adds a sub-unit of the type (a ship to a fleet, a wing to an air group, a
// regiment to an army) at full strength and organisation.
inline CSubUnit& AddSubUnitOf(CUnit& unit, const CSubUnitDefinition& type)
{
    std::unique_ptr<CSubUnit> subUnit;
    if (unit.IsNavy())
        subUnit = std::make_unique<CShip>();
    else if (unit.IsAir())
        subUnit = std::make_unique<CWing>();
    else
        subUnit = std::make_unique<CRegiment>();
    subUnit->SetDefinition(type);
    CSubUnit& added = *subUnit;
    unit.AddSubUnit(subUnit.release());
    added.SetStrength(type.GetDefaultStrength());
    added.SetOrganisation(type.GetStatistic(kStatDefaultOrganisation));
    return added;
}

// Adds count sub-units of a plain type.
inline void AddSubUnits(CUnit& unit, int count)
{
    const CSubUnitDefinition type = MakeSubUnitType({});
    for (int i = 0; i < count; ++i)
        AddSubUnitOf(unit, type);
}
