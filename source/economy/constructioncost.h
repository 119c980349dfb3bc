#pragma once

#include "morvanelib/core/fixedpoint.h"
#include "morvanelib/core/list.h"

class CCountry;
class CSubUnitDefinition;

// The manpower of count units made of the types, each built to the levels
// the country has researched.
CFixedPoint GetConstructionCost(const CCountry& country, const CList<const CSubUnitDefinition*>& types, bool reserve,
                                int count);
