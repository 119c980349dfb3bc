#pragma once

#include "morvanelib/core/string.h"

class CHistoricalModel;
class CSubUnit;

// The builder's model nearest to the sub-unit's levels; null when the
// builder has no model of the sub-unit's type. Exact tells whether the
// sub-unit has the model's levels.
const CHistoricalModel* FindSubUnitModel(const CSubUnit& subUnit, bool* exact = nullptr);

// The name of the builder's model nearest to the sub-unit's levels, with
// "+*" when it is no exact match; empty when the builder has no model of the
// sub-unit's type.
CString GetSubUnitModelName(const CSubUnit& subUnit);
