#pragma once

#include "morvanelib/core/string.h"

class CHistoricalModel;
class CSubUnit;

// The builder's model nearest to a sub-unit's levels, and whether the
// sub-unit matches it exactly; no model when the builder has none of the
// sub-unit's type.
struct CSubUnitModelMatch
{
    const CHistoricalModel* model = nullptr;
    bool exact = false;
};

CSubUnitModelMatch FindSubUnitModel(const CSubUnit& subUnit);

// The model's name, with "+*" when it is no exact match; empty without a
// model.
CString GetModelMatchName(const CSubUnitModelMatch& match);

// The name of the sub-unit's match.
CString GetSubUnitModelName(const CSubUnit& subUnit);
