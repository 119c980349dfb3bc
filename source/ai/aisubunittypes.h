#pragma once

#include <initializer_list>

#include "source/units/subunitdatabase.h"

class CTechnologyStatus;

// The fixed sub-unit types as the AI chooses among them.

// The first type of the chain that the technology can build; the last one
// without a check.
const CSubUnitDefinition& ChooseBuildableType(const CTechnologyStatus& technology,
                                              std::initializer_list<ESubUnitSlot> chain);
// A type the unit files lack is never buildable.
bool IsFixedTypeBuildable(const CTechnologyStatus& technology, ESubUnitSlot slot);
// The type is the slot's, which the unit files define.
bool IsFixedType(const CSubUnitDefinition& type, ESubUnitSlot slot);
